#pragma once

#include "core/WerknemerJaar.h"

#include <cstdint>

// The year the program works in. Day numbers count from its 1 January, the
// day data are read between its first and last date and the holiday table is
// built for it. The starting values hold only until the database opens and
// sets the stored year.
inline std::uint16_t& Werkjaar = HuidigJaar().Werkjaar;
inline double& WerkjaarBegin = HuidigJaar().WerkjaarBegin;
inline double& WerkjaarEinde = HuidigJaar().WerkjaarEinde;

// Sets the shared working year (never below 2000), its two dates and the holiday table.
void ZetWerkjaarGrenzen(std::uint16_t jaar);

// 364, or 365 in a leap year: the day number of 31 December of the year.
int LaatsteDagnummerWerkjaar(const TWerknemerJaar& jaar);

// Monday 3 January 2000: every roster cycle of every employee is counted from
// this day, so all cycles of an n-week roster begin on a Monday.
inline constexpr std::int32_t RoosterBasisDatum = 36528;

// ---- Until every caller passes its year
int LaatsteDagnummerWerkjaar();
