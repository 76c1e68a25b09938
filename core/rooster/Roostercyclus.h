#pragma once

#include "core/berekening/WerknemerData.h"

#include <cstdint>

// Roster cycles. A roster of n weeks repeats on one fixed calendar grid
// counted from RoosterBasisDatum (Werkjaar.h): cycle 1 begins on that Monday
// and cycle k 7n(k - 1) days later. A roster period is one cycle placed inside
// one appointment of the working year, as a first and last day number.
// A roster has 1 to 8 weeks; any other length has no roster period.

// 0 when weken is 0. Division truncates toward zero, so the days just before
// the base date also belong to cycle 1.
std::int32_t RoostercyclusNummer(std::uint16_t weken, double datum);
// The first date of the cycle (cycle 0 begins one cycle before the base date).
double RoostercyclusBegin(std::int32_t cyclus, std::uint16_t weken);
// The first date of the cycle that holds the date.
double RoostercyclusBeginVanDatum(std::uint16_t weken, double datum);

// The roster period of the appointment `index` of the year's JaarAanstellingTabel
// (1-based) that starts with the cycle beginning on `cyclusBegin`, moved a cycle
// later when that cycle begins before the year or the appointment. True when the
// whole period lies inside the appointment; otherwise `laatste` equals `eerste`.
// Day numbers count from the year's 1 January.
bool RoosterperiodeVanafCyclus(const TWerknemerJaar& jaar, int index, int& eerste, int& laatste,
                               double cyclusBegin);

// The roster period of the cycle that holds the date. False, with both
// outputs untouched, when the date lies outside the appointment.
bool RoosterperiodeVanDatum(const TWerknemerJaar& jaar, int index, int& eerste, int& laatste,
                            double datum);

// The last full cycle that ends on or before `einddatum`, as day numbers of
// the year of `einddatum`; true when it begins on or after `begindatum`.
bool LaatsteVolledigeCyclus(std::uint16_t weken, int& eerste, int& laatste, double einddatum,
                            double begindatum);
