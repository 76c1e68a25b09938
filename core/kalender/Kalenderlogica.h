#pragma once

#include "core/berekening/WerknemerData.h"
#include "core/gegevens/DagRecord.h"
#include "system/Colours.h"

#include <QColor>
#include <QString>

#include <cstdint>

// What the year calendar shows of a day, worked out from plain data: the letter and
// colour of a cell, the roster status, the cell that a typed key moves to, and the
// changes the calendar's dialogs make to one day record. The form only gathers the day
// records and appointments and draws what these return.

// The calendar's colours; the legend shows the same.
namespace kalenderkleur {
inline const QColor Zilver{192, 192, 192};
inline const QColor Zwart{0, 0, 0};
inline const QColor Wit{255, 255, 255};
inline const QColor Hemelsblauw{166, 202, 240};
inline const QColor Limoen{0, 255, 0};
inline const QColor Groenblauw = sys::colours::Teal;
inline const QColor Geel{255, 255, 0};
inline const QColor Rood{255, 0, 0};
} // namespace kalenderkleur

// The letter of a day: of the kinds on the day, the one latest in the order W, O, F, v,
// a, A, B, ov, Saturday/Sunday, fe. Sickness and pregnancy leave show only by colour.
QString KalenderLetter(std::uint32_t vlaggen);

// The cell (kolom = day of the month, rij = month) as a day of the year: true with its day
// number when the year has that date. Fixed cells and dates such as 30 February are no day.
bool IsKalenderdag(int jaar, int kolom, int rij, int& dagnummer);

// The background of a day cell; `roosterstatus` as BepaalRoosterstatus gives it.
QColor DagKleur(const TDagRecord& dag, int roosterstatus);

// The background of any cell: silver for the fixed cells, black for a cell beyond the
// length of its month, else the day's colour (from the callbacks, which are asked only for
// real days).
template <typename DagVan, typename StatusVan>
QColor KalenderCelKleur(int jaar, int kolom, int rij, DagVan dagVan, StatusVan statusVan) {
    int dagnummer = 0;
    if (rij <= 0 || kolom <= 0) {
        return kalenderkleur::Zilver;
    }
    if (!IsKalenderdag(jaar, kolom, rij, dagnummer)) {
        return kalenderkleur::Zwart;
    }
    return DagKleur(dagVan(dagnummer), statusVan(dagnummer));
}

// The roster status of a day: 3 without appointments in the year; 0 when no appointment
// holds the day (null) or no work time was stored from the database; 1 when the
// appointment changed after the work time was stored; 2 when another kind of time was
// stored before the work time; else 0.
int Roosterstatus(const TDagRecord& dag, int aantalJaarAanstellingen,
                  const TAanstellingRecord* aanstelling);
QString RoosterstatusTekst(int status);

// The cell a typed character moves the cursor to: the next day of the month, else the
// first day of the next month; false (and nothing moves) on the last day of December.
bool VolgendeKalenderCel(int jaar, int& kolom, int& rij);

// "maandag 1 januari 2007": the selected day in the status bar.
QString KalenderDatumTekst(double datum);

// Stores begin and end in the kind's time triple (ATV and collective ATV share one; the
// holiday, Saturday/Sunday and kinds without a triple store nothing). Flags and time
// stamps stay.
void ZetTijdsoortTijden(TDagRecord& dag, int soort, double begin, double eind);

// Removes one kind from a day (its bit and times; the stamps stay). Taking away a holiday
// or a collective ATV day gives the work bit back when the day keeps a work time.
void WisTijdsoort(TDagRecord& dag, int soort);

// The number of the roster cycle that holds `datum`, counted from the cycle that holds the
// begin date of its appointment (the year's first appointment when none holds the date),
// which is cycle 1. 2 when that appointment has no roster length: no number can be worked out.
int RoostercyclusVanDatum(double datum, const TAanstellingTabel& tabel, int aantal);
// The same over the year's appointments (JaarAanstellingTabel).
int RoostercyclusVanDatum(const TWerknemerJaar& jaar, double datum);
