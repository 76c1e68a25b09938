#pragma once

#include "data/DataSet.h"

#include <QString>
#include <QStringList>

// The employee selection of the main window: one condition on one employee field (one of the
// listed fields, or any other field of the employee data set typed by name), compared with
// the text the user typed. The condition is a
// typed predicate over the employee rows; what the user types is only ever a value, never
// part of a filter text.

enum class TVergelijking { Gelijk, Groter, Kleiner, GroterOfGelijk, KleinerOfGelijk };

struct TWerknemerSelectie {
    QString Veld; // the employee field ("Sofinummer" for "Personeel ID")
    TVergelijking Vergelijking = TVergelijking::Gelijk;
    QString Waarde; // as typed; "M" or "V" for Geslacht

    bool operator==(const TWerknemerSelectie&) const = default;
};

// The fields the selection offers, as the selection dialog lists them.
QStringList SelectieVeldnamen();

// The condition the selection dialog's entries make: the field name as shown (without
// regard to case), the index of the chosen comparison (0 "=", 1 ">", 2 "<", 3 ">=", 4 "<=",
// anything else "=") and the text. For Geslacht the comparison is "=" and the text becomes
// "M" when its upper-case form sorts before "V", else "V"; `tekst` receives that. A name
// outside the list must be a field of `werknemers` (its columns and looked-up fields, not its
// detail tables), spelled as the data set spells it; any other name raises data::Error.
TWerknemerSelectie MaakWerknemerSelectie(const QString& veldnaam, int vergelijking, QString& tekst,
                                         const data::DataSet* werknemers = nullptr);

// The condition as the user reads it, such as "Naam >= 'N'" (quotes inside doubled).
QString SelectieTekst(const TWerknemerSelectie& selectie);

// The predicate over the rows of the employee data set. The text must be a value of the
// field's type (a date "dd-mm-yyyy" for Geboortedatum), else data::Error. A row whose field
// is empty satisfies no comparison; text compares in the program's fixed order, case
// included.
data::FilterCallback SelectieFilter(const TWerknemerSelectie& selectie,
                                    const data::DataSet& werknemers);

// The order of the employee list for a sort item of the main menu (its component name):
// the index field names, name and first name last. Any other item sorts by name.
QString SorteerVelden(const QString& sorteeritem);
