#pragma once

#include "core/WerknemerJaar.h"

#include <cstdint>
#include <functional>

// The year the program works in. Day numbers count from its 1 January, the
// day data are read between its first and last date and the holiday table is
// built for it. The starting values hold only until the database opens and
// sets the stored year.
inline std::uint16_t& Werkjaar = HuidigJaar().Werkjaar;
inline double& WerkjaarBegin = HuidigJaar().WerkjaarBegin;
inline double& WerkjaarEinde = HuidigJaar().WerkjaarEinde;

// Sets the working year (never below 2000), its two dates and the holiday table.
void ZetWerkjaarGrenzen(std::uint16_t jaar);

// Reads the user's stored working year (OPTIE "Algemeen" / "Werkjaar" of
// EigenWerknemernummer) from the data module's option table and sets it. Without
// a stored year, or with one that is not a year, the current calendar year.
void LaadStartOpties();

// Applies a working year: its dates and holidays, the filter of the leave rows,
// the reports module's data sets, and the main window's caption and leave
// labels. Does nothing when nobody is logged on. The day data are not reopened.
void ZetWerkjaar(std::uint16_t jaar);

// The reports module renews its data sets here while it exists (ZetWerkjaar).
inline std::function<void()> KoppelDatasetsRapporten;

// 364, or 365 in a leap year: the day number of 31 December of the working year.
int LaatsteDagnummerWerkjaar();

// Monday 3 January 2000: every roster cycle of every employee is counted from
// this day, so all cycles of an n-week roster begin on a Monday.
inline constexpr std::int32_t RoosterBasisDatum = 36528;
