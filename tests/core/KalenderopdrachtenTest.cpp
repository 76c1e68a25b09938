/*
 * Tests the calendar commands on one employee's 2008 year. They cover registering and ending
 * sickness through the dialog's steps, booking and erasing sickness runs, and booking leave, ATV,
 * collective ATV and holidays over a period. They also cover the erase order, the rights per role
 * and running one change over all employees. The dialog's steps run in order: BepaalZiekteBegin
 * reads the day array and the stored row to propose dates and a situation. ZiekmeldingNaOk then
 * turns the entered dates into the row's start and end and the period to mark. Finally,
 * VerwerkZiekmelding marks or unmarks the days.
 */
#include "KernTest.h"

#include "core/gegevens/CDU_SA.h"
#include "core/kalender/Kalenderopdrachten.h"

#include <QDate>

#include <memory>
#include <stdexcept>

namespace {

using kerntest::D;
using kerntest::T;

constexpr int kJaar = 2008;

// Weekdays with work 08:00-17:00, weekends with their bit.
class KalenderopdrachtenTest : public kerntest::KernTest {
protected:
    std::unique_ptr<TWerknemerJaar> jaar = std::make_unique<TWerknemerJaar>(kJaar);

    // Day number of a 2008 date, counted from the first day of the working year.
    int Nr(int maand, int dag) const {
        return static_cast<int>(D(kJaar, maand, dag) - jaar->WerkjaarBegin);
    }
    TDagRecord& Dag(int maand, int dag) {
        return jaar->JaarDagen[static_cast<std::size_t>(Nr(maand, dag))];
    }

    void SetUp() override {
        KernTest::SetUp();
        // The loop runs up to LaatsteDagnummerWerkjaar inclusive, and every day gets either the
        // weekend bit or work from 08:00 to 17:00.
        for (int d = 0; d <= LaatsteDagnummerWerkjaar(*jaar); ++d) {
            TDagRecord& dag = jaar->JaarDagen[static_cast<std::size_t>(d)];
            // QDate numbers Saturday 6 and Sunday 7.
            if (QDate(kJaar, 1, 1).addDays(d).dayOfWeek() >= 6) {
                dag.Zet(tsWeekend);
            } else {
                dag.Zet(tsWerk);
                dag.Werk = {T(8, 0), T(17, 0), 1.0};
            }
        }
    }
    // Registers as the dialog's OK does on a day, with the dates entered.
    void Registreer(int soort, double dag, bool ziek, double start, bool beter, double eind,
                    double vandaag, double s = 0, double b = 0) {
        // s and b are the stored row's start and end, 0 when absent. The seventh argument tells
        // how many days the run reaches back before 1 January.
        const TZiekteBegin begin =
            BepaalZiekteBegin(*jaar, jaar->JaarDagen, soort, dag, s, b, 0, vandaag);
        const TZiekmeldingOk ok = ZiekmeldingNaOk(*jaar, begin, ziek, start, beter, eind);
        // Only a positive N leads to marking, as after the dialog's OK.
        if (ok.N > 0) {
            VerwerkZiekmelding(*jaar, jaar->JaarDagen, soort, ok.P, ok.N, ok.E, vandaag,
                               TerugboekenVoor(soort, Opties));
        }
    }
    // Day numbers that carry the given kind's bit, in ascending order.
    std::vector<int> Ziek(int soort = tsZiekte) const {
        std::vector<int> dagen;
        for (int d = 0; d <= LaatsteDagnummerWerkjaar(*jaar); ++d) {
            if (jaar->JaarDagen[static_cast<std::size_t>(d)].Heeft(
                    static_cast<TTijdsoort>(soort))) {
                dagen.push_back(d);
            }
        }
        return dagen;
    }
    // Inclusive range of day numbers.
    static std::vector<int> Reeks(int eerste, int laatste) {
        std::vector<int> r;
        for (int d = eerste; d <= laatste; ++d) {
            r.push_back(d);
        }
        return r;
    }
};

TEST_F(KalenderopdrachtenTest, ANewSicknessWithoutEndMarksUpToTodayOrTheEndOfTheYear) {
    // There is neither a marked run nor a row, so the situation is new and the proposed sickness
    // date is the clicked day.
    const TZiekteBegin begin = BepaalZiekteBegin(*jaar, jaar->JaarDagen, tsZiekte, D(kJaar, 3, 10),
                                                 0, 0, 0, D(kJaar, 3, 20));
    EXPECT_EQ(begin.Situatie, TZiekteSituatie::Nieuw);
    EXPECT_FALSE(begin.Ziekmelding);
    EXPECT_FALSE(begin.Betermelding);
    EXPECT_EQ(begin.DatumZiekmelding, D(kJaar, 3, 10));
    const TZiekmeldingOk ok = ZiekmeldingNaOk(*jaar, begin, true, D(kJaar, 3, 10), false, 0);
    EXPECT_TRUE(ok.RijSchrijven);
    EXPECT_TRUE(ok.StartSchrijven);
    EXPECT_EQ(ok.RijStart, D(kJaar, 3, 10));
    // An end of 0 means the row stays open.
    EXPECT_EQ(ok.RijEind, 0.0);

    Registreer(tsZiekte, D(kJaar, 3, 10), true, D(kJaar, 3, 10), false, 0, D(kJaar, 3, 20));
    // Without a recovery date, the run is marked up to today, 20 March, inclusive.
    EXPECT_EQ(Ziek(), Reeks(Nr(3, 10), Nr(3, 20)));
    // Working days get the work span as their sickness times.
    EXPECT_EQ(Dag(3, 10).Ziekte.Begin, T(8, 0));
    EXPECT_EQ(Dag(3, 10).Ziekte.Eind, T(17, 0));
    EXPECT_EQ(Dag(3, 10).Ziekte.Tijdstempel, 0.0) << "the stamp stays";
    // A Saturday inside the period: the bit, no times.
    EXPECT_TRUE(Dag(3, 15).Heeft(tsZiekte));
    EXPECT_EQ(Dag(3, 15).Ziekte.Begin, 0.0);
    EXPECT_EQ(Dag(3, 15).Ziekte.Eind, 0.0);

    // Clearing every day, weekend bits included, gives a clean year for the second case.
    jaar->JaarDagen.fill({});
    // Today lies in the next year, so marking stops at the last day of the year.
    Registreer(tsZiekte, D(kJaar, 12, 1), true, D(kJaar, 12, 1), false, 0, D(kJaar + 1, 2, 1));
    EXPECT_EQ(Ziek(), Reeks(Nr(12, 1), LaatsteDagnummerWerkjaar(*jaar)));
}

TEST_F(KalenderopdrachtenTest, TheRecoveryDateAndAMovedStartChangeTheRunAtItsEnds) {
    const double vandaag = D(kJaar, 3, 25);
    Registreer(tsZiekte, D(kJaar, 3, 10), true, D(kJaar, 3, 10), false, 0, vandaag);
    // Today is 25 March, so the open run covers 10 to 25 March.
    ASSERT_EQ(Ziek(), Reeks(Nr(3, 10), Nr(3, 25)));

    // The row holds the start without an end: the dialog opens in the open situation.
    const TZiekteBegin open = BepaalZiekteBegin(*jaar, jaar->JaarDagen, tsZiekte, D(kJaar, 3, 18),
                                                D(kJaar, 3, 10), 0, 0, vandaag);
    EXPECT_EQ(open.Situatie, TZiekteSituatie::Open);
    EXPECT_EQ(open.P, D(kJaar, 3, 10));
    EXPECT_TRUE(open.Ziekmelding);
    EXPECT_FALSE(open.Betermelding);
    // Entering 20 March as the recovery removes the marks of 21 to 25 March.
    Registreer(tsZiekte, D(kJaar, 3, 18), true, D(kJaar, 3, 10), true, D(kJaar, 3, 20), vandaag,
               D(kJaar, 3, 10));
    EXPECT_EQ(Ziek(), Reeks(Nr(3, 10), Nr(3, 20)));

    // Moving the start later unmarks the days before it, and moving it earlier marks the new days.
    const struct {
        int nieuweStart;
        int eerste;
    } gevallen[] = {{12, 12}, {8, 8}};
    for (const auto& g : gevallen) {
        // Each round reads the run's first day again, so the second round starts from the 12th
        // that the first round left.
        const double p = jaar->WerkjaarBegin + Ziek().front();
        const TZiekteBegin begin = BepaalZiekteBegin(
            *jaar, jaar->JaarDagen, tsZiekte, D(kJaar, 3, 14), p, D(kJaar, 3, 20), 0, vandaag);
        EXPECT_EQ(begin.Situatie, TZiekteSituatie::Beeindigd);
        EXPECT_EQ(begin.P, p);
        EXPECT_EQ(begin.E, D(kJaar, 3, 20));
        const TZiekmeldingOk ok =
            ZiekmeldingNaOk(*jaar, begin, true, D(kJaar, 3, g.nieuweStart), true, D(kJaar, 3, 20));
        EXPECT_FALSE(ok.RijSchrijven) << "an ended run leaves the row as it is";
        // The period from ZiekmeldingNaOk is applied without giving back leave or ATV.
        VerwerkZiekmelding(*jaar, jaar->JaarDagen, tsZiekte, ok.P, ok.N, ok.E, vandaag, {});
        EXPECT_EQ(Ziek(), Reeks(Nr(3, g.eerste), Nr(3, 20))) << g.nieuweStart;
    }
}

TEST_F(KalenderopdrachtenTest, TheStartOfARunIsFoundBackwardsOrBeforeTheYear) {
    // A run starting on day 1 gives P = 2 January. A run starting on day 0 continues before the
    // year by the five days passed in, so P = 1 January - 5.
    const struct {
        int eersteDag;   // day number of the run's first day
        double verwacht; // P
    } gevallen[] = {
        {1, D(kJaar, 1, 2)},
        {0, D(kJaar, 1, 1) - 5},
    };
    for (const auto& g : gevallen) {
        jaar->JaarDagen.fill({});
        // Marks days eersteDag to 20, with nothing given back.
        BoekZiektedagen(*jaar, jaar->JaarDagen, tsZiekte, g.eersteDag, 20, {});
        const TZiekteBegin begin = BepaalZiekteBegin(
            *jaar, jaar->JaarDagen, tsZiekte, jaar->WerkjaarBegin + 10, 0, 0, 5, D(kJaar, 3, 1));
        EXPECT_EQ(begin.P, g.verwacht) << g.eersteDag;
        EXPECT_EQ(begin.DatumZiekmelding, g.verwacht);
        // Today, 1 March, lies after the run's last day 20, so the run counts as ended there.
        EXPECT_EQ(begin.E, jaar->WerkjaarBegin + 20);
        EXPECT_EQ(begin.Situatie, TZiekteSituatie::Beeindigd);
    }
    // A run that reaches today is still open; its end is proposed, ticked only when today is
    // the recorded end.
    const TZiekteBegin open =
        BepaalZiekteBegin(*jaar, jaar->JaarDagen, tsZiekte, jaar->WerkjaarBegin + 10, 0,
                          jaar->WerkjaarBegin + 20, 5, jaar->WerkjaarBegin + 20);
    EXPECT_EQ(open.Situatie, TZiekteSituatie::Open);
    EXPECT_EQ(open.DatumBetermelding, jaar->WerkjaarBegin + 20);
    EXPECT_TRUE(open.Betermelding);
}

TEST_F(KalenderopdrachtenTest, ARecoveryKeepsTheStartOfASicknessFromThePreviousYear) {
    // Registered on 15 November of the year before, still open: the picker can only show
    // 1 January. Entering the recovery keeps 15 November in the sickness row.
    const double s = D(kJaar - 1, 11, 15);
    // The start before the year is known in two ways. One is the row's own start. The other is a
    // count of 47 marked days before 1 January: 16 in November plus 31 in December reach back to
    // 15 November.
    const struct {
        double dag; // the calendar's day
        double s;   // ZIEKMELDING in the row
        std::int32_t tot1Jan;
    } gevallen[] = {
        {D(kJaar, 1, 10), s, 0},    // the row's open period holds the day
        {D(kJaar, 1, 10), 0.0, 47}, // a run of marked days from 1 January
    };
    for (const auto& g : gevallen) {
        jaar->JaarDagen.fill({});
        // Marks 1 to 20 January as the stored run.
        BoekZiektedagen(*jaar, jaar->JaarDagen, tsZiekte, 0, Nr(1, 20), {});
        const TZiekteBegin begin = BepaalZiekteBegin(*jaar, jaar->JaarDagen, tsZiekte, g.dag, g.s,
                                                     0, g.tot1Jan, D(kJaar, 1, 20));
        ASSERT_EQ(begin.DatumZiekmelding, s) << g.s;
        // The dialog limits its picker to the working year.
        const double getoond = std::max(begin.DatumZiekmelding, jaar->WerkjaarBegin);
        const TZiekmeldingOk ok =
            ZiekmeldingNaOk(*jaar, begin, true, getoond, true, D(kJaar, 1, 12));
        EXPECT_EQ(ok.RijStart, s);
        EXPECT_EQ(ok.N, s);
        EXPECT_EQ(ok.RijEind, D(kJaar, 1, 12));
        VerwerkZiekmelding(*jaar, jaar->JaarDagen, tsZiekte, ok.P, ok.N, ok.E, D(kJaar, 1, 20), {});
        // The recovery on 12 January unmarks 13 to 20 January.
        EXPECT_EQ(Ziek(), Reeks(0, Nr(1, 12)));
    }
    // A start moved on into the year is the user's own.
    const TZiekteBegin begin = BepaalZiekteBegin(*jaar, jaar->JaarDagen, tsZiekte, D(kJaar, 1, 10),
                                                 s, 0, 0, D(kJaar, 1, 20));
    // A start of 3 January differs from the clamped 1 January, so it replaces 15 November.
    EXPECT_EQ(ZiekmeldingNaOk(*jaar, begin, true, D(kJaar, 1, 3), false, 0).RijStart,
              D(kJaar, 1, 3));
}

TEST_F(KalenderopdrachtenTest, LeaveAndAtvAreGivenBackOnlyWhenTheOptionsSaySo) {
    // Sickness and maternity leave each have their own give-back options, one for leave and one
    // for ATV.
    const struct {
        int soort;
        bool verlof;
        bool atv;
    } gevallen[] = {{tsZiekte, false, false},
                    {tsZiekte, true, false},
                    {tsZiekte, false, true},
                    {tsBevallingsverlof, true, true},
                    {tsBevallingsverlof, false, false}};
    for (const auto& g : gevallen) {
        // The options are reset for each case, so only the options under test are set.
        Opties = {};
        (g.soort == tsZiekte ? Opties.BoekVerlofBijZiekteTerug
                             : Opties.BoekVerlofBijZwangerschapTerug) = g.verlof;
        (g.soort == tsZiekte ? Opties.BoekATVBijZiekteTerug : Opties.BoekATVBijZwangerschapTerug) =
            g.atv;
        TDagRecord& dag = Dag(4, 1);
        dag.Zet(tsVerlof);
        dag.Verlof = {T(8, 0), T(12, 0), 2.0};
        dag.Zet(tsATV);
        dag.Zet(tsCollectieveATV);
        dag.ATV = {T(13, 0), T(17, 0), 3.0};
        // TerugboekenVoor reads the options that belong to the kind being booked.
        BoekZiektedagen(*jaar, jaar->JaarDagen, g.soort, Nr(4, 1), Nr(4, 1),
                        TerugboekenVoor(g.soort, Opties));
        EXPECT_TRUE(dag.Heeft(static_cast<TTijdsoort>(g.soort)));
        const TTijdvak& vak = g.soort == tsZiekte ? dag.Ziekte : dag.Bevallingsverlof;
        EXPECT_EQ(vak.Begin, T(8, 0));
        EXPECT_EQ(dag.Heeft(tsVerlof), !g.verlof) << g.soort << g.verlof;
        // A booking that is given back loses its times as well as its bit.
        EXPECT_EQ(dag.Verlof.Begin, g.verlof ? 0.0 : T(8, 0));
        EXPECT_EQ(dag.Heeft(tsATV), !g.atv);
        EXPECT_EQ(dag.ATV.Eind, g.atv ? 0.0 : T(17, 0));
        // Collective ATV is kept in every case.
        EXPECT_TRUE(dag.Heeft(tsCollectieveATV));
        WisZiektedagen(*jaar, jaar->JaarDagen, g.soort, Nr(4, 1), Nr(4, 1));
        EXPECT_FALSE(dag.Heeft(static_cast<TTijdsoort>(g.soort)));
        EXPECT_EQ(vak.Begin, 0.0);
    }
}

TEST_F(KalenderopdrachtenTest, EraseClearsOnlyThePeriodAndTheRightKind) {
    BoekZiektedagen(*jaar, jaar->JaarDagen, tsZiekte, Nr(5, 1), Nr(5, 10), {});
    BoekZiektedagen(*jaar, jaar->JaarDagen, tsBevallingsverlof, Nr(5, 1), Nr(5, 10), {});
    // Erasing sickness from 5 to 7 May, both ends included, leaves the maternity-leave run on the
    // same days alone.
    WisZiekteperiode(*jaar, jaar->JaarDagen, tsZiekte, D(kJaar, 5, 5), D(kJaar, 5, 7));
    std::vector<int> verwacht = Reeks(Nr(5, 1), Nr(5, 4));
    for (int d = Nr(5, 8); d <= Nr(5, 10); ++d) {
        verwacht.push_back(d);
    }
    EXPECT_EQ(Ziek(), verwacht);
    EXPECT_EQ(Ziek(tsBevallingsverlof), Reeks(Nr(5, 1), Nr(5, 10)));
    // Parts outside the year are clipped away.
    WisZiekteperiode(*jaar, jaar->JaarDagen, tsBevallingsverlof, D(kJaar - 1, 12, 1),
                     D(kJaar, 5, 2));
    // The first erase ends on 2 May and the second starts on 10 May, both inclusive, which leaves
    // 3 to 9 May. The parts before and after the year are skipped.
    WisZiekteperiode(*jaar, jaar->JaarDagen, tsBevallingsverlof, D(kJaar, 5, 10),
                     D(kJaar + 1, 1, 5));
    EXPECT_EQ(Ziek(tsBevallingsverlof), Reeks(Nr(5, 3), Nr(5, 9)));
}

TEST_F(KalenderopdrachtenTest, TheDialogChecksTheOrderOfItsDates) {
    // The recovery may fall on the start day but not before it, and an unticked recovery is not
    // checked.
    EXPECT_TRUE(ZiekmeldingGeldig(true, 10, true, 10));
    EXPECT_FALSE(ZiekmeldingGeldig(true, 10, true, 9));
    EXPECT_TRUE(ZiekmeldingGeldig(true, 10, false, 9));
    // Erasing needs both dates ticked and the begin not after the end.
    EXPECT_TRUE(ZiekteWissenGeldig(true, 5, true, 7));
    EXPECT_FALSE(ZiekteWissenGeldig(true, 8, true, 7));
    EXPECT_FALSE(ZiekteWissenGeldig(false, 5, true, 7));
    EXPECT_FALSE(ZiekteWissenGeldig(true, 5, false, 7));
}

// ---- Free days ---------------------------------------------------------------------------------

TEST_F(KalenderopdrachtenTest, LeaveOverAWeekBooksTheWorkingDaysWithTheirSpans) {
    // 10 March 2008 is a Monday. So 10 to 14 March are working days, and 15 and 16 March are a
    // weekend that stays unbooked.
    RoosterVrijeDagen(*jaar, jaar->JaarDagen, tsVerlof, Nr(3, 10), Nr(3, 16));
    for (int dag = 10; dag <= 16; ++dag) {
        const bool werkdag = dag <= 14;
        EXPECT_EQ(Dag(3, dag).Heeft(tsVerlof), werkdag) << dag;
        EXPECT_EQ(Dag(3, dag).Verlof.Begin, werkdag ? T(8, 0) : 0.0);
        EXPECT_EQ(Dag(3, dag).Verlof.Eind, werkdag ? T(17, 0) : 0.0);
    }
    // A period whose end lies before its begin changes nothing.
    const TJaarDagen voor = jaar->JaarDagen;
    // An end before the begin changes nothing.
    RoosterVrijeDagen(*jaar, jaar->JaarDagen, tsATV, Nr(4, 10), Nr(4, 9));
    EXPECT_EQ(jaar->JaarDagen, voor);
}

TEST_F(KalenderopdrachtenTest, PartialBookingsAtTheEdgesStayAndInTheMiddleGo) {
    const struct {
        int soort;           // booked
        TTijdsoort bestaand; // partial booking there
        double begin, eind;  // of the partial booking
        bool blijft;
        double vrijBegin, vrijEind; // the booked kind's times
    } gevallen[] = {
        {tsVerlof, tsATV, T(8, 0), T(12, 0), true, T(12, 0), T(17, 0)},
        {tsVerlof, tsATV, T(13, 0), T(17, 0), true, T(8, 0), T(13, 0)},
        {tsVerlof, tsATV, T(10, 0), T(12, 0), false, T(8, 0), T(17, 0)},
        {tsVerlof, tsBijzonderVerlof, T(8, 0), T(9, 0), true, T(9, 0), T(17, 0)},
        {tsATV, tsVerlof, T(8, 0), T(12, 0), true, T(12, 0), T(17, 0)},
        {tsATV, tsVerlof, T(10, 0), T(11, 0), false, T(8, 0), T(17, 0)},
    };
    // A partial booking that starts at the work span's begin or ends at its end stays, and the
    // booked kind takes the rest of the span. A partial booking strictly inside the span is
    // removed, and the booked kind takes the whole span.
    for (const auto& g : gevallen) {
        TDagRecord& dag = Dag(3, 11);
        dag = {};
        dag.Zet(tsWerk);
        dag.Werk = {T(8, 0), T(17, 0), 0};
        dag.Zet(g.bestaand);
        // TijdsoortInfo gives a pointer to the record's interval member for a kind.
        TTijdvak& vak = dag.*TijdsoortInfo(g.bestaand).Tijdvak;
        vak = {g.begin, g.eind, 0};
        RoosterVrijeDagen(*jaar, jaar->JaarDagen, g.soort, Nr(3, 11), Nr(3, 11));
        const auto kind = static_cast<TTijdsoort>(g.soort);
        SCOPED_TRACE(testing::Message() << g.soort << " over " << g.bestaand << " " << g.begin);
        EXPECT_TRUE(dag.Heeft(kind));
        EXPECT_EQ((dag.*TijdsoortInfo(kind).Tijdvak).Begin, g.vrijBegin);
        EXPECT_EQ((dag.*TijdsoortInfo(kind).Tijdvak).Eind, g.vrijEind);
        EXPECT_EQ(dag.Heeft(g.bestaand), g.blijft);
        EXPECT_EQ(vak.Begin, g.blijft ? g.begin : 0.0);
    }
    // A partial booking that fills the span leaves nothing to book.
    TDagRecord& vol = Dag(3, 12);
    // ATV over the whole work span leaves no time for leave, so no leave is booked.
    vol.Zet(tsATV);
    vol.ATV = {T(8, 0), T(17, 0), 0};
    RoosterVrijeDagen(*jaar, jaar->JaarDagen, tsVerlof, Nr(3, 12), Nr(3, 12));
    EXPECT_FALSE(vol.Heeft(tsVerlof));
}

TEST_F(KalenderopdrachtenTest, LeaveAndAtvPassByDaysOfAWholeAbsence) {
    // For each kind of whole-day absence, booking leave or ATV leaves the day exactly as it was.
    for (const TTijdsoort afwezig :
         {tsZiekte, tsFeestdag, tsCollectieveATV, tsBevallingsverlof, tsOuderschapsverlof}) {
        for (const int soort : {tsVerlof, tsATV}) {
            TDagRecord& dag = Dag(3, 11);
            dag = {};
            dag.Zet(tsWerk);
            dag.Werk = {T(8, 0), T(17, 0), 0};
            dag.Zet(afwezig);
            const TDagRecord voor = dag;
            RoosterVrijeDagen(*jaar, jaar->JaarDagen, soort, Nr(3, 11), Nr(3, 11));
            EXPECT_EQ(dag, voor) << afwezig << " " << soort;
        }
    }
}

TEST_F(KalenderopdrachtenTest, CollectiveAtvAndHolidaysOverAWeek) {
    // A weekday without work, with times left from an ATV booking that was taken away.
    TDagRecord& zonderWerk = Dag(3, 12);
    // A day with no work bit still gets collective ATV, and its old ATV times are cleared.
    zonderWerk = {};
    zonderWerk.ATV = {T(9, 0), T(10, 0), 0};
    Dag(3, 11).Zet(tsVerlof);
    Dag(3, 11).Verlof = {T(8, 0), T(12, 0), 0};
    // On a working day, collective ATV replaces leave and puts the full work span in ATV.
    RoosterVrijeDagen(*jaar, jaar->JaarDagen, tsCollectieveATV, Nr(3, 10), Nr(3, 16));
    EXPECT_TRUE(zonderWerk.Heeft(tsCollectieveATV));
    EXPECT_EQ(zonderWerk.ATV.Begin, 0.0) << "no stale times";
    EXPECT_EQ(zonderWerk.ATV.Eind, 0.0);
    EXPECT_TRUE(Dag(3, 11).Heeft(tsCollectieveATV));
    EXPECT_FALSE(Dag(3, 11).Heeft(tsVerlof));
    EXPECT_EQ(Dag(3, 11).Verlof.Begin, 0.0);
    EXPECT_EQ(Dag(3, 11).ATV.Begin, T(8, 0));
    EXPECT_EQ(Dag(3, 11).ATV.Eind, T(17, 0));
    EXPECT_FALSE(Dag(3, 15).Heeft(tsCollectieveATV)) << "Saturday";

    TDagRecord& feest = Dag(4, 7);
    feest.Zet(tsATV);
    feest.ATV = {T(8, 0), T(10, 0), 0};
    feest.Zet(tsWerkonderbreking);
    feest.Onderbreking = {T(12, 0), T(12, 30), 0};
    // A holiday removes the work, ATV and break bits. The work and break times stay, while the ATV
    // times are cleared.
    RoosterVrijeDagen(*jaar, jaar->JaarDagen, tsFeestdag, Nr(4, 7), Nr(4, 7));
    EXPECT_TRUE(feest.Heeft(tsFeestdag));
    EXPECT_FALSE(feest.Heeft(tsWerk));
    EXPECT_FALSE(feest.Heeft(tsATV));
    EXPECT_FALSE(feest.Heeft(tsWerkonderbreking));
    EXPECT_EQ(feest.Werk.Begin, T(8, 0)) << "the work times stay";
    EXPECT_EQ(feest.Onderbreking.Begin, T(12, 0));
    EXPECT_EQ(feest.ATV.Begin, 0.0);
}

TEST_F(KalenderopdrachtenTest, TheEraseOrderPutsHolidaysAndCollectiveAtvFirst) {
    std::uint32_t werkuren = 0;
    std::uint32_t alles = 0;
    // WisKeuzes lists the erase choices with their bits, and alles collects every bit.
    for (const TWisKeuze& keuze : WisKeuzes()) {
        alles |= keuze.Bits;
        if (QLatin1String(keuze.Naam) == QLatin1String("CBWerkuren")) {
            werkuren = keuze.Bits;
        }
    }
    EXPECT_EQ(werkuren, 0x81u);
    const struct {
        std::uint32_t masker;
        std::vector<int> volgorde;
    } gevallen[] = {
        {0, {}},
        {0x20 | 0x81, {5, 0, 7}},
        {0x10 | 0x20 | 0x4, {5, 4, 2}},
        {alles, {5, 4, 0, 1, 2, 3, 7, 8, 9, 10, 11, 12}},
        {0x10000, {}},
    };
    // WisVolgorde returns the bit positions of the mask in erase order. For example, 0x20 | 0x81
    // sets bits 5, 0 and 7, and 5 goes first. Bits that belong to no choice give nothing, so
    // 0x10000 yields an empty list.
    for (const auto& g : gevallen) {
        EXPECT_EQ(WisVolgorde(g.masker), g.volgorde) << g.masker;
    }
}

TEST_F(KalenderopdrachtenTest, RightsOfTheCommands) {
    // The read-only flag refuses both commands whatever the masks; otherwise the masks passed
    // decide.
    EXPECT_TRUE(MagZiekteRegistreren(31, 31, false));
    EXPECT_TRUE(MagZiekteRegistreren(31, 15, false));
    EXPECT_FALSE(MagZiekteRegistreren(23, 11, false)) << "leave administrator";
    EXPECT_FALSE(MagZiekteRegistreren(31, 0, true)) << "reporter";
    EXPECT_FALSE(MagZiekteRegistreren(31, SchrijfDagen, false));
    EXPECT_TRUE(MagDagenWijzigen(11, false));
    EXPECT_FALSE(MagDagenWijzigen(SchrijfZiekte, false));
    EXPECT_FALSE(MagDagenWijzigen(31, true));
}

TEST_F(KalenderopdrachtenTest, EachRoleChangesOnlyItsOwnKindsOfTime) {
    const std::uint32_t verlof =
        Vlag(tsVerlof) | Vlag(tsATV) | Vlag(tsCollectieveATV) | Vlag(tsBijzonderVerlof);
    const std::uint32_t ziekte =
        Vlag(tsZiekte) | Vlag(tsBevallingsverlof) | Vlag(tsOuderschapsverlof);
    const std::uint32_t rooster = Vlag(tsWerk) | Vlag(tsFeestdag) | Vlag(tsFlex) |
                                  Vlag(tsOverwerk) | Vlag(tsWerkonderbreking) |
                                  Vlag(tsWerkonderbreking2);
    const struct {
        const char* rol;
        std::uint16_t schrijf;
        bool alleenLezen;
        std::uint32_t soorten;
    } gevallen[] = {
        {"Databasebeheerder", 31, false, verlof | ziekte | rooster},
        {"Administrateur Inroostering", 15, false, verlof | ziekte | rooster},
        {"Administrateur Verlofdagen", 11, false,
         Vlag(tsVerlof) | Vlag(tsATV) | Vlag(tsCollectieveATV)},
        {"Administrateur Ziektedagen", 15, false, ziekte},
        {"Rapporteur Inroostering", 0, true, 0},
        {"Administrateur NAW-gegevens", 1, false, 0},
        // A role outside the role table changes no kind, whatever mask it is given.
        {"Eigen rol", SchrijfDagen | SchrijfVerlof, false, 0},
    };
    // Kinds are found by the role's name. A name outside the role table gets none whatever write
    // mask is passed, and a read-only role gets none.
    for (const auto& g : gevallen) {
        EXPECT_EQ(WijzigbareTijdsoorten(QString::fromUtf8(g.rol), g.schrijf, g.alleenLezen),
                  g.soorten)
            << g.rol;
    }
}

// ---- All employees -----------------------------------------------------------------------------

TEST_F(KalenderopdrachtenTest, AllEmployeesAreSavedOneByOneAndFailuresListed) {
    // There are four employees: number 2 fails to save and number 3 fails to load.
    const std::vector<TWerknemerRef> werknemers = {{1, QStringLiteral("Een")},
                                                   {2, QStringLiteral("Twee")},
                                                   {3, QStringLiteral("Drie")},
                                                   {4, QStringLiteral("Vier")}};
    std::vector<std::int32_t> bewaard;
    std::int32_t geladen = 0;
    TAlleWerknemersDiensten diensten;
    // Loading clears the array, so the check in Bewaar shows that the operation ran after each
    // load.
    diensten.Laad = [&](std::int32_t nr) {
        if (nr == 3) {
            throw std::runtime_error("kapot");
        }
        geladen = nr;
        jaar->JaarDagen.fill({});
    };
    diensten.Bewaar = [&] {
        if (geladen == 2) {
            return TOpslagResultaat{TOpslagUitkomst::Mislukt,
                                    QStringLiteral("Niet opgeslagen.\r\nBezet."), 0};
        }
        EXPECT_TRUE(jaar->JaarDagen[5].Heeft(tsCollectieveATV));
        bewaard.push_back(geladen);
        return TOpslagResultaat{};
    };
    std::vector<int> voortgang;
    // Progress is reported before the first employee and after each one, giving 0 to 4 out of 4.
    diensten.Voortgang = [&](int gedaan, int totaal) {
        EXPECT_EQ(totaal, 4);
        voortgang.push_back(gedaan);
        return true;
    };
    // The operation books collective ATV on day 5 of whatever array it is given.
    const auto bewerking = [this](TJaarDagen& dagen) {
        RoosterVrijeDagen(*jaar, dagen, tsCollectieveATV, 5, 5);
    };
    const TAlleWerknemersUitkomst uitkomst =
        VoerUitBijAlleWerknemers(*jaar, werknemers, bewerking, diensten);
    // Employee 2 is not saved because Bewaar fails, and employee 3 because Laad throws. The run
    // still goes on to employee 4.
    EXPECT_EQ(bewaard, (std::vector<std::int32_t>{1, 4}));
    EXPECT_EQ(uitkomst.Opgeslagen, 2);
    // Each failure is listed with the employee's name and the reason, and the CR LF in the save
    // message becomes a single space.
    EXPECT_EQ(uitkomst.Mislukt, (QStringList{QStringLiteral("Twee: Niet opgeslagen. Bezet."),
                                             QStringLiteral("Drie: kapot")}));
    EXPECT_FALSE(uitkomst.Afgebroken);
    EXPECT_EQ(voortgang, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(AlleWerknemersMelding(uitkomst, 4),
              QStringLiteral("De wijziging is bij 2 van de 4 werknemers opgeslagen.\nNiet "
                             "opgeslagen bij:\nTwee: Niet opgeslagen. Bezet.\nDrie: kapot"));

    // Cancelled after the second employee: the others are not touched.
    bewaard.clear();
    // Returns false once one employee is done, which stops the run before the second employee.
    diensten.Voortgang = [](int gedaan, int) {
        return gedaan < 1;
    };
    const TAlleWerknemersUitkomst af =
        VoerUitBijAlleWerknemers(*jaar, werknemers, bewerking, diensten);
    EXPECT_TRUE(af.Afgebroken);
    EXPECT_EQ(bewaard, (std::vector<std::int32_t>{1}));
    EXPECT_TRUE(AlleWerknemersMelding(af, 4).contains(QStringLiteral("afgebroken")));
    // With nothing failed and nothing cancelled, there is no message.
    EXPECT_TRUE(AlleWerknemersMelding({4, {}, false}, 4).isEmpty());
}

} // namespace
