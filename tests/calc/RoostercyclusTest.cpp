/*
 * Tests the roster-cycle grid: cycle numbers and begin dates counted from RoosterBasisDatum,
 * placing a cycle inside an appointment, and the last full cycle before an end date. Periods come
 * back as day indexes of the working year 2007, where 1 January is index 0. A length outside 1 to
 * 8 weeks is never a valid roster.
 */
#include "core/rooster/Roostercyclus.h"

#include "CalcTest.h"

#include <memory>

namespace {

using namespace calctest;

TEST(Roostercyclus, NumbersAndBeginsOnTheGridFrom3January2000) {
    struct Case {
        double datum;
        std::uint16_t weken;
        std::int32_t nummer;
        double begin;
    };
    // 1 January 2007 lies 2555 days, or 365 weeks, after 3 January 2000. The number is weeks /
    // length + 1: for a 2-week roster, 365 / 2 = 182, giving 183. Its begin is the base + 182 * 14
    // days = 25 December 2006. Eight weeks give 45 + 1 = 46, beginning 2520 days after the base.
    const Case cases[] = {
        {D(2007, 1, 1), 1, 366, D(2007, 1, 1)},
        {D(2007, 1, 1), 2, 183, D(2006, 12, 25)},
        {D(2007, 1, 1), 4, 92, D(2006, 12, 25)},
        {D(2007, 1, 1), 8, 46, D(2006, 11, 27)},
        {D(2007, 12, 31), 8, 53, D(2007, 12, 24)},
        {D(2007, 1, 1), 0, 0, D(2000, 1, 3)},
        {D(2010, 6, 15), 0, 0, D(2000, 1, 3)},
        // Division toward zero: the days just before the base date are cycle 1 too.
        {D(2000, 1, 1), 1, 1, D(2000, 1, 3)},
        {D(2000, 1, 2), 8, 1, D(2000, 1, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.datum << " weeks " << c.weken);
        EXPECT_EQ(RoostercyclusNummer(c.weken, c.datum), c.nummer);
        EXPECT_EQ(RoostercyclusBegin(c.nummer, c.weken), c.begin);
        EXPECT_EQ(RoostercyclusBeginVanDatum(c.weken, c.datum), c.begin);
    }
    // The begin is base + (number - 1) * weeks * 7, so cycle 0 begins one cycle before the base
    // date.
    EXPECT_EQ(RoostercyclusBegin(0, 2), RoosterBasisDatum - 14);
}

class Roosterperiode : public ::testing::Test {
protected:
    // An appointment of the working year 2007 as its JaarAanstellingTabel holds it.
    void Aanstelling(double begin, double eind, int weken) {
        // 2280 contract minutes and a roster of `weken` weeks.
        jaar->JaarAanstellingTabel[1] = {begin, eind, 2280, 0, weken, 1, 0};
    }

    std::unique_ptr<TWerknemerJaar> jaar = std::make_unique<TWerknemerJaar>(2007);
};

TEST_F(Roosterperiode, ACyclePlacedInsideItsAppointment) {
    struct Case {
        const char* naam;
        double begin, eind;
        int weken;
        double cyclus;
        bool ok;
        int eerste, laatste;
    };
    const double jan1 = D(2007, 1, 1);
    const double dec31 = D(2007, 12, 31);
    // A cycle that begins before the appointment moves one cycle later, for example 25 December +
    // 14 days = 8 January, index 7. The cycle must end before the appointment's last day. When it
    // does not fit, both outputs hold its first day.
    const Case cases[] = {
        {"inside the year", jan1, dec31, 2, D(2007, 1, 15), true, 14, 27},
        {"from last year one cycle later", jan1, dec31, 2, D(2006, 12, 25), true, 7, 20},
        {"from last year without room for a later one", jan1, D(2007, 1, 21), 2, D(2006, 12, 25),
         false, 7, 7},
        {"before the appointment one cycle later", D(2007, 3, 1), dec31, 2, D(2007, 2, 19), true,
         63, 76},
        {"moved past the appointment's end", D(2007, 3, 1), D(2007, 3, 12), 2, D(2007, 2, 19),
         false, 63, 63},
        {"ending on the appointment's last day", jan1, dec31, 2, D(2007, 12, 18), false, 351, 351},
        {"ending the day before", jan1, dec31, 2, D(2007, 12, 17), true, 350, 363},
        {"eight weeks", jan1, dec31, 8, D(2007, 1, 22), true, 21, 76},
        {"nine weeks is no roster", jan1, dec31, 9, D(2007, 1, 22), false, 21, 21},
        {"no weeks is no roster", jan1, dec31, 0, D(2007, 1, 22), false, 21, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.naam);
        Aanstelling(c.begin, c.eind, c.weken);
        int eerste = -99;
        int laatste = -99;
        // The second argument selects the appointment row set by Aanstelling.
        EXPECT_EQ(RoosterperiodeVanafCyclus(*jaar, 1, eerste, laatste, c.cyclus), c.ok);
        EXPECT_EQ(eerste, c.eerste);
        EXPECT_EQ(laatste, c.laatste);
    }
}

TEST_F(Roosterperiode, ThePeriodOfADate) {
    Aanstelling(D(2007, 1, 1), D(2007, 6, 30), 2);
    int eerste = -99;
    int laatste = -99;
    // 10 January falls in the cycle from 8 to 21 January, which is index 7 to 20.
    EXPECT_TRUE(RoosterperiodeVanDatum(*jaar, 1, eerste, laatste, D(2007, 1, 10)));
    EXPECT_EQ(eerste, 7); // the cycle of Monday 8 January
    EXPECT_EQ(laatste, 20);
    eerste = -99;
    laatste = -99;
    // Dates outside the appointment, and appointment 0, return false and leave both outputs as
    // they were.
    EXPECT_FALSE(RoosterperiodeVanDatum(*jaar, 1, eerste, laatste, D(2007, 7, 1)));
    EXPECT_FALSE(RoosterperiodeVanDatum(*jaar, 1, eerste, laatste, D(2006, 12, 31)));
    EXPECT_FALSE(RoosterperiodeVanDatum(*jaar, 0, eerste, laatste, D(2007, 1, 10)));
    EXPECT_EQ(eerste, -99);
    EXPECT_EQ(laatste, -99);
}

TEST(Roostercyclus, TheLastFullCycleBeforeAnEndDate) {
    struct Case {
        std::uint16_t weken;
        double eind, begin;
        bool ok;
        int eerste, laatste;
    };
    // One-week cycles run Monday to Sunday. With eight weeks the last full cycle ends on 23
    // December, index 356. If that cycle begins before `begin`, the result is false, with both
    // outputs at its first day. Zero weeks gives -2555, the index of the base date itself.
    const Case cases[] = {
        {1, D(2007, 12, 30), D(2007, 1, 1), true, 357, 363}, // Sunday: its own cycle
        {1, D(2007, 12, 29), D(2007, 1, 1), true, 350, 356}, // a day earlier: one cycle back
        {8, D(2007, 12, 31), D(2007, 1, 1), true, 301, 356},
        {8, D(2007, 12, 31), D(2007, 11, 1), false, 301, 301},
        {0, D(2007, 12, 31), D(2007, 1, 1), false, -2555, -2555},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.weken << " " << c.eind);
        int eerste = -99;
        int laatste = -99;
        EXPECT_EQ(LaatsteVolledigeCyclus(c.weken, eerste, laatste, c.eind, c.begin), c.ok);
        EXPECT_EQ(eerste, c.eerste);
        EXPECT_EQ(laatste, c.laatste);
    }
}

} // namespace
