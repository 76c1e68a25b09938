#include "HoofdvensterFixture.h"
#include "Programmamap.h"

#include "core/beheer/Jaarovergang.h"
#include "system/UserSettings.h"
#include "ui/KVSA.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProgressBar>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <csignal>
#include <functional>
#include <iostream>
#include <map>

namespace hoofdvenstertest {
namespace {

const char* const kKindDatabase = "KV_JAAROVERGANG_KIND_DATABASE";
const char* const kKindPartij = "KV_JAAROVERGANG_KIND_PARTIJ";
const char* const kKindStop = "KV_JAAROVERGANG_KIND_STOP";

// Follows the transition's progress dialog from the moment it shows: `opWaarde` gets each value
// of its bar, that is the number of the employee the run begins with, less one.
class Voortgangsvolger final : public QObject {
public:
    explicit Voortgangsvolger(std::function<void(QProgressDialog&, int)> opWaarde)
        : opWaarde_(std::move(opWaarde)) {}

    bool eventFilter(QObject* object, QEvent* event) override {
        auto* dialoog = qobject_cast<QProgressDialog*>(object);
        if (!gekoppeld_ && event->type() == QEvent::Show && dialoog != nullptr &&
            dialoog->objectName() == QStringLiteral("Jaarovergangvoortgang")) {
            if (auto* balk = dialoog->findChild<QProgressBar*>()) {
                gekoppeld_ = true;
                connect(balk, &QProgressBar::valueChanged, this,
                        [this, dialoog](int waarde) { opWaarde_(*dialoog, waarde); });
            }
        }
        return false;
    }

private:
    std::function<void(QProgressDialog&, int)> opWaarde_;
    bool gekoppeld_ = false;
};

// Started by the test below as a process of its own: the program's main block on the given
// database, logged on as the demo's database administrator, which starts the year transition
// from the menu as a user does and answers its questions with Yes. Tells each employee the
// run begins with on its output ("werknemer n"); at the employee the parent stops it at, it
// halts itself (SIGSTOP) before the employee is carried, so that the parent's signal arrives
// there however fast either process runs. A SIGTERM (with SIGCONT) is then taken in before the
// run goes on.
TEST(JaarovergangKind, RunsTheTransitionUntilStopped) {
    const QString pad = qEnvironmentVariable(kKindDatabase);
    if (pad.isEmpty()) {
        GTEST_SKIP() << "only as the child process of AStoppedTransition...";
    }
    ResetGlobals();
    QTemporaryDir map;
    ASSERT_TRUE(hoofdvenstertest::ZetProgrammamap(map));
    ASSERT_TRUE(hoofdvenstertest::SchrijfKvIni(
        map, QStringLiteral("Database=%1\r\nUser=BEHEERDER\r\nAutoLogon=1\r\n").arg(pad)));
    sys::setFixedNow(QDateTime(
        QDate(qEnvironmentVariableIntValue("KV_JAAROVERGANG_KIND_JAAR"), 3, 15), QTime(10, 0)));
    JaarovergangPartij = qEnvironmentVariableIntValue(kKindPartij);
    const int stop = qEnvironmentVariableIntValue(kKindStop);
    testutils::ScriptedDialogs dialogs;
    dialogs.answer(sys::Button::Yes); // a backup has been made
    dialogs.answer(sys::Button::Yes); // go on

    Voortgangsvolger volger([stop](QProgressDialog& dialoog, int waarde) {
        const int werknemer = waarde + 1;
        std::cout << "werknemer " << werknemer << std::endl;
        if (werknemer != stop) {
            return;
        }
        ::raise(SIGSTOP);
        // Resumed: the signal the parent sent first closes the dialog, which stops the run.
        QDeadlineTimer vangnet(std::chrono::minutes(2)); // only against a hang
        while (!dialoog.wasCanceled() && !vangnet.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
    });
    qApp->installEventFilter(&volger);
    bool gestart = false;
    QTimer kijker;
    kijker.setInterval(5);
    QObject::connect(&kijker, &QTimer::timeout, [&] {
        if (!gestart && FWerknemer != nullptr && FWerknemer->isVisible()) {
            gestart = true;
            QTimer::singleShot(0, [] { FWerknemer->MIJaarovergang->trigger(); });
        }
    });
    kijker.start();
    EXPECT_EQ(KVSAHoofdblok(*qApp), 0);
    qApp->removeEventFilter(&volger);
    std::cout << "einde" << std::endl;
}

// True once the process is halted (SIGSTOP); false when it is gone.
bool WachtTotGestopt(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    QDeadlineTimer vangnet(std::chrono::minutes(2)); // only against a hang
    while (!vangnet.hasExpired() && stat.open(QIODevice::ReadOnly)) {
        const QByteArray regel = stat.readAll();
        stat.close();
        // "pid (name) state ...": the state follows the name's closing bracket.
        const qsizetype na = regel.lastIndexOf(')');
        if (na >= 0 && regel.size() > na + 2 && regel.at(na + 2) == 'T') {
            return true;
        }
        QThread::msleep(10);
    }
    return false;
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
        omgeving.insert(QString::fromLatin1(kKindStop), QString::number(geval.werknemer));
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
        ASSERT_TRUE(WachtTotGestopt(kind.processId())) << uitvoer.toStdString();
        ASSERT_EQ(::kill(static_cast<pid_t>(kind.processId()), geval.signaal), 0);
        ASSERT_EQ(::kill(static_cast<pid_t>(kind.processId()), SIGCONT), 0);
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
