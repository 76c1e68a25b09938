#include "HoofdvensterFixture.h"

#include "core/ULogin.h"
#include "system/UserSettings.h"
#include "ui/KVSA.h"
#include "widgets/DBLineEdit.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTimer>

namespace hoofdvenstertest {
namespace {

// Closes the main window once it shows, and notes what was on the screen then.
class Sluiter {
public:
    Sluiter() { Plan(); }
    void Plan() {
        QTimer::singleShot(20, [this] {
            if (FWerknemer != nullptr && FWerknemer->isVisible()) {
                titel = FWerknemer->windowTitle();
                naam = FWerknemer->ENaam->text();
                FWerknemer->close();
            } else if (++pogingen < 500) {
                Plan();
            }
        });
    }
    QString titel;
    QString naam;
    int pogingen = 0;
};

// The program's main block in this process, on a program folder of its own.
class OpstartTest : public ::testing::Test, public TLoginScherm {
protected:
    void SetUp() override {
        ResetGlobals();
        sys::setProgramFolder(map.filePath(QStringLiteral("prog")));
        sys::setSpecialFolder(sys::SpecialFolder::LocalAppData,
                              map.filePath(QStringLiteral("home")));
        sys::setUserSettingsFile(map.filePath(QStringLiteral("settings.conf")));
        ASSERT_TRUE(QDir().mkpath(map.filePath(QStringLiteral("prog"))));
        ZetLoginScherm(this);
    }
    void TearDown() override {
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
        QFile ini(map.filePath(QStringLiteral("prog/KV.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QStringLiteral("[Firebird]\r\nDatabase=%1\r\nUser=%2\r\nAutoLogon=1\r\n")
                      .arg(db.path(), gebruiker)
                      .toUtf8());
    }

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
