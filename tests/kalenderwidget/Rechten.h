#pragma once

#include <QString>

// The user's access as the data module leaves it (kept apart from the appointment tables,
// whose names clash with the data module's mask bits).
void ZetRechten(bool alleenLezen, const QString& rol);
