#pragma once

#include "fb/Service.h"

#include <QString>
#include <QStringList>

#include <vector>

// The rows of the service option dialog and what they mean: the options of a backup,
// restore, validation or repair run as rows of a name and a value, and back.

enum class TOptieModus { Backup, Terugzetten, Validering, Reparatie };

struct TServiceOptieRij {
    QString Naam;       // as shown, with its leading blank
    QStringList Keuzes; // the values offered
    QString Waarde;     // the value shown
};

// What the dialog shows and gives back. Options that no row shows keep their value.
struct TOptieWaarden {
    unsigned Vlaggen = 0;     // the mode's option set (backup, restore or validation options)
    bool Verslag = true;      // report on screen (backup and restore)
    int Paginagrootte = 4096; // restore
};

// The page sizes that this database server accepts for a new file, in bytes.
QStringList Paginagroottes();

// The rows of a mode filled from the values.
std::vector<TServiceOptieRij> OptieRijen(TOptieModus modus, const TOptieWaarden& waarden);

// The values after "Instellen": `huidig` changed by the value cells of the rows (compared
// with the exact texts; a typed text that is not the one that sets an option clears it).
// A restore page size that this server does not accept keeps the current one.
TOptieWaarden LeesOptieRijen(TOptieModus modus, const QStringList& cellen,
                             const TOptieWaarden& huidig);

// The tool's option sets after the validation options were set: the validation takes the
// dialog's choice and always validates; the repair takes over the full validation and the
// ignored checksums and always mends.
void NaValideringsopties(fb::RepairOptions dialoog, fb::RepairOptions& validatie,
                         fb::RepairOptions& reparatie);
// The repair's option set after the repair options were set.
fb::RepairOptions NaReparatieopties(fb::RepairOptions dialoog);
