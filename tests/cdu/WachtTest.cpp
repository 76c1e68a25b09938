#include "CduFixture.h"

#include "core/gegevens/Opslaan.h"
#include "system/TerminationSignals.h"
#include "testutils/FirebirdServer.h"
#include "testutils/Proxy.h"
#include "testutils/ScriptedWaitNotice.h"
#include "testutils/TestPaths.h"

#include <chrono>
#include <memory>
#include <vector>

namespace {

using namespace std::chrono_literals;

// The data module on a server reached through a proxy that the test can cut, as a pulled cable
// or a frozen server would; the waiting notice and the end of the process are scripted.
class WachtOpServer : public cdutest::CduTest {
protected:
    void SetUp() override {
        CduTest::SetUp();
        bestand = server.copyDatabase(testutils::templateFile(), QStringLiteral("wacht.kdb"));
        {
            fb::Attachment beheer;
            beheer.connect(
                server.params(bestand, QStringLiteral("SYSDBA"), server.adminPassword()));
            fb::Transaction aux(beheer);
            WerkSchemaBij(aux);
            fb::Transaction tx(beheer);
            fb::execute(tx,
                        QStringLiteral(
                            "insert into WERKNEMER (WERKNEMERNUMMER, NAAM) values (1, 'Jansen')"));
            tx.commit();
        }
        proxy = std::make_unique<testutils::Proxy>(server.databaseName(bestand));
        fb::ConnectParams p;
        p.database = proxy->databaseName();
        p.user = QStringLiteral("SYSDBA");
        p.password = server.adminPassword();
        CDU = std::make_unique<TCDU>();
        CDU->IBDatabase1.connect(p);
        Gebruikersnaam = QStringLiteral("SYSDBA");
        Ingelogd = true;
        ASSERT_TRUE(CDU->OpenDatabase()) << dialogs.texts().join('|').toStdString();
        // The end of the process as the server sees it: the connection goes.
        sys::setProcessEnder([this](const QString& note, int exitCode) {
            beeindigd.push_back({note, exitCode});
            proxy.reset();
        });
    }
    void TearDown() override {
        sys::setProcessEnder({});
        CduTest::TearDown();
    }
    fb::Value Opgeslagen(const QString& sql) {
        fb::Attachment a;
        a.connect(server.params(bestand, QStringLiteral("SYSDBA"), server.adminPassword()));
        fb::Transaction tx(a, fb::TransactionOptions::readCommittedNoWait());
        return fb::selectRow(tx, sql).at(0);
    }

    struct Einde {
        QString note;
        int exitCode = 0;
    };
    testutils::FirebirdServer server;
    QString bestand;
    std::unique_ptr<testutils::Proxy> proxy;
    testutils::ScriptedWaitNotice melding;
    std::vector<Einde> beeindigd;
};

// A commit that gets no answer shows the notice naming the server; choosing to end ends the
// program, and the server keeps nothing of the save.
TEST_F(WachtOpServer, ACommitWithoutAnswerShowsTheNoticeAndEndingEndsTheProgram) {
    melding.chooseEnd = true;
    TOpslagOpdracht opdracht;
    opdracht.Dataset = CDU->TbWerknemer.get();
    opdracht.Transactie = &CDU->TranWerknemer;
    opdracht.Gegevens = QStringLiteral("de werknemergegevens");
    // Written in the save's transaction; then the server stops answering before the commit.
    opdracht.Voorbereid = [&] {
        fb::execute(CDU->TranWerknemer,
                    QStringLiteral("insert into WERKNEMER (WERKNEMERNUMMER, NAAM) values (9101, "
                                   "'Stil')"));
        proxy->cut();
    };

    const TOpslagResultaat r = BewaarWijzigingen(opdracht);

    ASSERT_FALSE(beeindigd.empty()) << "the program did not end: " << r.Melding.toStdString();
    EXPECT_NE(beeindigd[0].exitCode, 0);
    EXPECT_TRUE(beeindigd[0].note.contains(QStringLiteral("database")));
    ASSERT_EQ(melding.shown.size(), 1);
    EXPECT_TRUE(
        melding.shown[0].startsWith(QStringLiteral("Wachten op de database op server 127.0.0.1 …")))
        << melding.shown[0].toStdString();
    EXPECT_EQ(melding.hidden, 1);
    EXPECT_EQ(r.Uitkomst, TOpslagUitkomst::Mislukt);
    QString fout;
    EXPECT_TRUE(testutils::insertsOnceReleased(
        server.params(bestand, QStringLiteral("SYSDBA"), server.adminPassword()),
        QStringLiteral("insert into WERKNEMER (WERKNEMERNUMMER, NAAM) values (9101, 'Controle')"),
        fout))
        << "the row is neither stored nor still held: " << fout.toStdString();
}

// A commit that is answered in time shows nothing.
TEST_F(WachtOpServer, ACommitAnsweredInTimeShowsNoNotice) {
    melding.waitBeforeShowing = 24h;
    ASSERT_TRUE(CDU->TbWerknemer->locate(QStringLiteral("WERKNEMERNUMMER"), {1}));
    CDU->TbWerknemer->edit();
    CDU->TbWerknemer->fieldByName(QStringLiteral("NAAM")).setAsString(QStringLiteral("Jansma"));
    CDU->TbWerknemer->post();

    EXPECT_EQ(CDU->BewaarWerknemers(-1).Uitkomst, TOpslagUitkomst::Opgeslagen);

    EXPECT_TRUE(melding.shown.isEmpty());
    EXPECT_TRUE(beeindigd.empty());
    EXPECT_EQ(Opgeslagen(QStringLiteral("select NAAM from WERKNEMER where WERKNEMERNUMMER = 1")),
              fb::Value(QStringLiteral("Jansma")));
}

} // namespace
