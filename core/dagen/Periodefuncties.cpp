/*
 * Clamps dates and day numbers into an employee's working year and counts how often each day of
 * that year is covered by marked periods. It also gives the overlap of date ranges on whole days
 * (the whole part, towards zero) and of time-of-day intervals on fractions of a day, so 45000.75
 * reads as 18:00 to the time forms. The functions stand alone except the coverage: WisJaardekking
 * must run before a series of MarkeerJaardekking calls on the same TWerknemerJaar, because
 * Jaardekking only accumulates.
 */
#include "core/dagen/Periodefuncties.h"

#include "core/basis/Algemenefuncties.h"
#include "core/basis/Datumfuncties.h"
#include "core/gegevens/DagRecord.h"

#include <algorithm>
#include <cmath>

namespace {

// Towards zero, so the fraction of a negative value is negative as well.
double Frac(double waarde) {
    return waarde - std::trunc(waarde);
}

double Heel(double waarde) {
    return std::trunc(waarde);
}

} // namespace

bool KlemDagnummers(const TWerknemerJaar& jaar, int& eerste, int& laatste) {
    bool ongewijzigd = true;
    // Only the lower bound of eerste and the upper bound of laatste are checked; an eerste above
    // the last day or a laatste below 0 passes unchanged.
    if (eerste < 0) {
        eerste = 0;
        ongewijzigd = false;
    }
    const int laatsteDag = jaar.LaatsteDagnummer();
    if (laatste > laatsteDag) {
        laatste = laatsteDag;
        ongewijzigd = false;
    }
    return ongewijzigd;
}

bool KlemDatumsInWerkjaar(const TWerknemerJaar& jaar, double& eerste, double& laatste) {
    const double jaarBegin = jaar.WerkjaarBegin;
    const double jaarEinde = jaar.WerkjaarEinde;
    bool ongewijzigd = true;
    if (eerste < jaarBegin) {
        eerste = jaarBegin;
        ongewijzigd = false;
    }
    // Eerste is checked against both ends, so a period wholly after the year collapses onto
    // WerkjaarEinde; laatste likewise collapses onto WerkjaarBegin when the period lies wholly
    // before.
    if (eerste > jaarEinde) {
        eerste = jaarEinde;
        ongewijzigd = false;
    }
    if (laatste > jaarEinde) {
        laatste = jaarEinde;
        ongewijzigd = false;
    }
    if (laatste < jaarBegin) {
        laatste = jaarBegin;
        ongewijzigd = false;
    }
    return ongewijzigd;
}

bool DatumInBereik(double datum, double van, double tot) {
    return van <= datum && datum <= tot;
}

bool DagnummerInBereik(int jaar, int dagnummer, double van, double tot) {
    return DatumInBereik(DatumVanDagnummer(jaar, dagnummer), van, tot);
}

bool PeriodeRaaktJaar(int jaar, double begin, double eind) {
    const double j1 = DatumVanJMD(jaar, 1, 1);
    const double j2 = DatumVanJMD(jaar, 12, 31);
    // Either the period encloses both 1 January and 31 December, or one of its ends has this year.
    return (begin <= j1 && eind >= j2) || JaarVanDatum(begin) == jaar || JaarVanDatum(eind) == jaar;
}

void KnipPeriodeOpJaar(int jaar, double& uitBegin, double& uitEind, double begin, double eind) {
    const double j1 = DatumVanJMD(jaar, 1, 1);
    const double j2 = DatumVanJMD(jaar, 12, 31);
    // An end not after the begin marks an open-ended period: begin 1 March with eind 0 runs to 31
    // December of the year.
    const bool openEinde = !(eind > begin);
    // A closed period ending before 1 January, or any period beginning after 31 December, misses
    // the year and gives 0 and 0.
    if ((!openEinde && eind < j1) || begin > j2) {
        uitBegin = 0.0;
        uitEind = 0.0;
        return;
    }
    uitBegin = std::max(begin, j1);
    uitEind = openEinde ? j2 : std::min(eind, j2);
}

bool PeriodeInWerkjaar(int jaar, double& begin, double& eind) {
    // Input and output are the same variables; KnipPeriodeOpJaar has read both before it writes
    // them. Both are 0 only when the period misses the year.
    KnipPeriodeOpJaar(jaar, begin, eind, begin, eind);
    return begin > 0.0 && eind > 0.0;
}

void ZetDatumBereik(TDatumBereikKiezer& kiezer, double laagste, double hoogste) {
    // The three calls are ordered so the picker never sees a date outside its range or a minimum
    // above its maximum. Current range [10, 20], new [15, 30]: the maximum goes to 30, the date to
    // 30, then the minimum to 15.
    if (hoogste >= kiezer.MaxDatum()) {
        kiezer.ZetMaxDatum(hoogste);
        kiezer.ZetDatum(hoogste);
        kiezer.ZetMinDatum(laagste);
    } else if (laagste <= kiezer.MinDatum()) {
        kiezer.ZetMinDatum(laagste);
        kiezer.ZetDatum(laagste);
        kiezer.ZetMaxDatum(hoogste);
    } else if (kiezer.Datum() <= laagste) {
        kiezer.ZetDatum(laagste);
        kiezer.ZetMinDatum(laagste);
        kiezer.ZetMaxDatum(hoogste);
    } else {
        kiezer.ZetDatum(hoogste);
        kiezer.ZetMaxDatum(hoogste);
        kiezer.ZetMinDatum(laagste);
    }
}

void WisJaardekking(TWerknemerJaar& jaar) {
    jaar.Jaardekking.fill(0);
    // Day number 365 exists only in a leap year; in a common year it is counted once here, so the
    // all-ones test can pass.
    if (!IsSchrikkeljaar(jaar.Werkjaar)) {
        jaar.Jaardekking[365] = 1; // the day such a year lacks
    }
}

bool MarkeerJaardekking(TWerknemerJaar& jaar, double begin, double eind) {
    begin = Heel(begin);
    eind = Heel(eind);
    const int laatsteDag = jaar.LaatsteDagnummer();
    const double jaarBegin = jaar.WerkjaarBegin;
    const double jaarEinde = jaar.WerkjaarEinde;
    std::array<int, 366>& dekking = jaar.Jaardekking;
    const auto inWerkjaar = [&](double datum) {
        return datum >= jaarBegin && datum <= jaarEinde;
    };
    int eerste = 0;
    // A begin before the year starts at day 0, one after it at the last day. A period wholly
    // before or after the year leaves laatste at -1, so nothing is marked; in a common year a
    // period from 10 December of the previous year to 5 January marks days 0 to 4.
    if (inWerkjaar(begin)) {
        eerste = static_cast<int>(begin - jaarBegin);
    } else if (begin > jaarEinde) {
        eerste = laatsteDag;
    }
    int laatste = -1;
    if (inWerkjaar(eind)) {
        laatste = static_cast<int>(eind - jaarBegin);
    } else if (eind > jaarEinde && begin <= jaarEinde) {
        laatste = laatsteDag;
    }
    for (int dag = eerste; dag <= laatste; ++dag) {
        // Counts rather than flags, so a day covered by two periods reaches 2 and the test below
        // fails until the coverage is wiped.
        ++dekking[dag];
    }
    return std::all_of(dekking.begin(), dekking.end(), [](int n) { return n == 1; });
}

int OverlapDagen(double begin1, double eind1, double begin2, double eind2) {
    const double begin = std::max(Heel(begin1), Heel(begin2));
    const double eind = std::min(Heel(eind1), Heel(eind2));
    // Inclusive on whole days: the ranges of days 1 to 5 and 3 to 10 share days 3, 4 and 5, giving
    // 3.
    return eind >= begin ? static_cast<int>(eind - begin) + 1 : 0;
}

bool DoorsnedeDatums(double& begin, double& eind, double begin1, double eind1, double begin2,
                     double eind2) {
    begin = std::max(Heel(begin1), Heel(begin2));
    eind = std::min(Heel(eind1), Heel(eind2));
    if (eind >= begin) {
        return true;
    }
    begin = 0.0;
    eind = 0.0;
    return false;
}

double OverlapTijd(double begin1, double eind1, double begin2, double eind2) {
    // Only times of day count; the dates play no part. 08:00–12:00 and 10:00–14:00 give 0.5 −
    // 0.4167 = 0.0833 of a day, two hours.
    const double verschil =
        std::min(Frac(eind1), Frac(eind2)) - std::max(Frac(begin1), Frac(begin2));
    return verschil > 0.0 ? verschil : 0.0;
}

double OverlapUren(double begin1, double eind1, double begin2, double eind2) {
    return OverlapTijd(begin1, eind1, begin2, eind2) * 24.0;
}

int OverlapMinuten(double begin1, double eind1, double begin2, double eind2) {
    // A time counts by its whole minutes (08:00:40 is 08:00); only the noise of the
    // binary fraction is guarded against.
    const auto minuten = [](double tijd) {
        return HeleMinuten(Frac(tijd) * 24.0 * 60.0);
    };
    // The later begin and the earlier end, in whole minutes: 08:00–12:00 and 11:30–14:00 give 690
    // and 720, so 30.
    const std::int32_t begin = std::max(minuten(begin1), minuten(begin2));
    const std::int32_t eind = std::min(minuten(eind1), minuten(eind2));
    return begin < eind ? eind - begin : 0;
}

bool DoorsnedeTijden(double& begin, double& eind, double begin1, double eind1, double begin2,
                     double eind2) {
    begin = std::max(Frac(begin1), Frac(begin2));
    eind = std::min(Frac(eind1), Frac(eind2));
    // Strictly greater, so intervals that only touch, such as 12:00–13:00 and 13:00–14:00, give
    // false and both 0.
    if (eind > begin) {
        return true;
    }
    begin = 0.0;
    eind = 0.0;
    return false;
}

bool RaaktEindpunt(double begin1, double eind1, double begin2, double eind2) {
    return begin1 == eind1 || begin2 == eind2 || eind1 == begin2 || eind2 == begin1;
}

double OverspanningIntervallen(double& begin, double& eind, double begin1, double eind1,
                               double begin2, double eind2) {
    // The cases are tried in this order, so an empty first interval returns the second even when
    // the two also touch. 08:00–10:00 and 10:00–12:00 give 08:00–12:00 and a length of 0.1667.
    if (begin1 == eind1) {
        begin = begin2;
        eind = eind2;
    } else if (begin2 == eind2) {
        begin = begin1;
        eind = eind1;
    } else if (eind1 == begin2) {
        begin = begin1;
        eind = eind2;
    } else if (eind2 == begin1) {
        begin = begin2;
        eind = eind1;
    } else {
        begin = 0.0;
        eind = 0.0;
    }
    // Swapped so the returned length is never negative.
    if (begin > eind) {
        std::swap(begin, eind);
    }
    return eind - begin;
}

double NettoDuur(const TDagRecord& dag, double eind, double begin) {
    // Most periods of most days are empty: one of no length lasts nothing, whatever the breaks.
    if (eind == begin && std::isfinite(begin)) {
        // The finiteness check keeps infinite equal ends out of the shortcut; they go through the
        // full sum.
        return 0.0;
    }
    // Each break takes off only the part it shares with the interval: 08:00–17:00 with a
    // 12:00–12:30 break gives 8.5 hours, 0.3542 of a day.
    return (eind - begin) -
           OverlapTijd(begin, eind, dag.Onderbreking.Begin, dag.Onderbreking.Eind) -
           OverlapTijd(begin, eind, dag.Onderbreking2.Begin, dag.Onderbreking2.Eind);
}
