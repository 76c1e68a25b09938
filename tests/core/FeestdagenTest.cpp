/*
 * Tests the Dutch public holiday calculation: the Easter date, the royal holiday with its Sunday
 * moves, and IsFeestdag. IsFeestdag looks dates up in a table built for one year at a time from
 * the selection in Opties.DefaultFeestdagen. Asking about a date of another year rebuilds the
 * table for that year. The tests therefore also check FeestdagenJaar and the table's slots after
 * each question.
 */
#include "core/dagen/Feestdagen.h"
#include "core/basis/Datumfuncties.h"
#include "system/ConvertError.h"

#include "KernTest.h"

#include <set>

namespace {

using kerntest::D;

class Feestdagen : public kerntest::KernTest {
protected:
    // Every date of the year that IsFeestdag accepts.
    static std::set<double> FeestdagenVan(int jaar) {
        std::set<double> dagen;
        // Stepping by whole serial days visits every date of the year, and each question keeps the
        // table on this year.
        for (double d = D(jaar, 1, 1); d <= D(jaar, 12, 31); d += 1) {
            if (IsFeestdag(d)) {
                dagen.insert(d);
            }
        }
        return dagen;
    }
};

TEST_F(Feestdagen, EasterSunday) {
    struct Case {
        int jaar, maand, dag;
    };
    // 2285 and 2038 give 22 March and 25 April, the earliest and latest dates Easter can fall on.
    const Case cases[] = {{2000, 4, 23}, {2007, 4, 8},  {2008, 3, 23}, {2011, 4, 24},
                          {2016, 3, 27}, {2019, 4, 21}, {2024, 3, 31}, {2025, 4, 20},
                          {2038, 4, 25}, {2285, 3, 22}};
    for (const auto& c : cases) {
        int maand = 0;
        int dag = 0;
        PaasZondag(c.jaar, maand, dag);
        EXPECT_EQ(maand, c.maand) << c.jaar;
        EXPECT_EQ(dag, c.dag) << c.jaar;
    }
}

TEST_F(Feestdagen, TheRoyalHolidayMovesOffSundays) {
    // The expected dates show a rule per period. A Sunday 30 April stays in 1944, moves to Monday
    // 1 May from 1950 to 1978, and moves to Saturday 29 April in 2006. From 2014 the date is 27
    // April, moved to the 26th when that is a Sunday.
    const std::pair<int, double> cases[] = {
        {1944, D(1944, 4, 30)}, {1950, D(1950, 5, 1)},  {1961, D(1961, 5, 1)},
        {1967, D(1967, 5, 1)},  {1972, D(1972, 5, 1)},  {1977, D(1977, 4, 30)},
        {1978, D(1978, 5, 1)},  {2006, D(2006, 4, 29)}, {2008, D(2008, 4, 30)},
        {2013, D(2013, 4, 30)}, {2014, D(2014, 4, 26)}, {2025, D(2025, 4, 26)},
        {2026, D(2026, 4, 27)}};
    for (const auto& [jaar, datum] : cases) {
        EXPECT_EQ(DatumKoninginnedag(jaar), datum) << jaar;
    }
}

TEST_F(Feestdagen, DefaultHolidaysOf2008And2026) {
    // Easter 2008 was on 23 March, so Ascension, 39 days later, fell on 1 May. In 2026 Easter is
    // on 5 April and Ascension on 14 May.
    const std::set<double> verwacht2008 = {
        D(2008, 1, 1), D(2008, 3, 23), D(2008, 3, 24), D(2008, 4, 30),  D(2008, 5, 1),
        D(2008, 5, 5), D(2008, 5, 11), D(2008, 5, 12), D(2008, 12, 25), D(2008, 12, 26)};
    EXPECT_EQ(FeestdagenVan(2008), verwacht2008);
    const std::set<double> verwacht2026 = {
        D(2026, 1, 1),  D(2026, 4, 5),  D(2026, 4, 6),  D(2026, 4, 27),  D(2026, 5, 5),
        D(2026, 5, 14), D(2026, 5, 24), D(2026, 5, 25), D(2026, 12, 25), D(2026, 12, 26)};
    EXPECT_EQ(FeestdagenVan(2026), verwacht2026);
}

TEST_F(Feestdagen, CarnivalIsTheMondayAndTuesdayBeforeAshWednesday) {
    // This selection holds three holidays only. With Easter on 5 April 2026, Ash Wednesday is 18
    // February, so carnival falls on 16 and 17 February and Good Friday on 3 April.
    Opties.DefaultFeestdagen = 0x0008 | 0x0010 | 0x0020;
    const std::set<double> verwacht = {D(2026, 2, 16), D(2026, 2, 17), D(2026, 4, 3)};
    EXPECT_EQ(FeestdagenVan(2026), verwacht);
    EXPECT_EQ(DagVanDeWeek(D(2026, 2, 16)), 1);
}

TEST_F(Feestdagen, TheTableFollowsAChangedSelection) {
    EXPECT_FALSE(IsFeestdag(D(2026, 4, 3))); // Good Friday is not in the default selection
    Opties.DefaultFeestdagen = 0xFFFF;       // the bits above 0x1000 are ignored
    EXPECT_TRUE(IsFeestdag(D(2026, 4, 3)));
    EXPECT_EQ(FeestdagenMasker(), 0x1FFF);
    // An empty selection leaves no holiday at all, not even 1 January.
    Opties.DefaultFeestdagen = 0;
    EXPECT_TRUE(FeestdagenVan(2026).empty());
}

TEST_F(Feestdagen, AskingAboutAnotherYearRebuildsTheTable) {
    // The table is filled for 2007, so the next question must notice that its year differs.
    VulFeestdagen(2007);
    EXPECT_FALSE(IsFeestdag(D(2008, 1, 2)));
    EXPECT_EQ(FeestdagenJaar(), 2008);
    EXPECT_TRUE(IsFeestdag(D(2007, 12, 25)));
    EXPECT_EQ(FeestdagenJaar(), 2007);
}

TEST_F(Feestdagen, EmptySlotsAndTimesOfDayMatchNothing) {
    // Matching is on exact serials, so a date that carries a time of day finds no holiday.
    EXPECT_FALSE(IsFeestdag(D(2008, 12, 25) + 0.5));
    // Serial 0 is 30 December 1899; an empty slot holds 0 but is no holiday.
    EXPECT_FALSE(IsFeestdag(0.0));
    // The day before 1 January of year 1 lies in year 0, which the date conversion rejects.
    EXPECT_THROW(IsFeestdag(D(1, 1, 1) - 1), sys::ConvertError);
}

TEST_F(Feestdagen, AskingAHolidayOfAYearBuildsThatYearsTable) {
    EXPECT_TRUE(IsFeestdag(D(2000, 1, 1)));
    EXPECT_EQ(FeestdagenJaar(), 2000);
    EXPECT_EQ(Feestdagentabel()[0], D(2000, 1, 1));
    // Slot 13 lies past the holidays of 2000 and holds 0.
    EXPECT_EQ(Feestdagentabel()[13], 0.0);
}

} // namespace
