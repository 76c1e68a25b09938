#include "HoofdvensterFixture.h"

#include "core/beheer/Jaarovergang.h"
#include "system/UserSettings.h"
#include "ui/KVSA.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProgressBar>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

#include <csignal>
#include <iostream>
#include <map>

namespace hoofdvenstertest {
namespace {

const char* const kKindDatabase = "KV_JAAROVERGANG_KIND_DATABASE";
const char* const kKindPartij = "KV_JAAROVERGANG_KIND_PARTIJ";

// Started by the test below as a process of its own: the program's main block on the given
// database, logged on as the demo's database administrator, which starts the year transition
// from the menu as a user does and answers its questions with Yes. Tells each employee the
// run begins on its output ("werknemer n") and takes a moment over each, so that the parent
// can stop it where it wants.
TEST(JaarovergangKind, RunsTheTransitionUntilStopped) {
    const QString pad = qEnvironmentVariable(kKindDatabase);
    if (pad.isEmpty()) {
        GTEST_SKIP() << "only as the child process of AStoppedTransition...";
    }
    ResetGlobals();
    QTemporaryDir map;
    sys::setProgramFolder(map.filePath(QStringLiteral("prog")));
    sys::setSpecialFolder(sys::SpecialFolder::LocalAppData, map.filePath(QStringLiteral("home")));
    sys::setUserSettingsFile(map.filePath(QStringLiteral("settings.conf")));
    ASSERT_TRUE(QDir().mkpath(map.filePath(QStringLiteral("prog"))));
    QFile ini(map.filePath(QStringLiteral("prog/KV.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(QStringLiteral("[Firebird]\r\nDatabase=%1\r\nUser=BEHEERDER\r\nAutoLogon=1\r\n")
                  .arg(pad)
                  .toUtf8());
    ini.close();
    sys::setFixedNow(QDateTime(
        QDate(qEnvironmentVariableIntValue("KV_JAAROVERGANG_KIND_JAAR"), 3, 15), QTime(10, 0)));
    JaarovergangPartij = qEnvironmentVariableIntValue(kKindPartij);
    testutils::ScriptedDialogs dialogs;
    dialogs.answer(sys::Button::Yes); // a backup has been made
    dialogs.answer(sys::Button::Yes); // go on

    bool gestart = false;
    int gemeld = 0;
    QTimer kijker;
    kijker.setInterval(5);
    QObject::connect(&kijker, &QTimer::timeout, [&] {
        if (FWerknemer == nullptr || !FWerknemer->isVisible()) {
            return;
        }
        if (!gestart) {
            gestart = true;
            QTimer::singleShot(0, [] { FWerknemer->MIJaarovergang->trigger(); });
            return;
        }
        // Runs in the transition's own event handling, between employees.
        auto* voortgang =
            FWerknemer->findChild<QProgressDialog*>(QStringLiteral("Jaarovergangvoortgang"));
        auto* balk = voortgang == nullptr ? nullptr : voortgang->findChild<QProgressBar*>();
        if (balk != nullptr && balk->value() + 1 > gemeld) {
            gemeld = balk->value() + 1;
            std::cout << "werknemer " << gemeld << std::endl;
            QThread::msleep(100);
        }
    });
    kijker.start();
    EXPECT_EQ(KVSAHoofdblok(*qApp), 0);
    std::cout << "einde" << std::endl;
}

using TStand = std::map<std::int32_t, QString>;

// Every employee's rows of the year as another user reads them: the leave row and the day rows
// (without their time stamps, which differ from run to run).
TStand Stand(const testutils::TestDatabase& db, int jaar) {
    fb::Attachment a;
    a.connect(db.params());
    fb::Transaction tx(a, fb::TransactionOptions::readCommittedNoWait());
    TStand stand;
    fb::Statement werknemers(tx, QStringLiteral("select WERKNEMERNUMMER from WERKNEMER"));
    werknemers.execute();
    while (werknemers.fetch()) {
        stand[werknemers.value(0).toInt()];
    }
    fb::Statement verlof(tx, QStringLiteral("select WERKNEMERNUMMER, WET_VERLOFTEGOED, "
                                            "TEGOEDVERLOFUREN, ZIEKTEDAGENTOT1JAN, GRONDSLAG, "
                                            "VERLOFTOESLAG from VERLOF where JAAR = ?"));
    verlof.execute({jaar});
    while (verlof.fetch()) {
        QString& s = stand[verlof.value(0).toInt()];
        s += QStringLiteral("verlof");
        for (int c = 1; c < verlof.columnCount(); ++c) {
            s += QLatin1Char(' ') + verlof.value(c).toString();
        }
        s += QLatin1Char('\n');
    }
    fb::Statement dag(tx, QStringLiteral("select WERKNEMERNUMMER, DAG, TIJDSOORT, BEGINTIJD, "
                                         "EINDTIJD from DAG where DAG between ? and ? order by "
                                         "WERKNEMERNUMMER, DAG, TIJDSOORT"));
    dag.execute({fb::Value::date(cdutest::Datum(jaar, 1, 1)),
                 fb::Value::date(cdutest::Datum(jaar, 12, 31))});
    while (dag.fetch()) {
        stand[dag.value(0).toInt()] += QStringLiteral("%1 %2 %3-%4\n")
                                           .arg(dag.value(1).toString(), dag.value(2).toString(),
                                                dag.value(3).toString(), dag.value(4).toString());
    }
    return stand;
}

// The working year stored for the demo's administrator; empty when none is stored.
QString OpgeslagenWerkjaar(const testutils::TestDatabase& db) {
    fb::Attachment a;
    a.connect(db.params());
    fb::Transaction tx(a, fb::TransactionOptions::readCommittedNoWait());
    const auto rij = fb::selectRow(
        tx,
        QStringLiteral("select o.OPTIEWAARDE from OPTIE o join TOEGANG t on t.WERKNEMERNUMMER = "
                       "o.WERKNEMERNUMMER where t.GEBRUIKERSNAAM = 'BEHEERDER' and "
                       "o.CATEGORIE = 'Algemeen' and o.OPTIELABEL = 'Werkjaar'"));
    return rij.empty() ? QString() : rij[0].toString();
}

// The demo's administrator carries the year over in this process, in the year the database
// opens in and with the user's options (the holidays among them) as the program reads them;
// returns the run's outcome.
TJaarovergangUitkomst Jaarovergang(const testutils::TestDatabase& db, int jaar) {
    ResetGlobals();
    cdutest::NepHoofdvenster venster;
    sys::setFixedNow(QDateTime(QDate(jaar, 3, 15), QTime(10, 0)));
    CDU = std::make_unique<TCDU>();
    CDU->IBDatabase1.connect(db.params(QStringLiteral("BEHEERDER")));
    Gebruikersnaam = QStringLiteral("BEHEERDER");
    Ingelogd = true;
    EXPECT_TRUE(CDU->OpenDatabase());
    DOpties = std::make_unique<TDOpties>();
    DOpties->FormCreate();
    EXPECT_EQ(CDU->Werkjaar, jaar) << "the working year the program opens in";
    ZetWerkjaar(CDU->Werkjaar);
    TJaarovergangUitkomst u = VoerJaarovergangUit({});
    DOpties.reset();
    ResetGlobals();
    return u;
}

// The demo database as the transition's tests use it: its open-ended leave arrangements get
// an explicit end.
void Bereid(testutils::TestDatabase& db) {
    fb::Attachment a;
    a.connect(db.params());
    fb::Transaction tx(a);
    fb::execute(tx, QStringLiteral("update CAO set GELDIGTOT = '2099-12-31' where GELDIGTOT = "
                                   "GELDIGVAN"));
    tx.commit();
}

// The program carrying the demo into its next year, ended with SIGTERM (a log-out) or
// SIGKILL at several points of the run, batches of four employees: every employee is carried
// whole or not at all, the working year stays, and a second run from the same year completes
// the job with the same rows as a run that was never stopped.
TEST(JaarovergangStop, AStoppedTransitionLeavesEveryEmployeeWholeAndTheYear) {
    testutils::TestDatabase referentie{testutils::demoFile()};
    Bereid(referentie);
    const int jaar = DemoJaar(referentie);
    const TStand voor = Stand(referentie, jaar + 1);
    ASSERT_TRUE(Jaarovergang(referentie, jaar).Gelukt());
    const TStand na = Stand(referentie, jaar + 1);
    ASSERT_EQ(voor.size(), na.size());
    ASSERT_GE(na.size(), 20u);

    testutils::TestDatabase db{testutils::demoFile()};
    Bereid(db);
    const struct {
        int signaal;
        int werknemer; // the run is stopped when it reaches this employee
    } gevallen[] = {{SIGTERM, 7}, {SIGKILL, 2}, {SIGKILL, 14}, {SIGKILL, 24}};
    for (const auto& geval : gevallen) {
        SCOPED_TRACE(testing::Message()
                     << "signaal " << geval.signaal << " bij werknemer " << geval.werknemer);
        QProcess kind;
        QProcessEnvironment omgeving = QProcessEnvironment::systemEnvironment();
        omgeving.insert(QString::fromLatin1(kKindDatabase), db.path());
        omgeving.insert(QString::fromLatin1(kKindPartij), QStringLiteral("4"));
        omgeving.insert(QStringLiteral("KV_JAAROVERGANG_KIND_JAAR"), QString::number(jaar));
        kind.setProcessEnvironment(omgeving);
        kind.start(
            QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(),
            {QStringLiteral("--gtest_filter=JaarovergangKind.RunsTheTransitionUntilStopped")});
        ASSERT_TRUE(kind.waitForStarted());
        const QByteArray teken = "werknemer " + QByteArray::number(geval.werknemer) + '\n';
        QByteArray uitvoer;
        while (!uitvoer.contains(teken) && kind.waitForReadyRead(60000)) {
            uitvoer += kind.readAllStandardOutput();
        }
        ASSERT_TRUE(uitvoer.contains(teken)) << uitvoer.toStdString();
        ASSERT_EQ(::kill(static_cast<pid_t>(kind.processId()), geval.signaal), 0);
        ASSERT_TRUE(kind.waitForFinished(60000));
        uitvoer += kind.readAllStandardOutput();
        if (geval.signaal == SIGTERM) {
            // The program ended as closing its window does, after the employee in hand.
            EXPECT_EQ(kind.exitStatus(), QProcess::NormalExit);
            EXPECT_TRUE(uitvoer.contains("einde")) << uitvoer.toStdString();
            // Closing stored the working year: still the old one.
            EXPECT_EQ(OpgeslagenWerkjaar(db), QString::number(jaar));
        } else {
            EXPECT_EQ(kind.exitStatus(), QProcess::CrashExit);
        }
        EXPECT_NE(OpgeslagenWerkjaar(db), QString::number(jaar + 1));

        int overgezet = 0;
        for (const auto& [werknemer, rijen] : Stand(db, jaar + 1)) {
            if (rijen == na.at(werknemer)) {
                ++overgezet;
            } else {
                EXPECT_EQ(rijen, voor.at(werknemer)) << "werknemer " << werknemer;
            }
        }
        // Not every employee was carried, and the employees before the stop were.
        EXPECT_LT(overgezet, static_cast<int>(na.size()));
        if (geval.signaal == SIGTERM) {
            EXPECT_GE(overgezet, geval.werknemer - 1);
        }
    }

    // A second run from the same year completes the job: no employee is carried twice.
    const TJaarovergangUitkomst opnieuw = Jaarovergang(db, jaar);
    EXPECT_TRUE(opnieuw.Gelukt()) << opnieuw.Mislukt.join('|').toStdString();
    EXPECT_EQ(Stand(db, jaar + 1), na);
}

} // namespace
} // namespace hoofdvenstertest
