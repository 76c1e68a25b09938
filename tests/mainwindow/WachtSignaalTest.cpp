#include "Programmamap.h"
#include "core/gegevens/CDU_SA.h"
#include "data/DataSet.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"
#include "system/Folders.h"
#include "system/UserSettings.h"
#include "testutils/FirebirdServer.h"
#include "testutils/Proxy.h"
#include "testutils/TestPaths.h"
#include "ui/FormWerknemer_SA.h"
#include "ui/KVSA.h"
#include "widgets/DBLineEdit.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace {

const char* const kKindDatabase = "KV_WACHT_KIND_DATABASE";
const char* const kKindWachtwoord = "KV_WACHT_KIND_WACHTWOORD";

// Tells the parent on standard output that the waiting notice shows ("melding") and that the
// main window is being closed ("venster dicht"), which saves and reads.
class Volger final : public QObject {
public:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Show &&
            object->objectName() == QStringLiteral("WachtOpDatabase")) {
            std::cout << "melding" << std::endl;
        }
        if (event->type() == QEvent::Close && object == FWerknemer) {
            std::cout << "venster dicht" << std::endl;
        }
        return false;
    }
};

// What the parent asks for, on the thread of the event loop, as the window system's input
// would come: "volgende" presses the navigator's next button, "beeindig" the notice's button.
void Voer(const std::string& opdracht) {
    if (opdracht == "volgende") {
        QTest::mouseClick(FWerknemer->DBNWerknemer->button(widgets::DBNavigator::Button::Next),
                          Qt::LeftButton);
        return;
    }
    if (opdracht == "beeindig") {
        for (QWidget* venster : QApplication::topLevelWidgets()) {
            if (venster->objectName() == QStringLiteral("WachtOpDatabase") &&
                venster->isVisible()) {
                if (auto* knop = venster->findChild<QPushButton*>(QStringLiteral("BBeeindigen"))) {
                    QTest::mouseClick(knop, Qt::LeftButton);
                }
            }
        }
    }
}

// Started by the test below as a process of its own: the program's main block, with its own
// windows and notice, logged on through KV.ini to the database named in the environment. Once
// the main window shows it types behind the first employee's name and says "gewijzigd <number>"
// on its output; then it carries out what the parent writes on its input. The thread that reads
// the input is made before the program takes its signals (as the window system's own thread
// is); it tells its thread id first ("draad <id>").
TEST(WachtKind, KVSAOnAServerThatStopsAnswering) {
    const QString database = qEnvironmentVariable(kKindDatabase);
    if (database.isEmpty()) {
        GTEST_SKIP() << "only as the child process of KVSAWacht...";
    }
    QTemporaryDir map;
    ASSERT_TRUE(hoofdvenstertest::ZetProgrammamap(map));
    ASSERT_TRUE(hoofdvenstertest::SchrijfKvIni(
        map, QStringLiteral("Database=%1\r\nUser=SYSDBA\r\nPassword=%2\r\nAutoLogon=1\r\n")
                 .arg(database, qEnvironmentVariable(kKindWachtwoord))));

    std::thread lezer([] {
        std::cout << "draad " << ::syscall(SYS_gettid) << std::endl;
        std::string regel;
        while (std::getline(std::cin, regel)) {
            QMetaObject::invokeMethod(
                qApp, [regel] { Voer(regel); }, Qt::QueuedConnection);
        }
    });
    lezer.detach();

    const TProgrammaSchermen schermen;
    Volger volger;
    qApp->installEventFilter(&volger);
    bool gewijzigd = false;
    QTimer kijker;
    kijker.setInterval(5);
    QObject::connect(&kijker, &QTimer::timeout, [&] {
        if (gewijzigd || FWerknemer == nullptr || !FWerknemer->isVisible()) {
            return;
        }
        gewijzigd = true;
        FWerknemer->ENaam->setFocus(Qt::TabFocusReason);
        QTest::keyClick(FWerknemer->ENaam, Qt::Key_End);
        QTest::keyClicks(FWerknemer->ENaam, QStringLiteral("-Stil"));
        std::cout << "gewijzigd "
                  << CDU->TbWerknemer->fieldByName(QStringLiteral("WERKNEMERNUMMER")).asInteger()
                  << std::endl;
    });
    kijker.start();
    KVSAHoofdblok(*qApp);
    qApp->removeEventFilter(&volger);
}

// Reads the child's output until a line starts with `begin`; returns the rest of that line.
// Nothing when the child ended or the guard ran out first.
std::optional<QByteArray> WachtOpRegel(QProcess& kind, QByteArray& uitvoer,
                                       const QByteArray& begin) {
    QDeadlineTimer vangnet(std::chrono::minutes(2)); // only against a hang
    for (;;) {
        for (const QByteArray& regel : uitvoer.split('\n')) {
            if (regel.startsWith(begin)) {
                return regel.mid(begin.size()).trimmed();
            }
        }
        if (vangnet.hasExpired() || kind.state() != QProcess::Running) {
            return {};
        }
        kind.waitForReadyRead(100);
        uitvoer += kind.readAllStandardOutput();
    }
}

QString Naam(const testutils::FirebirdServer& server, const QString& bestand, int nummer) {
    fb::Attachment a;
    a.connect(server.params(bestand, QStringLiteral("SYSDBA"), server.adminPassword()));
    fb::Transaction tx(a, fb::TransactionOptions::readCommittedNoWait());
    return fb::selectRow(tx, QStringLiteral("select NAAM from WERKNEMER where WERKNEMERNUMMER = ?"),
                         {fb::Value(nummer)})
        .at(0)
        .toString();
}

// From now on the server answers no commit of a transaction that holds a name ending in
// "-Stil": a trigger at every commit then waits on a connection to `stil`, a proxy that has
// been cut, so the commit's answer never comes.
void HoudCommitsVast(const testutils::FirebirdServer& server, const QString& bestand,
                     const testutils::Proxy& stil) {
    fb::Attachment a;
    a.connect(server.params(bestand, QStringLiteral("SYSDBA"), server.adminPassword()));
    fb::Transaction tx(a);
    fb::execute(tx, QStringLiteral("create trigger KV_TEST_STIL active on transaction commit as "
                                   "declare x integer; begin if (exists(select 1 from WERKNEMER "
                                   "where NAAM like '%-Stil')) then execute statement 'select 1 "
                                   "from rdb$database' on external '%1' as user 'SYSDBA' "
                                   "password '%2' into :x; end")
                        .arg(stil.databaseName(), server.adminPassword()));
    tx.commit();
}

// How KVSA ends while it waits on the database: by the signal watch, or by the notice's button.
const std::map<int, QString> kEinden = {
    {128 + SIGTERM, QStringLiteral("meer dan tien seconden")},
    {1, QStringLiteral("beëindigd terwijl het op de database wachtte")},
};

// KVSA on a server that stops answering once an employee's changed name is committed: the user
// presses the navigator's next button, which saves the name and moves on; the commit gets no
// answer and the waiting notice shows. Then a log-out's SIGTERM, twice, landing on a thread
// that was there before the program took its signals, ends the program by the signal watch;
// the notice's "Programma beëindigen" ends it at once, also after such signals (unless the
// click came only after the watch's ten seconds). Either way the program ends and says why, its
// main window is not closed under the waiting commit (closing saves and reads on the connection
// that waits), and the server holds the old name or the whole new one.
TEST(KVSAWacht, ASignalOrTheNoticesButtonEndsTheProgramWhileTheCommitWaits) {
    struct Geval {
        int signalen;
        bool knop;
        std::set<int> einden; // the exit codes that may end it
    };
    testutils::FirebirdServer server;
    int ronde = 0;
    for (const Geval& geval : {Geval{2, false, {128 + SIGTERM}}, Geval{0, true, {1}},
                               Geval{2, true, {1, 128 + SIGTERM}}}) {
        SCOPED_TRACE(testing::Message() << geval.signalen << " signalen, knop " << geval.knop);
        const QString bestand =
            server.copyDatabase(testutils::demoFile(), QStringLiteral("wacht%1.kdb").arg(++ronde));
        auto stil = std::make_unique<testutils::Proxy>(server.databaseName(bestand));
        stil->cut();
        HoudCommitsVast(server, bestand, *stil);

        QProcess kind;
        QProcessEnvironment omgeving = QProcessEnvironment::systemEnvironment();
        omgeving.insert(QString::fromLatin1(kKindDatabase), server.databaseName(bestand));
        omgeving.insert(QString::fromLatin1(kKindWachtwoord), server.adminPassword());
        kind.setProcessEnvironment(omgeving);
        kind.start(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(),
                   {QStringLiteral("--gtest_filter=WachtKind.KVSAOnAServerThatStopsAnswering")});
        ASSERT_TRUE(kind.waitForStarted(60000));
        // Whatever goes wrong below, the child does not outlive the test.
        const auto opruimen = qScopeGuard([&kind] {
            if (kind.state() != QProcess::NotRunning) {
                kind.kill();
                kind.waitForFinished(60000);
            }
        });
        QByteArray uitvoer;
        const int draad = WachtOpRegel(kind, uitvoer, "draad ").value_or("0").toInt();
        const int nummer = WachtOpRegel(kind, uitvoer, "gewijzigd ").value_or("0").toInt();
        ASSERT_GT(nummer, 0) << uitvoer.toStdString() << kind.readAllStandardError().toStdString();
        ASSERT_GT(draad, 0);
        const QString oud = Naam(server, bestand, nummer);

        kind.write("volgende\n");
        ASSERT_TRUE(kind.waitForBytesWritten(60000));
        ASSERT_TRUE(WachtOpRegel(kind, uitvoer, "melding").has_value())
            << "the notice did not show: " << uitvoer.toStdString();
        // The notice shows after its delay whatever the wait is; the commit waits at the server
        // once the trigger has called the cut proxy.
        QDeadlineTimer vangnet(std::chrono::minutes(2)); // only against a hang
        while (stil->sentAfterCut() == 0 && !vangnet.hasExpired()) {
            QThread::msleep(20);
        }
        ASSERT_GT(stil->sentAfterCut(), 0) << "the commit never waited on the server";
        for (int keer = 0; keer < geval.signalen; ++keer) {
            ASSERT_EQ(::syscall(SYS_tgkill, static_cast<pid_t>(kind.processId()), draad, SIGTERM),
                      0);
        }
        if (geval.knop) {
            kind.write("beeindig\n");
            ASSERT_TRUE(kind.waitForBytesWritten(60000));
        }

        // The watch's ten seconds and a generous guard for a loaded machine.
        ASSERT_TRUE(kind.waitForFinished(60000)) << "KVSA did not end";
        EXPECT_EQ(kind.exitStatus(), QProcess::NormalExit);
        EXPECT_TRUE(geval.einden.count(kind.exitCode()) == 1) << kind.exitCode();
        uitvoer += kind.readAllStandardOutput();
        EXPECT_FALSE(uitvoer.contains("venster dicht")) << uitvoer.toStdString();
        const QString fouten = QString::fromUtf8(kind.readAllStandardError());
        EXPECT_TRUE(kEinden.count(kind.exitCode()) == 1 &&
                    fouten.contains(kEinden.at(kind.exitCode())))
            << fouten.toStdString();

        // The commit's wait ends with the proxy: nothing half is stored.
        stil.reset();
        const QString naam = Naam(server, bestand, nummer);
        EXPECT_TRUE(naam == oud || naam == oud + QStringLiteral("-Stil")) << naam.toStdString();
    }
}

} // namespace
