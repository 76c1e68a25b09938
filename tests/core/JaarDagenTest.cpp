/*
 * Tests loading, checking and saving a year of day records for one employee. LaadJaarDagen fills a
 * TJaarDagen array, indexed by day number, from the stored rows. For the working buffer it also
 * keeps a copy in JaarDagenOrigineel and records the employee and year in JaarDagenHouder, and
 * JaarDagenGewijzigd compares the buffer with that copy. Saving takes two steps.
 * BewaarJaarDagenWijzigingen turns the differences into row inserts, updates and deletes carrying
 * one stamp, without touching the buffer. After the rows are written, BewaarJaarDagenGelukt puts
 * the stamps in and makes the copy equal again.
 */
#include "core/dagen/JaarDagen.h"

#include "DagOpslag.h"
#include "KernTest.h"

#include <memory>
#include <vector>

namespace {

using kerntest::D;
using kerntest::T;
using TSoort = TDagRijWijziging::TSoort;

// Every saved row carries this stamp. The loaded rows carry 1.0, so a changed stamp shows which
// rows were written.
constexpr std::int32_t kWerknemer = 7;
constexpr double kStempel = 39600.5;

class JaarDagenTest : public kerntest::KernTest {
protected:
    // Index of a date in the day array, where 0 is the first day of the working year.
    std::size_t Dag(double datum) const {
        return static_cast<std::size_t>(datum - jaar->WerkjaarBegin);
    }

    // Rows of a year of employee 7 with a few of another employee and year,
    // deliberately out of order.
    kerntest::DagOpslag opslag{std::vector<TDagRij>{
        {kWerknemer, D(2008, 3, 10), 4, T(10, 0), T(12, 0), 1.0},
        {kWerknemer, D(2008, 3, 10), 1, T(8, 0), T(16, 30), 1.0},
        {kWerknemer, D(2008, 1, 1), 32, 0, 0, 1.0},
        {kWerknemer, D(2008, 12, 31), 2, 0, 0, 1.0},
        {kWerknemer, D(2007, 12, 31), 1, T(8, 0), T(16, 0), 1.0},
        {8, D(2008, 3, 11), 1, T(8, 0), T(16, 0), 1.0},
    }};

    void Laad() { Laad(*jaar); }
    // The rows are reversed so that no result can depend on the order in which the store returns
    // them.
    void Laad(TWerknemerJaar& doel) {
        const auto rijen = opslag.Alle();
        LaadJaarDagen(doel, kWerknemer, 2008, doel.JaarDagen,
                      std::vector(rijen.rbegin(), rijen.rend()));
    }

    // Passed to the save as its lookup of the rows already stored for an employee and date.
    std::vector<TDagRij> Bestaand(std::int32_t werknemer, double datum) const {
        return opslag.Rijen(werknemer, datum, datum);
    }

    // Each test gets a fresh 2008 year, whose index 0 is 1 January 2008.
    std::unique_ptr<TWerknemerJaar> jaar = std::make_unique<TWerknemerJaar>(2008);
};

TEST_F(JaarDagenTest, LoadsTheEmployeesYearAndRecordsIt) {
    Laad();
    // 10 March has a work row and a leave row. Both set their bits, and Werk takes the times of
    // the work row.
    const TDagRecord& dag = jaar->JaarDagen[Dag(D(2008, 3, 10))];
    EXPECT_EQ(dag.Vlaggen, Vlag(tsWerk) | Vlag(tsVerlof));
    EXPECT_EQ(dag.Werk, (TTijdvak{T(8, 0), T(16, 30), 1.0}));
    EXPECT_EQ(jaar->JaarDagen[0].Vlaggen, Vlag(tsFeestdag));
    // Index 365 exists because 2008 is a leap year, so 31 December is day 365.
    EXPECT_EQ(jaar->JaarDagen[365].Vlaggen, Vlag(tsZiekte));
    EXPECT_EQ(jaar->JaarDagen[Dag(D(2008, 3, 11))].Vlaggen, 0u); // the other employee's day
    // 8 March 2008 has no row but is a Saturday, so loading also sets the weekend bit.
    EXPECT_EQ(jaar->JaarDagen[Dag(D(2008, 3, 8))].Vlaggen, Vlag(tsWeekend));
    EXPECT_EQ(jaar->JaarDagenOrigineel, jaar->JaarDagen);
    EXPECT_EQ(jaar->JaarDagenHouder, (TJaarDagenHouder{kWerknemer, 2008, false}));
    EXPECT_TRUE(JaarDagenGeladen(*jaar, kWerknemer));
    EXPECT_FALSE(JaarDagenGeladen(*jaar, 8));
    EXPECT_FALSE(JaarDagenGewijzigd(*jaar));
}

TEST_F(JaarDagenTest, LoadingAnotherYearIntoTheReserveLeavesTheBufferAlone) {
    Laad();
    const auto voor = jaar->JaarDagen;
    // 2007 is loaded into the reserve array, where index 364 is 31 December 2007. The buffer, its
    // copy and the holder all stay on 2008.
    LaadJaarDagen(*jaar, kWerknemer, 2007, jaar->JaarDagenReserve, opslag.Alle());
    EXPECT_EQ(jaar->JaarDagenReserve[364].Werk, (TTijdvak{T(8, 0), T(16, 0), 1.0}));
    EXPECT_EQ(jaar->JaarDagen, voor);
    EXPECT_EQ(jaar->JaarDagenHouder.Jaar, 2008);
    EXPECT_TRUE(JaarDagenGeladen(*jaar, kWerknemer));
    EXPECT_FALSE(JaarDagenGewijzigd(*jaar));
}

TEST_F(JaarDagenTest, ACommonYearNeverLoadsItsEntry365) {
    // Bounds for 2007 put index 365 outside the year, and the 0xABC marker shows that loading
    // never writes it.
    jaar->ZetGrenzen(2007);
    jaar->JaarDagen[365].Vlaggen = 0xABC;
    LaadJaarDagen(*jaar, kWerknemer, 2007, jaar->JaarDagen, opslag.Alle());
    EXPECT_EQ(jaar->JaarDagen[365].Vlaggen, 0xABCu);
    EXPECT_EQ(jaar->JaarDagen[364].Werk.Eind, T(16, 0));
    EXPECT_FALSE(JaarDagenGewijzigd(*jaar));
}

TEST_F(JaarDagenTest, LoadsARangeOfDaysWithoutTouchingTheLoadedCopy) {
    Laad();
    opslag.PasToe({{TSoort::Invoegen, {kWerknemer, D(2008, 3, 12), 256, T(17, 0), T(18, 0), 2.0}}});
    // The range of 400 days runs past the end of the year, and the rows passed are all of the
    // employee's.
    LaadDagReeks(*jaar, kWerknemer, Dag(D(2008, 3, 11)), 400, opslag.Rijen(kWerknemer, 0, 1e9));
    EXPECT_TRUE(jaar->JaarDagen[Dag(D(2008, 3, 12))].Heeft(tsOverwerk));
    EXPECT_TRUE(jaar->JaarDagen[Dag(D(2008, 3, 10))].Heeft(tsVerlof)); // before the range
    // The range load changes only the buffer, so the copy still lacks the new overtime.
    EXPECT_FALSE(jaar->JaarDagenOrigineel[Dag(D(2008, 3, 12))].Heeft(tsOverwerk));
}

TEST_F(JaarDagenTest, TheChangeTestAppliesTheTimesRuleFirst) {
    const std::size_t d = Dag(D(2008, 3, 10));
    struct Case {
        const char* naam;
        void (*wijzig)(TDagRecord&);
        bool gewijzigd;
    };
    // A booking whose begin equals its end counts as absent. Adding one therefore changes nothing,
    // while emptying an existing one removes it and counts as a change.
    const Case cases[] = {
        {"nothing", [](TDagRecord&) {}, false},
        {"leave of 10:00 to 10:00 added",
         [](TDagRecord& dag) {
             dag.Zet(tsBijzonderVerlof);
             dag.BijzonderVerlof = {T(10, 0), T(10, 0), 0};
         },
         false},
        {"a time changed", [](TDagRecord& dag) { dag.Verlof.Eind = T(12, 30); }, true},
        {"a stamp changed", [](TDagRecord& dag) { dag.Werk.Tijdstempel = 2.0; }, true},
        {"leave emptied", [](TDagRecord& dag) { dag.Verlof.Eind = dag.Verlof.Begin; }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.naam);
        // Each case starts from a fresh load, so the change made by the previous case is gone.
        Laad();
        c.wijzig(jaar->JaarDagen[d]);
        EXPECT_EQ(JaarDagenGewijzigd(*jaar), c.gewijzigd);
    }
}

TEST_F(JaarDagenTest, AStoredEmptyIntervalCountsAsAChangeAndIsDeletedOnSave) {
    // Because empty intervals count as absent, a stored empty one already differs right after
    // loading. The save then deletes that row with its stored stamp.
    opslag.PasToe({{TSoort::Invoegen, {kWerknemer, D(2008, 3, 10), 1025, 0, 0, 1.0}}});
    Laad();
    EXPECT_TRUE(JaarDagenGewijzigd(*jaar));
    const auto bewaar = BewaarJaarDagenWijzigingen(
        *jaar, kStempel, [this](std::int32_t w, double datum) { return Bestaand(w, datum); });
    ASSERT_TRUE(bewaar);
    EXPECT_EQ(bewaar->Wijzigingen,
              (std::vector<TDagRijWijziging>{
                  {TSoort::Verwijderen, {kWerknemer, D(2008, 3, 10), 1025, 0, 0, 1.0}}}));
}

TEST_F(JaarDagenTest, FlagsWeekendsAndHolidays) {
    Laad();
    const std::size_t pasen = Dag(D(2008, 3, 24)); // Easter Monday
    jaar->JaarDagen[pasen].Vlaggen = Vlag(tsWerk) | Vlag(tsVerlof) | Vlag(tsZiekte);
    jaar->JaarDagen[pasen].Werk = {T(8, 0), T(16, 0), 0};
    jaar->JaarDagen[pasen].Verlof = {T(8, 0), T(12, 0), 0};
    InitJaarVlaggen(*jaar);
    EXPECT_EQ(jaar->JaarDagen[pasen].Vlaggen, Vlag(tsFeestdag) | Vlag(tsZiekte));
    EXPECT_EQ(jaar->JaarDagen[pasen].Werk.Eind, T(16, 0));
    EXPECT_EQ(jaar->JaarDagen[pasen].Verlof.Eind, 0.0);

    // With the holidays deselected the same pass removes the holiday bit.
    Opties.DefaultFeestdagen = 0;
    InitDagVlaggen(*jaar, 0, 365, false);
    EXPECT_EQ(jaar->JaarDagen[pasen].Vlaggen, Vlag(tsZiekte));
    EXPECT_EQ(jaar->JaarDagen[0].Vlaggen, 0u);

    // Zeroing leaves a holiday with only its holiday (and weekend) bit.
    Opties.DefaultFeestdagen = 0x1FC7;
    InitDagVlaggen(*jaar, Dag(D(2008, 3, 20)), Dag(D(2008, 3, 24)), true);
    EXPECT_EQ(jaar->JaarDagen[pasen].Vlaggen, Vlag(tsFeestdag));
    EXPECT_EQ(jaar->JaarDagen[pasen].Werk, TTijdvak{});
    EXPECT_EQ(jaar->JaarDagen[Dag(D(2008, 3, 23))].Vlaggen, Vlag(tsFeestdag) | Vlag(tsWeekend));
    EXPECT_EQ(jaar->JaarDagen[Dag(D(2008, 3, 22))].Vlaggen, Vlag(tsWeekend));
}

TEST_F(JaarDagenTest, FlaggingStaysInsideTheWorkingYear) {
    jaar->ZetGrenzen(2007);
    jaar->JaarDagen[365].Vlaggen = 0xABC;
    InitDagVlaggen(*jaar, 360, 400, true); // 1 January of the next year is no day of this one
    EXPECT_EQ(jaar->JaarDagen[365].Vlaggen, 0xABCu);
    EXPECT_EQ(jaar->JaarDagen[362].Vlaggen, Vlag(tsWeekend)); // Saturday 29 December 2007
    EXPECT_EQ(jaar->JaarDagen[364].Vlaggen, 0u);
    InitDagVlaggen(*jaar, -5, 0, true);
    EXPECT_EQ(jaar->JaarDagen[0].Vlaggen, Vlag(tsFeestdag));
    jaar->JaarDagen[1].Vlaggen = 0x1;
    InitDagVlaggen(*jaar, 3, 1, true); // an empty range changes nothing
    EXPECT_EQ(jaar->JaarDagen[1].Vlaggen, 0x1u);
}

TEST_F(JaarDagenTest, SavingWritesOnlyTheChangedDaysWithOneStamp) {
    Laad();
    const auto bestaand = [this](std::int32_t w, double datum) {
        return Bestaand(w, datum);
    };

    // With no difference, the save still yields a result, with empty lists.
    auto niets = BewaarJaarDagenWijzigingen(*jaar, kStempel, bestaand);
    ASSERT_TRUE(niets);
    EXPECT_TRUE(niets->Wijzigingen.empty());
    EXPECT_TRUE(niets->Dagen.empty());

    const std::size_t maart10 = Dag(D(2008, 3, 10));
    const std::size_t mei6 = Dag(D(2008, 5, 6));
    // Only the leave interval changes on 10 March, so only its row is rewritten and the work row
    // keeps stamp 1.0.
    jaar->JaarDagen[maart10].Verlof.Eind = T(12, 30); // work unchanged on this day
    jaar->JaarDagen[mei6].Zet(tsOverwerk);
    jaar->JaarDagen[mei6].Overwerk = {T(17, 0), T(19, 0), 0};
    const auto gebruikersDagen = jaar->JaarDagen;

    // The changed leave already exists in the store and becomes an update, while the new overtime
    // becomes an insert. Both carry kStempel.
    const auto bewaar = BewaarJaarDagenWijzigingen(*jaar, kStempel, bestaand);
    ASSERT_TRUE(bewaar);
    EXPECT_EQ(bewaar->Werknemernummer, kWerknemer);
    EXPECT_EQ(
        bewaar->Wijzigingen,
        (std::vector<TDagRijWijziging>{
            {TSoort::Wijzigen, {kWerknemer, D(2008, 3, 10), 4, T(10, 0), T(12, 30), kStempel}},
            {TSoort::Invoegen, {kWerknemer, D(2008, 5, 6), 256, T(17, 0), T(19, 0), kStempel}}}));
    EXPECT_EQ(jaar->JaarDagen, gebruikersDagen); // nothing changes until the save succeeded

    // Only after the store has taken the changes are the stamps put into the buffer and the copy
    // brought level with it.
    opslag.PasToe(bewaar->Wijzigingen);
    BewaarJaarDagenGelukt(*jaar, *bewaar);
    EXPECT_EQ(jaar->JaarDagen[maart10].Verlof.Tijdstempel, kStempel);
    EXPECT_EQ(jaar->JaarDagen[maart10].Werk.Tijdstempel, 1.0);
    EXPECT_EQ(jaar->JaarDagen[mei6].Overwerk.Tijdstempel, kStempel);
    EXPECT_EQ(jaar->JaarDagenOrigineel, jaar->JaarDagen);
    EXPECT_FALSE(JaarDagenGewijzigd(*jaar));

    // The stored rows read back as the saved year.
    const auto bewaard = jaar->JaarDagen;
    // Reading back from the store gives the buffer just saved, stamps included.
    LaadJaarDagen(*jaar, kWerknemer, 2008, jaar->JaarDagen, opslag.Alle());
    EXPECT_EQ(jaar->JaarDagen, bewaard);
}

// A run over many employees keeps one list of changes: each employee's are added to it, the
// same as a save of that year writes.
TEST_F(JaarDagenTest, TheChangesAloneGoIntoTheCallersList) {
    Laad();
    const auto bestaand = [this](std::int32_t w, double datum) {
        return Bestaand(w, datum);
    };
    jaar->JaarDagen[Dag(D(2008, 3, 10))].Verlof.Eind = T(12, 30);
    jaar->JaarDagen[Dag(D(2008, 6, 2))].Zet(tsZiekte);
    const auto gebruikersDagen = jaar->JaarDagen;
    const auto bewaar = BewaarJaarDagenWijzigingen(*jaar, kStempel, bestaand);
    ASSERT_TRUE(bewaar);
    ASSERT_EQ(bewaar->Wijzigingen.size(), 2u);

    // A change of another employee that is already in the list must stay first.
    const TDagRijWijziging vorige{TSoort::Verwijderen, {8, D(2008, 3, 11), 1, 0, 0, 1.0}};
    std::vector<TDagRijWijziging> lijst{vorige};
    // JaarDagenWijzigingen appends this year's changes after the existing entries, in the order
    // the save produced them, and leaves the buffer as it was.
    ASSERT_TRUE(JaarDagenWijzigingen(*jaar, kStempel, bestaand, lijst, nullptr));
    std::vector<TDagRijWijziging> verwacht{vorige};
    verwacht.insert(verwacht.end(), bewaar->Wijzigingen.begin(), bewaar->Wijzigingen.end());
    EXPECT_EQ(lijst, verwacht);
    EXPECT_EQ(jaar->JaarDagen, gebruikersDagen);

    // With nothing loaded, the call fails and leaves the list untouched.
    jaar->JaarDagenHouder = {};
    EXPECT_FALSE(JaarDagenWijzigingen(*jaar, kStempel, bestaand, lijst, nullptr));
    EXPECT_EQ(lijst, verwacht);
}

TEST_F(JaarDagenTest, SavingWritesUnderTheEmployeeAndYearThatWereLoaded) {
    Laad();
    jaar->JaarDagenHouder.Verlopen = true; // as the calendar does when it is shown
    // A year marked Verlopen no longer counts as loaded, yet the save below still writes under the
    // holder's employee.
    EXPECT_FALSE(JaarDagenGeladen(*jaar, kWerknemer));
    jaar->JaarDagen[Dag(D(2008, 6, 2))].Zet(tsZiekte);
    const auto bewaar = BewaarJaarDagenWijzigingen(
        *jaar, kStempel, [this](std::int32_t w, double d) { return Bestaand(w, d); });
    ASSERT_TRUE(bewaar);
    ASSERT_EQ(bewaar->Wijzigingen.size(), 1u);
    EXPECT_EQ(bewaar->Wijzigingen[0].Rij.Werknemernummer, kWerknemer);

    // Another working year than the loaded one, or nothing loaded: no save.
    jaar->ZetGrenzen(2009);
    // A save against working year 2009 while 2008 is loaded yields no result.
    EXPECT_FALSE(BewaarJaarDagenWijzigingen(*jaar, kStempel, {}));
    jaar->JaarDagenHouder = {};
    jaar->ZetGrenzen(2008);
    EXPECT_FALSE(BewaarJaarDagenWijzigingen(*jaar, kStempel, {}));
    // A message text is available for these refusals.
    EXPECT_FALSE(JaarDagenNietGeladenTekst().isEmpty());
}

} // namespace
