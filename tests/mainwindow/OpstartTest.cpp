#include "HoofdvensterFixture.h"
#include "Programmamap.h"

#include "core/beheer/AdminTool.h"
#include "core/dagen/JaarDagen.h"
#include "core/gegevens/ULogin.h"
#include "system/UserSettings.h"
#include "system/WidgetDialogs.h"
#include "ui/FormAanstelling.h"
#include "ui/FormJaar.h"
#include "ui/FormWizard.h"
#include "ui/KVSA.h"
#include "ui/frmAdminToolU.h"
#include "widgets/DBLineEdit.h"
#include "widgets/TypedEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QStackedWidget>
#include <QTimeEdit>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

namespace hoofdvenstertest {
namespace {

// Closes the main window once it shows, and notes what was on the screen then. The timer is the
// closer's own: when the window never shows, it stops with the closer and cannot close the
// window of a later test.
class Sluiter {
public:
    Sluiter() {
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (FWerknemer != nullptr && FWerknemer->isVisible()) {
                timer.stop();
                titel = FWerknemer->windowTitle();
                naam = FWerknemer->ENaam->text();
                FWerknemer->close();
            } else if (++pogingen >= 500) {
                timer.stop();
            }
        });
        timer.start();
    }
    QTimer timer;
    QString titel;
    QString naam;
    int pogingen = 0;
};

// The program's main block in this process, on a program folder of its own.
class OpstartTest : public ::testing::Test, public TLoginScherm {
protected:
    void SetUp() override {
        ResetGlobals();
        ASSERT_TRUE(hoofdvenstertest::ZetProgrammamap(map));
        ZetLoginScherm(this);
    }
    void TearDown() override {
        // The main block makes the program Dutch for good; the tests after this one run as
        // the suite started.
        QLocale::setDefault(locale);
        ZetLoginScherm(nullptr);
        sys::setProgramFolder({});
        sys::setSpecialFolder(sys::SpecialFolder::LocalAppData, {});
        sys::setUserSettingsFile({});
        ResetGlobals();
    }
    bool Toon(TLoginInvoer&) override {
        ++loginGetoond;
        return false; // cancelled
    }
    void SchrijfIni(const QString& gebruiker) {
        ASSERT_TRUE(hoofdvenstertest::SchrijfKvIni(
            map,
            QStringLiteral("Database=%1\r\nUser=%2\r\nAutoLogon=1\r\n").arg(db.path(), gebruiker)));
    }

    const QLocale locale;
    QTemporaryDir map;
    testutils::TestDatabase db{testutils::demoFile()};
    testutils::ScriptedDialogs dialogs;
    int loginGetoond = 0;
};

TEST_F(OpstartTest, StartsOnTheDatabaseOfKVIniAndClosesCleanly) {
    SchrijfIni(QStringLiteral("SYSDBA"));
    Sluiter sluiter;
    EXPECT_EQ(KVSAHoofdblok(*qApp), 0);
    EXPECT_EQ(loginGetoond, 0);
    EXPECT_TRUE(sluiter.titel.startsWith(QStringLiteral("Kervamo SA Werknemergegevens ")));
    EXPECT_EQ(sluiter.naam, QStringLiteral("Bakker"));
    EXPECT_EQ(QApplication::applicationName(), QStringLiteral("Kervamo"));
    EXPECT_EQ(FWerknemer, nullptr);
    EXPECT_EQ(CCU, nullptr);
    EXPECT_FALSE(CDU);
    EXPECT_EQ(HoofdvensterKoppeling, nullptr);
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join('|').toStdString();
}

TEST_F(OpstartTest, ACancelledLogInShowsTheWindowWithoutData) {
    Sluiter sluiter;
    EXPECT_EQ(KVSAHoofdblok(*qApp), 0);
    EXPECT_EQ(loginGetoond, 1);
    EXPECT_EQ(sluiter.titel, QStringLiteral("Kervamo SA"));
    EXPECT_EQ(sluiter.naam, QString());
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join('|').toStdString();
}

TEST_F(OpstartTest, ADatabaseThatCannotBeOpenedEndsTheProgramWithoutAWindow) {
    // A user without rights in the file: the tables cannot be opened.
    SchrijfIni(QStringLiteral("NIEMAND"));
    Sluiter sluiter;
    EXPECT_EQ(KVSAHoofdblok(*qApp), 1);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_TRUE(dialogs.shown()[0].text.startsWith(
        QStringLiteral("Kevamo tabellen kunnen niet geopend worden.")));
    EXPECT_EQ(sluiter.titel, QString()); // never visible
    EXPECT_EQ(FWerknemer, nullptr);
}

// A termination signal while windows are open: nobody is there to answer, so each window
// saves what it holds without asking and the program ends. The program's own message boxes
// are in use; a watchdog closes a box that waits for a click, so that such a wait fails the
// test instead of hanging it.
class SignaalOpstartTest : public OpstartTest {
protected:
    void SetUp() override {
        OpstartTest::SetUp();
        sys::setFixedNow(QDateTime(QDate(DemoJaar(db), 3, 15), QTime(10, 0)));
        sys::setStandardDialogs(&schermen);
        sys::setDialogs(nullptr);
        waakhond.setInterval(10000);
        QObject::connect(&waakhond, &QTimer::timeout, [this] {
            if (QWidget* w = QApplication::activeModalWidget(); w != nullptr) {
                ++vastgelopen;
                w->close();
            }
        });
        waakhond.start();
    }
    void TearDown() override {
        waakhond.stop();
        sys::setStandardDialogs(nullptr);
        sys::setFixedNow({});
        OpstartTest::TearDown();
    }
    // Once the main window shows, runs `open` (which opens a window of type TVenster);
    // `opSignaal` runs in that window's own loop, then the signal comes.
    template <typename TVenster>
    void NaStart(std::function<void()> open, std::function<void()> opSignaal) {
        QTimer::singleShot(20, [this, open, opSignaal] {
            if (FWerknemer == nullptr || !FWerknemer->isVisible()) {
                NaStart<TVenster>(open, opSignaal);
                return;
            }
            InHetVenster<TVenster>(opSignaal, 0);
            open();
        });
    }
    // Runs `opSignaal` and sends the signal once the window `open` opened waits in its own loop,
    // however long it takes to open; after two minutes of waiting anyway (opSignaal then finds
    // no window and fails the test).
    template <typename TVenster>
    static void InHetVenster(std::function<void()> opSignaal, int pogingen) {
        QTimer::singleShot(20, [opSignaal, pogingen] {
            if (qobject_cast<TVenster*>(QApplication::activeModalWidget()) == nullptr &&
                pogingen < 6000) {
                InHetVenster<TVenster>(opSignaal, pogingen + 1);
                return;
            }
            opSignaal();
            KVSAEindigtOpSignaal();
        });
    }

    sys::WidgetDialogs schermen;
    QTimer waakhond;
    int vastgelopen = 0;
};

TEST_F(SignaalOpstartTest, UnsavedCalendarChangesAreSavedWithoutAQuestion) {
    SchrijfIni(QStringLiteral("SYSDBA"));
    std::int32_t werknemer = 0;
    double jaarbegin = 0.0;
    int dag = -1;
    double eind = 0.0;
    NaStart<TFDagenkalender>(
        [] {
            // An employee with working days in the demo's year.
            CDU->TbWerknemer->locate(QStringLiteral("NAAM"), {QStringLiteral("Jansen")});
            FWerknemer->BDagenadministratie->click();
        },
        [&] {
            auto* kalender = qobject_cast<TFDagenkalender*>(QApplication::activeModalWidget());
            if (kalender == nullptr) {
                ADD_FAILURE() << "the calendar is not open";
                return;
            }
            TWerknemerJaar& kalenderjaar = kalender->Jaar();
            // One working day ends an hour earlier.
            for (int d = 0; d < 366 && dag < 0; ++d) {
                const TDagRecord& r = kalenderjaar.JaarDagen[static_cast<std::size_t>(d)];
                if (r.Heeft(tsWerk) && r.Werk.Eind > r.Werk.Begin + 2.0 / 24) {
                    dag = d;
                }
            }
            if (dag >= 0) {
                kalenderjaar.JaarDagen[static_cast<std::size_t>(dag)].Werk.Eind -= 1.0 / 24;
                eind = kalenderjaar.JaarDagen[static_cast<std::size_t>(dag)].Werk.Eind;
            }
            werknemer =
                CDU->TbWerknemer->fieldByName(QStringLiteral("WERKNEMERNUMMER")).asInteger();
            jaarbegin = kalenderjaar.WerkjaarBegin;
        });
    EXPECT_EQ(KVSAHoofdblok(*qApp), 0);
    EXPECT_EQ(vastgelopen, 0) << "a window waited for an answer";
    ASSERT_GE(dag, 0);
    fb::Attachment a;
    a.connect(db.params());
    fb::Transaction tx(a);
    const auto rij =
        fb::selectRow(tx,
                      QStringLiteral("select EINDTIJD from DAG where WERKNEMERNUMMER = ? "
                                     "and DAG = ? and TIJDSOORT = 1"),
                      {werknemer, fb::Value::date(jaarbegin + dag)});
    ASSERT_FALSE(rij.empty());
    EXPECT_NEAR(rij.front().toDouble(), eind, 1.0 / 86400);
}

TEST_F(SignaalOpstartTest, WithTheAdministrationToolOpenTheProgramEnds) {
    SchrijfIni(QStringLiteral("SYSDBA"));
    bool open = false;
    NaStart<TfrmAdminTool>(
        [] { ToonBeheerInstrument(TBeheerPagina::Backup); },
        [&] { open = qobject_cast<TfrmAdminTool*>(QApplication::activeModalWidget()) != nullptr; });
    EXPECT_EQ(KVSAHoofdblok(*qApp), 0);
    EXPECT_TRUE(open);
    EXPECT_EQ(vastgelopen, 0) << "a window waited for an answer";
    EXPECT_EQ(FWerknemer, nullptr);
}

// With the appointment dialog or the options open, a signal keeps what the user typed as
// OK ("Opslaan", "Ok & Bewaar") would: the main window then stores it as it closes.
TEST_F(SignaalOpstartTest, TheAppointmentDialogKeepsWhatWasTyped) {
    SchrijfIni(QStringLiteral("SYSDBA"));
    std::int32_t werknemer = 0;
    NaStart<TFAanstelling>(
        [] {
            CDU->TbWerknemer->locate(QStringLiteral("NAAM"), {QStringLiteral("Jansen")});
            FWerknemer->DBGAanstellingsgegevensDblClick();
        },
        [&] {
            auto* d = qobject_cast<TFAanstelling*>(QApplication::activeModalWidget());
            if (d == nullptr) {
                ADD_FAILURE() << "the appointment dialog is not open";
                return;
            }
            werknemer =
                CDU->TbWerknemer->fieldByName(QStringLiteral("WERKNEMERNUMMER")).asInteger();
            d->DBEWerktijd->setFocus();
            d->DBEWerktijd->selectAll();
            QTest::keyClicks(d->DBEWerktijd, QStringLiteral("37"));
        });
    EXPECT_EQ(KVSAHoofdblok(*qApp), 0);
    EXPECT_EQ(vastgelopen, 0) << "a window waited for an answer";
    fb::Attachment a;
    a.connect(db.params());
    fb::Transaction tx(a);
    EXPECT_EQ(fb::selectRow(tx,
                            QStringLiteral("select count(*) from AANSTELLINGEN where "
                                           "WERKNEMERNUMMER = ? and CONTRACTUREN = 37"),
                            {werknemer})
                  .at(0)
                  .toInt(),
              1);
}

TEST_F(SignaalOpstartTest, TheOptionsKeepTheBeginTimeTyped) {
    SchrijfIni(QStringLiteral("SYSDBA"));
    std::int32_t eigen = -1;
    NaStart<TDOpties>([] { FWerknemer->BOptiesClick(); },
                      [&] {
                          eigen = EigenWerknemernummer;
                          auto* d = qobject_cast<TDOpties*>(QApplication::activeModalWidget());
                          if (d == nullptr) {
                              ADD_FAILURE() << "the options are not open";
                              return;
                          }
                          d->CBDefBegintijd->setChecked(true);
                          d->DTPDefBegintijd->setTime(QTime(7, 45));
                      });
    EXPECT_EQ(KVSAHoofdblok(*qApp), 0);
    EXPECT_EQ(vastgelopen, 0) << "a window waited for an answer";
    fb::Attachment a;
    a.connect(db.params());
    fb::Transaction tx(a);
    const auto waarde = [&](const char* label) {
        const auto rij = fb::selectRow(
            tx,
            QStringLiteral(
                "select OPTIEWAARDE from OPTIE where OPTIELABEL = ? and WERKNEMERNUMMER = ?"),
            {QString::fromLatin1(label), eigen});
        return rij.empty() ? QString() : rij.at(0).toString();
    };
    EXPECT_EQ(waarde("Default Begintijd"), QStringLiteral("07:45"));
    EXPECT_EQ(waarde("DefaultBegintijdBool"), QStringLiteral("1"));
}

// The leave-arrangement wizard keeps a new arrangement on a signal only once the user reached
// its save page, as "Opslaan" would; an arrangement entered in part stores nothing.
class SignaalWizardTest : public SignaalOpstartTest {
protected:
    // Opens the wizard for a new arrangement on the demo's first one, names it `naam` and
    // goes on to page `tot`; then the signal comes. The number of arrangements so named after.
    int NaSignaalOpPagina(int tot, const QString& naam) {
        SchrijfIni(QStringLiteral("SYSDBA"));
        int bereikt = -1;
        NaStart<TFWizardForm>(
            [] { FWerknemer->MIInsertCAOClick(); },
            [&] {
                auto* f = qobject_cast<TFWizardForm*>(QApplication::activeModalWidget());
                if (f == nullptr) {
                    ADD_FAILURE() << "the wizard is not open";
                    return;
                }
                f->BVolgende->click(); // a new arrangement
                f->DBCBKiesCao->setCurrentIndex(0);
                f->BVolgende->click();
                f->EUniekeNaam->setText(naam);
                while (f->PC->currentIndex() < tot && f->PC->currentIndex() != bereikt) {
                    bereikt = f->PC->currentIndex();
                    f->BVolgende->click();
                }
                bereikt = f->PC->currentIndex();
            });
        EXPECT_EQ(KVSAHoofdblok(*qApp), 0);
        EXPECT_EQ(vastgelopen, 0) << "a window waited for an answer";
        EXPECT_EQ(bereikt, tot) << "the wizard did not reach the page";
        fb::Attachment a;
        a.connect(db.params());
        fb::Transaction tx(a);
        return fb::selectRow(tx, QStringLiteral("select count(*) from CAO where CAONAAM = ?"),
                             {naam})
            .at(0)
            .toInt();
    }
};

TEST_F(SignaalWizardTest, OnTheSavePageTheNewArrangementIsStored) {
    EXPECT_EQ(NaSignaalOpPagina(wizard::tsOpslaan, QStringLiteral("Signaalregeling")), 1);
}

TEST_F(SignaalWizardTest, OnAnEarlierPageNothingIsStored) {
    EXPECT_EQ(NaSignaalOpPagina(wizard::tsNaam + 1, QStringLiteral("Halfwegregeling")), 0);
}

// The built program itself, as a user starts it: in a folder of its own with a KV.ini that
// logs on to a copy of the demo database, on the offscreen screen; it closes itself.
TEST(KVSAProgramma, StartsOffscreenAndClosesCleanly) {
    QTemporaryDir map;
    const QString programma = map.filePath(QStringLiteral("KVSA"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KVSA_PROGRAMMA), programma));
    const QString database = map.filePath(QStringLiteral("demo.kdb"));
    ASSERT_TRUE(QFile::copy(testutils::demoFile(), database));
    QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner);
    QFile ini(map.filePath(QStringLiteral("KV.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(QStringLiteral("[Firebird]\nDatabase=%1\nUser=SYSDBA\nAutoLogon=1\n")
                  .arg(database)
                  .toUtf8());
    ini.close();

    QProcess kvsa;
    QProcessEnvironment omgeving = QProcessEnvironment::systemEnvironment();
    omgeving.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    omgeving.insert(QStringLiteral("HOME"), map.path());
    omgeving.insert(QStringLiteral("XDG_CONFIG_HOME"), map.filePath(QStringLiteral("config")));
    omgeving.insert(QStringLiteral("XDG_DATA_HOME"), map.filePath(QStringLiteral("data")));
    kvsa.setProcessEnvironment(omgeving);
    kvsa.start(programma, {QStringLiteral("--sluiten-na=300")});
    ASSERT_TRUE(kvsa.waitForStarted(10000));
    ASSERT_TRUE(kvsa.waitForFinished(120000)) << "KVSA did not close";
    EXPECT_EQ(kvsa.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(kvsa.exitCode(), 0) << kvsa.readAllStandardError().toStdString();
}

} // namespace
} // namespace hoofdvenstertest
