/*
 * Tests the leave recomputation for sick employees: gathering a year's sickness runs latest first,
 * merging runs that lie less than a calendar month apart, finding the lapse periods before the
 * last six months, clipping work periods to a lapse period, and the report text. Ziektegegevens
 * stands in for the data layer: it serves day rows from its `jaren` map and logs leave-year
 * lookups and filter switches for the tests to check. The fixture pins the clock for each test
 * with Vandaag and releases it in TearDown. The table tests pass the runs R and their count n
 * first to VoegZiekteperiodenSamen and then to BepaalVervalperioden.
 */
#include "core/berekening/VerlofbijZiekte.h"

#include "CalcTest.h"
#include "core/basis/Datumfuncties.h"
#include "system/Clock.h"

#include <QDate>

#include <memory>
#include <vector>

namespace {

using namespace calctest;

// The employee's days per year as the day rows hold them, and what the text
// asked of the data layer.
class Ziektegegevens : public Gegevens {
public:
    TVerlofBijZiekteBron Bron() {
        TVerlofBijZiekteBron bron;
        bron.Verlofrecht = Gegevens::Bron();
        // Loads a year's day rows into `doel`. The holder is set only when `doel` is the year's
        // own JaarDagen, so a load into a scratch buffer leaves it alone.
        bron.Verlofrecht.LaadJaarDagen = [this](TWerknemerJaar& jaar, int jaartal,
                                                TJaarDagen& doel) {
            // operator[] inserts an empty TJaarDagen for a year that was never marked sick, so
            // such a year loads as rows without sickness.
            doel = jaren[jaartal];
            if (&doel == &jaar.JaarDagen) {
                jaar.JaarDagenHouder = {7, jaartal, false};
            }
        };
        // Logs every lookup and always reports the leave year as found.
        bron.ZoekVerlofJaar = [this](std::int32_t nummer, int jaar) {
            gezocht.push_back({nummer, jaar});
            return true;
        };
        // Puts a single work period over the whole work year in slot 1 of the table and returns
        // the count 1.
        bron.BouwWerkperioden = [](TWerknemerJaar& jaar, TWerkperiodeTabel& uit) {
            uit[1] = Periode(jaar.WerkjaarBegin, jaar.WerkjaarEinde, 2280);
            return 1;
        };
        // Logs each switch in order. A recomputation shows up as {false, true}; a report without
        // lapse leaves the log empty.
        bron.ZetVerlofFilter = [this](bool aan) {
            filter.push_back(aan);
        };
        return bron;
    }

    // Sick on every day from `van` to `tot`; on weekdays the work is 08:00 to
    // 16:00 and the sickness covers it whole or, partly sick, until 12:00.
    void Ziek(QDate van, QDate tot, bool partieel = false) {
        // Both ends of the range are inclusive.
        for (QDate dag = van; dag <= tot; dag = dag.addDays(1)) {
            // dayOfYear counts from 1 and the rows count from 0, so 1 March 2007 is day 60 and row
            // 59.
            TDagRecord& record = jaren[dag.year()][static_cast<std::size_t>(dag.dayOfYear() - 1)];
            record.Zet(tsZiekte);
            // Only Monday (1) to Friday (5) get work and sick times. Weekend days are sick days
            // without hours, which is why the 72 days from 20 April to 30 June carry 51 days of
            // hours.
            if (dag.dayOfWeek() <= 5) {
                record.Zet(tsWerk);
                record.Werk = {T(8, 0), T(16, 0), 0};
                // Partial sickness covers 4 of the 8 working hours.
                record.Ziekte = {T(8, 0), partieel ? T(12, 0) : T(16, 0), 0};
            }
        }
    }

    // Day rows per calendar year, which the loader reads from.
    std::map<int, TJaarDagen> jaren;
    // Each (number, year) pair passed to ZoekVerlofJaar.
    std::vector<std::pair<std::int32_t, int>> gezocht;
    // Each value passed to ZetVerlofFilter.
    std::vector<bool> filter;
};

class VerlofBijZiekte : public CalcTest {
protected:
    void SetUp() override {
        CalcTest::SetUp();
        ZetVerlofBijZiekteBegin();
    }
    // A null QDateTime releases the fixed clock, so no later test inherits this test's date.
    void TearDown() override { sys::setFixedNow(QDateTime()); }

    static void Vandaag(int jaar, int maand, int dag) {
        sys::setFixedNow(QDateTime(QDate(jaar, maand, dag), QTime(12, 0)));
    }

    // The text in the fixture's year, which the recomputation works in.
    QStringList Tekst() {
        QStringList regels;
        // An empty returned string means the report succeeded; the lines come back in `regels`.
        EXPECT_EQ(VerlofBijZiekteTekst(*rekenjaar, regels, ziek.Bron()), QString());
        return regels;
    }

    // Dates are stored as serial numbers; the hours and the partial flag keep their defaults.
    static TZiekteperiode Run(QDate van, QDate tot, int dagen) {
        TZiekteperiode run;
        run.Begin = fb::dateToSerial(van);
        run.Eind = fb::dateToSerial(tot);
        run.Dagen = dagen;
        return run;
    }

    Ziektegegevens ziek;
    // A year kept apart from rekenjaar, so a test can show which year's buffers a call reads into.
    std::unique_ptr<TWerknemerJaar> eigenJaar = std::make_unique<TWerknemerJaar>(2007);
};

// The statutory text the report prints after the lapse periods; it ends with an empty line.
QStringList Wettekst() {
    return {
        "Vervallen verlofrechten (Burgelijk Wetboek art 635-3)",
        "Toepassing BW 635-3: \"In afwijking van artikel 634 verwerft de werknemer die",
        "de bedongen arbeid niet verricht wegens ziekte, ongeacht of hij aanspraak heeft,",
        "op loon aanspraak op vakantie over het tijdvak van de laatste zes maanden waarin",
        "de arbeid niet werd verricht, met dien verstande dat tijdvakken worden samengeteld",
        "als zij elkaar met een onderbreking van minder dan een maand opvolgen.",
        "De werknemer die de bedongen arbeid slechts voor een gedeelte van de",
        "overeengekomen arbeidsduur niet verricht wegens ziekte, verwerft slechts aanspraak op "
        "vakantie",
        "die een evenredig gedeelte bedraagt van datgene waarop hij recht zou hebben gehad",
        "als hij gedurende de volledige arbeidsduur arbeid zou hebben verricht.\"",
        "",
    };
}

TEST_F(VerlofBijZiekte, RunsOfAYearComeLatestFirst) {
    ziek.Ziek(QDate(2007, 1, 1), QDate(2007, 1, 3));
    ziek.Ziek(QDate(2007, 3, 1), QDate(2007, 3, 31));
    ziek.Ziek(QDate(2007, 4, 20), QDate(2007, 6, 30), true);
    TZiekteperiodeTabel T{};
    // c = 1 is the first free slot, so the call appends after the kept entry T[0].
    T[0] = Run(QDate(2008, 2, 1), QDate(2008, 2, 2), 2); // found before: kept
    const TZiekteperiode eerder = T[0];
    int c = 1;
    // Returns the number of runs found (3) and moves c past them to 4.
    EXPECT_EQ(ZiekteperiodenVanJaar(*eigenJaar, 2007, c, T, ziek.Bron().Verlofrecht), 3);
    EXPECT_EQ(c, 4);
    EXPECT_EQ(T[0], eerder);
    EXPECT_EQ(T[1].Begin, D(2007, 4, 20));
    EXPECT_EQ(T[1].Eind, D(2007, 6, 30));
    // 11 days of April, 31 of May and 30 of June make 72.
    EXPECT_EQ(T[1].Dagen, 72);
    EXPECT_NEAR(T[1].Werkuren, 51 * 8, 1e-9); // 51 weekdays
    EXPECT_NEAR(T[1].Ziekteuren, 51 * 4, 1e-9);
    EXPECT_EQ(T[2].Begin, D(2007, 3, 1));
    EXPECT_EQ(T[2].Dagen, 31);
    EXPECT_NEAR(T[2].Werkuren, 22 * 8, 1e-9);
    EXPECT_NEAR(T[2].Ziekteuren, T[2].Werkuren, 1e-9);
    EXPECT_EQ(T[3].Begin, D(2007, 1, 1)) << "sick on 1 January";
    EXPECT_EQ(T[3].Eind, D(2007, 1, 3));
    EXPECT_EQ(T[4], TZiekteperiode{});
    // Another year's days go to the scratch buffer only, not to the day editor's undo copy.
    EXPECT_EQ(eigenJaar->JaarDagen, TJaarDagen{});
    EXPECT_EQ(eigenJaar->JaarDagenReserve, TJaarDagen{});
    // Row 59 is 1 March, the first day of the March run.
    EXPECT_TRUE(eigenJaar->JaarDagenKlad[59].Heeft(tsZiekte));
    EXPECT_EQ(rekenjaar->JaarDagenKlad, TJaarDagen{}) << "only the year passed is read into";
}

TEST_F(VerlofBijZiekte, RunsLessThanACalendarMonthApartMerge) {
    struct Case {
        const char* naam;
        std::vector<TZiekteperiode> runs; // latest first
        std::vector<TZiekteperiode> samen;
    };
    // A merged run takes the earlier Begin and the later Eind and adds the Dagen instead of
    // counting the span: 1 March to 30 June gives 31 + 72 = 103, not 122. A month back from 1 May
    // is 1 April, so a run ending 31 March leaves a whole month free and stays apart, while one
    // ending 2 April merges. A month back from 31 March clamps to 28 February, and 1 March lies
    // after that.
    const Case cases[] = {
        {"a gap under a month",
         {Run(QDate(2007, 4, 20), QDate(2007, 6, 30), 72),
          Run(QDate(2007, 3, 1), QDate(2007, 3, 31), 31)},
         {Run(QDate(2007, 3, 1), QDate(2007, 6, 30), 31 + 72)}},
        {"ending on the day one month before stays apart",
         {Run(QDate(2007, 5, 1), QDate(2007, 6, 30), 61),
          Run(QDate(2007, 3, 1), QDate(2007, 3, 31), 31)},
         {Run(QDate(2007, 5, 1), QDate(2007, 6, 30), 61),
          Run(QDate(2007, 3, 1), QDate(2007, 3, 31), 31)}},
        {"ending a day later merges",
         {Run(QDate(2007, 5, 1), QDate(2007, 6, 30), 61),
          Run(QDate(2007, 3, 1), QDate(2007, 4, 2), 33)},
         {Run(QDate(2007, 3, 1), QDate(2007, 6, 30), 94)}},
        {"a month before 31 March is the last day of February",
         {Run(QDate(2007, 3, 31), QDate(2007, 4, 5), 6),
          Run(QDate(2007, 2, 20), QDate(2007, 3, 1), 10)},
         {Run(QDate(2007, 2, 20), QDate(2007, 4, 5), 16)}},
        {"none", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.naam);
        TZiekteperiodeTabel R{};
        // R is filled latest first, the order ZiekteperiodenVanJaar leaves it in.
        std::copy(c.runs.begin(), c.runs.end(), R.begin());
        TZiekteperiodeTabel M{};
        // This stale value shows that the output table is cleared before it is filled.
        M[5].Dagen = 99; // cleared
        ASSERT_EQ(VoegZiekteperiodenSamen(R, static_cast<int>(c.runs.size()), M),
                  static_cast<int>(c.samen.size()));
        TZiekteperiodeTabel verwacht{};
        std::copy(c.samen.begin(), c.samen.end(), verwacht.begin());
        EXPECT_EQ(M, verwacht);
    }
}

TEST_F(VerlofBijZiekte, LeaveLapsesBeforeTheLastSixMonths) {
    struct Case {
        const char* naam;
        std::vector<TZiekteperiode> runs;
        std::vector<TZiekteperiode> verval;
    };
    // 15 April to 31 December is 261 days. The run has half its work hours as sick hours, and its
    // lapse part below is expected with Partieel set.
    TZiekteperiode deels = Run(QDate(2007, 4, 15), QDate(2007, 12, 31), 261);
    deels.Werkuren = 100;
    deels.Ziekteuren = 50;
    // 15 April to 16 June is 16 + 31 + 16 = 63 days.
    TZiekteperiode deelsVerval = Run(QDate(2007, 4, 15), QDate(2007, 6, 16), 63);
    deelsVerval.Partieel = true;
    // In the third case the 14-day gap from 1 to 14 April merges both runs into one run from 1
    // January to 31 December with 90 + 261 = 351 sick days. The lapse then comes back split over
    // the separate runs, latest first.
    const Case cases[] = {
        {"five months: nothing lapses", {Run(QDate(2007, 3, 1), QDate(2007, 7, 31), 153)}, {}},
        {"a whole year lapses until 30 June",
         {Run(QDate(2007, 1, 1), QDate(2007, 12, 31), 365)},
         {Run(QDate(2007, 1, 1), QDate(2007, 6, 30), 181)}},
        // 14 days without sickness move the window's end back to 16 June.
        {"two runs of one merged run each give a lapse period",
         {deels, Run(QDate(2007, 1, 1), QDate(2007, 3, 31), 90)},
         {deelsVerval, Run(QDate(2007, 1, 1), QDate(2007, 3, 31), 90)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.naam);
        TZiekteperiodeTabel R{};
        std::copy(c.runs.begin(), c.runs.end(), R.begin());
        TZiekteperiodeTabel M{};
        const int n = static_cast<int>(c.runs.size());
        const int m = VoegZiekteperiodenSamen(R, n, M);
        TZiekteperiodeTabel V{};
        // Takes both the separate runs and the merged ones; the expected lapse periods follow the
        // separate runs.
        ASSERT_EQ(BepaalVervalperioden(R, n, M, m, V), static_cast<int>(c.verval.size()));
        TZiekteperiodeTabel verwacht{};
        std::copy(c.verval.begin(), c.verval.end(), verwacht.begin());
        EXPECT_EQ(V, verwacht);
    }
}

TEST_F(VerlofBijZiekte, WorkPeriodsAreClippedToALapsePeriod) {
    TWerkperiodeTabel P;
    // Work periods in this table start at index 1.
    P[1] = Periode(D(2007, 1, 1), D(2007, 4, 30), 2280);
    P[2] = Periode(D(2007, 5, 1), D(2007, 8, 31), 1140, 2);
    P[3] = Periode(D(2007, 9, 1), D(2007, 12, 31), 2280);
    // The lapse period runs from 15 April to 16 June. The return stays at the count passed in, 3,
    // even though the third period ends up empty.
    EXPECT_EQ(KnipWerkperioden(Run(QDate(2007, 4, 15), QDate(2007, 6, 16), 63), P, 3), 3);
    // A period that overlaps the lapse period is cut to the overlap and keeps its other fields,
    // such as CaoNummer.
    EXPECT_EQ(P[1].Begin, D(2007, 4, 15));
    EXPECT_EQ(P[1].Eind, D(2007, 4, 30));
    EXPECT_EQ(P[2].Begin, D(2007, 5, 1));
    EXPECT_EQ(P[2].Eind, D(2007, 6, 16));
    EXPECT_EQ(P[2].CaoNummer, 2);
    // A period wholly outside the lapse period, from 1 September on, is cleared to its default.
    EXPECT_EQ(P[3].Begin, 0.0);
    EXPECT_EQ(P[3].CaoNummer, 0);
}

TEST_F(VerlofBijZiekte, NoSicknessListsEachYearLatestFirst) {
    // With the clock in March 2010 the report lists 2009, 2008 and 2007, latest first.
    Vandaag(2010, 3, 1);
    EXPECT_EQ(
        Tekst(),
        QStringList({"Ziekteperioden in 2009", "Geen", "Totaal aantal ziektedagen:   0", "",
                     "Ziekteperioden in 2008", "Geen", "Totaal aantal ziektedagen:   0", "",
                     "Ziekteperioden in 2007", "Geen", "Totaal aantal ziektedagen:   0", ""}));
    EXPECT_TRUE(ziek.filter.empty());
}

TEST_F(VerlofBijZiekte, FiveMonthsKeepTheNormalCalculation) {
    Vandaag(2007, 12, 31);
    ziek.Ziek(QDate(2007, 3, 1), QDate(2007, 7, 31));
    EXPECT_EQ(Tekst(),
              QStringList({"Ziekteperioden in 2007",
                           "Van do 01-03-2007 tot en met di 31-07-2007. Ziektedagen: 153",
                           "Totaal aantal ziektedagen: 153", "",
                           "Aaneengesloten ziekteperioden, inclusief onderbrekingen van minder "
                           "dan een maand",
                           "Van do 01-03-2007 tot en met di 31-07-2007. Ziektedagen: 153", "",
                           "De normale verlofberekening is van toepassing", ""}));
    // 153 sick days stay under six months, so no lapse is computed and the filter is never
    // switched.
    EXPECT_TRUE(ziek.filter.empty());
}

TEST_F(VerlofBijZiekte, AWholeYearSickLosesTheFirstHalfYearsStatutoryLeave) {
    Vandaag(2007, 12, 31);
    // Over a whole sick year, the last six months from 1 July to 31 December keep their leave, and
    // 1 January to 30 June (181 days) lapses.
    ziek.Ziek(QDate(2007, 1, 1), QDate(2007, 12, 31));
    QStringList verwacht = {
        "Ziekteperioden in 2007",
        "Van ma 01-01-2007 tot en met ma 31-12-2007. Ziektedagen: 365",
        "Totaal aantal ziektedagen: 365",
        "",
        "Aaneengesloten ziekteperioden, inclusief onderbrekingen van minder dan een maand",
        "Van ma 01-01-2007 tot en met ma 31-12-2007. Ziektedagen: 365",
        "",
        "Ziekteperioden waarin geen of partieel verlof wordt opgebouwd (Burgelijk Wetboek art "
        "635-3)",
        "Van ma 01-01-2007 tot en met za 30-06-2007. Dagen: 181",
        "",
    };
    verwacht << Wettekst();
    // 4523 of 9120 statutory minutes lapse; 9120 - 4523 + 2400 remain.
    verwacht << "Van ma 01-01-2007 tot en met za 30-06-2007 vervallen verlof:  -75,38 uren"
             << "Herberekend verlofrecht 2007:  116,62 uren. Totaal vervallen verlof 2007:  "
                "-75,38 uren"
             << "";
    EXPECT_EQ(Tekst(), verwacht);
    // The filter is switched with false and then true around the recomputation.
    EXPECT_EQ(ziek.filter, (std::vector<bool>{false, true}));
    // The fixture's year is left at 2007.
    EXPECT_EQ(rekenjaar->Werkjaar, 2007);
}

TEST_F(VerlofBijZiekte, PartialSicknessFromLastYearIsRecomputedInThatYear) {
    ZetWerkjaar(2008);
    Vandaag(2008, 6, 1);
    // 1 October to 31 December 2007 (92 days) and 1 January to 31 May 2008 (152 days) join without
    // a gap into one run of 244 days.
    ziek.Ziek(QDate(2007, 10, 1), QDate(2007, 12, 31), true);
    ziek.Ziek(QDate(2008, 1, 1), QDate(2008, 5, 31), true);
    QStringList verwacht = {
        "Ziekteperioden in 2008",
        "Van di 01-01-2008 tot en met za 31-05-2008. Ziektedagen: 152",
        "Totaal aantal ziektedagen: 152",
        "",
        "Aaneengesloten ziekteperioden, inclusief onderbrekingen van minder dan een maand",
        "Van ma 01-10-2007 tot en met za 31-05-2008. Ziektedagen: 244",
        "",
        "Ziekteperioden waarin geen of partieel verlof wordt opgebouwd (Burgelijk Wetboek art "
        "635-3)",
        "Van ma 01-10-2007 tot en met vr 30-11-2007. Dagen:  61",
        "",
    };
    // Of those 244 days, the last 183 (1 December 2007 to 31 May 2008, with a 29-day February) are
    // the six months kept, which leaves 61 days from 1 October to 30 November to lapse.
    verwacht << Wettekst();
    // 61 days lapse (1524 minutes); half of the 45 working days' hours were
    // worked, which earns 828 minutes back.
    verwacht << "Van ma 01-10-2007 tot en met vr 30-11-2007 vervallen verlof:  -25,40 uren"
             << "Van ma 01-10-2007 tot en met vr 30-11-2007 inverdiend verlof:   13,80 uren"
             << "Herberekend verlofrecht 2007:  180,40 uren. Totaal vervallen verlof 2007:  "
                "-11,60 uren"
             << "";
    // The total is -25,40 + 13,80 = -11,60 hours.
    EXPECT_EQ(Tekst(), verwacht);
    // The lapse lies in 2007, so the recomputation looks up that leave year once.
    EXPECT_EQ(ziek.gezocht, (std::vector<std::pair<std::int32_t, int>>{{7, 2007}}));
    EXPECT_EQ(ziek.filter, (std::vector<bool>{false, true}));
    // The fixture's year and its start are back on 2008 afterwards.
    EXPECT_EQ(rekenjaar->Werkjaar, 2008);
    EXPECT_EQ(rekenjaar->WerkjaarBegin, D(2008, 1, 1));
    EXPECT_TRUE(dialogen.shown().empty());
}

TEST_F(VerlofBijZiekte, MoreRunsThanTheTableHoldsKeepTheLatest) {
    Vandaag(2007, 12, 31);
    // Rows 0, 2, …, 364 are 1 January, 3 January, …, 31 December.
    for (int d = 0; d < 365; d += 2) { // 183 runs of one day
        ziek.jaren[2007][static_cast<std::size_t>(d)].Zet(tsZiekte);
    }
    TZiekteperiodeTabel T{};
    int c = 0;
    bool vol = false;
    // The table takes 61 runs. The latest are kept, and `vol` is set to say that more were found.
    EXPECT_EQ(ZiekteperiodenVanJaar(*eigenJaar, 2007, c, T, ziek.Bron().Verlofrecht, &vol), 61);
    EXPECT_TRUE(vol);
    EXPECT_EQ(T[0].Begin, D(2007, 12, 31));
    // Going back 60 runs at two days each lands 120 days before 31 December.
    EXPECT_EQ(T[60].Begin, D(2007, 12, 31) - 120);

    const QStringList tekst = Tekst();
    EXPECT_EQ(dialogen.texts(),
              QStringList{"Meer dan 61 ziekteperioden gevonden. Alleen de laatste 61 zijn "
                          "meegenomen."});
    EXPECT_EQ(tekst[1], "Van ma 31-12-2007 tot en met ma 31-12-2007. Ziektedagen:   1");
    // Entries 1 to 61 hold the kept runs, so the total in entry 62 counts only those.
    EXPECT_EQ(tekst[62], "Totaal aantal ziektedagen:  61");
}

} // namespace
