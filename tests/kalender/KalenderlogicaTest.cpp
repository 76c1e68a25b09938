/*
 * Checks the pure calendar rules through tables of cases: a cell's letter and colour from a day's
 * kind flags and roster status, the roster status and its text from time stamps, stepping from
 * cell to cell, the Dutch date text, clearing and setting one kind's times on a day, and counting
 * roster cycles. Cells are addressed as column = day of month and row = month, with row 0 and
 * column 0 as fixed cells. Days are zero-based numbers within the year and times are fractions of
 * a day. A failing expectation streams its row's name or values so the failing case is visible.
 */
#include "core/kalender/Kalenderlogica.h"

#include "core/basis/Datumfuncties.h"
#include "core/berekening/WerknemerData.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Flag masks of single time kinds, each Vlag of one kind, with short names so the tables below can
// OR them together.
constexpr std::uint32_t W = Vlag(tsWerk);
constexpr std::uint32_t Z = Vlag(tsZiekte);
constexpr std::uint32_t V = Vlag(tsVerlof);
constexpr std::uint32_t ATV = Vlag(tsATV);
constexpr std::uint32_t CATV = Vlag(tsCollectieveATV);
constexpr std::uint32_t FE = Vlag(tsFeestdag);
constexpr std::uint32_t WE = Vlag(tsWeekend);
constexpr std::uint32_t F = Vlag(tsFlex);
constexpr std::uint32_t O = Vlag(tsOverwerk);
constexpr std::uint32_t B = Vlag(tsBijzonderVerlof);
constexpr std::uint32_t BV = Vlag(tsBevallingsverlof);
constexpr std::uint32_t OV = Vlag(tsOuderschapsverlof);

// Turns a clock time into the fraction of a day that the day records hold: U(8) is 480/1440 =
// 0.333..., U(16, 30) is 990/1440 = 0.6875.
double U(int uur, int minuut = 0) {
    return (uur * 60 + minuut) / 1440.0;
}

TEST(KalenderLetter, TheLastMatchingKindWins) {
    struct Geval {
        std::uint32_t vlaggen;
        const char* letter;
    };
    // Where several kinds are set the later kind decides the letter: W | O gives O, adding F gives
    // F, and W | V | FE gives fe. Z, BV and the two break kinds give an empty letter on their own,
    // so W | Z still shows W.
    const Geval gevallen[] = {
        {0, ""},         {W, "W"},
        {W | O, "O"},    {W | O | F, "F"},
        {W | V, "v"},    {W | V | FE, "fe"},
        {WE | FE, "fe"}, {WE | W, "|||||"},
        {W | ATV, "a"},  {W | ATV | CATV, "A"},
        {W | B, "B"},    {W | OV, "ov"},
        {Z, ""},         {BV, ""},
        {W | Z, "W"},    {Vlag(tsWerkonderbreking) | Vlag(tsWerkonderbreking2), ""},
    };
    for (const Geval& g : gevallen) {
        EXPECT_EQ(KalenderLetter(g.vlaggen), QString::fromUtf8(g.letter)) << std::hex << g.vlaggen;
    }
}

TEST(KalenderCelKleur, FixedCellsAreSilverAndCellsBeyondTheMonthBlackWithoutReadingADay) {
    struct Geval {
        int jaar, kolom, rij;
        QColor kleur;
    };
    using namespace kalenderkleur;
    // Column 0 or row 0 is silver in any year. Cells past the month's end are black: 29 February
    // only in 2007, 30 and 31 February in both years, and the 31st of April, June, September and
    // November.
    const Geval gevallen[] = {
        {2007, 0, 0, Zilver}, {2007, 12, 0, Zilver}, {2007, 0, 3, Zilver}, {2007, 29, 2, Zwart},
        {2007, 30, 2, Zwart}, {2007, 31, 2, Zwart},  {2008, 30, 2, Zwart}, {2008, 31, 2, Zwart},
        {2007, 31, 4, Zwart}, {2007, 31, 6, Zwart},  {2007, 31, 9, Zwart}, {2007, 31, 11, Zwart},
    };
    for (const Geval& g : gevallen) {
        const QColor kleur = KalenderCelKleur(
            g.jaar, g.kolom, g.rij,
            [&](int) {
                ADD_FAILURE() << "a day was read for cell " << g.kolom << "," << g.rij;
                return TDagRecord{};
            },
            [&](int) {
                ADD_FAILURE() << "a status was asked for cell " << g.kolom << "," << g.rij;
                return 0;
            });
        EXPECT_EQ(kleur, g.kleur) << g.jaar << " " << g.kolom << "," << g.rij;
    }
}

TEST(KalenderCelKleur, RealDaysAskForTheirOwnDayNumber) {
    int gevraagd = -1;
    // Records the day number asked for and returns a day with only work set, which paints
    // Hemelsblauw under status 0.
    const auto dagVan = [&](int d) {
        gevraagd = d;
        TDagRecord dag;
        dag.Zet(tsWerk);
        return dag;
    };
    EXPECT_EQ(KalenderCelKleur(2008, 29, 2, dagVan, [](int) { return 0; }),
              kalenderkleur::Hemelsblauw);
    // 29 February 2008 is day 31 + 28 = 59 when 1 January is 0; 31 December 2007 below is 364, the
    // last of 365 days.
    EXPECT_EQ(gevraagd, 59);
    EXPECT_EQ(KalenderCelKleur(2007, 31, 12, dagVan, [](int) { return 0; }),
              kalenderkleur::Hemelsblauw);
    EXPECT_EQ(gevraagd, 364);
}

TEST(DagKleur, FollowsTheKindsInOrderAndTheRosterStatusLast) {
    using namespace kalenderkleur;
    struct Geval {
        const char* naam;
        std::uint32_t vlaggen;
        std::function<void(TDagRecord&)> tijden;
        int status;
        QColor kleur;
    };
    const auto werk = [](TDagRecord& d) {
        d.Werk = {U(8), U(17), 0};
    };
    // A leave-like kind colours the day only when its times cover the whole worked span: leave
    // 8:00 to 17:00 over work 8:00 to 17:00 gives Limoen, leave 8:00 to 12:00 leaves Hemelsblauw,
    // and flex right after the work counts as part of the span. Status 1 turns even a W | Z | BV
    // day Rood, while statuses 2 and 3 keep the kinds' colour.
    const Geval gevallen[] = {
        {"empty", 0, {}, 0, Wit},
        {"weekend only", WE, {}, 0, Wit},
        {"work", W, werk, 0, Hemelsblauw},
        {"flex only", F,
         [](TDagRecord& d) {
             d.Flex = {U(8), U(10), 0};
         },
         0, Hemelsblauw},
        {"overtime only", O, {}, 0, Hemelsblauw},
        {"holiday", FE | WE, {}, 0, Limoen},
        {"collective ATV day", CATV, {}, 0, Limoen},
        {"leave over the whole span", W | V,
         [&](TDagRecord& d) {
             werk(d);
             d.Verlof = {U(8), U(17), 0};
         },
         0, Limoen},
        {"leave over part of the span", W | V,
         [&](TDagRecord& d) {
             werk(d);
             d.Verlof = {U(8), U(12), 0};
         },
         0, Hemelsblauw},
        {"leave over work and adjoining flex", W | F | V,
         [](TDagRecord& d) {
             d.Werk = {U(8), U(12), 0};
             d.Flex = {U(12), U(17), 0};
             d.Verlof = {U(8), U(17), 0};
         },
         0, Limoen},
        {"ATV over the whole span", W | ATV,
         [&](TDagRecord& d) {
             werk(d);
             d.ATV = {U(8), U(17), 0};
         },
         0, Limoen},
        {"special leave over the whole span", W | B,
         [&](TDagRecord& d) {
             werk(d);
             d.BijzonderVerlof = {U(8), U(17), 0};
         },
         0, Limoen},
        {"parental leave over the whole span", W | OV,
         [&](TDagRecord& d) {
             werk(d);
             d.Ouderschapsverlof = {U(8), U(17), 0};
         },
         0, Groenblauw},
        {"sick day", Z, {}, 0, Geel},
        {"sick on a holiday", Z | FE, {}, 0, Geel},
        {"pregnancy leave on a sick day", Z | BV, {}, 0, Groenblauw},
        {"appointment changed after the roster", W | Z | BV, werk, 1, Rood},
        {"roster changed", W, werk, 2, Hemelsblauw},
        {"no appointment this year", W, werk, 3, Hemelsblauw},
    };
    for (const Geval& g : gevallen) {
        TDagRecord dag;
        dag.Vlaggen = g.vlaggen;
        if (g.tijden) {
            g.tijden(dag);
        }
        EXPECT_EQ(DagKleur(dag, g.status), g.kleur) << g.naam;
    }
}

TEST(Roosterstatus, ComparesTheWorkStampWithTheAppointmentAndTheOtherStamps) {
    TAanstellingRecord aanstelling;
    // The appointment's stamp; a work stamp below it gives status 1.
    aanstelling.Tijdstempel = 100.5;
    struct Geval {
        const char* naam;
        int aantal;
        bool metAanstelling;
        std::function<void(TDagRecord&)> stempels;
        int status;
        const char* tekst;
    };
    // With aantal 0 the result is 3 with empty text; a null appointment gives 0; a work stamp of
    // 100 below 100.5 gives 1; a work stamp of 101 with another stamp earlier than it, leave or
    // the second break at 100.9, gives 2; other stamps equal to or later than the work stamp give
    // 0. A work stamp left unset gives 0 even beside an older leave stamp.
    const Geval gevallen[] = {
        {"no appointment in the year", 0, true, [](TDagRecord& d) { d.Werk.Tijdstempel = 99; }, 3,
         ""},
        {"no appointment holds the day", 1, false, [](TDagRecord& d) { d.Werk.Tijdstempel = 99; },
         0, "ok"},
        {"no work stored", 1, true, [](TDagRecord& d) { d.Verlof.Tijdstempel = 50; }, 0, "ok"},
        {"appointment changed later", 1, true, [](TDagRecord& d) { d.Werk.Tijdstempel = 100; }, 1,
         "aanstellingsrecord is gewijzigd"},
        {"leave stored before the work", 1, true,
         [](TDagRecord& d) {
             d.Werk.Tijdstempel = 101;
             d.Verlof.Tijdstempel = 100.9;
         },
         2, "roostering is gewijzigd"},
        {"second break stored before the work", 1, true,
         [](TDagRecord& d) {
             d.Werk.Tijdstempel = 101;
             d.Onderbreking2.Tijdstempel = 100.9;
         },
         2, "roostering is gewijzigd"},
        {"leave stored after the work", 1, true,
         [](TDagRecord& d) {
             d.Werk.Tijdstempel = 101;
             d.Verlof.Tijdstempel = 102;
         },
         0, "ok"},
        {"everything with one stamp", 1, true,
         [](TDagRecord& d) {
             d.Werk.Tijdstempel = 101;
             d.Flex.Tijdstempel = 101;
         },
         0, "ok"},
    };
    for (const Geval& g : gevallen) {
        TDagRecord dag;
        g.stempels(dag);
        const int status = Roosterstatus(dag, g.aantal, g.metAanstelling ? &aanstelling : nullptr);
        EXPECT_EQ(status, g.status) << g.naam;
        // The text comes from the same status, so each row checks number and message together.
        EXPECT_EQ(RoosterstatusTekst(status), QString::fromUtf8(g.tekst)) << g.naam;
    }
}

TEST(VolgendeKalenderCel, MovesToTheNextDayAndStopsOnNewYearsEve) {
    struct Geval {
        int jaar, kolom, rij;
        bool beweegt;
        int naarKolom, naarRij;
    };
    // Each row starts at a cell and, if beweegt, ends at the next day's cell: 31 January goes to 1
    // February, 28 February to 1 March in 2007 but to 29 February in 2008, and the non-existent 30
    // February 2007 to 1 March. On 31 December the call returns false and the cell stays put.
    const Geval gevallen[] = {
        {2007, 5, 1, true, 6, 1},   {2007, 31, 1, true, 1, 2},    {2007, 28, 2, true, 1, 3},
        {2008, 28, 2, true, 29, 2}, {2008, 29, 2, true, 1, 3},    {2007, 30, 4, true, 1, 5},
        {2007, 30, 2, true, 1, 3},  {2007, 30, 12, true, 31, 12}, {2007, 31, 12, false, 31, 12},
    };
    for (const Geval& g : gevallen) {
        int kolom = g.kolom;
        int rij = g.rij;
        EXPECT_EQ(VolgendeKalenderCel(g.jaar, kolom, rij), g.beweegt) << g.kolom << "," << g.rij;
        EXPECT_EQ(kolom, g.naarKolom);
        EXPECT_EQ(rij, g.naarRij);
    }
}

TEST(KalenderDatumTekst, WritesTheDayInDutch) {
    EXPECT_EQ(KalenderDatumTekst(DatumVanJMD(2007, 1, 1)),
              QStringLiteral("maandag 1 januari 2007"));
    EXPECT_EQ(KalenderDatumTekst(DatumVanJMD(2008, 2, 29)),
              QStringLiteral("vrijdag 29 februari 2008"));
}

TEST(WisTijdsoort, RemovesOneKindAndGivesWorkBackWhereAHolidayTookIt) {
    // A holiday that kept work times 8:00 to 16:30 with stamp 77, shared by three rows.
    const auto feestdagMetWerk = [] {
        TDagRecord d;
        d.Vlaggen = FE;
        d.Werk = {U(8), U(16, 30), 77};
        return d;
    };
    struct Geval {
        const char* naam;
        std::function<TDagRecord()> dag;
        int soort;
        std::uint32_t vlaggen;
    };
    // Clearing a holiday or collective ATV that has work times brings W back; without work times
    // only the other flags remain, here WE. Clearing tsWerk or tsWeekend on the holiday leaves FE
    // set, and tsWerkonderbreking2 is left alone.
    const Geval gevallen[] = {
        {"holiday with work times", feestdagMetWerk, tsFeestdag, W},
        {"holiday without work times",
         [] {
             TDagRecord d;
             d.Vlaggen = FE | WE;
             return d;
         },
         tsFeestdag, WE},
        {"collective ATV with work times",
         [] {
             TDagRecord d;
             d.Vlaggen = CATV;
             d.Werk = {U(8), U(17), 0};
             d.ATV = {U(8), U(17), 5};
             return d;
         },
         tsCollectieveATV, W},
        {"work on a holiday keeps the holiday", feestdagMetWerk, tsWerk, FE},
        {"the weekend stays", feestdagMetWerk, tsWeekend, FE},
        {"the second break is no kind of this command",
         [] {
             TDagRecord d;
             d.Vlaggen = Vlag(tsWerkonderbreking2);
             d.Onderbreking2 = {U(12), U(13), 0};
             return d;
         },
         tsWerkonderbreking2, Vlag(tsWerkonderbreking2)},
    };
    for (const Geval& g : gevallen) {
        TDagRecord dag = g.dag();
        WisTijdsoort(dag, g.soort);
        EXPECT_EQ(dag.Vlaggen, g.vlaggen) << g.naam;
    }

    // Clearing a kind zeroes its begin and end but keeps its stamp and other kinds' times; with no
    // work times the emptied day ends with no flags at all.
    TDagRecord dag;
    dag.Vlaggen = CATV | V;
    dag.ATV = {U(8), U(17), 5};
    dag.Verlof = {U(8), U(12), 6};
    WisTijdsoort(dag, tsCollectieveATV);
    EXPECT_EQ(dag.ATV, (TTijdvak{0, 0, 5})) << "times cleared, stamp kept";
    EXPECT_EQ(dag.Verlof, (TTijdvak{U(8), U(12), 6})) << "other kinds stay";
    WisTijdsoort(dag, tsVerlof);
    EXPECT_EQ(dag.Vlaggen, 0u);
    EXPECT_EQ(dag.Verlof, (TTijdvak{0, 0, 6}));
}

TEST(ZetTijdsoortTijden, StoresTimesInTheKindsTripleOnly) {
    // Times go into the kind's own triple and keep its stamp: tsCollectieveATV writes ATV, so
    // stamp 9 survives.
    TDagRecord dag;
    dag.Vlaggen = FE;
    dag.ATV.Tijdstempel = 9;
    ZetTijdsoortTijden(dag, tsCollectieveATV, U(8), U(17));
    EXPECT_EQ(dag.ATV, (TTijdvak{U(8), U(17), 9}));
    ZetTijdsoortTijden(dag, tsWerkonderbreking2, U(12), U(13));
    EXPECT_EQ(dag.Onderbreking2, (TTijdvak{U(12), U(13), 0}));
    // The three calls below must leave the whole record, flags included, equal to this copy.
    const TDagRecord voor = dag;
    ZetTijdsoortTijden(dag, tsFeestdag, U(1), U(2));
    ZetTijdsoortTijden(dag, tsWeekend, U(1), U(2));
    ZetTijdsoortTijden(dag, 14, U(1), U(2));
    EXPECT_EQ(dag, voor) << "holiday, weekend and unused kinds store nothing";
    EXPECT_EQ(dag.Vlaggen, FE);
}

} // namespace

TEST(RoostercyclusVanDatum, CountsTheCyclesFromTheAppointmentsFirstCycle) {
    TAanstellingTabel tabel;
    // Two weeks from Monday 1 January 2007: its first cycle began on Monday 25 December 2006.
    tabel[1] = {DatumVanJMD(2007, 1, 1), DatumVanJMD(2007, 12, 31), 2280, 0, 2, 1, 0};
    // The expected numbers are the days since 25 December 2006 divided by 14, plus 1: 1 and 7
    // January are 7 and 13 days in, cycle 1; 8 January is 14, cycle 2; 5 March is 70, cycle 6; 7
    // January 2008 is 378, cycle 28.
    EXPECT_EQ(RoostercyclusVanDatum(DatumVanJMD(2007, 1, 1), tabel, 1), 1);
    EXPECT_EQ(RoostercyclusVanDatum(DatumVanJMD(2007, 1, 7), tabel, 1), 1);
    EXPECT_EQ(RoostercyclusVanDatum(DatumVanJMD(2007, 1, 8), tabel, 1), 2);
    EXPECT_EQ(RoostercyclusVanDatum(DatumVanJMD(2007, 3, 5), tabel, 1), 6);
    // No appointment holds the date: the first one counts.
    EXPECT_EQ(RoostercyclusVanDatum(DatumVanJMD(2008, 1, 7), tabel, 1), 28);
    // Without a roster length no number can be worked out.
    tabel[1].Roosterduur = 0;
    EXPECT_EQ(RoostercyclusVanDatum(DatumVanJMD(2007, 1, 8), tabel, 1), 2);
}
