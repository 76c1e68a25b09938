/*
 * Checks the free functions that clamp, clip and intersect dates, day numbers and times of day,
 * that mark a year's days as covered, that compute net working time around breaks, and that move a
 * date picker's range. Each test builds its inputs with D and T, whose values come from Qt, and
 * compares them against hand-worked expectations. Day numbers are counted from 0 on 1 January.
 * Tests that change the year's bounds call ZetGrenzen before any function that reads them.
 */
#include "core/dagen/Periodefuncties.h"
#include "core/gegevens/DagRecord.h"

#include "KernTest.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

using kerntest::D;
using kerntest::T;

class Periodefuncties : public kerntest::KernTest {
protected:
    // Each test gets a fresh year made for 2008; tests that loop over other years move its bounds
    // with ZetGrenzen.
    std::unique_ptr<TWerknemerJaar> jaar = std::make_unique<TWerknemerJaar>(2008);
};

TEST_F(Periodefuncties, ClampsDayNumbersToTheWorkingYear) {
    struct Case {
        int jaar;
        int eerste, laatste;
        int verwachtEerste, verwachtLaatste;
        bool ongewijzigd;
    };
    // The last day number is 365 in leap year 2008 and 364 in 2007, so out-of-range numbers are
    // pulled to 0 and to that limit; the return value is true only when neither number had to
    // change.
    const Case cases[] = {{2008, -3, 400, 0, 365, false},
                          {2007, -3, 400, 0, 364, false},
                          {2007, 0, 365, 0, 364, false},
                          {2007, 0, 364, 0, 364, true},
                          {2008, 10, 365, 10, 365, true}};
    for (const auto& c : cases) {
        jaar->ZetGrenzen(static_cast<std::uint16_t>(c.jaar));
        int eerste = c.eerste;
        int laatste = c.laatste;
        EXPECT_EQ(KlemDagnummers(*jaar, eerste, laatste), c.ongewijzigd);
        EXPECT_EQ(eerste, c.verwachtEerste);
        EXPECT_EQ(laatste, c.verwachtLaatste);
    }
}

// Both references point at the same variable here, so the check is that clamping one side does not
// undo the other: a date after 2008 ends on 31 December, one before it on 1 January, and false
// reports the change.
TEST_F(Periodefuncties, ClampsDatesIntoTheWorkingYearEvenThroughOneVariable) {
    double vandaag = D(2009, 2, 1);
    EXPECT_FALSE(KlemDatumsInWerkjaar(*jaar, vandaag, vandaag));
    EXPECT_EQ(vandaag, D(2008, 12, 31));
    vandaag = D(2007, 6, 1);
    EXPECT_FALSE(KlemDatumsInWerkjaar(*jaar, vandaag, vandaag));
    EXPECT_EQ(vandaag, D(2008, 1, 1));
    double eerste = D(2008, 3, 1);
    double laatste = D(2008, 4, 1);
    EXPECT_TRUE(KlemDatumsInWerkjaar(*jaar, eerste, laatste));
    EXPECT_EQ(eerste, D(2008, 3, 1));
    EXPECT_EQ(laatste, D(2008, 4, 1));
}

TEST_F(Periodefuncties, ClipsPeriodsToAYear) {
    struct Case {
        const char* naam;
        double begin, eind;
        double verwachtBegin, verwachtEind;
    };
    // Equal begin and end mean an open-ended period that runs to 31 December; a period with no day
    // in 2008 comes back as 0 and 0.
    const Case cases[] = {
        {"open-ended, began before", D(2005, 3, 1), D(2005, 3, 1), D(2008, 1, 1), D(2008, 12, 31)},
        {"open-ended, begins in the year", D(2008, 3, 1), D(2008, 3, 1), D(2008, 3, 1),
         D(2008, 12, 31)},
        {"ended on 31 December before", D(2006, 1, 1), D(2007, 12, 31), 0, 0},
        {"begins after the year", D(2009, 1, 1), D(2009, 6, 1), 0, 0},
        {"open-ended, begins after", D(2009, 1, 1), D(2009, 1, 1), 0, 0},
        {"inside", D(2008, 2, 1), D(2008, 3, 1), D(2008, 2, 1), D(2008, 3, 1)},
        {"spans the year", D(2007, 2, 1), D(2010, 3, 1), D(2008, 1, 1), D(2008, 12, 31)},
        {"one day on 1 January", D(2007, 2, 1), D(2008, 1, 1), D(2008, 1, 1), D(2008, 1, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.naam);
        // The -1 starting values show that both outputs are written even when the period misses
        // the year.
        double begin = -1;
        double eind = -1;
        KnipPeriodeOpJaar(2008, begin, eind, c.begin, c.eind);
        EXPECT_EQ(begin, c.verwachtBegin);
        EXPECT_EQ(eind, c.verwachtEind);
        begin = c.begin;
        eind = c.eind;
        // PeriodeInWerkjaar clips in place and reports whether anything of the period is left,
        // i.e. whether the clipped begin is above 0; only the begin is compared afterwards.
        EXPECT_EQ(PeriodeInWerkjaar(2008, begin, eind), c.verwachtBegin > 0);
        EXPECT_EQ(begin, c.verwachtBegin);
    }
}

TEST_F(Periodefuncties, PeriodTouchesYear) {
    EXPECT_TRUE(PeriodeRaaktJaar(2008, D(2007, 1, 1), D(2009, 1, 1)));
    EXPECT_TRUE(PeriodeRaaktJaar(2008, D(2007, 1, 1), D(2008, 1, 1)));
    EXPECT_TRUE(PeriodeRaaktJaar(2008, D(2008, 12, 31), D(2009, 5, 1)));
    EXPECT_FALSE(PeriodeRaaktJaar(2008, D(2007, 1, 1), D(2007, 12, 31)));
    EXPECT_FALSE(PeriodeRaaktJaar(2008, D(2009, 1, 1), D(2009, 12, 31)));
    // Day 59 of 2008 is 29 February (31 January days, then 28 more), so it lies in that one-day
    // range; in 2007 day 59 is 1 March, outside 28 February.
    EXPECT_TRUE(DagnummerInBereik(2008, 59, D(2008, 2, 29), D(2008, 2, 29)));
    EXPECT_FALSE(DagnummerInBereik(2007, 59, D(2007, 2, 28), D(2007, 2, 28)));
}

TEST_F(Periodefuncties, YearCoverageCountsEveryDay) {
    struct Periode {
        double begin, eind;
    };
    struct Case {
        const char* naam;
        int jaar;
        std::vector<Periode> perioden;
        bool gedekt;
    };
    // A year counts as covered only when every day is marked exactly once, so a day shared by two
    // periods fails just as a gap does.
    const std::vector<Case> cases = {
        {"whole common year", 2007, {{D(2007, 1, 1), D(2007, 12, 31)}}, true},
        {"whole leap year", 2008, {{D(2008, 1, 1), D(2008, 12, 31)}}, true},
        {"leap year up to 30 December", 2008, {{D(2008, 1, 1), D(2008, 12, 30)}}, false},
        {"beyond both ends", 2008, {{D(2000, 1, 1), D(2020, 1, 1)}}, true},
        {"split at 30 June / 1 July",
         2008,
         {{D(2008, 1, 1), D(2008, 6, 30)}, {D(2008, 7, 1), D(2008, 12, 31)}},
         true},
        {"two periods share one day",
         2008,
         {{D(2008, 1, 1), D(2008, 7, 1)}, {D(2008, 7, 1), D(2008, 12, 31)}},
         false},
        {"a day covered three times",
         2008,
         {{D(2008, 1, 1), D(2008, 12, 31)},
          {D(2008, 6, 1), D(2008, 6, 1)},
          {D(2008, 6, 1), D(2008, 6, 1)}},
         false},
        {"a gap", 2008, {{D(2008, 1, 1), D(2008, 3, 1)}, {D(2008, 3, 3), D(2008, 12, 31)}}, false},
        {"outside the year", 2008, {{D(2007, 1, 1), D(2007, 12, 31)}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.naam);
        jaar->ZetGrenzen(static_cast<std::uint16_t>(c.jaar));
        // Clearing after ZetGrenzen keeps marks from the previous case, or the previous year
        // length, out of this case.
        WisJaardekking(*jaar);
        bool gedekt = false;
        for (const auto& p : c.perioden) {
            // Only the result of the last marking call is checked, so it has to reflect every
            // period marked so far.
            gedekt = MarkeerJaardekking(*jaar, p.begin, p.eind);
        }
        EXPECT_EQ(gedekt, c.gedekt);
    }
}

TEST_F(Periodefuncties, DateOverlaps) {
    // Date ranges are inclusive, so two ranges that meet on 10 March share one day.
    EXPECT_EQ(OverlapDagen(D(2008, 3, 1), D(2008, 3, 10), D(2008, 3, 10), D(2008, 3, 20)), 1);
    EXPECT_EQ(OverlapDagen(D(2008, 3, 1), D(2008, 3, 9), D(2008, 3, 10), D(2008, 3, 20)), 0);
    // The 0.9 time of day is dropped from both ends, so the whole of 2008 gives 366 days.
    EXPECT_EQ(
        OverlapDagen(D(2008, 1, 1) + 0.9, D(2008, 12, 31) + 0.9, D(2007, 1, 1), D(2009, 1, 1)),
        366);
    double begin = -1;
    double eind = -1;
    EXPECT_TRUE(DoorsnedeDatums(begin, eind, D(2008, 3, 1), D(2008, 3, 10), D(2008, 3, 10),
                                D(2008, 3, 20)));
    EXPECT_EQ(begin, D(2008, 3, 10));
    EXPECT_EQ(eind, D(2008, 3, 10));
    // When the ranges do not meet, the previous outputs are overwritten with 0.
    EXPECT_FALSE(
        DoorsnedeDatums(begin, eind, D(2008, 3, 1), D(2008, 3, 9), D(2008, 3, 10), D(2008, 3, 20)));
    EXPECT_EQ(begin, 0.0);
    EXPECT_EQ(eind, 0.0);
}

TEST_F(Periodefuncties, TimeOverlaps) {
    const double dag = D(2008, 5, 6); // the date part of a time stamp is ignored
    // Unlike dates, times of day are half-open: ranges meeting at 12:00 overlap for 0 minutes.
    EXPECT_EQ(OverlapMinuten(T(8, 0), T(12, 0), T(11, 30), T(13, 0)), 30);
    EXPECT_EQ(OverlapMinuten(dag + T(8, 0), dag + T(12, 0), T(11, 30), T(13, 0)), 30);
    EXPECT_EQ(OverlapMinuten(T(8, 0), T(12, 0), T(12, 0), T(13, 0)), 0);
    // 08:01 to 16:59 is 8 hours and 58 minutes, 538 minutes.
    EXPECT_EQ(OverlapMinuten(T(8, 1), T(16, 59), T(0, 0), T(23, 59)), 538);
    // Seconds are cut, not rounded: 08:00:40 counts as 08:00 and 11:59:40 as 11:59.
    const double seconde = 1.0 / 86400.0;
    EXPECT_EQ(OverlapMinuten(T(8, 0) + 40 * seconde, T(12, 0), T(0, 0), T(23, 0)), 240);
    EXPECT_EQ(OverlapMinuten(T(8, 0), T(11, 59) + 40 * seconde, T(0, 0), T(23, 0)), 239);
    // The same 30-minute overlap expressed in hours.
    EXPECT_NEAR(OverlapUren(T(8, 0), T(12, 0), T(11, 30), T(13, 0)), 0.5, 1e-9);
    EXPECT_EQ(OverlapTijd(T(8, 0), T(9, 0), T(10, 0), T(11, 0)), 0.0);

    double begin = -1;
    double eind = -1;
    EXPECT_FALSE(DoorsnedeTijden(begin, eind, T(8, 0), T(12, 0), T(12, 0), T(13, 0)));
    EXPECT_EQ(begin, 0.0);
    EXPECT_EQ(eind, 0.0);
    // The second range's begin carries a date that is stripped, so the begin comes back only near
    // 11:00 after the subtraction, hence the tolerance.
    EXPECT_TRUE(DoorsnedeTijden(begin, eind, T(8, 0), T(12, 0), dag + T(11, 0), T(13, 0)));
    EXPECT_NEAR(begin, T(11, 0), 1e-9);
    EXPECT_EQ(eind, T(12, 0));
}

TEST_F(Periodefuncties, TouchingIntervalsAndTheirSpan) {
    struct Case {
        double b1, e1, b2, e2;
        bool raakt;
        double begin, eind;
    };
    // A zero-length interval is expected to count as touching and to leave the span equal to the
    // other interval; intervals half an hour apart do not touch and give 0 and 0.
    const Case cases[] = {
        {T(8, 0), T(12, 0), T(12, 0), T(13, 0), true, T(8, 0), T(13, 0)},
        {T(12, 0), T(13, 0), T(8, 0), T(12, 0), true, T(8, 0), T(13, 0)},
        {T(9, 0), T(9, 0), T(13, 0), T(14, 0), true, T(13, 0), T(14, 0)},
        {T(13, 0), T(14, 0), T(9, 0), T(9, 0), true, T(13, 0), T(14, 0)},
        {T(8, 0), T(12, 0), T(12, 30), T(13, 0), false, 0, 0},
        // A pair that comes out backwards is swapped.
        {T(12, 0), T(8, 0), T(8, 0), T(6, 0), true, T(6, 0), T(12, 0)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RaaktEindpunt(c.b1, c.e1, c.b2, c.e2), c.raakt);
        double begin = -1;
        double eind = -1;
        const double lengte = OverspanningIntervallen(begin, eind, c.b1, c.e1, c.b2, c.e2);
        EXPECT_EQ(begin, c.begin);
        EXPECT_EQ(eind, c.eind);
        // The returned length is the span's end minus its begin.
        EXPECT_EQ(lengte, c.eind - c.begin);
    }
}

TEST_F(Periodefuncties, NetDurationLeavesOutTheBreaks) {
    // Rounds to the nearest minute because the durations are day fractions.
    const auto minuten = [](double fractie) {
        return std::lround(fractie * 1440);
    };
    TDagRecord dag;
    dag.Onderbreking = {T(12, 0), T(12, 30), 0};
    // The end comes before the begin in the arguments. 08:00 to 17:00 is 9 hours less the
    // 30-minute break, 510 minutes; ending at 12:15 leaves 4:15 less the 15 minutes already in the
    // break, 240.
    EXPECT_EQ(minuten(NettoDuur(dag, T(17, 0), T(8, 0))), 8 * 60 + 30);
    EXPECT_EQ(minuten(NettoDuur(dag, T(12, 15), T(8, 0))), 4 * 60);
    dag.Onderbreking2 = {T(15, 0), T(15, 15), 0};
    // The second break takes 15 more minutes off, and ending at 11:00, before both breaks, gives a
    // full 3 hours.
    EXPECT_EQ(minuten(NettoDuur(dag, T(17, 0), T(8, 0))), 8 * 60 + 15);
    // The breaks count whether or not their bits are set.
    EXPECT_FALSE(dag.Heeft(tsWerkonderbreking));
    EXPECT_EQ(minuten(NettoDuur(dag, T(11, 0), T(8, 0))), 3 * 60);
}

// A picker that refuses what a real one refuses, so the order of the steps shows.
class Kiezer final : public TDatumBereikKiezer {
public:
    // Each setter refuses any value that would break min ≤ date ≤ max and records a test failure,
    // so ZetDatumBereik must order its calls so that no step ever passes through an invalid state.
    Kiezer(double min, double datum, double max)
        : min_(min)
        , datum_(datum)
        , max_(max) {}
    double MinDatum() const override { return min_; }
    double MaxDatum() const override { return max_; }
    double Datum() const override { return datum_; }
    void ZetMinDatum(double d) override {
        if (d > max_ || d > datum_) {
            ADD_FAILURE() << "lowest date above the highest or the date";
            return;
        }
        min_ = d;
    }
    void ZetMaxDatum(double d) override {
        if (d < min_ || d < datum_) {
            ADD_FAILURE() << "highest date below the lowest or the date";
            return;
        }
        max_ = d;
    }
    void ZetDatum(double d) override {
        if (d < min_ || d > max_) {
            ADD_FAILURE() << "date outside the range";
            return;
        }
        datum_ = d;
    }

private:
    double min_, datum_, max_;
};

TEST_F(Periodefuncties, DateRangeIsSetInAnOrderThePickerAccepts) {
    struct Case {
        const char* naam;
        double min, datum, max;
        double laagste, hoogste;
        double verwachteDatum;
    };
    // A date below the new range ends on the lowest date and one above it on the highest; when the
    // whole range moves up, the date lands on the new highest (400), not the lowest.
    const Case cases[] = {
        {"moves up", 100, 150, 200, 300, 400, 400},
        {"moves down", 300, 350, 400, 100, 200, 100},
        {"shrinks, date below", 100, 120, 400, 200, 300, 200},
        {"shrinks, date above", 100, 350, 400, 200, 300, 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.naam);
        Kiezer kiezer(c.min, c.datum, c.max);
        ZetDatumBereik(kiezer, c.laagste, c.hoogste);
        EXPECT_EQ(kiezer.MinDatum(), c.laagste);
        EXPECT_EQ(kiezer.MaxDatum(), c.hoogste);
        EXPECT_EQ(kiezer.Datum(), c.verwachteDatum);
    }
}

} // namespace
