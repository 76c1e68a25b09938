/*
 * Tests the year-end purge routines against in-memory tables: an employee set with nested
 * appointment, leave and arrangement-assignment details, a separate day set and an arrangement
 * set. SetUp bundles these sets into a TOpschoonData, which every routine reads, and leaves the
 * employee cursor on employee 2 so that tests can check the current record survives. Detail checks
 * go through Van, which moves the employee cursor first, so a nested detail shows only that
 * employee's rows. A parameterised suite clears one set field at a time and checks that the
 * routines still run without throwing.
 */
#include "core/beheer/WissenOudeData.h"

#include "data/MemoryTables.h"

#include <gtest/gtest.h>

namespace {

using memtables::column;
using memtables::date;

// Builds a detail table for nesting under the employee set, keyed on the given fields, with
// WERKNEMERNUMMER in the constructor's last list; both VERLOF and CAOLIJST carry that field as
// their first column.
std::shared_ptr<data::MemoryProvider> Detail(const char* tabel, std::vector<data::Column> kolommen,
                                             QStringList sleutel) {
    data::ProviderOptions opties;
    opties.tableName = QLatin1String(tabel);
    opties.keyFields = std::move(sleutel);
    return std::make_shared<data::MemoryProvider>(std::move(kolommen), opties,
                                                  QStringList{QStringLiteral("WERKNEMERNUMMER")});
}

// Four employees (1..4) with appointments, leave rows and assignments nested per employee,
// the day rows and the arrangements; the working year 2008, so the purge year is up to 2006.
class Opschonen : public ::testing::Test {
protected:
    void SetUp() override {
        // Emptied first so the appointment table holds just the five rows below, whatever
        // memtables::appointments() put in it.
        aanstellingTabel->rows().clear();
        aanstellingTabel->addRow(
            {1, date(2002, 1, 1), date(2005, 12, 31), "Vast", 36.0});                    // expired
        // A begin equal to the end marks an appointment as open, which is why employee 2's row
        // from 2000 survives every purge.
        aanstellingTabel->addRow({1, date(2006, 1, 1), date(2006, 1, 1), "Vast", 36.0}); // open
        aanstellingTabel->addRow({2, date(2000, 1, 1), date(2000, 1, 1), "Vast", 20.0}); // open
        aanstellingTabel->addRow({3, date(2001, 1, 1), date(2005, 6, 30), "Tijdelijk", 8.0});
        aanstellingTabel->addRow({3, date(2005, 7, 1), date(2006, 1, 1), "Vast", 8.0}); // ends 2006
        // Employee 4 never had an appointment.
        verlofTabel->addRow({1, 2004, 10.0});
        // Leave years 2004, 2006 and 2005: a purge up to 2006 removes 2004 and 2005 and keeps
        // 2006, which leaves employee 2 without leave.
        verlofTabel->addRow({1, 2006, 12.0});
        verlofTabel->addRow({2, 2005, 8.0});
        lijstTabel->addRow({1, 7});
        lijstTabel->addRow({2, 7});
        lijstTabel->addRow({2, 8});
        // Arrangement 7 ended in 2005 and is assigned to employees 1 and 2. Arrangement 8 is open.
        // Arrangement 9 ends on 1 January 2006, which a purge of 2006 keeps, like the appointment
        // that ends on that date.
        caoTabel->addRow({7, "Oud", date(2000, 1, 1), date(2005, 12, 31)});
        caoTabel->addRow({8, "Open", date(1999, 1, 1), date(1999, 1, 1)});
        caoTabel->addRow({9, "Tot 2006", date(2003, 1, 1), date(2006, 1, 1)});
        // One day row in 2008 for each of employees 1 to 3 and none for 4. Removing an employee
        // therefore shows in the day set, and a purge of days before 2009 empties it.
        for (int w : {1, 2, 3}) {
            dagTabel->addRow(
                {w, date(2008, 3, 3), 1, memtables::time(8, 0), memtables::time(17, 0), {}});
        }

        werknemers.setProvider(memtables::staff());
        // The nested fields are added and the detail sets bound to them before werknemers.open(),
        // so the details follow the employee cursor from the first record on.
        werknemers.addNestedField(QStringLiteral("A"), aanstellingTabel);
        werknemers.addNestedField(QStringLiteral("V"), verlofTabel);
        werknemers.addNestedField(QStringLiteral("C"), lijstTabel);
        werknemers.setIndexFieldNames(QStringLiteral("WERKNEMERNUMMER"));
        aanstellingen.setDataSetField(werknemers, QStringLiteral("A"));
        verlof.setDataSetField(werknemers, QStringLiteral("V"));
        caoLijst.setDataSetField(werknemers, QStringLiteral("C"));
        werknemers.open();
        dag.setProvider(dagTabel);
        dag.setIndexFieldNames(QStringLiteral("WERKNEMERNUMMER;DAG;TIJDSOORT"));
        dag.open();
        cao.setProvider(caoTabel);
        cao.open();
        // Aggregate initialisation follows the order in which TOpschoonData declares its fields;
        // two of them stay null in every test.
        d = {&werknemers, nullptr, &verlof, nullptr, &aanstellingen, &caoLijst, &dag, &cao};
        // Starting on employee 2 lets tests check that a routine leaves the cursor where it was.
        // It also makes employee 2 the one that WisHuidigeWerknemer removes.
        werknemers.locate(QStringLiteral("WERKNEMERNUMMER"), {2});
    }

    int Huidige() { return werknemers.fieldByName(QStringLiteral("WERKNEMERNUMMER")).asInteger(); }
    // Moves the employee cursor to w before reading, so a nested detail shows only w's rows. It
    // also changes the current employee, which is why tests read Huidige before any Van.
    QStringList Van(int w, data::DataSet& detail, const char* veld) {
        werknemers.locate(QStringLiteral("WERKNEMERNUMMER"), {w});
        return column(detail, QLatin1String(veld));
    }

    std::shared_ptr<data::MemoryProvider> aanstellingTabel = memtables::appointments();
    std::shared_ptr<data::MemoryProvider> verlofTabel =
        Detail("VERLOF",
               {{QStringLiteral("WERKNEMERNUMMER"), data::FieldType::Integer},
                {QStringLiteral("JAAR"), data::FieldType::SmallInt},
                {QStringLiteral("TEGOEDVERLOFUREN"), data::FieldType::Float}},
               {QStringLiteral("WERKNEMERNUMMER"), QStringLiteral("JAAR")});
    std::shared_ptr<data::MemoryProvider> lijstTabel =
        Detail("CAOLIJST",
               {{QStringLiteral("WERKNEMERNUMMER"), data::FieldType::Integer},
                {QStringLiteral("CAONUMMER"), data::FieldType::Integer}},
               {QStringLiteral("WERKNEMERNUMMER"), QStringLiteral("CAONUMMER")});
    std::shared_ptr<data::MemoryProvider> dagTabel = memtables::days();
    // Not made with Detail: arrangements have no WERKNEMERNUMMER and are opened as a set of their
    // own, linked to employees only through CAOLIJST.
    std::shared_ptr<data::MemoryProvider> caoTabel = [] {
        data::ProviderOptions opties;
        opties.tableName = QStringLiteral("CAO");
        opties.keyFields = {QStringLiteral("CAONUMMER")};
        return std::make_shared<data::MemoryProvider>(
            std::vector<data::Column>{{QStringLiteral("CAONUMMER"), data::FieldType::Integer},
                                      {QStringLiteral("CAONAAM"), data::FieldType::String, 50},
                                      {QStringLiteral("GELDIGVAN"), data::FieldType::Date},
                                      {QStringLiteral("GELDIGTOT"), data::FieldType::Date}},
            opties);
    }();
    data::DataSet werknemers, aanstellingen, verlof, caoLijst, dag, cao;
    // Holds pointers to the sets above, so the copies that tests make of it still work on the same
    // sets.
    TOpschoonData d;
};

TEST_F(Opschonen, VerlopenAanstellingenGaanOpenEindeBlijft) {
    // Purge year 2006 without removing employees. Employee 1 loses the appointment that ended in
    // 2005 and keeps the open one; employee 3 loses the one that ended in June 2005.
    WisVerlopenAanstellingen(d, 2006, false);
    EXPECT_EQ(Van(1, aanstellingen, "BEGINDATUM"), QStringList{QStringLiteral("01-01-2006")});
    EXPECT_EQ(Van(2, aanstellingen, "BEGINDATUM").size(), 1); // open-ended since 2000
    // Ended on 30 June 2005: gone; ends on 1 January 2006: stays.
    EXPECT_EQ(Van(3, aanstellingen, "EINDDATUM"), QStringList{QStringLiteral("01-01-2006")});
    EXPECT_EQ(werknemers.recordCount(), 4); // employees stay
}

TEST_F(Opschonen, OokWerknemersZonderAanstellingMetAlHunRijen) {
    // Purge year 2007 with employee removal: employees left with no appointment go, together with
    // their day rows.
    WisVerlopenAanstellingen(d, 2007, true);
    // Employee 3's last appointment ended on 1 January 2006, employee 4 never had one.
    EXPECT_EQ(column(werknemers, QStringLiteral("WERKNEMERNUMMER")),
              (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_FALSE(dag.locate(QStringLiteral("WERKNEMERNUMMER"), {3}));
    EXPECT_TRUE(dag.locate(QStringLiteral("WERKNEMERNUMMER"), {1}));
}

TEST_F(Opschonen, HuidigeWerknemerBlijftHuidig) {
    // Removes leave before 2006: employee 1 keeps 2006, and employee 2's only row, 2005, goes. The
    // cursor must still be on employee 2 afterwards.
    WisOudVerlof(d, 2006);
    EXPECT_EQ(Huidige(), 2);
    EXPECT_EQ(Van(1, verlof, "JAAR"), QStringList{QStringLiteral("2006")});
    EXPECT_TRUE(Van(2, verlof, "JAAR").isEmpty());
}

TEST_F(Opschonen, GefilterdVerlofBlijftGefilterd) {
    // Only 2006 is visible, yet after the purge employee 1's hidden 2004 row is gone as well,
    // while the filter is still switched on.
    verlof.setFilter(QStringLiteral("JAAR = 2006"));
    verlof.setFiltered(true);
    WisOudVerlof(d, 2006);
    EXPECT_TRUE(verlof.isFiltered());
    verlof.setFiltered(false);
    EXPECT_EQ(Van(1, verlof, "JAAR"), QStringList{QStringLiteral("2006")});
}

TEST_F(Opschonen, VerlopenRegelingenMetHunToekenningen) {
    // Arrangement 7 ended in 2005 and goes, together with the assignments of employees 1 and 2 to
    // it; arrangements 8 and 9 stay.
    WisVerlopenCaos(d, 2006);
    EXPECT_EQ(column(cao, QStringLiteral("CAONAAM")),
              (QStringList{QStringLiteral("Open"), QStringLiteral("Tot 2006")}));
    EXPECT_TRUE(Van(1, caoLijst, "CAONUMMER").isEmpty());
    EXPECT_EQ(Van(2, caoLijst, "CAONUMMER"), QStringList{QStringLiteral("8")});
}

TEST_F(Opschonen, WerknemerGegevensEnDagrijen) {
    werknemers.locate(QStringLiteral("WERKNEMERNUMMER"), {1});
    // Removes employee 1's details and day rows but keeps the employee row.
    WisWerknemerGegevens(d, 1);
    EXPECT_TRUE(column(aanstellingen, QStringLiteral("BEGINDATUM")).isEmpty());
    EXPECT_TRUE(column(verlof, QStringLiteral("JAAR")).isEmpty());
    EXPECT_FALSE(dag.locate(QStringLiteral("WERKNEMERNUMMER"), {1}));
    EXPECT_TRUE(dag.locate(QStringLiteral("WERKNEMERNUMMER"), {2}));
    EXPECT_EQ(werknemers.recordCount(), 4); // the employee row itself is the caller's
}

// "Wis huidige werknemer": the employee in hand with every row of it, in the caches (without
// the data module nothing is stored); the others stay, and an empty list is no error.
TEST_F(Opschonen, HuidigeWerknemerMetAlZijnRijen) {
    WisHuidigeWerknemer(d);
    EXPECT_EQ(column(werknemers, QStringLiteral("WERKNEMERNUMMER")),
              (QStringList{QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("4")}));
    EXPECT_FALSE(dag.locate(QStringLiteral("WERKNEMERNUMMER"), {2}));
    EXPECT_TRUE(dag.locate(QStringLiteral("WERKNEMERNUMMER"), {1}));
    // The removal is recorded as a change in the day cache.
    EXPECT_GT(dag.changeCount(), 0);
    EXPECT_EQ(Van(1, verlof, "JAAR"),
              (QStringList{QStringLiteral("2004"), QStringLiteral("2006")}));
    // Removing the current employee over and over empties the set. One more call on the empty set
    // must not throw, and afterwards no day row is left.
    while (!werknemers.isEmpty()) {
        WisHuidigeWerknemer(d);
    }
    EXPECT_NO_THROW(WisHuidigeWerknemer(d));
    EXPECT_TRUE(dag.isEmpty());
}

// The employees as the list of failures names them, in their order.
TEST_F(Opschonen, OpschoonWerknemersInHunVolgorde) {
    // Gives each employee's number and display text, in the set's order by WERKNEMERNUMMER.
    const std::vector<TOpschoonWerknemer> lijst = OpschoonWerknemers(werknemers);
    ASSERT_EQ(lijst.size(), 4U);
    const std::pair<std::int32_t, const char*> verwacht[] = {{1, "Piet Jansen (nummer 1)"},
                                                             {2, "Anna de Vries (nummer 2)"},
                                                             {3, "Kees Smit (nummer 3)"},
                                                             {4, "Zoë Émile (nummer 4)"}};
    for (std::size_t i = 0; i < lijst.size(); ++i) {
        EXPECT_EQ(lijst[i].Nummer, verwacht[i].first);
        EXPECT_EQ(lijst[i].Naam, QString::fromUtf8(verwacht[i].second));
    }
}

// Day data that are not the data module's are purged in the cache.
TEST_F(Opschonen, OudeDagenVanAllenZonderDatamoduleInDeDagdata) {
    // Purge year 2009 removes the three day rows from 2008. With an empty third argument, the
    // result reports a total of 0 and no failures.
    const TOudeDagenUitkomst u = WisOudeDagenVanAllen(d, 2009, {});
    EXPECT_TRUE(dag.isEmpty());
    EXPECT_EQ(u.Totaal, 0);
    EXPECT_TRUE(u.Mislukt.isEmpty());
}

TEST_F(Opschonen, OudeDagenEnOntbrekendeGegevens) {
    WisOudeDagen(d, 2009);
    EXPECT_TRUE(dag.isEmpty());
    TOpschoonData zonder = d;
    zonder.Verlof = nullptr;
    // With Verlof null, asking for it through the second flag gives a message; asking only for the
    // other two gives none.
    EXPECT_FALSE(ControleerOpschoonData(zonder, false, true, false).isEmpty());
    EXPECT_TRUE(ControleerOpschoonData(zonder, true, false, true).isEmpty());
}

// "Stoppen" after the first employee: that employee is purged, the others untouched, and an
// arrangement stays until its assignments are gone everywhere.
TEST_F(Opschonen, StoppenNaDeEersteWerknemer) {
    std::vector<int> gemeld;
    // Called with the count done so far and the total, 4. Returning false makes the routine stop.
    // Here it goes on at 0 and stops at 1, after employee 1, so each routine returns false.
    const auto stop = [&](int n, int totaal, std::int64_t) {
        EXPECT_EQ(totaal, 4);
        gemeld.push_back(n);
        return n < 1;
    };
    EXPECT_FALSE(WisOudVerlof(d, 2006, stop));
    // Called twice, with 0 and then with 1, before the run ends.
    EXPECT_EQ(gemeld, (std::vector<int>{0, 1}));
    EXPECT_EQ(Huidige(), 2);
    EXPECT_EQ(Van(1, verlof, "JAAR"), QStringList{QStringLiteral("2006")});
    EXPECT_EQ(Van(2, verlof, "JAAR"), QStringList{QStringLiteral("2005")});

    // Employee 1's assignment to 7 goes but employee 2's stays. Arrangement 7 is therefore still
    // assigned, and all three arrangements remain.
    EXPECT_FALSE(WisVerlopenCaos(d, 2006, stop));
    EXPECT_TRUE(Van(1, caoLijst, "CAONUMMER").isEmpty());
    EXPECT_EQ(Van(2, caoLijst, "CAONUMMER"),
              (QStringList{QStringLiteral("7"), QStringLiteral("8")}));
    EXPECT_EQ(cao.recordCount(), 3);

    // Stopping after employee 1 removes that employee's ended appointment but no employee, because
    // employees 3 and 4 are never reached.
    EXPECT_FALSE(WisVerlopenAanstellingen(d, 2007, true, stop));
    EXPECT_EQ(werknemers.recordCount(), 4);
    EXPECT_EQ(Van(1, aanstellingen, "BEGINDATUM"), QStringList{QStringLiteral("01-01-2006")});
    EXPECT_EQ(Van(3, aanstellingen, "BEGINDATUM").size(), 2);
}

// A role without one of the sets: every routine passes over what it cannot reach, without
// touching the day rows when those are missing.
using OpschoonVeld = data::DataSet* TOpschoonData::*;
class OntbrekendeSet : public Opschonen, public ::testing::WithParamInterface<OpschoonVeld> {};

TEST_P(OntbrekendeSet, WordtOvergeslagen) {
    TOpschoonData zonder = d;
    // Clears, in a copy, the one field the parameter points to, so d keeps every set.
    zonder.*GetParam() = nullptr;
    const int dagen = dag.recordCount();
    EXPECT_NO_THROW(WisOudVerlof(zonder, 2006));
    EXPECT_NO_THROW(WisVerlopenAanstellingen(zonder, 2006, true));
    EXPECT_NO_THROW(WisVerlopenCaos(zonder, 2006));
    EXPECT_NO_THROW(WisCaoToekenningen(zonder, 8));
    EXPECT_NO_THROW(WisOudeDagen(zonder, 2006));
    // Without the day set, the day rows are left as they were.
    if (GetParam() == &TOpschoonData::Dag) {
        EXPECT_EQ(dag.recordCount(), dagen);
    }
    // Without the leave set, employee 1 keeps both leave years.
    if (GetParam() == &TOpschoonData::Verlof) {
        EXPECT_EQ(Van(1, verlof, "JAAR"),
                  (QStringList{QStringLiteral("2004"), QStringLiteral("2006")}));
    }
}

// One run for each of six set fields.
INSTANTIATE_TEST_SUITE_P(Sets, OntbrekendeSet,
                         ::testing::Values(&TOpschoonData::Werknemer, &TOpschoonData::Verlof,
                                           &TOpschoonData::Aanstellingen, &TOpschoonData::CaoLijst,
                                           &TOpschoonData::Dag, &TOpschoonData::Cao));

} // namespace
