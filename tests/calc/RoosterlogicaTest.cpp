/*
 * Tests for the roster logic. A roster is held in a TRoosterbuffer indexed [week][day][slot] and
 * shown as a TRoostertabel grid whose row 0 and column 0 hold headings. The tests cover moving
 * times between buffer and grid and checking the typed text, which columns, rows and cells the
 * editor shows or lets the cursor reach, and auto-completion of typed rows. They also cover week
 * tabs and cycle numbers, merging and splitting contract and flex time, and applying a buffer to a
 * TWerknemerJaar's days under the overwrite modes. Finally they rebuild a roster from those days
 * and check the data the editor uses when opened from the calendar.
 */
#include "core/rooster/Roosterlogica.h"

#include "CalcTest.h"
#include "core/basis/Datumfuncties.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using namespace calctest;

// Builds a roster time whose duration is end minus begin, so Tijd(T(12, 0), T(12, 30)) has
// duration T(0, 30).
TRoosterTijd Tijd(double begin, double eind) {
    return {begin, eind, eind - begin};
}

// 5 February 2007, a Monday without holidays around it; cycles of 1, 2 and 4 weeks begin
// on it (day number 35 of 2007).
constexpr int kMaandag = 35;

// Roosterlengtes lists the divisors of the appointment's roster length, for example 6 gives 1, 2,
// 3, 6. A length outside 1..8 (0, 9, -3) gives only {1}.
TEST(Roosterlogica, LengthsOfferTheDivisorsOfTheAppointmentsRoster) {
    const std::vector<std::pair<int, QList<int>>> cases = {
        {1, {1}},    {2, {1, 2}},       {3, {1, 3}}, {4, {1, 2, 4}}, {5, {1, 5}}, {6, {1, 2, 3, 6}},
        {7, {1, 7}}, {8, {1, 2, 4, 8}}, {0, {1}},    {9, {1}},       {-3, {1}},
    };
    // The week count is streamed into the failure message so a failing case can be told apart.
    for (const auto& [weken, lengtes] : cases) {
        EXPECT_EQ(Roosterlengtes(weken), lengtes) << weken;
    }
}

// Whether the user typed anything is told by the time cells alone: headings change with the
// kind of roster shown, not with what was typed.
TEST(Roosterlogica, OnlyTheTimeCellsTellAChangedGrid) {
    // One typed time cell is enough for the comparison.
    TRoostertabel getoond;
    getoond.Cel(1, 1) = QStringLiteral("08:00");
    TRoostertabel andereKoppen = getoond;
    // Row 0 and column 0 are headings. Changing them must not count as a change, so ZelfdeTijden
    // still reports equal times.
    andereKoppen.Cel(1, 0) = QStringLiteral("C & F Begintijd");
    andereKoppen.Cel(0, 1) = QStringLiteral("Maandag");
    EXPECT_TRUE(andereKoppen.ZelfdeTijden(getoond));
    TRoostertabel getypt = getoond;
    // Cell (24, 56) is the last time column (PBV Duur) on the last row (zondag 8). A change there
    // must still be seen.
    getypt.Cel(24, 56) = QStringLiteral("7:5");
    EXPECT_FALSE(getypt.ZelfdeTijden(getoond));
}

TEST(Roosterlogica, GridTextsReadBackAndABadCellIsNamed) {
    TRoosterbuffer buffer;
    // Week 2, day 3 is the grid's row 10 ("woensdag 2"), because rows run 7 * (week - 1) + day.
    buffer[2][3][rsWerkonderbreking] = Tijd(T(12, 0), T(12, 30));
    buffer[8][7][rsBevallingsverlof] = Tijd(T(8, 0), T(23, 59));
    // LegeRoostertabel fills only the headings. Column headings carry padding spaces, and the text
    // of a work column depends on the roster mode.
    TRoostertabel tabel = LegeRoostertabel(rmAutoContractFlex);
    EXPECT_EQ(tabel.Cel(1, 0), QStringLiteral(" C & F Begintijd "));
    EXPECT_EQ(tabel.Cel(4, 0), QStringLiteral(" Flex Begintijd "));
    EXPECT_EQ(tabel.Cel(24, 0), QStringLiteral(" PBV Duur"));
    EXPECT_EQ(RoosterKolomkop(3, rmContractPlusFlex), QStringLiteral(" Werk Duur "));
    // Row 4 is day 4 of week 1, and row 56 is day 7 of week 8 (7 * 7 + 7).
    EXPECT_EQ(tabel.Cel(0, 4), QStringLiteral("donderdag 1"));
    EXPECT_EQ(tabel.Cel(0, 56), QStringLiteral("zondag 8"));
    // Writes every buffer time into its begin, end and duration cells as HH:MM.
    RoosterNaarTabel(buffer, tabel);
    EXPECT_EQ(tabel.Cel(RoosterKolom(rsWerkonderbreking, rdEind), RoosterRij(2, 3)),
              QStringLiteral("12:30"));
    EXPECT_EQ(tabel.Cel(RoosterKolom(rsWerkonderbreking, rdDuur), RoosterRij(2, 3)),
              QStringLiteral("00:30"));

    TRoosterbuffer terug;
    int kolom = 0;
    int rij = 0;
    QString fout;
    // On success the buffer is filled from the grid. On failure kolom, rij and fout name the
    // offending cell, and fout is printed here to aid diagnosis.
    ASSERT_TRUE(RoosterUitTabel(tabel, terug, kolom, rij, fout)) << fout.toStdString();
    EXPECT_EQ(terug[2][3][rsWerkonderbreking].Eind, T(12, 30));
    // Durations read back are compared with a tolerance, because they come from parsed text rather
    // than the original value.
    EXPECT_NEAR(terug[2][3][rsWerkonderbreking].Duur, T(0, 30), 1e-12);
    EXPECT_NEAR(terug[8][7][rsBevallingsverlof].Eind, T(23, 59), 1e-12);

    // A cleared cell reads as 00:00; a text that is no time stops the reading.
    tabel.Cel(5, 9) = QStringLiteral("  :  ");
    // A cleared cell ("  :  ") is accepted, so the read still succeeds.
    EXPECT_TRUE(RoosterUitTabel(tabel, terug, kolom, rij, fout));
    // Column 7 is WO Begintijd and row 10 is woensdag 2. The hour 25 is out of range.
    tabel.Cel(7, 10) = QStringLiteral("25:00");
    // Snapshot used to show that a failed read leaves the checked slot as it was.
    const TRoosterbuffer voor = terug;
    EXPECT_FALSE(RoosterUitTabel(tabel, terug, kolom, rij, fout));
    EXPECT_EQ(kolom, 7);
    EXPECT_EQ(rij, 10);
    // The message quotes the text and names the row heading and the column heading without
    // padding.
    EXPECT_EQ(fout, QStringLiteral("\"25:00\" is geen geldige tijd (woensdag 2, WO Begintijd)."));
    EXPECT_EQ(terug[2][3][rsWerkonderbreking].Eind, voor[2][3][rsWerkonderbreking].Eind);
    // One digit of minutes is no time as written ("7.5" typed may mean seven and a half hours).
    tabel.Cel(7, 10) = QStringLiteral("7:5");
    EXPECT_FALSE(RoosterUitTabel(tabel, terug, kolom, rij, fout));
    EXPECT_EQ(fout, QStringLiteral("\"7:5\" is geen geldige tijd (woensdag 2, WO Begintijd)."));

    // The column is named as the table's heading names it: in the automatic mode the work
    // columns are "C & F".
    TRoostertabel automatisch = LegeRoostertabel(rmAutoContractFlex);
    // Column 1, row 3 in auto mode: the message must use that mode's heading "C & F Begintijd".
    automatisch.Cel(1, 3) = QStringLiteral("7:5");
    EXPECT_FALSE(RoosterUitTabel(automatisch, terug, kolom, rij, fout));
    EXPECT_EQ(fout, QStringLiteral("\"7:5\" is geen geldige tijd (woensdag 1, C & F Begintijd)."));
}

// Returns van..tot inclusive plus the extra values, sorted. For example Reeks(1, 6, {8, 13}) gives
// 1..6, 8, 13. Duplicates are kept, and if van > tot only the extras remain.
std::vector<int> Reeks(int van, int tot, std::vector<int> meer = {}) {
    std::vector<int> r;
    for (int i = van; i <= tot; ++i) {
        r.push_back(i);
    }
    r.insert(r.end(), meer.begin(), meer.end());
    std::sort(r.begin(), r.end());
    return r;
}

// Fields of each case: roster mode, co-rostering choice, entry mode, weekend choice and roster
// length, followed by the expected shown columns, enterable columns and shown rows.
TEST(Roosterlogica, VisibilityFollowsModeCoRosteringEntryWeekendAndLength) {
    struct Case {
        int modus, mee, invullen, zatZondag, weken;
        std::vector<int> kolommen;
        std::vector<int> invul;
        std::vector<int> rijen;
    };
    // Rows 1..5, 8..12 and so on up to week 8: each week's Monday to Friday.
    std::vector<int> werkdagen; // 8 weeks without Saturday and Sunday
    for (int w = 0; w < 8; ++w) {
        for (int d = 1; d <= 5; ++d) {
            werkdagen.push_back(7 * w + d);
        }
    }
    // Case 1 (one week) shows rows 1..7. With weekend choice 1 over two weeks every day but Sunday
    // is shown (7 and 14 are missing). With choice 0 only weekdays are shown. Enterable columns
    // are always a subset of the shown ones.
    const Case cases[] = {
        // The editor's opening: auto mode, WO shown, durations worked out.
        {1, 1, 1, 2, 1, {1, 2, 3, 7, 8, 9}, {1, 2, 7, 8}, Reeks(1, 7)},
        {2, 0, 0, 2, 2, Reeks(1, 6), Reeks(1, 6), Reeks(1, 14)},
        {3, 3, 2, 1, 2, {4, 5, 6, 13, 14, 15}, {6, 15}, Reeks(1, 6, {8, 9, 10, 11, 12, 13})},
        {0, 7, 0, 0, 8, Reeks(7, 24, {1, 2, 3}), Reeks(7, 24, {1, 2, 3}), werkdagen},
        // A length the system cannot hold shows one week.
        {2, 6, 1, 2, 9, Reeks(1, 6, {22, 23, 24}), {1, 2, 4, 5, 22, 23}, Reeks(1, 7)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.modus << "/" << c.mee << "/" << c.invullen << "/"
                                          << c.zatZondag << "/" << c.weken);
        const TRoosterzicht z =
            BepaalRoosterzicht(c.modus, c.mee, c.invullen, c.zatZondag, c.weken);
        std::vector<int> kolommen;
        std::vector<int> invul;
        std::vector<int> rijen;
        // Scanning 32 columns and 64 rows, past the grid's 24 and 56, also catches anything marked
        // visible outside the grid.
        for (int k = 0; k < 32; ++k) {
            if (z.Kolom(k)) {
                kolommen.push_back(k);
            }
            if (z.Invul(k)) {
                invul.push_back(k);
            }
        }
        for (int r = 0; r < 64; ++r) {
            if (z.Rij(r)) {
                rijen.push_back(r);
            }
        }
        EXPECT_EQ(kolommen, c.kolommen);
        EXPECT_EQ(invul, c.invul);
        EXPECT_EQ(rijen, c.rijen);
    }
}

// KiesRoostercel returns whether the asked cell may take the cursor. If it may not, it moves k and
// r to the next cell that may.
TEST(Roosterlogica, TheCursorSkipsHiddenRowsAndClosedColumnsWrappingRound) {
    // Auto mode with WO, durations worked out, no weekend, two weeks: columns 1, 2, 7, 8
    // take the cursor, rows 1..5 and 8..12.
    const TRoosterzicht z = BepaalRoosterzicht(1, 1, 1, 0, 2);
    // Start cell, whether it is allowed, and where the cursor must end up.
    struct Case {
        int kolom, rij;
        bool mag;
        int naarKolom, naarRij;
    };
    // Trace for {3, 1}: column 3 is a worked-out duration and columns 4..6 are hidden in auto
    // mode, so the cursor goes to 7. For {7, 13}: row 13 is past the last shown row 12, so it
    // wraps to row 1 and moves on to column 8.
    const Case cases[] = {
        {1, 1, true, 1, 1},   {3, 1, false, 7, 1}, // the duration is worked out: on to WO begin
        {9, 2, false, 1, 3},  // past the last column: the first one of the next row
        {24, 5, false, 1, 8}, // Friday's end: the weekend is hidden, next Monday
        {2, 6, false, 2, 8},  // a Saturday: the next shown row, same column
        {7, 13, false, 8, 1}, // past the last shown row: wraps to row 1, one column on
        {8, 40, false, 1, 1}, // a week beyond the length
    };
    for (const Case& c : cases) {
        int k = c.kolom;
        int r = c.rij;
        // k and r are passed by reference and hold the chosen cell afterwards.
        EXPECT_EQ(KiesRoostercel(k, r, z), c.mag) << c.kolom << "," << c.rij;
        EXPECT_EQ(k, c.naarKolom) << c.kolom << "," << c.rij;
        EXPECT_EQ(r, c.naarRij) << c.kolom << "," << c.rij;
    }
}

// The third argument counts cycles: with 2-week cycles, cycle 1 around 1 January starts on 25
// December 2006 and cycle 2 fourteen days later.
TEST(Roosterlogica, WeekTabsAndCycleNumbers) {
    // The cycle holding 1 January 2007 for 2 weeks began on 25 December 2006.
    EXPECT_EQ(RoosterWeekstart(2, D(2007, 1, 1), 1), D(2006, 12, 25));
    EXPECT_EQ(RoosterWeekstart(2, D(2007, 1, 1), 2), D(2007, 1, 8));
    // With the date flag set, each tab carries its week's start date as dd-MM-yyyy, seven days
    // apart.
    EXPECT_EQ(
        RoosterWeektabs(2, D(2007, 1, 8), true),
        (QStringList{QStringLiteral("Week 1: 08-01-2007"), QStringLiteral("Week 2: 15-01-2007")}));
    // Without dates the start value is not shown, so 0.0 is passed.
    EXPECT_EQ(RoosterWeektabs(3, 0.0, false),
              (QStringList{QStringLiteral("Week 1"), QStringLiteral("Week 2"),
                           QStringLiteral("Week 3")}));
    EXPECT_EQ(GrootsteRoostercyclusnummer(D(2007, 1, 1), D(2007, 12, 31), 4), 13 + 2);
    // 8 January starts cycle 2 and 25 December lies in cycle 1 when counted from 1 January.
    EXPECT_EQ(CyclusnummerVanDatum(2, D(2007, 1, 1), D(2007, 1, 8)), 2);
    EXPECT_EQ(CyclusnummerVanDatum(2, D(2007, 1, 1), D(2006, 12, 25)), 1);
    // Both out-of-range lengths, 0 and 9, are expected to give the same cycle number here.
    EXPECT_EQ(CyclusnummerVanDatum(0, D(2007, 1, 1), D(2007, 3, 8)), 2);
    EXPECT_EQ(CyclusnummerVanDatum(9, D(2007, 1, 1), D(2007, 3, 8)), 2);
}

// Fixture holding an empty contract-plus-flex grid. Cel names a cell by slot and part, on row 1
// unless told otherwise.
class Roosterbewerking : public CalcTest {
protected:
    // The cell text of slot s, part p of a row.
    QString& Cel(int slot, int deel, int rij = 1) {
        // RoosterKolom maps a slot and a part (begin, end or duration) to the grid column.
        return tabel.Cel(RoosterKolom(slot, deel), rij);
    }

    TRoostertabel tabel = LegeRoostertabel(rmContractPlusFlex);
};

TEST_F(Roosterbewerking, AutoCompletionPerEntryModeAndDefaultBeginTime) {
    // Durations typed: WO 12:00 for 04:00 ends at 16:00.
    Cel(rsWerkonderbreking, rdBegin) = QStringLiteral("12:00");
    Cel(rsWerkonderbreking, rdDuur) = QStringLiteral("04:00");
    // The first field is the entry mode. Here 2 means the duration is typed, so the end is worked
    // out: 12:00 + 04:00 = 16:00.
    WerkRoosterBij(tabel, {2, false, 0.0});
    EXPECT_EQ(Cel(rsWerkonderbreking, rdEind), QStringLiteral("16:00"));

    // Begin and end typed: the duration is worked out, also past midnight.
    Cel(rsWerk, rdBegin) = QStringLiteral("22:00");
    Cel(rsWerk, rdEind) = QStringLiteral("02:00");
    // Entry mode 1 works out the duration from begin and end, wrapping past midnight: 22:00 to
    // 02:00 gives 04:00.
    WerkRoosterBij(tabel, {1, false, 0.0});
    EXPECT_EQ(Cel(rsWerk, rdDuur), QStringLiteral("04:00"));

    // Entering all three: nothing is worked out.
    Cel(rsFlex, rdBegin) = QStringLiteral("08:00");
    // Entry mode 0 leaves all three cells as typed, so a begin with no end keeps duration 00:00.
    WerkRoosterBij(tabel, {0, false, 0.0});
    EXPECT_EQ(Cel(rsFlex, rdDuur), QStringLiteral("00:00"));

    // The default begin time: an empty day gets 08:00 in every slot.
    TRoostertabel leeg = LegeRoostertabel(rmContractPlusFlex);
    // With the default flag set, every slot of an empty row gets the default begin time as both
    // begin and end.
    WerkRoosterBij(leeg, {1, true, T(8, 0)});
    for (int s = 0; s < AantalRoosterslots; ++s) {
        EXPECT_EQ(leeg.Cel(RoosterKolom(s, rdBegin), 2), QStringLiteral("08:00")) << s;
        EXPECT_EQ(leeg.Cel(RoosterKolom(s, rdEind), 2), QStringLiteral("08:00")) << s;
    }
    // After work 08:00-12:00 the flex slot is preset at 12:00, the others at 08:00.
    leeg.Cel(RoosterKolom(rsWerk, rdEind), 2) = QStringLiteral("12:00");
    // Re-running on the row works out the work duration 04:00 and presets flex to begin where work
    // ends.
    WerkRoosterBij(leeg, {1, true, T(8, 0)});
    EXPECT_EQ(leeg.Cel(RoosterKolom(rsWerk, rdDuur), 2), QStringLiteral("04:00"));
    EXPECT_EQ(leeg.Cel(RoosterKolom(rsFlex, rdBegin), 2), QStringLiteral("12:00"));
    EXPECT_EQ(leeg.Cel(RoosterKolom(rsATV, rdBegin), 2), QStringLiteral("08:00"));
    // A default of 00:00 fills nothing; a row with a bad text is left alone.
    TRoostertabel nul = LegeRoostertabel(rmContractPlusFlex);
    nul.Cel(RoosterKolom(rsFlex, rdBegin), 3) = QStringLiteral("7x:00");
    // A default of 0.0 writes only 00:00, so nothing visible is filled in.
    WerkRoosterBij(nul, {1, true, 0.0});
    EXPECT_EQ(nul.Cel(RoosterKolom(rsWerk, rdBegin), 2), QStringLiteral("00:00"));
    // Row 3 holds "7x:00" and is skipped entirely, while row 4 is empty and gets 09:00.
    WerkRoosterBij(nul, {1, true, T(9, 0)});
    EXPECT_EQ(nul.Cel(RoosterKolom(rsWerk, rdBegin), 3), QStringLiteral("00:00"));
    EXPECT_EQ(nul.Cel(RoosterKolom(rsWerk, rdBegin), 4), QStringLiteral("09:00"));
}

// Merging moves flex into the work slot: the result begins at the earlier begin and lasts both
// durations. Day 4: work 10-12 and flex 7-10 become 07:00 for 5 hours, ending at 12:00.
TEST_F(CalcTest, MergeAndSplitOfContractAndFlexTime) {
    TRoosterbuffer buffer;
    buffer[1][1][rsWerk] = Tijd(T(8, 0), T(12, 0));
    buffer[1][1][rsFlex] = Tijd(T(13, 0), T(15, 0));
    buffer[1][2][rsFlex] = Tijd(T(14, 0), T(16, 0));
    buffer[1][3][rsWerk] = Tijd(T(9, 0), T(17, 0));
    buffer[1][4][rsWerk] = Tijd(T(10, 0), T(12, 0));
    buffer[1][4][rsFlex] = Tijd(T(7, 0), T(10, 0));
    VoegContractEnFlexSamen(buffer);
    EXPECT_EQ(buffer[1][1][rsWerk], Tijd(T(8, 0), T(14, 0)));
    EXPECT_EQ(buffer[1][2][rsWerk], Tijd(T(14, 0), T(16, 0)));
    EXPECT_EQ(buffer[1][3][rsWerk], Tijd(T(9, 0), T(17, 0)));
    EXPECT_EQ(buffer[1][4][rsWerk], Tijd(T(7, 0), T(12, 0)));
    // After merging, no day of week 1 keeps any flex time.
    for (int d = 1; d <= 7; ++d) {
        EXPECT_EQ(buffer[1][d][rsFlex], TRoosterTijd{}) << d;
    }

    // 30 contract hours a week, booked per week, 08:00-15:00 on Monday to Friday.
    TRoosterbuffer week;
    for (int w = 1; w <= 2; ++w) {
        for (int d = 1; d <= 5; ++d) {
            week[w][d][rsWerk] = Tijd(T(8, 0), T(15, 0));
        }
    }
    TRoosterbuffer perPeriode = week;
    // The last argument 0 books the contract per week. 30 hours against 7-hour days: Monday to
    // Thursday use 28 hours, Friday keeps 2 hours of work (08:00-10:00) and the other 5 hours
    // become flex from 10:00.
    SplitsContractEnFlex(week, 2, 30 * 60, 0);
    for (int w = 1; w <= 2; ++w) {
        for (int d = 1; d <= 4; ++d) {
            EXPECT_EQ(week[w][d][rsWerk], Tijd(T(8, 0), T(15, 0)));
            EXPECT_EQ(week[w][d][rsFlex], TRoosterTijd{});
        }
        EXPECT_NEAR(week[w][5][rsWerk].Eind, T(10, 0), 1e-12);
        EXPECT_NEAR(week[w][5][rsFlex].Begin, T(10, 0), 1e-12);
        EXPECT_NEAR(week[w][5][rsFlex].Duur, T(5, 0), 1e-12);
    }
    // Booked per roster period: 60 hours last until Thursday of the second week.
    SplitsContractEnFlex(perPeriode, 2, 30 * 60, 1);
    EXPECT_EQ(perPeriode[1][5][rsFlex], TRoosterTijd{});
    EXPECT_EQ(perPeriode[2][3][rsFlex], TRoosterTijd{});
    EXPECT_NEAR(perPeriode[2][4][rsWerk].Duur, T(4, 0), 1e-12);
    EXPECT_EQ(perPeriode[2][5][rsWerk], TRoosterTijd{});
    EXPECT_EQ(perPeriode[2][5][rsFlex], Tijd(T(8, 0), T(15, 0)));
}

TEST(Roosterlogica, RotateAndCopyWeeks) {
    TRoosterbuffer buffer;
    for (int w = 1; w <= 8; ++w) {
        // Week w works from w:00 to (w + 1):00, so every week can be told apart.
        buffer[w][1][rsWerk] = Tijd(T(w, 0), T(w + 1, 0));
    }
    TRoosterbuffer gedraaid = buffer;
    // Rotating a 3-week roster moves each week one place on: week 1 gets old week 3, weeks 2 and 3
    // get old weeks 1 and 2. Week 4 lies outside the length and is untouched.
    RoteerRooster(gedraaid, 3);
    EXPECT_EQ(gedraaid[1][1][rsWerk], buffer[3][1][rsWerk]);
    EXPECT_EQ(gedraaid[2][1][rsWerk], buffer[1][1][rsWerk]);
    EXPECT_EQ(gedraaid[3][1][rsWerk], buffer[2][1][rsWerk]);
    EXPECT_EQ(gedraaid[4][1][rsWerk], buffer[4][1][rsWerk]);
    TRoosterbuffer een = buffer;
    RoteerRooster(een, 1);
    // Lengths 1 and 9 leave week 1 as it was.
    RoteerRooster(een, 9);
    EXPECT_EQ(een[1][1], buffer[1][1]);

    // Indexed by week number 1..8, with element 0 unused. Only the flagged weeks receive the copy
    // of week 2.
    std::array<bool, 9> doelen{};
    doelen[1] = doelen[3] = true;
    KopieerRoosterweek(buffer, 2, doelen);
    EXPECT_EQ(buffer[1][1][rsWerk].Begin, T(2, 0));
    EXPECT_EQ(buffer[3][1][rsWerk].Begin, T(2, 0));
    EXPECT_EQ(buffer[4][1][rsWerk].Begin, T(4, 0));
}

TEST(Roosterlogica, InformationBarPerMode) {
    TRoosterbuffer buffer;
    for (int d = 1; d <= 4; ++d) {
        buffer[1][d][rsWerk] = Tijd(T(8, 0), T(17, 0));
        buffer[1][d][rsWerkonderbreking] = Tijd(T(12, 0), T(12, 30));
    }
    buffer[1][5][rsFlex] = Tijd(T(8, 0), T(10, 0));
    buffer[1][5][rsATV] = Tijd(T(8, 0), T(9, 0));
    // Per-slot totals in minutes over the given weeks: four 9-hour days of work give 4 * 540.
    const auto totalen = TelSoortTotalen(buffer, 1);
    EXPECT_EQ(totalen[rsWerk], 4 * 540);
    EXPECT_EQ(totalen[rsWerkonderbreking], 4 * 30);
    // Worked figures: contract 4 * (9:00 - 0:30) = 34:00, plus 2:00 flex, gives 36:00 entered. The
    // range line runs from contract to contract plus flex (36:00 - 40:00).
    const auto auto1 = RoosterInfoTeksten(buffer, 1, 1, 7, 36 * 60, 4 * 60);
    EXPECT_EQ(auto1[0], QStringLiteral("Contract & Flex per week: 36:00 & 04:00"));
    EXPECT_EQ(auto1[1], QStringLiteral("Roosterduur: 1 weken = 36:00 - 40:00"));
    EXPECT_EQ(auto1[2],
              QStringLiteral("Ingevoerd: Contract & Flexuren 36:00, Meegeroosterd 03:00"));
    // In mode 2 contract and flex are listed apart. The co-rostered total depends on the fourth
    // argument (03:00 with 7, 01:00 with 2).
    const auto twee = RoosterInfoTeksten(buffer, 1, 2, 2, 36 * 60, 4 * 60);
    EXPECT_EQ(twee[0], QStringLiteral("Contract + Flex per week: 36:00 + 04:00"));
    EXPECT_EQ(twee[2].toStdString(),
              std::string("Ingevoerd: Contracturen 34:00 Flex 02:00, Meegeroosterd 01:00"));
    // Mode 0 shows contract hours only, and mode 3 shows flex hours only.
    EXPECT_EQ(RoosterInfoTeksten(buffer, 1, 0, 0, 36 * 60, 0)[0],
              QStringLiteral("Contracturen per week: 36:00 UU:MM"));
    EXPECT_EQ(RoosterInfoTeksten(buffer, 1, 3, 0, 0, 4 * 60)[0],
              QStringLiteral("Max Flexuren per week: 04:00 UU:MM"));
}

// ---- Applying ------------------------------------------------------------------------

class PasToe : public CalcTest {
protected:
    // One week of work 08:00-17:00 on Monday to Friday with a break at noon.
    static TRoosterbuffer Werkweek(int weken = 1) {
        // Work 08:00-17:00 with a 12:00-12:30 break, on days 1..5 of each of the first weeks.
        TRoosterbuffer buffer;
        for (int w = 1; w <= weken; ++w) {
            for (int d = 1; d <= 5; ++d) {
                buffer[w][d][rsWerk] = Tijd(T(8, 0), T(17, 0));
                buffer[w][d][rsWerkonderbreking] = Tijd(T(12, 0), T(12, 30));
            }
        }
        return buffer;
    }
    // Bitmask of the slots with rostered time, as GeroosterdeTijdsoorten reports it.
    static std::uint8_t Soorten(const TRoosterbuffer& buffer, int weken) {
        std::uint8_t soorten = 0;
        GeroosterdeTijdsoorten(buffer, weken, soorten);
        return soorten;
    }
    // Applies the buffer to the year with a fixed time stamp, 4242.5, which the tests then look
    // for on the days. Any error text lands in fout.
    bool Pas(const TRoosterbuffer& buffer, int weken, int eerste, int laatste, int modus,
             std::uint8_t soorten) {
        return PasRoosterToe(*jaar, soorten, eerste, laatste, weken, buffer, modus, 4242.5, fout);
    }
    bool Pas(const TRoosterbuffer& buffer, int weken, int eerste, int laatste, int modus) {
        return Pas(buffer, weken, eerste, laatste, modus, Soorten(buffer, weken));
    }
    // Days are addressed by day number in the working year.
    TDagRecord& Dag(int d) { return jaar->JaarDagen[static_cast<std::size_t>(d)]; }
    // Books a kind on a day: it sets the kind's flag and the chosen field through the member
    // pointer.
    void Boek(int d, TTijdsoort soort, TTijdvak TDagRecord::*vak, double b, double e) {
        Dag(d).Zet(soort);
        Dag(d).*vak = {b, e, 1.0};
    }

    // Each test starts with an empty year 2007.
    std::unique_ptr<TWerknemerJaar> jaar = std::make_unique<TWerknemerJaar>(2007);
    QString fout;
};

TEST_F(PasToe, OnlyTheRosterErasesOtherKindsButKeepsWeekendAndHolidays) {
    // The weekend and holiday flags as the year's days get them.
    InitJaarVlaggen(*jaar);
    // The week of 2 April 2007: Easter Monday is the 9th, so use the week of Good Friday.
    const int maandag = DagnummerVanDagMaand(2007, 4, 2);
    for (int d = maandag; d < maandag + 7; ++d) {
        Boek(d, tsVerlof, &TDagRecord::Verlof, T(8, 0), T(17, 0));
        Boek(d, tsOverwerk, &TDagRecord::Overwerk, T(17, 0), T(19, 0));
    }
    // Saturday's record before applying. It differs afterwards because the booked leave and
    // overwork are erased.
    const TDagRecord zaterdag = Dag(maandag + 5);
    // OverschrijfAlleenRooster: on Monday to Friday the booked leave and overwork give way to the
    // roster's work and break.
    ASSERT_TRUE(Pas(Werkweek(), 1, maandag, maandag + 6, OverschrijfAlleenRooster));
    for (int d = maandag; d < maandag + 5; ++d) {
        SCOPED_TRACE(d);
        EXPECT_FALSE(Dag(d).Heeft(tsVerlof));
        EXPECT_FALSE(Dag(d).Heeft(tsOverwerk));
        EXPECT_TRUE(Dag(d).Heeft(tsWerk));
        EXPECT_TRUE(Dag(d).Heeft(tsWerkonderbreking));
        EXPECT_EQ(Dag(d).Werk.Tijdstempel, 4242.5);
        // The stamp is set on every kind, even one never booked on that day.
        EXPECT_EQ(Dag(d).Ouderschapsverlof.Tijdstempel, 4242.5) << "one stamp on every kind";
    }
    // The weekend day ends with only its weekend flag.
    EXPECT_TRUE(Dag(maandag + 5).Heeft(tsWeekend));
    EXPECT_EQ(Dag(maandag + 5).Vlaggen, Vlag(tsWeekend));
    EXPECT_NE(Dag(maandag + 5), zaterdag);
    // Good Friday is no holiday in the default selection; the Easter Monday after is.
    const int paasmaandag = DagnummerVanDagMaand(2007, 4, 9);
    // A holiday gets no work flag, yet the roster's work time is still stored on it.
    ASSERT_TRUE(Pas(Werkweek(), 1, paasmaandag, paasmaandag, OverschrijfAlleenRooster));
    EXPECT_TRUE(Dag(paasmaandag).Heeft(tsFeestdag));
    EXPECT_FALSE(Dag(paasmaandag).Heeft(tsWerk));
    EXPECT_EQ(Dag(paasmaandag).Werk.Eind, T(17, 0)) << "a holiday keeps the work time";
}

TEST_F(PasToe, BestGuessFitsLeaveAndFlexIntoTheNewWorkingTime) {
    TRoosterbuffer buffer;
    for (int d = 1; d <= 5; ++d) {
        // The new working time starts and ends an hour later than the booked 08:00-17:00.
        buffer[1][d][rsWerk] = Tijd(T(9, 0), T(18, 0));
    }
    const int ma = kMaandag;
    // Monday: leave over the whole old working time follows the new one.
    Boek(ma, tsWerk, &TDagRecord::Werk, T(8, 0), T(17, 0));
    Boek(ma, tsVerlof, &TDagRecord::Verlof, T(8, 0), T(17, 0));
    // Tuesday: leave inside the new working time stays.
    Boek(ma + 1, tsWerk, &TDagRecord::Werk, T(8, 0), T(17, 0));
    Boek(ma + 1, tsVerlof, &TDagRecord::Verlof, T(13, 0), T(17, 0));
    // Wednesday: flex after the work is fitted after the new work.
    Boek(ma + 2, tsWerk, &TDagRecord::Werk, T(8, 0), T(17, 0));
    Boek(ma + 2, tsFlex, &TDagRecord::Flex, T(17, 0), T(19, 0));
    // Thursday: partial ATV is clipped; special leave outside the new time goes.
    Boek(ma + 3, tsWerk, &TDagRecord::Werk, T(8, 0), T(17, 0));
    Boek(ma + 3, tsATV, &TDagRecord::ATV, T(8, 0), T(12, 0));
    Boek(ma + 3, tsBijzonderVerlof, &TDagRecord::BijzonderVerlof, T(8, 0), T(9, 0));
    // Friday: a sick day over the old working time follows the new one.
    Boek(ma + 4, tsWerk, &TDagRecord::Werk, T(8, 0), T(17, 0));
    Boek(ma + 4, tsZiekte, &TDagRecord::Ziekte, T(8, 0), T(17, 0));
    // OverschrijfBestGuess fits the booked kinds into the new 09:00-18:00.
    ASSERT_TRUE(Pas(buffer, 1, ma, ma + 6, OverschrijfBestGuess));

    // Leave over the whole old working time is moved to the whole new one.
    EXPECT_EQ(Dag(ma).Verlof.Begin, T(9, 0));
    EXPECT_EQ(Dag(ma).Verlof.Eind, T(18, 0));
    EXPECT_TRUE(Dag(ma).Heeft(tsVerlof));
    EXPECT_EQ(Dag(ma + 1).Verlof.Begin, T(13, 0));
    EXPECT_EQ(Dag(ma + 1).Verlof.Eind, T(17, 0));
    // Flex after work now starts when the new work ends (18:00) and keeps its end (19:00).
    EXPECT_EQ(Dag(ma + 2).Flex.Begin, T(18, 0));
    EXPECT_EQ(Dag(ma + 2).Flex.Eind, T(19, 0));
    EXPECT_TRUE(Dag(ma + 2).Heeft(tsFlex));
    // ATV 08:00-12:00 is clipped to 09:00-12:00, while special leave wholly before 09:00 is
    // dropped.
    EXPECT_EQ(Dag(ma + 3).ATV.Begin, T(9, 0));
    EXPECT_EQ(Dag(ma + 3).ATV.Eind, T(12, 0));
    EXPECT_TRUE(Dag(ma + 3).Heeft(tsATV));
    EXPECT_FALSE(Dag(ma + 3).Heeft(tsBijzonderVerlof));
    EXPECT_TRUE(Dag(ma + 4).Heeft(tsZiekte));
    EXPECT_EQ(Dag(ma + 4).Ziekte.Begin, T(9, 0));

    // Without best guess the flex goes; leave that is not clipped stays as booked.
    Boek(ma + 7, tsWerk, &TDagRecord::Werk, T(8, 0), T(17, 0));
    Boek(ma + 7, tsFlex, &TDagRecord::Flex, T(17, 0), T(19, 0));
    Boek(ma + 7, tsVerlof, &TDagRecord::Verlof, T(13, 0), T(17, 0));
    // OverschrijfBehoudVolledig drops flex but keeps leave exactly as booked.
    ASSERT_TRUE(Pas(buffer, 1, ma + 7, ma + 7, OverschrijfBehoudVolledig));
    EXPECT_FALSE(Dag(ma + 7).Heeft(tsFlex));
    EXPECT_TRUE(Dag(ma + 7).Heeft(tsVerlof));
    EXPECT_EQ(Dag(ma + 7).Verlof.Begin, T(13, 0));
}

TEST_F(PasToe, AFirstDayInMidCycleGetsTheBufferDayOfItsPlaceInTheCycle) {
    TRoosterbuffer buffer;
    for (int w = 1; w <= 2; ++w) {
        for (int d = 1; d <= 7; ++d) {
            // Each buffer day begins at T(week, day), so the checks can see which buffer day was
            // used.
            buffer[w][d][rsWerk] = Tijd(T(w, d), T(w + 10, d)); // every day told apart
        }
    }
    // The two-week cycles of 2007 begin on 5 February; start on Wednesday of week 2.
    const int eerste = kMaandag + 9;
    ASSERT_TRUE(Pas(buffer, 2, eerste, eerste + 13, OverschrijfAlleenRooster));
    EXPECT_EQ(Dag(eerste).Werk.Begin, T(2, 3));
    // Five days on is kMaandag + 14, the start of a new cycle, so buffer week 1 day 1 is used.
    EXPECT_EQ(Dag(eerste + 5).Werk.Begin, T(1, 1)) << "the next Monday is week 1 again";
    EXPECT_EQ(Dag(eerste - 1).Vlaggen, 0u) << "days before the first are not touched";
    // kMaandag + 23 lies past the last day and stays a default record.
    EXPECT_EQ(Dag(eerste + 14), TDagRecord{});
}

TEST_F(PasToe, SecondBreakAndPartialSicknessMarkEveryDayOfTheRange) {
    TRoosterbuffer buffer = Werkweek();
    // Only one day gets a second break and only another day gets sickness. The test expects both
    // flags on every day of the range.
    buffer[1][1][rsWerkonderbreking2] = Tijd(T(15, 0), T(15, 15));
    buffer[1][2][rsZiekte] = Tijd(T(13, 0), T(17, 0));
    ASSERT_TRUE(Pas(buffer, 1, kMaandag, kMaandag + 6, OverschrijfAlleenRooster));
    for (int d = kMaandag; d < kMaandag + 7; ++d) {
        EXPECT_TRUE(Dag(d).Heeft(tsWerkonderbreking2)) << d;
        EXPECT_TRUE(Dag(d).Heeft(tsZiekte)) << d;
    }
    // Partial sickness keeps its own begin time on the day it was rostered.
    EXPECT_EQ(Dag(kMaandag + 1).Ziekte.Begin, T(13, 0));
}

TEST_F(PasToe, ADefaultBeginTimeAloneRostersNothing) {
    // The editor's default begin time put 08:00-08:00 into every empty slot.
    TRoosterbuffer buffer = Werkweek();
    for (int d = 1; d <= 7; ++d) {
        for (int s = 0; s < AantalRoosterslots; ++s) {
            TRoosterTijd& t = buffer[1][d][static_cast<std::size_t>(s)];
            // Fills every empty slot with a zero-length 08:00-08:00, the way the editor's default
            // begin time does.
            if (t.Duur == 0.0) {
                t = {T(8, 0), T(8, 0), 0.0};
            }
        }
    }
    const std::uint8_t soorten = Soorten(buffer, 1);
    // Zero-duration slots are not counted as rostered kinds, so only work and break remain.
    EXPECT_EQ(soorten, (1u << rsWerk) | (1u << rsWerkonderbreking));
    Boek(kMaandag, tsVerlof, &TDagRecord::Verlof, T(13, 0), T(17, 0));
    Boek(kMaandag, tsWerk, &TDagRecord::Werk, T(8, 0), T(17, 0));
    // Passing this mask means sickness and ATV are not treated as rostered, so they are neither
    // set nor erased. The booked leave stays.
    ASSERT_TRUE(Pas(buffer, 1, kMaandag, kMaandag + 6, OverschrijfBehoudVolledig, soorten));
    for (int d = kMaandag; d < kMaandag + 7; ++d) {
        EXPECT_FALSE(Dag(d).Heeft(tsZiekte)) << d;
        EXPECT_FALSE(Dag(d).Heeft(tsATV)) << d;
    }
    EXPECT_TRUE(Dag(kMaandag).Heeft(tsVerlof));
    EXPECT_EQ(Dag(kMaandag).Verlof.Begin, T(13, 0));
}

TEST_F(PasToe, ABadRangeOrLengthWritesNothing) {
    // Snapshot used to show that each rejected call changes no day.
    const TJaarDagen voor = jaar->JaarDagen;
    struct Case {
        int weken, eerste, laatste;
        const char* fout;
    };
    // Lengths 0 and 9 are outside 1..8. The third case has its first day after its last. Days
    // 360..370 run past the end of 2007.
    const Case cases[] = {
        {0, 35, 41, "Roosterduur van 0 weken is ongeldig: een rooster heeft 1 tot en met 8 weken."},
        {9, 35, 41, "Roosterduur van 9 weken is ongeldig: een rooster heeft 1 tot en met 8 weken."},
        {1, 41, 35, "De begindatum van het rooster ligt na de einddatum. Er is niets geroosterd."},
        {1, 360, 370,
         "Het rooster kan alleen binnen het werkjaar 2007 worden toegepast. Er is niets "
         "geroosterd."},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(Pas(Werkweek(), c.weken, c.eerste, c.laatste, OverschrijfAlleenRooster));
        EXPECT_EQ(fout, QString::fromUtf8(c.fout));
        EXPECT_EQ(jaar->JaarDagen, voor);
    }
}

// ---- Rebuilding ------------------------------------------------------------------------

TEST(Roosterlogica, RebuildWarningTexts) {
    // Each warning line is preceded by this separator, including the first.
    const QString regel = QStringLiteral("\n\r");
    const QString teGroot = QStringLiteral(
        "Het aantal geroosterde contracturen van het opgevraagde rooster is te groot.");
    // 4 weeks of 28 days, 150 hours of work, no flex, against 36 contract hours a week.
    EXPECT_EQ(ReconstructieWaarschuwing(28, 4, 150 * 60, 0, 4 * 36 * 60, 0), regel + teGroot);
    EXPECT_EQ(ReconstructieWaarschuwing(28, 4, 144 * 60, 0, 4 * 36 * 60, 0), QString());
    // 27 days do not make 4 weeks, 100 hours is below 144, and 61 flex minutes exceed the 60
    // allowed. All three messages appear, in that order.
    EXPECT_EQ(ReconstructieWaarschuwing(27, 4, 100 * 60, 61, 4 * 36 * 60, 60),
              QStringLiteral("De lengte van het opgevraagde rooster is onjuist.") + regel +
                  QStringLiteral("Het aantal geroosterde contracturen van het opgevraagde rooster "
                                 "is te klein.") +
                  regel +
                  QStringLiteral("Het aantal flexuren is groter dan het aantal flexuren in de "
                                 "aanstellingsgegevens."));
}

TEST_F(PasToe, ARosterAppliedIsRebuiltFromTheDays) {
    jaar->JaarAanstellingTabel[1] = {D(2007, 1, 1), D(2007, 12, 31), 40 * 60, 0, 2, 1, 0.0};
    jaar->AantalJaarAanstellingen = 1;
    TRoosterbuffer buffer = Werkweek(2);
    // Week 2's Friday is cleared, so that week has four working days.
    buffer[2][5] = {};
    // Applies the two-week roster to four weeks, days kMaandag..kMaandag + 27.
    ASSERT_TRUE(Pas(buffer, 2, kMaandag, kMaandag + 27, OverschrijfAlleenRooster));
    TRoosterbuffer terug;
    // 20 February is kMaandag + 15, so the rebuild uses the cycle kMaandag + 14..kMaandag + 27.
    const TReconstructie r = ReconstrueerRooster(*jaar, 1, D(2007, 2, 20), rmAlleenContract, terug);
    ASSERT_TRUE(r.Gelukt);
    EXPECT_EQ(r.Eerste, kMaandag + 14);
    EXPECT_EQ(r.Laatste, kMaandag + 27);
    EXPECT_EQ(terug[1][1][rsWerk], buffer[1][1][rsWerk]);
    EXPECT_EQ(terug[2][5][rsWerk], TRoosterTijd{});
    EXPECT_EQ(r.Soorten, (1u << rsWerk) | (1u << rsWerkonderbreking));
    // 9 days of 8:30 net against 80 contract hours: too little.
    EXPECT_EQ(r.Waarschuwing, QStringLiteral("\n\rHet aantal geroosterde contracturen van het "
                                             "opgevraagde rooster is te klein."));
    // A length the system cannot hold rebuilds nothing.
    jaar->JaarAanstellingTabel[1].Roosterduur = 0;
    EXPECT_FALSE(ReconstrueerRooster(*jaar, 1, D(2007, 2, 20), rmAlleenContract, terug).Gelukt);
}

// ---- Opening the editor from the calendar ----------------------------------------------------

TEST(Roostereditorstart, TheAppointmentAndThePeriodOfTheChosenDate) {
    const double jan1 = D(2007, 1, 1);
    const double dec31 = D(2007, 12, 31);
    struct Case {
        const char* naam;
        std::vector<TAanstellingRecord> aanstellingen;
        double datum;
        bool heeft;
        int periode;
    };
    const TAanstellingRecord voorjaar = {jan1, D(2007, 3, 31), 2280, 0, 1, 1, 0.0};
    const TAanstellingRecord najaar = {D(2007, 6, 1), dec31, 2280, 0, 2, 2, 0.0};
    // Appointment periods are numbered from 1. A date outside every period falls back to period 1,
    // as does having no appointment at all.
    const Case cases[] = {
        {"no appointment", {}, D(2007, 5, 1), false, 1},
        // The year's table holds an appointment without an end up to 31 December.
        {"open-ended, as the year holds it",
         {{D(2007, 3, 1), dec31, 2280, 0, 1, 1, 0.0}},
         D(2007, 5, 1),
         true,
         1},
        {"a first entry ending where it begins",
         {{D(2007, 3, 1), D(2007, 3, 1), 2280, 0, 1, 1, 0.0}},
         D(2007, 3, 1),
         false,
         1},
        {"a date in the second period", {voorjaar, najaar}, D(2007, 7, 2), true, 2},
        {"a date in the first period", {voorjaar, najaar}, D(2007, 3, 31), true, 1},
        {"a date outside every period", {voorjaar, najaar}, D(2007, 5, 1), true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.naam);
        auto jaar = std::make_unique<TWerknemerJaar>(2007);
        for (const TAanstellingRecord& a : c.aanstellingen) {
            // The pre-increment stores entries from index 1 and keeps the count equal to the last
            // index.
            jaar->JaarAanstellingTabel[++jaar->AantalJaarAanstellingen] = a;
        }
        EXPECT_EQ(JaarHeeftAanstelling(*jaar), c.heeft);
        EXPECT_EQ(RoosteraanstellingVanDatum(*jaar, c.datum), c.periode);
    }
}

TEST(Roostereditorstart, APatternOffTheContractClearsTheRosterBuffer) {
    auto jaar = std::make_unique<TWerknemerJaar>(2007);
    // 38 hours a week, a roster of 2 weeks: 76 hours.
    jaar->JaarAanstellingTabel[1] = {D(2007, 1, 1), D(2007, 12, 31), 38 * 60, 0, 2, 1, 0.0};
    jaar->AantalJaarAanstellingen = 1;
    const TRoosterTijd werk = {T(8, 0), T(17, 0), T(9, 0)};
    struct Case {
        const char* naam;
        std::int32_t werk, onderbreking, tweedeOnderbreking;
        bool gewist;
    };
    const Case cases[] = {
        {"work less the break is the contract", 80 * 60, 4 * 60, 0, false},
        {"the break not taken off", 80 * 60, 0, 0, true},
        {"the second break does not count", 80 * 60, 4 * 60, 60, false},
        {"one minute short", 80 * 60 - 1, 4 * 60, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.naam);
        // Each case starts from an empty buffer holding one work slot, so the check can see
        // whether it was wiped.
        jaar->Roosterbuffer.Wis();
        jaar->Roosterbuffer[2][3][rsWerk] = werk;
        std::array<std::int32_t, AantalRoosterslots> totalen{};
        totalen[rsWerk] = c.werk;
        totalen[rsWerkonderbreking] = c.onderbreking;
        totalen[rsWerkonderbreking2] = c.tweedeOnderbreking;
        // The buffer is kept only when work less the first break equals the contract: 80:00 - 4:00
        // = 76:00. The second break is not subtracted, and one minute short already wipes it.
        EXPECT_EQ(WisRoosterbufferNaastContract(*jaar, 1, totalen), c.gewist);
        EXPECT_EQ(jaar->Roosterbuffer[2][3][rsWerk], c.gewist ? TRoosterTijd{} : werk);
    }
    // Empty totals (0) never match 76 hours, so the buffer is wiped.
    EXPECT_TRUE(WisRoosterbufferNaastContract(*jaar, 1, {}));
}

TEST(Roostereditorstart, DayNumbersOfTheChosenDates) {
    auto jaar = std::make_unique<TWerknemerJaar>(2008);
    // The pickers' dates may carry a time of day.
    EXPECT_EQ(RoosterDagreeks(*jaar, D(2008, 2, 4) + 0.75, D(2008, 2, 17) + 0.25),
              std::make_pair(34, 47));
    // Dates outside the year give numbers outside 0..365 (here -1 and 366) rather than being
    // clipped.
    EXPECT_EQ(RoosterDagreeks(*jaar, D(2007, 12, 31), D(2009, 1, 1)), std::make_pair(-1, 366));
    EXPECT_EQ(DagnummerInWerkjaar(*jaar, D(2008, 1, 1)), 0);
    EXPECT_EQ(DagnummerInWerkjaar(*jaar, D(2008, 12, 31)), 365) << "a leap year";
    // DagnummerInWerkjaar returns nullopt for a date outside the working year.
    EXPECT_EQ(DagnummerInWerkjaar(*jaar, D(2007, 12, 31)), std::nullopt);
    EXPECT_EQ(DagnummerInWerkjaar(*jaar, D(2009, 1, 1)), std::nullopt);
    // ZetGrenzen moves the year's bounds to 2007, so only 2007 dates get day numbers.
    jaar->ZetGrenzen(2007);
    EXPECT_EQ(DagnummerInWerkjaar(*jaar, D(2007, 12, 31)), 364);
    EXPECT_EQ(DagnummerInWerkjaar(*jaar, D(2008, 1, 1)), std::nullopt);
}

} // namespace
