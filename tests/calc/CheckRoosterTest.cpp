/*
 * Tests the roster buffer functions: filling a buffer from the booked days of a year, totals and
 * rostered kinds, overlap checks with their message texts and where they point, rostered hours
 * against the contract per mode, and the result dialog. The buffer is indexed as [week][day
 * 1..7][slot], with day 1 on Monday and day 3 on Wednesday, as the expected messages show. Each
 * test starts from an emptied buffer and a year of its own, not the fixture's rekenjaar.
 */
#include "core/rooster/CheckRooster.h"

#include "CalcTest.h"

#include <memory>
#include <vector>

namespace {

using namespace calctest;

// The third field is the duration, eind - begin. A case that writes a different third field by
// hand sets up a wrong length.
TRoosterTijd Tijd(double begin, double eind) {
    return {begin, eind, eind - begin};
}

class CheckRooster : public CalcTest {
protected:
    void SetUp() override {
        CalcTest::SetUp();
        buffer.Wis();
    }

    // Work from 08:00 for the given hours on the days of one week.
    void Werkweek(int week, const std::vector<int>& uren) {
        // Entry d of uren goes to buffer day d + 1, so the first entry is Monday.
        for (std::size_t d = 0; d < uren.size(); ++d) {
            buffer[week][static_cast<int>(d) + 1][rsWerk] = Tijd(T(8, 0), T(8 + uren[d], 0));
        }
    }

    std::unique_ptr<TWerknemerJaar> jaar = std::make_unique<TWerknemerJaar>(2007);
    TRoosterbuffer buffer;
};

TEST_F(CheckRooster, ARosterRebuiltFromBookedDays) {
    // Each day's work begins a minute later, so that every day can be told apart.
    for (int d = 0; d < 21; ++d) {
        Werk(jaar->JaarDagen, d, 8, 17);
        // Work from 08:0d to 17:00 lasts 540 - d minutes, which makes each day's total differ by
        // its own number.
        jaar->JaarDagen[static_cast<std::size_t>(d)].Werk.Begin = T(8, d);
    }
    jaar->JaarDagen[0].Onderbreking = {T(12, 0), T(12, 30), 0};
    Flex(jaar->JaarDagen, 0, 17, 19);
    jaar->JaarDagen[1].ATV = {T(8, 1), T(17, 0), 0}; // the whole day: not rostered
    jaar->JaarDagen[2].ATV = {T(13, 0), T(17, 0), 0};
    jaar->JaarDagen[3].Ziekte = {T(8, 3), T(12, 0), 0};

    std::int32_t werk = 0;
    std::int32_t flex = 0;
    // Days 0 to 12 (13 days) are not a whole two-week roster, so the call returns false. The
    // totals and the buffer below are still filled.
    EXPECT_FALSE(VulRoosterUitDagen(*jaar, werk, flex, 0, 12, 2, buffer)) << "13 days";
    // 540 minutes for each of the 13 days, less each day's minute offset, less the 30-minute break
    // on day 0.
    EXPECT_EQ(werk, 13 * 540 - (0 + 1 + 2 + 3 + 4 + 5 + 6 + 7 + 8 + 9 + 10 + 11 + 12) - 30);
    EXPECT_EQ(flex, 120);
    EXPECT_EQ(buffer[1][1][rsWerk], Tijd(T(8, 0), T(17, 0)));
    EXPECT_EQ(buffer[1][1][rsWerkonderbreking], Tijd(T(12, 0), T(12, 30)));
    EXPECT_EQ(buffer[1][1][rsFlex], Tijd(T(17, 0), T(19, 0)));
    // Day 1's ATV spans exactly that day's work, 08:01 to 17:00, so no ATV is rostered on buffer
    // day 2.
    EXPECT_EQ(buffer[1][2][rsATV], TRoosterTijd{});
    EXPECT_EQ(buffer[1][3][rsATV], Tijd(T(13, 0), T(17, 0)));
    EXPECT_EQ(buffer[1][4][rsZiekte], Tijd(T(8, 3), T(12, 0))) << "ends before the work";
    // Buffer week 2 holds days 7 to 12. Day 13 is outside the range, so week 2's Sunday stays
    // empty.
    EXPECT_EQ(buffer[2][1][rsWerk].Begin, T(8, 7));
    EXPECT_EQ(buffer[2][6][rsWerk].Begin, T(8, 12));
    EXPECT_EQ(buffer[2][7][rsWerk], TRoosterTijd{});

    // Days 0 to 13 are exactly two weeks, which gives true. Days 0 to 20 are three weeks, which
    // again is not a multiple of 2.
    EXPECT_TRUE(VulRoosterUitDagen(*jaar, werk, flex, 0, 13, 2, buffer));
    EXPECT_FALSE(VulRoosterUitDagen(*jaar, werk, flex, 0, 20, 2, buffer)) << "21 days";
    EXPECT_EQ(buffer[1][1][rsWerk].Begin, T(8, 14)) << "the third week overwrites the first";
    EXPECT_EQ(buffer[1][3][rsATV], TRoosterTijd{}) << "day 16's empty ATV within its work";

    // A nine-week roster is invalid. The call returns false, the work total is 0 and the buffer is
    // left empty.
    EXPECT_FALSE(VulRoosterUitDagen(*jaar, werk, flex, 0, 62, 9, buffer));
    EXPECT_EQ(werk, 0);
    EXPECT_EQ(buffer[1][1][rsWerk], TRoosterTijd{});
}

TEST_F(CheckRooster, TotalsAndKindsOfARoster) {
    buffer[1][1][rsWerk] = Tijd(T(8, 0), T(17, 0));
    buffer[1][1][rsWerkonderbreking] = Tijd(T(12, 0), T(12, 30));
    buffer[1][1][rsFlex] = Tijd(T(17, 0), T(19, 0));
    buffer[1][1][rsWerkonderbreking2] = Tijd(T(18, 0), T(18, 15));
    buffer[2][5][rsWerk] = Tijd(T(8, 0), T(12, 0));
    buffer[2][5][rsATV] = Tijd(T(10, 0), T(12, 0));
    buffer[3][1][rsZiekte] = Tijd(T(9, 0), T(10, 0)); // week 3 lies outside a 2-week roster
    for (int d = 1; d <= 7; ++d) {
        buffer[1][d][rsBevallingsverlof] = Tijd(0.0, T(2, 0)); // begins at 00:00
    }
    double werk = 0;
    double flex = 0;
    // Totals come back in days, so they are multiplied by 24. Work is 9 h less the 30-minute
    // break, plus 4 h in week 2, so ATV inside the work is not subtracted. Flex is 2 h less the
    // 15-minute second break. Week 3 lies beyond the two weeks and is not counted.
    RoosterTotalen(buffer, 2, werk, flex);
    EXPECT_NEAR(werk * 24, 8.5 + 4, 1e-9);
    EXPECT_NEAR(flex * 24, 1.75, 1e-9);
    RoosterTotalen(buffer, 0, werk, flex);
    EXPECT_EQ(werk, 0.0);

    // The output replaces its old value (0xFF) instead of adding to it. Pregnancy leave, which
    // begins at 00:00, is not among the kinds found.
    std::uint8_t soorten = 0xFF;
    GeroosterdeTijdsoorten(buffer, 2, soorten);
    EXPECT_EQ(soorten, (1 << rsWerk) | (1 << rsFlex) | (1 << rsWerkonderbreking) | (1 << rsATV) |
                           (1 << rsWerkonderbreking2));
    GeroosterdeTijdsoorten(buffer, 3, soorten);
    EXPECT_TRUE(soorten & (1 << rsZiekte));

    buffer[8][7][rsATV] = Tijd(T(9, 0), T(10, 0));
    // All weeks are cleared, up to week 8, but only the ATV slot. The work in the same cell stays.
    WisRoostersoort(buffer, rsATV);
    EXPECT_EQ(buffer[2][5][rsATV], TRoosterTijd{});
    EXPECT_EQ(buffer[8][7][rsATV], TRoosterTijd{});
    EXPECT_EQ(buffer[2][5][rsWerk], Tijd(T(8, 0), T(12, 0)));
}

TEST_F(CheckRooster, OverlapChecksSayWhatIsWrongWhereWithTheirExactTexts) {
    struct Slot {
        int slot;
        TRoosterTijd tijd;
    };
    struct Case {
        const char* naam;
        // Every case fills only Wednesday of week 2, buffer[2][3].
        std::vector<Slot> dag; // week 2, Wednesday
        QStringList meldingen;
        int kolom;
    };
    const Slot werk{rsWerk, Tijd(T(8, 0), T(17, 0))};
    const Case cases[] = {
        {"a break inside the work",
         {werk, {rsWerkonderbreking, Tijd(T(12, 0), T(12, 30))}},
         {},
         -1},
        {"a break after the work",
         {werk, {rsWerkonderbreking, Tijd(T(17, 0), T(17, 30))}},
         {"Meegeroosterde Werkonderbreking uren vallen niet binnen werktijden in roosterweek 2 op "
          "Woensdag."},
         6},
        {"flex adjoining the work widens the span",
         {werk,
          {rsFlex, Tijd(T(17, 0), T(19, 0))},
          {rsWerkonderbreking, Tijd(T(18, 0), T(18, 30))}},
         {},
         -1},
        {"flex apart from the work",
         {werk, {rsFlex, Tijd(T(18, 0), T(19, 0))}},
         {"Flexuren sluiten niet aan op werkuren in roosterweek2 op Woensdag."},
         3},
        {"flex overlapping the work",
         {werk, {rsFlex, Tijd(T(16, 0), T(18, 0))}},
         {"Flexuren sluiten niet aan op werkuren in roosterweek2 op Woensdag.",
          "Overlap flexuren met werkuren in roosterweek 2 op Woensdag."},
         3},
        {"a wrong length",
         {{rsWerk, {T(8, 0), T(17, 0), T(8, 30)}}},
         {"Duur Werk in roosterweek 2 (Woensdag) is onjuist."},
         0},
        {"sickness in ATV",
         {werk, {rsATV, Tijd(T(13, 0), T(17, 0))}, {rsZiekte, Tijd(T(14, 0), T(15, 0))}},
         {"Meegeroosterde Partieel Ziekteverlof uren overlappen meegeroosterde ATV in roosterweek "
          "2 "
          "op Woensdag."},
         12},
        {"a second break in sickness",
         {werk,
          {rsZiekte, Tijd(T(13, 0), T(14, 0))},
          {rsWerkonderbreking2, Tijd(T(13, 30), T(13, 45))}},
         {"Meegeroosterde 2de Werkonderbreking uren overlappen meegeroosterde Partieel "
          "Ziekteverlof in roosterweek 2 op Woensdag."},
         15},
        {"parental leave in the second break",
         {werk,
          {rsWerkonderbreking2, Tijd(T(15, 0), T(15, 15))},
          {rsOuderschapsverlof, Tijd(T(15, 0), T(16, 0))}},
         {"Meegeroosterde Partieel Ouderschapsverlof uren overlappen meegeroosterde "
          "Werkonderbreking2-uren in roosterweek 2 op Woensdag."},
         18},
        {"pregnancy leave in parental leave",
         {werk,
          {rsOuderschapsverlof, Tijd(T(9, 0), T(10, 0))},
          {rsBevallingsverlof, Tijd(T(9, 30), T(11, 0))}},
         {"Meegeroosterde Partieel Bevallingsverlof uren overlappen meegeroosterd Partieel "
          "Ouderschapsverlof in roosterweek 2 op Woensdag."},
         21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.naam);
        buffer.Wis();
        for (const Slot& s : c.dag) {
            buffer[2][3][static_cast<std::size_t>(s.slot)] = s.tijd;
        }
        QStringList meldingen;
        int kolom = -1;
        int rij = -1;
        // Limit 0: the check stops at the first message and points at it.
        EXPECT_EQ(ControleerRoosterOverlap(buffer, 2, 0, meldingen, kolom, rij),
                  std::min<qsizetype>(c.meldingen.size(), 1));
        EXPECT_EQ(meldingen, c.meldingen.mid(0, 1));
        EXPECT_EQ(kolom, c.kolom);
        // The row is (week - 1) * 7 + day, which gives 10 for Wednesday of week 2. Without a
        // finding, both kolom and rij stay -1.
        EXPECT_EQ(rij, c.kolom < 0 ? -1 : 7 + 3);

        meldingen.clear();
        // With a limit this high, every finding of the case is counted and listed in order.
        EXPECT_EQ(ControleerRoosterOverlap(buffer, 2, 99, meldingen, kolom, rij),
                  c.meldingen.size());
        EXPECT_EQ(meldingen, c.meldingen);
    }
}

TEST_F(CheckRooster, OverlapCheckStopsPastItsLimit) {
    for (int d = 1; d <= 7; ++d) {
        buffer[1][d][rsWerk] = {T(8, 0), T(17, 0), T(8, 0)}; // wrong length every day
    }
    QStringList meldingen;
    int kolom = -1;
    int rij = -1;
    // Every day has a wrong length. With limit 1, the check stops once the count exceeds the
    // limit, so it returns 2 and points at Tuesday: row 2, column 0.
    EXPECT_EQ(ControleerRoosterOverlap(buffer, 1, 1, meldingen, kolom, rij), 2);
    EXPECT_EQ(meldingen.size(), 2);
    EXPECT_EQ(meldingen[1], "Duur Werk in roosterweek 1 (Dinsdag) is onjuist.");
    EXPECT_EQ(kolom, 0);
    EXPECT_EQ(rij, 2);

    // Without reaching the limit the outputs name the last check made.
    meldingen.clear();
    // Week 2 is empty, so there are seven findings. Kolom 21 and rij 14, which is (2 - 1) * 7 + 7,
    // are the last cell checked, not the last finding.
    EXPECT_EQ(ControleerRoosterOverlap(buffer, 2, 20, meldingen, kolom, rij), 7);
    EXPECT_EQ(kolom, 21);
    EXPECT_EQ(rij, 14);

    meldingen.clear();
    // A length outside 1 to 8 weeks gives one message and nothing else is checked. Zero weeks
    // gives no findings.
    EXPECT_EQ(ControleerRoosterOverlap(buffer, 9, 20, meldingen, kolom, rij), 1);
    EXPECT_EQ(meldingen, QStringList{"Roosterduur van 9 weken is ongeldig: een rooster heeft 1 "
                                     "tot en met 8 weken."});
    EXPECT_EQ(ControleerRoosterOverlap(buffer, 0, 20, meldingen, kolom, rij), 0);
}

TEST_F(CheckRooster, RosteredHoursAgainstTheContractPerMode) {
    // 2280 contract minutes and 240 flex minutes appear in the messages as 38:00 and 04:00. The
    // fifth field is the number of roster weeks.
    jaar->JaarAanstellingTabel[1] = {D(2007, 1, 1), D(2007, 12, 31), 2280, 240, 1, 1, 0};
    struct Case {
        const char* naam;
        int modus;
        std::vector<int> werkuren;
        int flexuren;
        QStringList meldingen;
    };
    const QString meer40 = "Geroosterde werktijd (40:00 UU:MM) bedraagt 02:00 UU:MM  meer dan "
                           "totaal contracturen (38:00 UU:MM).";
    // As the cases expect: mode 0 compares only work with the contract. Mode 1 also limits work
    // plus flex to the contract plus the maximum flex. Mode 2 reports an excess of work alone
    // before the combined one. Mode 3 checks only flex against its maximum, with two lines.
    const Case cases[] = {
        {"36 of 38 hours",
         0,
         {9, 9, 9, 9},
         0,
         {"Geroosterde werktijd (36:00 UU:MM) bedraagt 02:00 UU:MM  minder dan totaal "
          "contracturen (38:00 UU:MM)."}},
        {"40 of 38 hours", 0, {8, 8, 8, 8, 8}, 0, {meer40}},
        {"the contract exactly", 0, {8, 8, 8, 8, 6}, 9, {}},
        {"work and flex above both",
         1,
         {8, 8, 8, 8, 6},
         5,
         {"Totaal geroosterde werktijd (43:00 UU:MM) bedraagt 01:00 UU:MM  meer dan totaal "
          "contracturen (38:00 UU:MM) + vastgelegde maximum flexuren (04:00 UU:MM)."}},
        {"work and flex below the contract",
         1,
         {6, 6, 6, 6, 6},
         4,
         {"Geroosterde werktijd (30:00 UU:MM) bedraagt 08:00 UU:MM  minder dan totaal "
          "contracturen (38:00 UU:MM)."}},
        {"flex within its maximum", 1, {8, 8, 8, 8, 6}, 4, {}},
        {"contract plus too much flex",
         2,
         {8, 8, 8, 8, 6},
         5,
         {"Totaal geroosterde werktijd is (43:00 UU:MM) bedraagt 01:00 UU:MM  meer dan totaal "
          "contracturen (38:00 UU:MM) + vastgelegde maximum flexuren (04:00 UU:MM)."}},
        {"contract plus flex, too much work", 2, {8, 8, 8, 8, 8}, 5, {meer40}},
        {"flex only, too much",
         3,
         {8, 8, 8, 8, 8},
         6,
         {"Geroosterde aantal flexuren bedraagt 02:00 UU:MM  meer dan vastgelegde maximum "
          "flexuren.",
          "Geroosterde aantal flexuren (06:00 UU:MM) bedraagt 02:00 UU:MM  meer dan vastgelegde "
          "maximum flexuren (04:00 UU:MM)."}},
        {"flex only, enough", 3, {9, 9, 9, 9, 9}, 4, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.naam);
        buffer.Wis();
        Werkweek(1, c.werkuren);
        // Flex goes on Saturday. Zero flex hours give an entry of zero length.
        buffer[1][6][rsFlex] = Tijd(T(8, 0), T(8 + c.flexuren, 0));
        // The line already present stays first, so new messages are appended. The return is 1 for
        // any finding, even when two lines are added.
        QStringList meldingen = {"er al"};
        EXPECT_EQ(ControleerRoosterUren(*jaar, 0, buffer, 1, meldingen, 1, c.modus),
                  c.meldingen.isEmpty() ? 0 : 1);
        EXPECT_EQ(meldingen.mid(1), c.meldingen);
    }
}

TEST_F(CheckRooster, HoursOfSeveralWeeksAndNoAppointment) {
    jaar->JaarAanstellingTabel[1] = {D(2007, 1, 1), D(2007, 12, 31), 2280, 240, 2, 1, 0};
    Werkweek(1, {8, 8, 8, 8, 6});
    QStringList meldingen;
    EXPECT_EQ(ControleerRoosterUren(*jaar, 0, buffer, 2, meldingen, 1, 0), 1);
    // With two roster weeks the contract doubles to 76:00, so one filled week of 38 hours falls 38
    // hours short.
    EXPECT_EQ(meldingen, QStringList{"Geroosterde werktijd (38:00 UU:MM) bedraagt 38:00 UU:MM  "
                                     "minder dan totaal contracturen (76:00 UU:MM)."});
    meldingen.clear();
    // With 0 in the sixth argument, no check is made and nothing is reported.
    EXPECT_EQ(ControleerRoosterUren(*jaar, 0, buffer, 2, meldingen, 0, 0), 0);
    EXPECT_EQ(ControleerRoosterUren(*jaar, 0, buffer, 9, meldingen, 1, 0), 1);
    EXPECT_EQ(meldingen, QStringList{"Roosterduur van 9 weken is ongeldig: een rooster heeft 1 "
                                     "tot en met 8 weken."});
}

} // namespace

TEST_F(CheckRooster, TheResultDialogShowsTheKindsOfTheRosterAndDropsTheUntickedOnes) {
    const std::uint8_t inRooster = (1 << rsWerk) | (1 << rsWerkonderbreking) | (1 << rsATV);
    const TRoosterresultaatVraag vraag =
        RoosterresultaatVraag(*jaar, inRooster & ~(1 << rsWerk), true, QString(), "Rooster", 0, 13);
    EXPECT_EQ(vraag.Titel, QStringLiteral("Rooster van 01-01-2007 t/m 14-01-2007"));
    EXPECT_TRUE(vraag.Tekst.isEmpty());
    EXPECT_TRUE(vraag.Wijzigbaar);
    // Work is always shown ticked, whether or not its bit is set.
    EXPECT_EQ(vraag.Aanwezig,
              (std::array<bool, 8>{true, false, true, true, false, false, false, false}));

    for (int w = 1; w <= 8; ++w) {
        for (int d = 1; d <= 7; ++d) {
            buffer[w][d][rsWerk] = Tijd(T(8, 0), T(17, 0));
            buffer[w][d][rsWerkonderbreking] = Tijd(T(12, 0), T(12, 30));
            buffer[w][d][rsATV] = Tijd(T(15, 0), T(17, 0));
        }
    }
    std::uint8_t soorten = inRooster;
    // Unticking a kind that is not in the roster changes nothing.
    NeemRoosterresultaatOver(soorten, buffer,
                             {true, false, false, true, false, true, false, false});
    EXPECT_EQ(soorten, (1 << rsWerk) | (1 << rsATV));
    for (int w = 1; w <= 8; ++w) {
        EXPECT_EQ(buffer[w][7][rsWerkonderbreking], TRoosterTijd{}) << w;
        EXPECT_EQ(buffer[w][7][rsATV], Tijd(T(15, 0), T(17, 0))) << w;
        EXPECT_EQ(buffer[w][1][rsWerk], Tijd(T(8, 0), T(17, 0))) << w;
    }
}
