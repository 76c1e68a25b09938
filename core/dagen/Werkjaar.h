#pragma once

#include "core/gegevens/WerknemerJaar.h"

#include <cstdint>

// The bounds of a working year. The year the program works in is the data module's
// (`TCDU::Werkjaar`); an employee's year carries its own bounds (TWerknemerJaar).

// 364, or 365 in a leap year: the day number of 31 December of the year.
int LaatsteDagnummerWerkjaar(const TWerknemerJaar& jaar);

// Monday 3 January 2000: every roster cycle of every employee is counted from
// this day, so all cycles of an n-week roster begin on a Monday.
inline constexpr std::int32_t RoosterBasisDatum = 36528;
