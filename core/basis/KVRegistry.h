#pragma once

#include <QString>

// The current user's own settings of the programs (recent database files, last
// user), shared by the administration and the conversion program.

// False when the value cannot be stored.
bool SchrijfGebruikersinstelling(const QString& naam, const QString& tekst);
// The stored text; when it is missing or empty, `standaard` is stored and returned.
QString LeesGebruikersinstelling(const QString& naam, const QString& standaard);
