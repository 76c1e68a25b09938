/*
 * Tests of the leave-entitlement calculation and of the helpers it is built from, on top of the
 * CalcTest fixture, which holds the arrangement, employee and leave data (gegevens), a calculation
 * year and a recorder of shown dialogs. The Verlofrecht fixture wraps BerekenVerlofrecht: it
 * copies a list of work periods into a one-based period table, runs the calculation on the
 * fixture's year and data source, keeps the returned error text in fout and hands back the filled
 * record. Each test first sets arrangement or leave fields with chained Zet calls and only then
 * calls Bereken, since the calculation reads them when it runs. The free-standing tests call the
 * rounding, sick-day, day-time, basis-bit and appointment helpers directly, without the fixture.
 */
#include "CalcTest.h"

#include <memory>
#include <vector>

namespace {

using namespace calctest;

// Fixture whose tests calculate on the year and data of CalcTest; every Bereken call overwrites
// fout and returns a new record.
class Verlofrecht : public CalcTest {
protected:
    // Runs one calculation over the given periods in the given mode; afsluiten defaults to false,
    // so the final totalling step is skipped unless a test asks for it.
    TVerlofrechtRecord Bereken(const std::vector<TWerkperiode>& perioden, int wijze,
                               bool afsluiten = false) {
        TWerkperiodeTabel P;
        for (std::size_t i = 0; i < perioden.size(); ++i) {
            // The period table is filled from index 1 and the count passed on is the list's size,
            // so the entries read are 1 to n.
            P[static_cast<int>(i) + 1] = perioden[i];
        }
        TVerlofrechtRecord R;
        fout = BerekenVerlofrecht(jaar, R, P, static_cast<int>(perioden.size()), wijze, afsluiten,
                                  gegevens.Bron());
        return R;
    }
    // Empty when nothing failed, as the direct calls further down compare it with QString().
    QString fout; // what the last calculation gave back
    // The fixture books its days in its own year, which the calculations are given.
    TWerknemerJaar& jaar = *rekenjaar;
};

// A 38-hour week (2280 minutes) over a whole year gets the full amounts; over half a year every
// amount is scaled by the share of days, and modes 0 and 1 agree when no days are booked.
TEST_F(Verlofrecht, WholeYearAndHalfYearOfAFullTimer) {
    struct Case {
        int jaar;
        double begin, eind;
        std::int32_t wettelijk, bovenwettelijk, contract;
        double deeltijd;
    };
    // Example for 2007: 9120 x 181 / 365 = 4522.5 rounds to 4523, and 2400 x 181 / 365 = 1190.1
    // gives 1190; in 2008, 9120 x 182 / 366 = 4534.9 gives 4535.
    const Case cases[] = {
        {2007, D(2007, 1, 1), D(2007, 12, 31), 9120, 2400, 118886, 1.0},
        {2008, D(2008, 1, 1), D(2008, 12, 31), 9120, 2400, 119211, 1.0},
        // 181 of 365 days, 182 of 366 days
        {2007, D(2007, 1, 1), D(2007, 6, 30), 4523, 1190, 58954, 181.0 / 365},
        {2008, D(2008, 1, 1), D(2008, 6, 30), 4535, 1193, 59280, 182.0 / 366},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.jaar);
        ZetWerkjaar(c.jaar);
        // Both modes must give the same figures for the same period.
        for (int wijze : {0, 1}) {
            const TVerlofrechtRecord R = Bereken({Periode(c.begin, c.eind, 2280)}, wijze);
            EXPECT_EQ(R.WettelijkVerlofMinuten, c.wettelijk);
            EXPECT_EQ(R.BovenwettelijkVerlofMinuten, c.bovenwettelijk);
            EXPECT_EQ(R.Contractminuten, c.contract);
            EXPECT_DOUBLE_EQ(R.Deeltijdfactor, c.deeltijd);
            EXPECT_EQ(R.TotaalVerlofMinuten, 0); // no final step
        }
    }
    // The calculation must not raise a dialog on a normal run.
    EXPECT_TRUE(dialogen.shown().empty());
}

// Arrangement 1 adds 8 hours (480 minutes) of above-statutory leave at age 37, so 2400 becomes
// 2880 only for someone born in 1970.
TEST_F(Verlofrecht, TheAgeIncrementComesFromTheYearOfBirth) {
    gegevens.caos[1]
        .Zet("VERHOGINGLEEFTIJDVAN1", 37)
        .Zet("VERHOGINGLEEFTIJDTOT1", 37)
        .Zet("VERHOGINGUREN1", 8.0);
    // 2007 - 1970 = 37, whatever the day of birth.
    gegevens.werknemer.Zet("GEBOORTEDATUM", fb::Value::date(D(1970, 12, 31)));
    EXPECT_EQ(
        Bereken({Periode(D(2007, 1, 1), D(2007, 12, 31), 2280)}, 0).BovenwettelijkVerlofMinuten,
        2880);
    gegevens.werknemer.Zet("GEBOORTEDATUM", fb::Value::date(D(1971, 1, 1)));
    EXPECT_EQ(
        Bereken({Periode(D(2007, 1, 1), D(2007, 12, 31), 2280)}, 0).BovenwettelijkVerlofMinuten,
        2400);
}

TEST_F(Verlofrecht, HalvesGoToTheEvenNeighbour) {
    // 30.5 of 40 hours in a leap year: 1830 x W / 40 lands exactly on a half.
    ZetWerkjaar(2008);
    // The base hours for above-statutory leave are set to 0 so that only the statutory column is
    // tested.
    gegevens.caos[1].Zet("FULLTIMEUREN", 40.0).Zet("BASISURENVERLOF", 0.0);
    struct Case {
        double wetVerlof;
        std::int32_t minuten;
    };
    for (const Case& c : {Case{2.0, 92}, Case{6.0, 274}, Case{10.0, 458}}) {
        gegevens.caos[1].Zet("WET_VERLOF", c.wetVerlof);
        EXPECT_EQ(
            Bereken({Periode(D(2008, 1, 1), D(2008, 12, 31), 1830)}, 0).WettelijkVerlofMinuten,
            c.minuten)
            << c.wetVerlof;
    }
}

// WERKPERIODEAFRONDEN widens the statutory and WERKPERIODEAFRONDENATV the ATV column; BASISURENATV
// of 152 hours equals the 9120 statutory minutes, so the two columns can be compared directly.
TEST_F(Verlofrecht, PeriodsWidenToWholeMonthsOnlyAtTheEndsOfTheYear) {
    struct Case {
        const char* naam;
        int jaar;
        int afronden, afrondenATV;
        std::vector<TWerkperiode> perioden;
        std::int32_t wettelijk, atv;
    };
    // Worked numbers: 9120 x 245 / 365 = 6121.6 gives 6122 and 9120 x 210 / 365 = 5247.1 gives
    // 5247; for February 9120 x 59 / 365 gives 1474, 9120 x 60 / 366 gives 1495, and the unwidened
    // 41 days give 1024 and 1022.
    const Case cases[] = {
        {"15 March to 10 October counts 1 March to 31 October (245 of 210 days)",
         2007,
         1,
         0,
         {Periode(D(2007, 3, 15), D(2007, 10, 10), 2280)},
         6122,
         5247},
        {"ATV widens on its own column",
         2007,
         0,
         1,
         {Periode(D(2007, 3, 15), D(2007, 10, 10), 2280)},
         5247,
         6122},
        {"a middle period is not widened",
         2007,
         1,
         1,
         {Periode(D(2007, 1, 5), D(2007, 2, 28), 0), Periode(D(2007, 3, 15), D(2007, 10, 10), 2280),
          Periode(D(2007, 10, 11), D(2007, 11, 20), 0)},
         5247,
         5247},
        {"February ends on the 28th in 2007 (59 of 41 days)",
         2007,
         1,
         0,
         {Periode(D(2007, 1, 1), D(2007, 2, 10), 2280)},
         1474,
         1024},
        {"and on the 29th in 2008 (60 of 41 days)",
         2008,
         1,
         0,
         {Periode(D(2008, 1, 1), D(2008, 2, 10), 2280)},
         1495,
         1022},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.naam);
        ZetWerkjaar(c.jaar);
        // Both flags and the ATV base are set again for each case, because the arrangement object
        // is shared across cases.
        gegevens.caos[1]
            .Zet("WERKPERIODEAFRONDEN", c.afronden)
            .Zet("WERKPERIODEAFRONDENATV", c.afrondenATV)
            .Zet("BASISURENATV", 152.0);
        const TVerlofrechtRecord R = Bereken(c.perioden, 0);
        EXPECT_EQ(R.WettelijkVerlofMinuten, c.wettelijk);
        EXPECT_EQ(R.ATVMinuten, c.atv);
    }
}

// Arrangement 2 gives 160 hours of statutory leave; the half-time middle period is 123 days, the
// full-time outer periods 120 and 122, so the factor is (120 + 61.5 + 122) / 365 = 607 / 730.
TEST_F(Verlofrecht, ThreePeriodsUnderTwoArrangementsAddUp) {
    gegevens.caos[2] = StandaardCao().Zet("WET_VERLOF", 160.0);
    const std::vector<TWerkperiode> perioden = {
        Periode(D(2007, 1, 1), D(2007, 4, 30), 2280, 1),
        Periode(D(2007, 5, 1), D(2007, 8, 31), 1140, 2),
        Periode(D(2007, 9, 1), D(2007, 12, 31), 2280, 1),
    };
    const TVerlofrechtRecord R = Bereken(perioden, 0);
    // Middle period: 9600 x 0.5 x 123 / 365 = 1617.5 becomes 1618; the outer periods give 9120 x
    // 120 / 365 = 2998 and 9120 x 122 / 365 = 3048.
    EXPECT_EQ(R.WettelijkVerlofMinuten, 2998 + 1618 + 3048);
    EXPECT_EQ(R.BovenwettelijkVerlofMinuten, 789 + 404 + 802);
    EXPECT_EQ(R.Contractminuten, 39086 + 20031 + 39737);
    EXPECT_NEAR(R.Deeltijdfactor, 607.0 / 730, 1e-12);
    EXPECT_TRUE(dialogen.shown().empty());
}

// The second period's arrangement has no full-time hours, so only the first period is counted and
// the final step asked for with afsluiten is not reached.
TEST_F(Verlofrecht, NoFullTimeHoursStopsAtThatPeriodWithoutTotals) {
    gegevens.caos[2] = StandaardCao().Zet("FULLTIMEUREN", 0.0);
    // A leave supplement is set, yet the total stays 0, which shows that the final step did not
    // run.
    gegevens.verlof.Zet("VERLOFTOESLAG", 10.0);
    const TVerlofrechtRecord R = Bereken(
        {
            Periode(D(2007, 1, 1), D(2007, 4, 30), 2280, 1),
            Periode(D(2007, 5, 1), D(2007, 8, 31), 2280, 2),
            Periode(D(2007, 9, 1), D(2007, 12, 31), 2280, 1),
        },
        0, true);
    // Given back for the caller to show or list: the calculation itself shows nothing.
    EXPECT_EQ(fout, QStringLiteral("Cao bevat ongeldig aantal fulltime-uren."));
    EXPECT_TRUE(dialogen.shown().empty()) << dialogen.texts().join('|').toStdString();
    EXPECT_EQ(R.WettelijkVerlofMinuten, 2998);
    EXPECT_EQ(R.BovenwettelijkVerlofMinuten, 789);
    EXPECT_EQ(R.TotaalVerlofMinuten, 0);
}

// Arrangement 9 does not exist: its period is skipped with an error, but the calculation goes on
// and counts periods 1 and 3.
TEST_F(Verlofrecht, APeriodWhoseArrangementIsMissingIsLeftOut) {
    const TVerlofrechtRecord R = Bereken(
        {
            Periode(D(2007, 1, 1), D(2007, 4, 30), 2280, 1),
            Periode(D(2007, 5, 1), D(2007, 8, 31), 2280, 9),
            Periode(D(2007, 9, 1), D(2007, 12, 31), 2280, 1),
        },
        0);
    EXPECT_EQ(fout, QStringLiteral("Cao niet gevonden."));
    EXPECT_TRUE(dialogen.shown().empty()) << dialogen.texts().join('|').toStdString();
    EXPECT_EQ(R.WettelijkVerlofMinuten, 2998 + 3048);
    EXPECT_EQ(R.Contractminuten, 39086 + 39737);

    // Of two failures the first is given; a missing arrangement before one without
    // full-time hours still ends the calculation there.
    gegevens.caos[2] = StandaardCao().Zet("FULLTIMEUREN", 0.0);
    // Here the missing arrangement comes first and the zero full-time hours second; fout keeps the
    // first message and no contract minutes are counted at all.
    const TVerlofrechtRecord S = Bereken(
        {
            Periode(D(2007, 1, 1), D(2007, 4, 30), 2280, 9),
            Periode(D(2007, 5, 1), D(2007, 8, 31), 2280, 2),
            Periode(D(2007, 9, 1), D(2007, 12, 31), 2280, 1),
        },
        0);
    EXPECT_EQ(fout, QStringLiteral("Cao niet gevonden."));
    EXPECT_EQ(S.Contractminuten, 0);
}

// A default entry and a one-day period with contract 0 count for nothing, leaving the half-year
// figures of the first test.
TEST_F(Verlofrecht, EmptyEntriesAndOneDayPeriodsWithoutContractAddNothing) {
    TWerkperiode leeg;
    const TVerlofrechtRecord R = Bereken({leeg, Periode(D(2007, 3, 1), D(2007, 3, 1), 0),
                                          Periode(D(2007, 1, 1), D(2007, 6, 30), 2280)},
                                         0);
    EXPECT_EQ(R.WettelijkVerlofMinuten, 4523);
    EXPECT_EQ(R.Contractminuten, 58954);
}

// Mode 2 uses booked hours: 9120 x 2920 / 1981 3/7 = 13440; split into 181 and 184 days, 1448 and
// 1472 hours give 6664.6 and 6775.2, rounded to 6665 and 6775.
TEST_F(Verlofrecht, BookedHoursCountOncePerYearWhateverTheSplit) {
    // 8 hours on every day of 2007: 2920 of 1981 3/7 full-time hours.
    for (int d = 0; d < 365; ++d) {
        Werk(d, 8, 16);
    }
    const TVerlofrechtRecord heel = Bereken({Periode(D(2007, 1, 1), D(2007, 12, 31), 2280)}, 2);
    EXPECT_EQ(heel.WettelijkVerlofMinuten, 13440);
    EXPECT_EQ(heel.GewerkteDagen, 365);
    EXPECT_EQ(heel.Werkminuten, 365 * 480);
    const TVerlofrechtRecord gedeeld = Bereken({Periode(D(2007, 1, 1), D(2007, 6, 30), 2280),
                                                Periode(D(2007, 7, 1), D(2007, 12, 31), 2280)},
                                               2);
    EXPECT_EQ(gedeeld.WettelijkVerlofMinuten, 6665 + 6775);
    EXPECT_NEAR(gedeeld.Deeltijdfactor, heel.Deeltijdfactor, 1e-12);
}

// Mode -1 fills only the counts: 8 work hours plus 2 flex hours make 600 worked minutes, and no
// entitlement or factor is set.
TEST_F(Verlofrecht, AnotherModeGivesOnlyTheCounts) {
    Werk(1, 8, 16);
    Flex(1, 16, 18);
    const TVerlofrechtRecord R = Bereken({Periode(D(2007, 1, 1), D(2007, 12, 31), 2280)}, -1);
    EXPECT_EQ(R.GewerkteDagen, 1);
    EXPECT_EQ(R.GewerkteMinuten, 600);
    EXPECT_EQ(R.Flexminuten, 120);
    EXPECT_EQ(R.WettelijkVerlofMinuten, 0);
    EXPECT_EQ(R.Deeltijdfactor, 0.0);
}

// The loader is replaced by a stub that records each requested year and marks the year buffer as
// holding it, so a second load would be visible.
TEST_F(Verlofrecht, TheYearBufferIsLoadedOnlyWhenItHoldsAnotherYear) {
    std::vector<int> geladen;
    TVerlofrechtBron bron = gegevens.Bron();
    bron.LaadJaarDagen = [this, &geladen](TWerknemerJaar& geladenJaar, int jaartal,
                                          TJaarDagen& doel) {
        EXPECT_EQ(&geladenJaar, &jaar);
        EXPECT_EQ(&doel, &jaar.JaarDagen);
        geladen.push_back(jaartal);
        jaar.JaarDagenHouder = {7, jaartal, false};
    };
    TWerkperiodeTabel P;
    P[1] = Periode(D(2007, 1, 1), D(2007, 12, 31), 2280);
    TVerlofrechtRecord R;
    // With a count of 0 nothing is calculated: the record stays default, even with the final step
    // asked for, and nothing is loaded.
    EXPECT_EQ(BerekenVerlofrecht(jaar, R, P, 0, 0, true, bron), QString());
    EXPECT_EQ(R, TVerlofrechtRecord{});
    EXPECT_TRUE(geladen.empty());

    EXPECT_EQ(BerekenVerlofrecht(jaar, R, P, 1, 0, false, bron), QString());
    EXPECT_TRUE(geladen.empty()); // the fixture holds employee 7's 2007
    // Once the holder names another year, the next calculation loads 2007 exactly once.
    jaar.JaarDagenHouder.Jaar = 2006;
    EXPECT_EQ(BerekenVerlofrecht(jaar, R, P, 1, 0, false, bron), QString());
    EXPECT_EQ(geladen, std::vector<int>{2007});
}

// Rule 1 rounds totals between 0 and 40 weekly hours up (kind 2) to a multiple of 7 hours; 38
// hours falls inside that window.
TEST_F(Verlofrecht, TheFinalStepRoundsAddsTheBalancesAndInModeOneTheFlex) {
    for (int d : {1, 2, 3}) {
        Flex(d, 17, 19);
    }
    gegevens.caos[1]
        .Zet("VERLOFAFRONDENVANWT1", 0.0)
        .Zet("VERLOFAFRONDENTOTWT1", 40.0)
        .Zet("VERLOFAFRONDENSOORT1", 2)
        .Zet("VERLOFAFRONDENOP1", 7.0)
        .Zet("BASISURENATV", 19.0);
    // The half-minute amounts go to the even neighbour as in HalvesGoToTheEvenNeighbour; the 1
    // hour of paid leave subtracts 60 minutes and the 2 hours of paid ATV 120.
    gegevens.verlof
        .Zet("VERLOFTOESLAG", 0.125)    // 7.5 minutes: 8
        .Zet("TEGOEDVERLOFUREN", 0.375) // 22.5 minutes: 22
        .Zet("UITBETAALDVERLOF", 1.0)
        .Zet("UITBETAALDEATV", 2.0);
    jaar.AanstellingTabel[1].Contractminuten = 2280;
    struct Case {
        int wijze;
        std::int32_t totaal;
    };
    // 9120 + 2400 rounded up to a multiple of 420 minutes: 11760.
    for (const Case& c : {Case{0, 11760 + 8 + 22 - 60}, Case{1, 11760 + 8 + 22 - 60 + 360}}) {
        const TVerlofrechtRecord R =
            Bereken({Periode(D(2007, 1, 1), D(2007, 12, 31), 2280)}, c.wijze, true);
        EXPECT_EQ(R.TotaalVerlofMinuten, c.totaal) << c.wijze;
        EXPECT_EQ(R.WettelijkVerlofMinuten, 9120);
        EXPECT_EQ(R.BovenwettelijkVerlofMinuten, 2400);
        EXPECT_EQ(R.Flexminuten, 360);
        EXPECT_EQ(R.ATVMinuten, 1140);
        EXPECT_EQ(R.TotaalATVMinuten, 1140 - 120);
    }
}

// Each rule is window from, window to in weekly hours, kind, step in hours; the first rule whose
// window holds the week minutes decides.
TEST(Afronding, EachWindowAndKindOfRounding) {
    struct Case {
        const char* naam;
        TAfrondRegel regel1, regel2;
        std::int32_t weekminuten, waarde, uitkomst;
    };
    const TAfrondRegel omhoog{0, 40, 2, 4};
    const TAfrondRegel omlaag{0, 40, 1, 4};
    const TAfrondRegel anders{40.5, 99, 1, 8};
    // A 4-hour step is 240 minutes: 9000 / 240 = 37.5, so up gives 9120 and down 8880; 41 hours
    // falls into rule 2 with an 8-hour step, 18 x 480 = 8640; 2420 minutes (40 1/3 hours) lies
    // between the windows.
    const Case cases[] = {
        {"kind 2 rounds up", omhoog, {}, 2280, 9000, 9120},
        {"kind 1 rounds down", omlaag, {}, 2280, 9000, 8880},
        {"kind 3 rounds down as well", {0, 40, 3, 4}, {}, 2280, 9000, 8880},
        {"kind 0 leaves it", {0, 40, 0, 4}, anders, 2280, 9000, 9000},
        {"a multiple stays", omhoog, {}, 2280, 9120, 9120},
        {"41 hours fall to rule 2", omhoog, anders, 2460, 9000, 8640},
        {"outside both windows", omhoog, anders, 2420, 9000, 9000},
        {"a matching rule without a step ends it", {0, 40, 2, 0}, {0, 99, 1, 8}, 2280, 9000, 9000},
        {"a negative total keeps its sign", omhoog, {}, 2280, -100, 0},
        {"window edges are whole minutes of the hours", {32.8, 32.8, 1, 4}, {}, 1968, 9000, 8880},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.naam);
        TAfrondRegels regels;
        regels.Verlof1 = c.regel1;
        regels.Verlof2 = c.regel2;
        std::int32_t verlof = c.waarde;
        // The leave rounding reads only the Verlof rules and the ATV rounding only the ATV rules,
        // so the same rules must give the same result in either column.
        RondVerlofAf(verlof, regels, c.weekminuten);
        EXPECT_EQ(verlof, c.uitkomst);
        std::int32_t atv = c.waarde;
        RondATVAf(atv, regels, c.weekminuten);
        EXPECT_EQ(atv, c.waarde); // the ATV rules are empty

        TAfrondRegels atvRegels;
        atvRegels.ATV1 = c.regel1;
        atvRegels.ATV2 = c.regel2;
        RondATVAf(atv, atvRegels, c.weekminuten);
        EXPECT_EQ(atv, c.uitkomst);
    }
}

// Kind 1 deducts the booked sick time up to the set hours; kind 0 deducts the set hours times the
// part-time factor, contract minutes over 2280.
TEST_F(Verlofrecht, FirstSickDaysDeductLeaveByEitherKind) {
    struct Case {
        const char* naam;
        int soort;
        double uren;
        double ziekVan, ziekTot;
        double contract;
        std::int32_t aftrek; // whole minutes
    };
    const Case cases[] = {
        {"booked hours above the deduction", 1, 8.0, T(8, 0), T(18, 0), 2280, 480},
        {"booked hours below it", 1, 8.0, T(8, 0), T(14, 0), 2280, 360},
        {"booked minutes stay whole", 1, 8.0, T(8, 0), T(8, 1), 2280, 1},
        {"hours that are no binary fraction", 1, 8.2, T(8, 0), T(18, 0), 2280, 492},
        {"hours that are no binary fraction, by the factor", 0, 8.2, T(8, 0), T(18, 0), 2280, 492},
        {"part-time factor of one half", 0, 8.0, T(8, 0), T(18, 0), 1140, 240},
        // 36 of 38 hours: 480 * 36 / 38 = 454.74 minutes, cut once to 454.
        {"a real fraction is cut, not rounded", 0, 8.0, T(8, 0), T(18, 0), 2160, 454},
        {"nothing to deduct", 1, 0.0, T(8, 0), T(18, 0), 2280, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.naam);
        // The year buffer is cleared so that each case has only its own sick day.
        jaar.JaarDagen = {};
        gegevens.caos[1].Zet("ZIEKTEVERLOF1", c.uren).Zet("SOORTZV1", c.soort);
        // Day index 9 is 10 January.
        Ziek(jaar.JaarDagen[9], c.ziekVan, c.ziekTot);
        const TVerlofrechtRecord R =
            Bereken({Periode(D(2007, 1, 1), D(2007, 12, 31), c.contract)}, 0, true);
        EXPECT_NEAR(R.ZiekteaftrekMinuten, c.aftrek, 1.0);
        EXPECT_EQ(R.TotaalVerlofMinuten,
                  R.WettelijkVerlofMinuten + R.BovenwettelijkVerlofMinuten - c.aftrek);
    }
}

// The second sickness uses rule 2, so it deducts 4 hours, not 8, although it falls in the second
// period.
TEST_F(Verlofrecht, EachSicknessIsDeductedInThePeriodWhereItBegins) {
    gegevens.caos[1]
        .Zet("ZIEKTEVERLOF1", 8.0)
        .Zet("SOORTZV1", 1)
        .Zet("ZIEKTEVERLOF2", 4.0)
        .Zet("SOORTZV2", 1);
    Ziek(jaar.JaarDagen[9], T(8, 0), T(18, 0));   // 10 January: first sickness
    Ziek(jaar.JaarDagen[200], T(8, 0), T(18, 0)); // 20 July: second
    const TVerlofrechtRecord R = Bereken({Periode(D(2007, 1, 1), D(2007, 6, 30), 2280),
                                          Periode(D(2007, 7, 1), D(2007, 12, 31), 2280)},
                                         0);
    EXPECT_EQ(R.ZiekteaftrekMinuten, 480 + 240);
}

TEST_F(Verlofrecht, ASicknessFromLastYearDeductsNothing) {
    gegevens.caos[1].Zet("ZIEKTEVERLOF1", 8.0).Zet("SOORTZV1", 1);
    // Twelve sick days run up to 1 January, so the run from day 0 continues last year's sickness
    // and has no first day.
    gegevens.verlof.Zet("ZIEKTEDAGENTOT1JAN", 12);
    for (int d = 0; d < 5; ++d) {
        Ziek(jaar.JaarDagen[static_cast<std::size_t>(d)], T(8, 0), T(18, 0));
    }
    EXPECT_EQ(Bereken({Periode(D(2007, 1, 1), D(2007, 12, 31), 2280)}, 0).ZiekteaftrekMinuten, 0);
}

// EersteZiektedagen keeps the first day of up to five sickness runs and -1 for unused places; with
// a count up to 1 January, a run starting on day 0 is last year's.
TEST_F(Verlofrecht, FirstSickDaysOfTheYear) {
    struct Case {
        const char* naam;
        std::vector<int> ziek;
        std::int32_t tot1Jan;
        TEersteZiektedagen eerste;
    };
    const Case cases[] = {
        {"none", {}, 0, {-1, -1, -1, -1, -1}},
        {"three runs", {3, 10, 11, 20}, 0, {3, 10, 20, -1, -1}},
        {"a run from last year has no first day", {0, 1, 2, 10}, 4, {10, -1, -1, -1, -1}},
        {"last year's count ends on a day without sickness", {1, 2}, 4, {1, -1, -1, -1, -1}},
        {"a sixth run is not kept", {1, 3, 5, 7, 9, 11}, 0, {1, 3, 5, 7, 9}},
        {"31 December counts", {364}, 0, {364, -1, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.naam);
        // A year of its own, so the fixture's buffer does not affect the case.
        const auto eigenJaar = std::make_unique<TWerknemerJaar>(2007);
        for (int d : c.ziek) {
            eigenJaar->JaarDagen[static_cast<std::size_t>(d)].Zet(tsZiekte);
        }
        TEersteZiektedagen S{};
        EersteZiektedagen(*eigenJaar, S, c.tot1Jan);
        EXPECT_EQ(S, c.eerste);
    }
}

// NettoWerktijdDag gives a fraction of a day and sets flex; without the work mark set it gives 0
// even though work times are filled.
TEST(Dagtijden, NetWorkedTimeOfADay) {
    TDagRecord dag;
    double flex = -1;
    dag.Werk = {T(8, 0), T(17, 0), 0};
    EXPECT_EQ(NettoWerktijdDag(dag, flex), 0.0) << "no work, flex or overtime booked";
    EXPECT_EQ(flex, 0.0);

    dag.Zet(tsWerk);
    dag.Onderbreking = {T(12, 0), T(12, 30), 0};
    dag.Flex = {T(17, 0), T(19, 0), 0};
    dag.Overwerk = {T(19, 0), T(20, 0), 0};
    dag.Verlof = {T(8, 0), T(10, 0), 0};
    dag.Ziekte = {T(11, 0), T(11, 0), 0}; // empty: subtracts nothing
    // Work 9 hours minus the 30-minute break, plus 2 flex and 1 overtime, minus 2 hours of leave.
    EXPECT_NEAR(NettoWerktijdDag(dag, flex) * 24, 8.5 + 1 + 2 - 2, 1e-9);
    EXPECT_NEAR(flex * 24, 2, 1e-9);

    // 23 hours of special leave would give a negative time, which is cut to 0.
    dag.BijzonderVerlof = {T(0, 0), T(23, 0), 0};
    EXPECT_EQ(NettoWerktijdDag(dag, flex), 0.0) << "never below 0";
}

// Flex that starts when the work ends, or ends when it starts, widens the span; without flex the
// work times stand; flex that leaves a gap gives 0 and 0.
TEST(Dagtijden, WorkAndFlexSpanOnlyWhenTheyAdjoin) {
    struct Case {
        double flexVan, flexTot, begin, eind;
    };
    const Case cases[] = {
        {T(17, 0), T(19, 0), T(8, 0), T(19, 0)},
        {T(6, 0), T(8, 0), T(6, 0), T(17, 0)},
        {0, 0, T(8, 0), T(17, 0)},
        {T(18, 0), T(19, 0), 0, 0},
    };
    for (const Case& c : cases) {
        TDagRecord dag;
        dag.Werk = {T(8, 0), T(17, 0), 0};
        dag.Flex = {c.flexVan, c.flexTot, 0};
        double begin = -1;
        double eind = -1;
        WerkEnFlexSpanne(dag, begin, eind);
        EXPECT_EQ(begin, c.begin);
        EXPECT_EQ(eind, c.eind);
    }
}

// Day 1 has work and sickness, day 2 only sickness and day 3 only flex; only days 1 and 3 count,
// and the sick hours of day 2 are left out.
TEST_F(Verlofrecht, WorkedHoursCountSickHoursOnlyOnWorkingDays) {
    const auto eigenJaar = std::make_unique<TWerknemerJaar>(2007);
    TJaarDagen& buffer = eigenJaar->JaarDagen;
    Werk(buffer, 1, 8, 17);
    buffer[1].Onderbreking = {T(12, 0), T(12, 30), 0};
    Ziek(buffer[1], T(13, 0), T(17, 0));
    Ziek(buffer[2], T(8, 0), T(17, 0)); // no work booked
    Flex(buffer, 3, 17, 19);
    std::int32_t dagen = 0;
    double werk = 0;
    double flex = 0;
    double ziek = 0;
    GewerkteUrenReeks(*eigenJaar, 0, 364, dagen, werk, flex, ziek);
    EXPECT_EQ(dagen, 2);
    EXPECT_NEAR(werk, 8.5, 1e-9);
    EXPECT_NEAR(flex, 2, 1e-9);
    EXPECT_NEAR(ziek, 4, 1e-9);
    // A start after the end counts no days.
    GewerkteUrenReeks(*eigenJaar, 3, 2, dagen, werk, flex, ziek);
    EXPECT_EQ(dagen, 0);

    double uren = 0;
    // Net hours subtract the sick hours of a working day: 8.5 - 4 + 2.
    NettoWerkurenReeks(*eigenJaar, 0, 3, uren);
    EXPECT_NEAR(uren, 8.5 - 4 + 2, 1e-9);
    NettoWerkurenReeks(*eigenJaar, 3, 0, uren);
    EXPECT_EQ(uren, 0.0);
}

// The first choice comes from bits 0, 1, 3 and 4 and the second from bits 9 and 10; bits 2 and 8
// change nothing, and where two bits are set the higher one decides, as 3 and 0x1C give 2.
TEST(Grondslag, BitsDecodeToTwoChoicesTheLaterBitWinning) {
    struct Case {
        std::uint16_t bits;
        std::int16_t eerste, tweede;
    };
    const Case cases[] = {
        {0, 0, 0},     {1, 1, 0},     {2, 2, 0},     {3, 2, 0},     {0x4, 0, 0},
        {0x6, 0, 0},   {0x8, 1, 0},   {0x10, 2, 0},  {0x1C, 2, 0},  {0x100, 0, 0},
        {0x200, 0, 1}, {0x400, 0, 2}, {0x300, 0, 1}, {0x209, 1, 1}, {0xFFFF, 2, 2},
    };
    for (const Case& c : cases) {
        std::int16_t eerste = -1;
        std::int16_t tweede = -1;
        DecodeerGrondslag(c.bits, eerste, tweede);
        EXPECT_EQ(eerste, c.eerste) << c.bits;
        EXPECT_EQ(tweede, c.tweede) << c.bits;
    }
}

// PeriodeVanDatum searches entries start to aantal for the one covering the date and gives 0 when
// none does; entry 3 ends on its own begin date and so covers every later date.
TEST(Aanstellingen, TheAppointmentThatCoversADate) {
    TAanstellingTabel tabel;
    tabel[1] = {D(2007, 1, 1), D(2007, 6, 30), 2280, 0, 1, 1, 0};
    tabel[2] = {D(2007, 7, 1), D(2007, 8, 31), 1140, 0, 2, 2, 0};
    tabel[3] = {D(2007, 9, 1), D(2007, 9, 1), 1140, 0, 2, 3, 0}; // open-ended
    struct Case {
        int start, aantal;
        double datum;
        int index;
    };
    // Start 2 skips entry 1, count 2 stops before entry 3, and count 9 still finds entry 3 since
    // the empty entries match nothing.
    const Case cases[] = {
        {1, 3, D(2007, 3, 1), 1},   {1, 3, D(2007, 6, 30), 1}, {1, 3, D(2007, 7, 1), 2},
        {1, 3, D(2008, 5, 1), 3},   {2, 3, D(2007, 3, 1), 0},  {1, 2, D(2007, 9, 5), 0},
        {1, 0, D(2007, 3, 1), 0},   {4, 3, D(2007, 9, 5), 0},  {1, 9, D(2007, 9, 5), 3},
        {1, 3, D(2006, 12, 31), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PeriodeVanDatum(c.start, tabel, c.aantal, c.datum), c.index)
            << c.start << " " << c.aantal << " " << c.datum;
    }
}

// An empty table counts as 1 entry; with entries 1, 2 and 4 the count stops at 2, and entry 2
// counts although it has only flex minutes.
TEST(Aanstellingen, TheLastFilledEntryAndTheirOrder) {
    TAanstellingTabel tabel;
    EXPECT_EQ(AantalGevuldeAanstellingen(tabel), 1);
    tabel[1] = {D(2007, 1, 1), D(2007, 3, 31), 2280, 0, 1, 1, 0};
    tabel[2] = {D(2007, 4, 1), D(2007, 6, 30), 0, 300, 1, 2, 0}; // flex only
    tabel[4] = {D(2007, 5, 1), D(2007, 12, 31), 2280, 0, 1, 4, 0};
    EXPECT_EQ(AantalGevuldeAanstellingen(tabel), 2);
    int index = 0;
    // Entry 4 begins on 1 May, before entry 2 ends on 30 June, so the check fails and names entry
    // 4.
    EXPECT_FALSE(AanstellingenOpVolgorde(tabel, index)) << "entry 4 overlaps entry 2";
    EXPECT_EQ(index, 4);
    tabel[4].Begindatum = D(2007, 7, 1);
    EXPECT_TRUE(AanstellingenOpVolgorde(tabel, index));
    // Fills entries 3 to 6 with two-day periods in September to December, overwriting entry 4, so
    // the count reaches 6.
    for (int i = 3; i <= 6; ++i) {
        tabel[i] = {D(2007, 6 + i, 1), D(2007, 6 + i, 2), 60, 0, 1, i, 0};
    }
    EXPECT_EQ(AantalGevuldeAanstellingen(tabel), 6);
}

} // namespace
