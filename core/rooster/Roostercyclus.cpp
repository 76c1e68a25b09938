/*
 * Maps dates onto a fixed grid of n-week roster cycles counted from RoosterBasisDatum, and places
 * one cycle inside an appointment of the working year as day numbers counted from that year's 1
 * January. The two public routines on TWerknemerJaar pass its JaarAanstellingTabel and
 * WerkjaarBegin to routines in the anonymous namespace, which do the work on a table.
 * RoosterperiodeVanDatum turns a date into its cycle number, then into that cycle's first date,
 * and hands that to the same placement that RoosterperiodeVanafCyclus uses. LaatsteVolledigeCyclus
 * works on dates alone, without an appointment table.
 */
#include "core/rooster/Roostercyclus.h"

#include "core/basis/Algemenefuncties.h"
#include "core/basis/Datumfuncties.h"
#include "core/dagen/Werkjaar.h"

#include <cmath>

namespace {

bool GeldigeRoosterduur(std::int32_t weken) {
    return weken >= 1 && weken <= 8;
}

} // namespace

std::int32_t RoostercyclusNummer(std::uint16_t weken, double datum) {
    if (weken == 0) {
        return 0;
    }
    // Example with weken 2: a date 20 days after the base gives 20 / 14 + 1 = 2, and a date 3 days
    // before it gives -3 / 14 + 1 = 1.
    return (Trunc(datum) - RoosterBasisDatum) / (7 * weken) + 1;
}

double RoostercyclusBegin(std::int32_t cyclus, std::uint16_t weken) {
    // The product is taken in 64 bits, so a large or negative cycle number does not overflow int;
    // cycle 3 of a 2-week roster begins 7 * 2 * 2 = 28 days after the base date.
    return static_cast<double>(RoosterBasisDatum +
                               std::int64_t{7} * weken * (std::int64_t{cyclus} - 1));
}

double RoostercyclusBeginVanDatum(std::uint16_t weken, double datum) {
    return std::trunc(RoostercyclusBegin(RoostercyclusNummer(weken, datum), weken));
}

namespace {

// The two routines below on a table and the 1 January its day numbers count from.
bool CyclusperiodeVanaf(const TAanstellingTabel& tabel, double werkjaarBegin, int index,
                        int& eerste, int& laatste, double cyclusBegin) {
    // X is the cycle start as a day number of the working year; it is negative when the cycle
    // begins before 1 January.
    const std::int32_t X = Trunc(cyclusBegin - werkjaarBegin);
    // Unlike CyclusperiodeVanDatum, an index out of range still writes both outputs here, both set
    // to X.
    if (index < 1 || index > TAanstellingTabel::Grootte) {
        eerste = X;
        laatste = X;
        return false;
    }
    const TAanstellingRecord& aanstelling = tabel[index];
    const std::int32_t w = aanstelling.Roosterduur;
    const std::int32_t Bd = Trunc(aanstelling.Begindatum - werkjaarBegin);
    const std::int32_t Ed = Trunc(aanstelling.Einddatum - werkjaarBegin);

    // ok starts as the length check; the steps below can only clear it, never set it again.
    bool ok = GeldigeRoosterduur(w);
    eerste = X;
    if (X < 0) { // the cycle begins in the previous year
        // The period moves at most one cycle here. Example with w 1 and X -3: eerste becomes 4,
        // but only when 11 < Ed.
        if (X + 14 * w < Ed) {
            eerste = X + 7 * w;
        } else {
            ok = false;
        }
    }
    // The second move is also a single cycle; when the cycle still starts before the appointment
    // begins, the final test below decides.
    if (eerste < Bd) { // the cycle begins before the appointment
        if (eerste + 7 * w > Ed) {
            ok = false;
        } else {
            eerste += 7 * w;
        }
    }
    // Tested on the period as moved, so that none runs past the appointment.
    if (eerste + 7 * w > Ed) {
        ok = false;
    }
    // laatste is inclusive: with w 2 and eerste 10 the period is days 10 to 23.
    laatste = ok ? eerste + 7 * w - 1 : eerste;
    return ok;
}

bool CyclusperiodeVanDatum(const TAanstellingTabel& tabel, double werkjaarBegin, int index,
                           int& eerste, int& laatste, double datum) {
    if (index < 1 || index > TAanstellingTabel::Grootte) {
        return false;
    }
    const TAanstellingRecord& aanstelling = tabel[index];
    if (datum < aanstelling.Begindatum || datum > aanstelling.Einddatum) {
        return false;
    }
    const std::int32_t w = aanstelling.Roosterduur;
    // An invalid length is passed on as 0 weeks, so the cycle number is 0; CyclusperiodeVanaf then
    // reports false, with laatste equal to eerste.
    const auto weken = static_cast<std::uint16_t>(GeldigeRoosterduur(w) ? w : 0);
    return CyclusperiodeVanaf(tabel, werkjaarBegin, index, eerste, laatste,
                              RoostercyclusBegin(RoostercyclusNummer(weken, datum), weken));
}

} // namespace

bool RoosterperiodeVanafCyclus(const TWerknemerJaar& jaar, int index, int& eerste, int& laatste,
                               double cyclusBegin) {
    return CyclusperiodeVanaf(jaar.JaarAanstellingTabel, jaar.WerkjaarBegin, index, eerste, laatste,
                              cyclusBegin);
}

bool RoosterperiodeVanDatum(const TWerknemerJaar& jaar, int index, int& eerste, int& laatste,
                            double datum) {
    return CyclusperiodeVanDatum(jaar.JaarAanstellingTabel, jaar.WerkjaarBegin, index, eerste,
                                 laatste, datum);
}

bool LaatsteVolledigeCyclus(std::uint16_t weken, int& eerste, int& laatste, double einddatum,
                            double begindatum) {
    // s is the first date of the cycle that holds the end date. When that cycle runs past the end
    // date, s steps back one whole cycle.
    double s = RoostercyclusBeginVanDatum(weken, einddatum);
    if (s + 7 * weken - 1 > einddatum) { // the end date is not the last day of its cycle
        s -= 7 * weken;
    }
    const bool ok = GeldigeRoosterduur(weken) && s >= begindatum;
    // Counted from 1 January of the end date's year, so a cycle that starts in the previous year
    // gives a negative eerste.
    eerste = Trunc(s) - Trunc(DatumVanJMD(JaarVanDatum(einddatum), 1, 1));
    laatste = ok ? eerste + 7 * weken - 1 : eerste;
    return ok;
}
