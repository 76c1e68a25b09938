/*
 * Tests how a day record is read from, and written to, day rows keyed by employee, day and kind.
 * LeesDag fills the year's scratch record DagKladRecord from rows. SchrijfDagRijen compares a
 * record with the day's stored rows and returns the inserts, edits and deletes. SchrijfDag and
 * StempelDagen also update the stamps in the JaarDagen buffer. The write test applies each change
 * list to DagOpslag, which fails on key violations or missing rows, then reads the result back
 * with DagUitRijen, so every case is checked as a change list and as a round trip.
 */
#include "core/gegevens/DagRijen.h"
#include "core/dagen/JaarDagen.h"

#include "DagOpslag.h"
#include "KernTest.h"

#include <memory>
#include <vector>

namespace {

using kerntest::D;
using kerntest::T;
using TSoort = TDagRijWijziging::TSoort;

// All rows here belong to employee 7. Stored rows carry kOudStempel and every write passes
// kStempel, so a row's stamp shows whether it was written.
constexpr std::int32_t kWerknemer = 7;
constexpr double kOudStempel = 39500.25;
constexpr double kStempel = 39600.5;

class DagRijen : public kerntest::KernTest {
protected:
    const double maandag = D(2008, 3, 10);
    const double zaterdag = D(2008, 3, 8);

    // The stamp defaults to the old one, as for a row already stored.
    TDagRij Rij(double dag, int code, double begin, double eind, double stempel = kOudStempel) {
        return {kWerknemer, dag, code, begin, eind, stempel};
    }

    // Each test gets a fresh year, since LeesDag and SchrijfDag change its scratch record and day
    // buffer.
    std::unique_ptr<TWerknemerJaar> jaar = std::make_unique<TWerknemerJaar>(2008);
};

TEST_F(DagRijen, ADayWithoutRowsIsEmptyButForItsWeekendBit) {
    // The weekend bit comes from the date alone: Monday with no rows gives an all-default record,
    // Saturday gets just the weekend bit.
    LeesDag(*jaar, maandag, std::vector<TDagRij>{});
    EXPECT_EQ(jaar->DagKladRecord, TDagRecord{});
    LeesDag(*jaar, zaterdag, std::vector<TDagRij>{});
    EXPECT_EQ(jaar->DagKladRecord.Vlaggen, Vlag(tsWeekend));
}

TEST_F(DagRijen, ReadsEveryKindIntoItsTriple) {
    // Codes pick the kind: 4096 whole-day parental leave, 1025 second interruption, 1 work, 16 and
    // 8 collective and plain ATV with stamps 1.0 and 2.0, and 2 whole-day sickness.
    const std::vector<TDagRij> rijen = {
        Rij(maandag, 4096, 0, 0),
        Rij(maandag, 1025, T(15, 0), T(15, 15)),
        Rij(maandag, 1, T(8, 0), T(16, 30)),
        Rij(maandag, 16, T(13, 0), T(14, 0), 1.0),
        Rij(maandag, 8, T(13, 0), T(14, 0), 2.0),
        Rij(maandag, 3, T(9, 0), T(10, 0)),     // a kind the program does not know
        Rij(maandag + 1, 4, T(9, 0), T(10, 0)), // another day
        Rij(maandag, 2, 0, 0),                  // a whole sick day
    };
    LeesDag(*jaar, maandag, rijen);
    TDagRecord verwacht;
    verwacht.Vlaggen = Vlag(tsWerk) | Vlag(tsZiekte) | Vlag(tsATV) | Vlag(tsCollectieveATV) |
                       Vlag(tsOuderschapsverlof) | Vlag(tsWerkonderbreking2);
    EXPECT_EQ(jaar->DagKladRecord.Vlaggen, verwacht.Vlaggen);
    // The second interruption is read from day code 1025 but stored as bit 0x10000.
    EXPECT_EQ(jaar->DagKladRecord.Vlaggen & 0x10000, 0x10000u);
    EXPECT_EQ(jaar->DagKladRecord.Werk, (TTijdvak{T(8, 0), T(16, 30), kOudStempel}));
    EXPECT_EQ(jaar->DagKladRecord.Onderbreking2, (TTijdvak{T(15, 0), T(15, 15), kOudStempel}));
    EXPECT_EQ(jaar->DagKladRecord.ATV, (TTijdvak{T(13, 0), T(14, 0), 1.0})); // 16 comes after 8
    EXPECT_EQ(jaar->DagKladRecord.Ziekte, (TTijdvak{0, 0, kOudStempel}));
    // The row for another day and the row of unknown kind 3 leave no bit and no times.
    EXPECT_EQ(jaar->DagKladRecord.Verlof, TTijdvak{});
}

TEST_F(DagRijen, AHolidayRowWithTimesCarriesTheWorkTime) {
    // A holiday row with times sets only the holiday bit; its times land in the work triple.
    LeesDag(*jaar, maandag, std::vector<TDagRij>{Rij(maandag, 32, T(8, 0), T(16, 30))});
    EXPECT_EQ(jaar->DagKladRecord.Vlaggen, Vlag(tsFeestdag));
    EXPECT_EQ(jaar->DagKladRecord.Werk, (TTijdvak{T(8, 0), T(16, 30), kOudStempel}));

    // It overrides a work row of the same day; without times it only flags.
    LeesDag(*jaar, maandag,
            std::vector<TDagRij>{Rij(maandag, 32, T(8, 0), T(12, 0)),
                                 Rij(maandag, 1, T(9, 0), T(17, 0), 1.0)});
    // Unlike the ATV rows above, the later work row does not win: the work triple keeps the
    // holiday's times and stamp.
    EXPECT_EQ(jaar->DagKladRecord.Werk, (TTijdvak{T(8, 0), T(12, 0), kOudStempel}));
    // Each read starts from an empty record, so the work times of the previous read do not linger.
    LeesDag(*jaar, maandag, std::vector<TDagRij>{Rij(maandag, 32, 0, 0)});
    EXPECT_EQ(jaar->DagKladRecord.Vlaggen, Vlag(tsFeestdag));
    EXPECT_EQ(jaar->DagKladRecord.Werk, TTijdvak{});
}

// One write case: a name for the trace, the rows stored before, the record to write, and the exact
// changes expected, in order.
struct SchrijfCase {
    const char* naam;
    std::vector<TDagRij> bestaand;
    TDagRecord dag;
    std::vector<TDagRijWijziging> verwacht;
};

TEST_F(DagRijen, WritesOnlyTheRowsThatDiffer) {
    const double d = maandag;
    const auto rij = [&](int code, double b, double e, double s) {
        return TDagRij{kWerknemer, d, code, b, e, s};
    };
    const auto nieuw = [&](int code, double b, double e) {
        return rij(code, b, e, kStempel);
    };
    const auto oud = [&](int code, double b, double e) {
        return rij(code, b, e, kOudStempel);
    };

    TDagRecord werkdag;
    werkdag.Vlaggen = Vlag(tsWerk) | Vlag(tsWerkonderbreking) | Vlag(tsWerkonderbreking2);
    werkdag.Werk = {T(8, 0), T(16, 30), 0};
    werkdag.Onderbreking = {T(12, 0), T(12, 30), 0};
    werkdag.Onderbreking2 = {T(15, 0), T(15, 15), 0};

    // Leave is flagged, but ATV only has times and no bit, so the stored ATV row counts as
    // cleared.
    TDagRecord verlofZonderATV;
    verlofZonderATV.Vlaggen = Vlag(tsVerlof);
    verlofZonderATV.Verlof = {T(10, 0), T(12, 0), kOudStempel};
    verlofZonderATV.ATV = {T(13, 0), T(15, 0), kOudStempel};

    TDagRecord beideATV;
    beideATV.Vlaggen = Vlag(tsATV) | Vlag(tsCollectieveATV);
    beideATV.ATV = {T(13, 0), T(15, 0), 0};
    // Both kinds share one triple; only the collective bit goes, so only its row is deleted.
    TDagRecord alleenATV = beideATV;
    alleenATV.Wis(tsCollectieveATV);

    TDagRecord vrijeFeestdag; // a holiday on a day without work time
    // Weekend is never written as a row.
    vrijeFeestdag.Vlaggen = Vlag(tsFeestdag) | Vlag(tsWeekend);

    TDagRecord feestdagMetWerktijd;
    feestdagMetWerktijd.Vlaggen = Vlag(tsFeestdag);
    feestdagMetWerktijd.Werk = {T(8, 0), T(16, 30), 0};

    TDagRecord ziekeDag;
    ziekeDag.Vlaggen = Vlag(tsZiekte);

    TDagRecord alleenATVZonderVerlof;
    alleenATVZonderVerlof.Vlaggen = Vlag(tsATV);
    alleenATVZonderVerlof.ATV = {T(13, 0), T(15, 0), 0};

    // Changes are listed by day code, for example 1, 1024, 1025. A row equal to the record gives
    // none. A holiday without times is still edited to the new stamp, while one with work times is
    // left alone. Stored rows of codes 3, 64 and 8192 are never touched, and the unflagged leave
    // row is deleted.
    const std::vector<SchrijfCase> cases = {
        {"a new working day",
         {},
         werkdag,
         {{TSoort::Invoegen, nieuw(1, T(8, 0), T(16, 30))},
          {TSoort::Invoegen, nieuw(1024, T(12, 0), T(12, 30))},
          {TSoort::Invoegen, nieuw(1025, T(15, 0), T(15, 15))}}},
        {"a changed time",
         {oud(1, T(8, 0), T(16, 0)), oud(1024, T(12, 0), T(12, 30))},
         werkdag,
         {{TSoort::Wijzigen, nieuw(1, T(8, 0), T(16, 30))},
          {TSoort::Invoegen, nieuw(1025, T(15, 0), T(15, 15))}}},
        {"leave unchanged, ATV cleared",
         {oud(4, T(10, 0), T(12, 0)), oud(8, T(13, 0), T(15, 0))},
         verlofZonderATV,
         {{TSoort::Verwijderen, oud(8, T(13, 0), T(15, 0))}}},
        {"ATV and collective ATV",
         {},
         beideATV,
         {{TSoort::Invoegen, nieuw(8, T(13, 0), T(15, 0))},
          {TSoort::Invoegen, nieuw(16, T(13, 0), T(15, 0))}}},
        {"only collective ATV cleared",
         {oud(8, T(13, 0), T(15, 0)), oud(16, T(13, 0), T(15, 0))},
         alleenATV,
         {{TSoort::Verwijderen, oud(16, T(13, 0), T(15, 0))}}},
        {"a free holiday", {}, vrijeFeestdag, {{TSoort::Invoegen, nieuw(32, 0, 0)}}},
        {"a free holiday is rewritten",
         {oud(32, 0, 0)},
         vrijeFeestdag,
         {{TSoort::Wijzigen, nieuw(32, 0, 0)}}},
        {"a holiday that replaces a working day",
         {},
         feestdagMetWerktijd,
         {{TSoort::Invoegen, nieuw(32, T(8, 0), T(16, 30))}}},
        {"that holiday unchanged", {oud(32, T(8, 0), T(16, 30))}, feestdagMetWerktijd, {}},
        {"a whole sick day", {}, ziekeDag, {{TSoort::Invoegen, nieuw(2, 0, 0)}}},
        {"rows of unknown kinds are passed by",
         {oud(3, T(9, 0), T(10, 0)), oud(4, T(10, 0), T(12, 0)), oud(8, T(13, 0), T(15, 0)),
          oud(64, 0, 0), oud(8192, 0, 0)},
         alleenATVZonderVerlof,
         {{TSoort::Verwijderen, oud(4, T(10, 0), T(12, 0))}}},
        {"everything cleared",
         {oud(1, T(8, 0), T(16, 0)), oud(2, 0, 0)},
         TDagRecord{},
         {{TSoort::Verwijderen, oud(1, T(8, 0), T(16, 0))}, {TSoort::Verwijderen, oud(2, 0, 0)}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.naam);
        kerntest::DagOpslag opslag(c.bestaand);
        const auto wijzigingen = SchrijfDagRijen(c.dag, kWerknemer, d, kStempel,
                                                 opslag.Rijen(kWerknemer, d, d), nullptr);
        EXPECT_EQ(wijzigingen, c.verwacht);
        opslag.PasToe(wijzigingen); // no key violations, no missing rows
        // What is stored now reads back as the day.
        const TDagRecord terug = DagUitRijen(d, opslag.Alle());
        // Weekend is not stored, so it is masked out of the expected bits.
        EXPECT_EQ(terug.Vlaggen, c.dag.Vlaggen & ~Vlag(tsWeekend));
        for (const auto& info : Tijdsoorten()) {
            // A holiday with work time stores that time on its own row without the work bit, so
            // the work times are compared in that case too.
            const bool werktijdVanFeestdag = info.Soort == tsWerk && c.dag.Heeft(tsFeestdag) &&
                                             c.dag.Werk.Eind > c.dag.Werk.Begin;
            if (info.Tijdvak != nullptr && (c.dag.Heeft(info.Soort) || werktijdVanFeestdag)) {
                // Stamps are left out: the record's triples hold 0 or the old stamp, while written
                // rows hold kStempel.
                EXPECT_EQ((terug.*info.Tijdvak).Begin, (c.dag.*info.Tijdvak).Begin);
                EXPECT_EQ((terug.*info.Tijdvak).Eind, (c.dag.*info.Tijdvak).Eind);
            }
        }
    }
}

TEST_F(DagRijen, StampsGoIntoTheYearBufferOnlyWhereRowsWereWritten) {
    jaar->JaarDagen.fill({});
    // Monday's day index within the working year, used to reach its slot in JaarDagen.
    const int d = static_cast<int>(maandag - jaar->WerkjaarBegin);
    TDagRecord& buffer = jaar->JaarDagen[static_cast<std::size_t>(d)];
    buffer.Verlof.Tijdstempel = kOudStempel;
    buffer.ATV.Tijdstempel = kOudStempel;

    jaar->DagKladRecord = {};
    // Leave matches its stored row, ATV has a stored row but no bit, and work has none, giving one
    // of each outcome.
    jaar->DagKladRecord.Vlaggen = Vlag(tsVerlof) | Vlag(tsWerk);
    jaar->DagKladRecord.Verlof = {T(10, 0), T(12, 0), kOudStempel};
    jaar->DagKladRecord.Werk = {T(13, 0), T(17, 0), 0};
    const std::vector<TDagRij> bestaand = {Rij(maandag, 4, T(10, 0), T(12, 0)),
                                           Rij(maandag, 8, T(13, 0), T(15, 0))};
    SchrijfDag(*jaar, kWerknemer, maandag, kStempel, bestaand);
    EXPECT_EQ(buffer.Verlof.Tijdstempel, kOudStempel); // its row did not change
    EXPECT_EQ(buffer.ATV.Tijdstempel, 0.0);            // its row was deleted
    EXPECT_EQ(buffer.Werk.Tijdstempel, kStempel);      // its row was inserted

    // A date outside the working year gives changes but never touches the buffer.
    const auto voor = jaar->JaarDagen;
    // 5 January 2009 lies outside the 2008 working year. With no stored rows, leave and work are
    // both inserted, giving two changes.
    const auto wijzigingen = SchrijfDag(*jaar, kWerknemer, D(2009, 1, 5), kStempel, {});
    EXPECT_EQ(wijzigingen.size(), 2u);
    EXPECT_EQ(jaar->JaarDagen, voor);
}

TEST_F(DagRijen, StampingAPeriodStampsEveryRowButOnlyWorkInTheBuffer) {
    // Two rows on Monday, a sick row the next day, and a row outside the working year.
    const std::vector<TDagRij> rijen = {
        Rij(maandag, 1, T(8, 0), T(16, 0)), Rij(maandag, 4, T(16, 0), T(17, 0)),
        Rij(maandag + 1, 2, 0, 0), Rij(D(2009, 1, 1), 1, T(8, 0), T(16, 0))};
    const std::size_t d = static_cast<std::size_t>(maandag - jaar->WerkjaarBegin);
    jaar->JaarDagen[d].Verlof.Tijdstempel = kOudStempel;
    const auto wijzigingen = StempelDagen(*jaar, kStempel, rijen);
    // Every row gives one edit, in input order, whatever its kind or date.
    ASSERT_EQ(wijzigingen.size(), rijen.size());
    for (std::size_t i = 0; i < rijen.size(); ++i) {
        TDagRij verwacht = rijen[i];
        verwacht.Tijdstempel = kStempel;
        EXPECT_EQ(wijzigingen[i], (TDagRijWijziging{TSoort::Wijzigen, verwacht}));
    }
    EXPECT_EQ(jaar->JaarDagen[d].Werk.Tijdstempel, kStempel);
    // The next day's row is a sick row (code 2), yet its stamp goes to the work slot. Monday's
    // leave stamp stays old although Monday has a leave row.
    EXPECT_EQ(jaar->JaarDagen[d + 1].Werk.Tijdstempel, kStempel);
    EXPECT_EQ(jaar->JaarDagen[d].Verlof.Tijdstempel, kOudStempel);
    EXPECT_EQ(jaar->JaarDagen[0].Werk.Tijdstempel, 0.0); // 1 January 2009 is not day 0 of 2008
}

} // namespace
