/*
 * Tests how the working year is chosen and how it drives the data module and the window. The first
 * test opens a fresh database per case with at most one OPTIE row, under a fixed clock in 2009,
 * and checks the year that results. The ZetWerkjaar tests share a fixture with leave rows for 2008
 * and 2009. They check that setting the year filters those rows, relinks the datasets once and
 * puts the year in the window's title and labels. They also check that nothing changes without a
 * log-in, and that the year and current employee survive the close and reopen around the
 * administration tool.
 */
#include "CduFixture.h"
#include "core/beheer/AdminTool.h"

#include <memory>

namespace {

using cdutest::CduTest;
using cdutest::Datum;

// The stored working year of the user (SYSDBA's options key is -1).
TEST_F(CduTest, StoredWorkingYearIsReadWhenTheDatabaseOpens) {
    // The clock is fixed in 2009, so an expected 2009 means the stored value was not used.
    const struct {
        const char* rij; // the OPTIE row's values, or null for none
        int jaar;
    } gevallen[] = {
        {"-1, 'Algemeen', 'Werkjaar', '2008'", 2008},
        {"-1, 'Algemeen', 'Werkjaar', '2010'", 2010},
        {"-1, 'Algemeen', 'Werkjaar', '1999'", 2000},
        {"-1, 'Algemeen', 'Werkjaar', 'twee'", 2009}, // not a number: this year
        {"-1, 'Algemeen', 'Werkjaar', '99999'", 2009},
        {"-1, 'Algemeen', 'Werkjaar', null", 2009},
        {"-1, 'algemeen', 'Werkjaar', '2008'", 2009}, // categories match exactly
        {"7, 'Algemeen', 'Werkjaar', '2008'", 2009},  // another user's
        {nullptr, 2009},
    };
    for (const auto& g : gevallen) {
        // Failures name the OPTIE row of the failing case, or "geen" when there is none.
        SCOPED_TRACE(g.rij != nullptr ? g.rij : "geen");
        // Each case gets its own database, so no row from an earlier case can be read.
        testutils::TestDatabase db;
        if (g.rij != nullptr) {
            const QByteArray sql =
                "insert into OPTIE (WERKNEMERNUMMER, CATEGORIE, OPTIELABEL, OPTIEWAARDE) values (" +
                QByteArray(g.rij) + ")";
            Vul(db, {sql.constData()});
        }
        // Globals are reset before the clock and the open, so no year from the previous case
        // carries over.
        cdutest::ResetGlobals();
        sys::setFixedNow(QDateTime(QDate(2009, 6, 15), QTime(10, 0)));
        ASSERT_TRUE(Open(db));
        EXPECT_TRUE(dialogs.shown().empty());
        EXPECT_EQ(CDU->Werkjaar, g.jaar);
        // A year value of the program's year spans it.
        const auto jaar = std::make_unique<TWerknemerJaar>(CDU->Werkjaar);
        EXPECT_EQ(jaar->WerkjaarBegin, Datum(g.jaar, 1, 1));
        EXPECT_EQ(jaar->WerkjaarEinde, Datum(g.jaar, 12, 31));
        // A leap year such as 2008 gives 365 days from 1 January to 31 December; 2009 gives 364.
        EXPECT_EQ(jaar->WerkjaarEinde - jaar->WerkjaarBegin, QDate::isLeapYear(g.jaar) ? 365 : 364);
    }
}

// Employee 1 has leave for 2008 (8) and 2009 (9) and one day row in March 2009, so a filter on the
// year leaves exactly one leave row.
class ZetWerkjaarTest : public CduTest {
protected:
    void SetUp() override {
        CduTest::SetUp();
        Vul(db, {"insert into WERKNEMER (WERKNEMERNUMMER, NAAM) values (1, 'Jansen')",
                 "insert into VERLOF (WERKNEMERNUMMER, JAAR, VERLOFTOESLAG) values (1, 2008, 8)",
                 "insert into VERLOF (WERKNEMERNUMMER, JAAR, VERLOFTOESLAG) values (1, 2009, 9)",
                 "insert into DAG (WERKNEMERNUMMER, DAG, TIJDSOORT) values (1, '2009-03-02', 1)"});
        ASSERT_TRUE(Open(db));
        // The hook is replaced by a counter, so a test can check how often the datasets were
        // relinked.
        KoppelDatasetsRapporten = [this] {
            ++gekoppeld;
        };
    }

    testutils::TestDatabase db;
    int gekoppeld = 0;
};

TEST_F(ZetWerkjaarTest, FiltersTheLeaveRowsAndNamesTheYearInTheWindow) {
    // Before the change both leave rows are visible, so the later count of one shows the filter.
    ASSERT_EQ(CDU->TbVerlof->recordCount(), 2);
    ZetWerkjaar(2008);

    EXPECT_EQ(CDU->Werkjaar, 2008);
    EXPECT_EQ(CDU->TbVerlof->recordCount(), 1);
    EXPECT_EQ(CDU->TbVerlof->fieldByName(QStringLiteral("VERLOFTOESLAG")).asFloat(), 8.0);
    EXPECT_EQ(gekoppeld, 1);
    EXPECT_EQ(venster.titel, QStringLiteral("Kervamo SA Werknemergegevens 2008"));
    const std::map<QString, QString> labels{
        {QStringLiteral("Lverloftoeslag"), QStringLiteral("&Verloftoeslag in uren 2008")},
        {QStringLiteral("LWet_tegoed"),
         QStringLiteral("&Wettelijk tegoed verlofuren per 01-01-2008 (geldig tot 1 juli) ")},
        {QStringLiteral("Ltegoedverlofuren"),
         QStringLiteral("Bovenwettelijk &tegoed verlofuren per 01-01-2008")},
        {QStringLiteral("Luitbetaaldeverlofuren"), QStringLiteral("&Uitbetaalde verlofuren 2008")},
        {QStringLiteral("LuitbetaaldeATV"), QStringLiteral("&Uitbetaalde ATV-uren 2008")},
        {QStringLiteral("LZiekte1jan"),
         QStringLiteral("&Aantal aaneengesloten ziektedagen vòòr 1 jan 2008")},
    };
    EXPECT_EQ(venster.labels, labels);
    // The day data stay as they were opened: the command that changes the year reopens them.
    EXPECT_EQ(CDU->TbPDag->param(QStringLiteral("BEGINTHISYEAR")),
              fb::Value::date(Datum(2009, 1, 1)));
    // The day row of 2009 is still found, because the day parameters keep the year the data were
    // opened with.
    CDU->LaadDagRijen(1);
    EXPECT_EQ(CDU->TbDag->recordCount(), 1);

    // As with the stored option, 1999 becomes 2000, and no leave row exists for 2000.
    ZetWerkjaar(1999);
    EXPECT_EQ(CDU->Werkjaar, 2000);
    EXPECT_EQ(std::make_unique<TWerknemerJaar>(CDU->Werkjaar)->WerkjaarBegin, Datum(2000, 1, 1));
    EXPECT_EQ(CDU->TbVerlof->recordCount(), 0);
    EXPECT_EQ(venster.titel, QStringLiteral("Kervamo SA Werknemergegevens 2000"));
}

TEST_F(ZetWerkjaarTest, DoesNothingWithoutALogIn) {
    // Without a log-in the year stays 2009, with no filter, no relink and no title.
    Ingelogd = false;
    ZetWerkjaar(2008);
    EXPECT_EQ(CDU->Werkjaar, 2009);
    EXPECT_FALSE(CDU->TbVerlof->isFiltered());
    EXPECT_EQ(gekoppeld, 0);
    EXPECT_TRUE(venster.titel.isEmpty());
}

// The administration tool closes the connection and opens it again afterwards: the session
// goes on in the year the user chose, on the employee that was current.
TEST_F(ZetWerkjaarTest, ReconnectingAfterTheAdministrationToolKeepsYearAndEmployee) {
    Vul(db, {"insert into WERKNEMER (WERKNEMERNUMMER, NAAM) values (2, 'Pietersen')"});
    CDU->SluitDatabase();
    ASSERT_TRUE(CDU->OpenDatabase());
    ZetWerkjaar(2008);
    // The day rows are opened for 2008 rather than the opening year, so the reconnect must restore
    // these parameters.
    CDU->OpenDagRijen(Datum(CDU->Werkjaar, 1, 1), Datum(CDU->Werkjaar, 12, 31));
    ASSERT_TRUE(CDU->TbWerknemer->locate(QStringLiteral("WERKNEMERNUMMER"), {2}));
    // The title is cleared, so finding it again shows that the reopen set it anew.
    venster.Wis();

    ASSERT_TRUE(SluitVoorBeheer());
    EXPECT_FALSE(CDU->IBDatabase1.isConnected());
    OpenNaBeheer();

    ASSERT_TRUE(CDU->IBDatabase1.isConnected());
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join('|').toStdString();
    EXPECT_EQ(CDU->Werkjaar, 2008);
    EXPECT_EQ(std::make_unique<TWerknemerJaar>(CDU->Werkjaar)->WerkjaarBegin, Datum(2008, 1, 1));
    EXPECT_EQ(CDU->TbPDag->param(QStringLiteral("BEGINTHISYEAR")),
              fb::Value::date(Datum(2008, 1, 1)));
    EXPECT_EQ(CDU->TbPDag->param(QStringLiteral("ENDTHISYEAR")),
              fb::Value::date(Datum(2008, 12, 31)));
    EXPECT_EQ(venster.titel, QStringLiteral("Kervamo SA Werknemergegevens 2008"));
    EXPECT_EQ(CDU->TbWerknemer->fieldByName(QStringLiteral("WERKNEMERNUMMER")).asInteger(), 2);
    // Employee 1's leave rows, filtered on the kept year.
    CDU->TbWerknemer->first();
    // Employee 1 is current again, and the filter still holds 2008: one row, with 8.
    EXPECT_EQ(CDU->TbVerlof->recordCount(), 1);
    EXPECT_EQ(CDU->TbVerlof->fieldByName(QStringLiteral("VERLOFTOESLAG")).asFloat(), 8.0);
}

} // namespace
