#include "Terugzetgevallen.h"
#include "Wachten.h"
#include "core/basis/UGetShareInfo.h"
#include "core/beheer/AdminTool.h"
#include "core/gegevens/CDU_SA.h"
#include "core/gegevens/ULogin.h"
#include "system/UserSettings.h"
#include "testutils/ScriptedDialogs.h"
#include "testutils/TestDatabase.h"
#include "ui/frmAdminToolU.h"
#include "ui/frmVerboseU.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include <fcntl.h>
#include <unistd.h>

namespace {

using terugzetten::Schade;

constexpr int kWerknemers = 3000;

QByteArray Inhoud(const QString& pad) {
    QFile f(pad);
    return f.open(QIODevice::ReadOnly)
               ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1)
               : QByteArray();
}

fb::ConnectParams Op(const QString& pad) {
    fb::ConnectParams p;
    p.database = pad;
    p.user = QStringLiteral("SYSDBA");
    return p;
}

// Restores with the engine in this process, as the tool does; the failure's text, or empty.
QString ZetTerugLokaal(const QString& backup, const QString& doel, fb::RestoreOptions opties) {
    TTerugzetOpdracht o;
    o.Backup = backup;
    o.Doel = doel;
    o.Opties = opties;
    o.Login = fb::ServiceLogin{QString(), QStringLiteral("SYSDBA"), QString()};
    fb::ServiceManager s;
    s.attach(o.Login);
    try {
        ZetTerug(s, o, [](const QString&) {});
    } catch (const TTerugzetFout& e) {
        return e.Melding();
    }
    return {};
}

class AdminToolDbTerugzetten : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The restore's marks go to the user's settings: a file of the tests' own.
        instellingen_ = std::make_unique<QTemporaryDir>();
        sys::setUserSettingsFile(instellingen_->filePath(QStringLiteral("instellingen.conf")));
        bron_ = std::make_unique<testutils::TestDatabase>();
        terugzetten::VulWerknemers(bron_->params(), kWerknemers);
        terugzetten::MaakBackup(bron_->path(), Backup(Schade::Geen));
        for (const auto& g : terugzetten::kGevallen) {
            if (g.Soort != Schade::Geen) {
                terugzetten::Beschadig(Backup(Schade::Geen), g.Soort, Backup(g.Soort));
            }
        }
    }
    static void TearDownTestSuite() {
        bron_.reset();
        sys::setUserSettingsFile({});
        instellingen_.reset();
    }
    static QString Backup(Schade s) {
        return bron_->dir() + QStringLiteral("/kv%1.gbk").arg(static_cast<int>(s));
    }
    // The tool works on the local engine as SYSDBA, its database the folder of the targets.
    void ZetLoginVanDeTool() const {
        AdminDatabaseName = map.path();
        AdminDatabaseFile = map.path();
        AdminServerName = Computernaam();
        AdminUserName = QStringLiteral("SYSDBA");
        AdminPassword.clear();
        AdminServiceServer.clear();
    }

    static std::unique_ptr<testutils::TestDatabase> bron_;
    static std::unique_ptr<QTemporaryDir> instellingen_;
    testutils::TestDatabase map; // a folder for the targets, beside a database to replace
};

std::unique_ptr<testutils::TestDatabase> AdminToolDbTerugzetten::bron_;
std::unique_ptr<QTemporaryDir> AdminToolDbTerugzetten::instellingen_;

// Only a restore that completed gives the target its name; a failed one leaves no file of its
// own and never touches a file that was there, also when that file was to be replaced.
TEST_F(AdminToolDbTerugzetten, OnlyACompleteRestoreGivesTheTargetItsName) {
    for (const auto& g : terugzetten::kGevallen) {
        SCOPED_TRACE(g.Naam);
        const bool goed = g.Soort == Schade::Geen;
        const QString nieuw = map.dir() + QStringLiteral("/nieuw%1.kdb").arg(int(g.Soort));
        const QString fout = ZetTerugLokaal(Backup(g.Soort), nieuw, fb::RestoreOption::CreateNewDB);
        EXPECT_FALSE(QFileInfo::exists(TerugzetWerkbestand(nieuw)));
        if (goed) {
            EXPECT_TRUE(fout.isEmpty()) << fout.toStdString();
            EXPECT_EQ(terugzetten::AantalWerknemers(Op(nieuw)), kWerknemers);
        } else {
            EXPECT_TRUE(
                fout.startsWith(QStringLiteral("Het terugzetten van de backup is mislukt.")))
                << fout.toStdString();
            EXPECT_FALSE(QFileInfo::exists(nieuw));
        }

        // Over an existing database, chosen to be replaced.
        const int bestaand = terugzetten::AantalWerknemers(Op(map.path()));
        const QString fout2 =
            ZetTerugLokaal(Backup(g.Soort), map.path(), fb::RestoreOption::Replace);
        EXPECT_FALSE(QFileInfo::exists(TerugzetWerkbestand(map.path())));
        if (goed) {
            EXPECT_TRUE(fout2.isEmpty()) << fout2.toStdString();
            EXPECT_EQ(terugzetten::AantalWerknemers(Op(map.path())), kWerknemers);
            // The restored file holds personal data: its owner's only.
            EXPECT_EQ(QFile::permissions(map.path()) & (QFile::ReadGroup | QFile::ReadOther),
                      QFile::Permissions());
        } else {
            EXPECT_FALSE(fout2.isEmpty());
            EXPECT_EQ(terugzetten::AantalWerknemers(Op(map.path())), bestaand);
        }
    }
}

TEST_F(AdminToolDbTerugzetten, AnExistingFileIsOnlyReplacedWhenChosen) {
    const QByteArray bestaand = Inhoud(map.path());
    const QString fout =
        ZetTerugLokaal(Backup(Schade::Geen), map.path(), fb::RestoreOption::CreateNewDB);
    EXPECT_TRUE(fout.contains(QStringLiteral("bestaat al"))) << fout.toStdString();
    EXPECT_EQ(Inhoud(map.path()), bestaand);

    // Not while it is in use.
    fb::Attachment open;
    open.connect(map.params());
    const QString inGebruik =
        ZetTerugLokaal(Backup(Schade::Geen), map.path(), fb::RestoreOption::Replace);
    EXPECT_FALSE(inGebruik.isEmpty());
    open.disconnect();
    EXPECT_EQ(terugzetten::AantalWerknemers(Op(map.path())), 0);
}

// Killed half-way, the restore leaves nothing under the target's name; the next restore to
// that name cleans up what it left and succeeds.
TEST_F(AdminToolDbTerugzetten, KilledHalfWayLeavesNoTargetAndTheNextRestoreCleansUp) {
    const struct {
        const char* Moment;
        const char* Merk; // the output line at which the child is stopped and killed
    } momenten[] = {
        {"early", "restoring data for table"},
        {"late", "activating and creating deferred index"},
    };
    for (const auto& m : momenten) {
        SCOPED_TRACE(m.Moment);
        const QString doel = map.dir() + QStringLiteral("/gedood-%1.kdb").arg(m.Moment);
        QProcess kind;
        kind.start(QStringLiteral(KV_TERUGZET_KIND),
                   {Backup(Schade::Geen), doel, QString::fromLatin1(m.Merk)});
        ASSERT_TRUE(kind.waitForStarted(10000));
        QByteArray uitvoer;
        // A minute at most: a read returns with every line, and a restore writes hundreds.
        const QDeadlineTimer uiterlijk(60000);
        while (!uitvoer.contains("STOP\n") && kind.state() == QProcess::Running &&
               !uiterlijk.hasExpired()) {
            kind.waitForReadyRead(100);
            uitvoer += kind.readAllStandardOutput();
        }
        ASSERT_TRUE(uitvoer.contains("STOP\n")) << uitvoer.toStdString();
        ASSERT_EQ(kind.state(), QProcess::Running);
        kind.kill(); // SIGKILL
        ASSERT_TRUE(kind.waitForFinished(10000));
        EXPECT_EQ(kind.exitStatus(), QProcess::CrashExit);
        const QString werk = TerugzetWerkbestand(doel);
        EXPECT_TRUE(QFileInfo::exists(werk));
        EXPECT_FALSE(QFileInfo::exists(doel));

        EXPECT_EQ(ZetTerugLokaal(Backup(Schade::Geen), doel, fb::RestoreOption::CreateNewDB),
                  QString());
        EXPECT_FALSE(QFileInfo::exists(werk));
        EXPECT_EQ(terugzetten::AantalWerknemers(Op(doel)), kWerknemers);
    }
}

// In the tool: a failed restore says so in Dutch and ends its report with the error.
TEST_F(AdminToolDbTerugzetten, TheToolTellsAFailedRestore) {
    testutils::ScriptedDialogs dialogs;
    ZetLoginVanDeTool();
    TfrmAdminTool tool;
    const QString doel = map.dir() + QStringLiteral("/terug.kdb");
    tool.EBackupnaamRestore->setText(Backup(Schade::HalfAfgebroken));
    tool.ERestoreNaam->setText(doel);
    KlikEnWacht(tool, tool.BTerugzetten);

    EXPECT_FALSE(QFileInfo::exists(doel));
    ASSERT_EQ(dialogs.shown().size(), 1U);
    EXPECT_TRUE(dialogs.shown()[0].text.startsWith(
        QStringLiteral("Het terugzetten van de backup is mislukt.")));
    ASSERT_FALSE(tool.Verslagen().isEmpty());
    const TfrmVerbose* verslag = tool.Verslagen().last();
    EXPECT_TRUE(verslag->isVisible());
    ASSERT_FALSE(verslag->Foutregels().isEmpty());
    EXPECT_EQ(verslag->Foutregels().first(),
              QStringLiteral("Het terugzetten van de backup is mislukt."));
    AdminDatabaseName.clear();
    AdminDatabaseFile.clear();
}

// Runs `werk` with this process's standard output caught in a file and standard input
// empty, as when the program runs without a console; what reached the output.
QByteArray Console(const std::function<void()>& werk) {
    QTemporaryFile vang;
    EXPECT_TRUE(vang.open());
    std::fflush(stdout);
    const int uit = dup(STDOUT_FILENO);
    const int in = dup(STDIN_FILENO);
    const int leeg = ::open("/dev/null", O_RDONLY);
    dup2(vang.handle(), STDOUT_FILENO);
    dup2(leeg, STDIN_FILENO);
    ::close(leeg);
    werk();
    std::fflush(stdout);
    dup2(uit, STDOUT_FILENO);
    dup2(in, STDIN_FILENO);
    ::close(uit);
    ::close(in);
    std::clearerr(stdin);
    vang.seek(0);
    return vang.readAll();
}

// A file that is no backup, or no complete one, is told in Dutch; the engine's questions for
// a next volume reach neither the console nor the report.
TEST_F(AdminToolDbTerugzetten, AFileThatIsNoCompleteBackupIsToldInDutchAndNothingAsksForMore) {
    const QString rommel = map.dir() + QStringLiteral("/rommel.gbk");
    const QString leeg = map.dir() + QStringLiteral("/leeg.gbk");
    {
        QFile f(rommel);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (int i = 0; i < 4096; ++i) {
            f.putChar(static_cast<char>((i * 7919 + 13) % 251));
        }
        QFile g(leeg);
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    }
    const QString kort = map.dir() + QStringLiteral("/kort.gbk");
    const QString beschadigd = map.dir() + QStringLiteral("/beschadigd.gbk");
    {
        QFile goed(Backup(Schade::Geen));
        ASSERT_TRUE(goed.open(QIODevice::ReadOnly));
        QByteArray inhoud = goed.readAll();
        QFile k(kort);
        ASSERT_TRUE(k.open(QIODevice::WriteOnly));
        k.write(inhoud.left(20));
        const qsizetype naam = inhoud.indexOf("AANSTELLINGEN");
        ASSERT_GT(naam, 0);
        inhoud.replace(naam, 3, QByteArray(3, '\xff'));
        QFile b(beschadigd);
        ASSERT_TRUE(b.open(QIODevice::WriteOnly));
        b.write(inhoud);
    }
    const auto geenBackup = [](const QString& pad) -> QString {
        return QStringLiteral("Het bestand ") + pad +
               QStringLiteral(" is geen backup van een databestand, of geen volledige.");
    };
    const struct {
        const char* Naam;
        QString Backup;
        QString Verwacht;
    } gevallen[] = {
        {"garbage", rommel, geenBackup(rommel)},
        {"empty", leeg, geenBackup(leeg)},
        {"database file", map.path(), geenBackup(map.path())},
        {"cut backup", Backup(Schade::HalfAfgebroken),
         QStringLiteral("De backup is onvolledig of beschadigd")},
        // The restore ends without a word and makes no database.
        {"cut to 20 bytes", kort, geenBackup(kort)},
        // A table's name that is no valid text: the server stops at the metadata.
        {"damaged metadata", beschadigd,
         QStringLiteral("De backup ") + beschadigd +
             QStringLiteral(" is beschadigd en kan niet worden teruggezet.\n(Melding van de "
                            "server: ")},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.Naam);
        const QString doel = map.dir() + QStringLiteral("/uit-%1.kdb").arg(g.Naam);
        TTerugzetOpdracht o;
        o.Backup = g.Backup;
        o.Doel = doel;
        o.Opties = fb::RestoreOption::CreateNewDB;
        o.Login = fb::ServiceLogin{QString(), QStringLiteral("SYSDBA"), QString()};
        QStringList verslag;
        QString fout;
        const QByteArray console = Console([&] {
            fb::ServiceManager s;
            s.attach(o.Login);
            try {
                ZetTerug(s, o, [&](const QString& r) { verslag << r; });
            } catch (const TTerugzetFout& e) {
                fout = e.Melding();
            }
        });
        EXPECT_TRUE(fout.startsWith(QStringLiteral("Het terugzetten van de backup is mislukt.\n") +
                                    g.Verwacht))
            << fout.toStdString();
        EXPECT_FALSE(fout.contains(QStringLiteral("expected backup"))) << fout.toStdString();
        EXPECT_FALSE(console.contains("Press return")) << console.toStdString();
        EXPECT_FALSE(console.contains("Name:")) << console.toStdString();
        const QString alles = verslag.join(QLatin1Char('\n')) + fout;
        EXPECT_FALSE(alles.contains(QStringLiteral("Press return"))) << alles.toStdString();
        EXPECT_FALSE(alles.contains(QStringLiteral("Name:"))) << alles.toStdString();
        EXPECT_FALSE(QFileInfo::exists(doel));
    }
}

// Two files in maintenance shutdown under a target's name. One its administrator shut down
// with the engine's own tool: told as "in onderhoudsstand" with what brings it back, never
// offered for replacing, and a restore to its name leaves it as it was. The other left by a
// restore that stopped half-way while the target bore the restore's mark (a restore through a
// server sets it while the server writes the real name, and the server stopped): told as
// incomplete, and the tool's next restore to that name offers to replace it.
TEST_F(AdminToolDbTerugzetten, AShutDownDatabaseIsNoHalfRestoreButAMarkedOneIs) {
    const QString gesloten = map.dir() + QStringLiteral("/gesloten.kdb");
    ASSERT_TRUE(QFile::copy(map.path(), gesloten));
    QProcess gfix;
    gfix.start(QStandardPaths::findExecutable(QStringLiteral("gfix")),
               {QStringLiteral("-shut"), QStringLiteral("full"), QStringLiteral("-force"),
                QStringLiteral("0"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), gesloten});
    ASSERT_TRUE(gfix.waitForFinished(60000));
    ASSERT_EQ(gfix.exitCode(), 0) << gfix.readAllStandardError().toStdString();

    const QString half = map.dir() + QStringLiteral("/achtergelaten.kdb");
    ZetTerugzetmerk(half, true);
    Console([&] {
        fb::ServiceManager s;
        s.attach(fb::ServiceLogin{QString(), QStringLiteral("SYSDBA"), QString()});
        s.start(fb::ServiceRequest::restore(Backup(Schade::HalfAfgebroken), half,
                                            fb::RestoreOption::CreateNewDB, 4096, false));
        try {
            WachtTotKlaar(s);
        } catch (const fb::Error&) {
            // the end of the backup stops it
        }
    });
    ASSERT_TRUE(QFileInfo::exists(half));

    const fb::ServiceLogin lokaal{QString(), QStringLiteral("SYSDBA"), QString()};
    EXPECT_FALSE(IsOnvoltooidTerugzetbestand(lokaal, gesloten));
    EXPECT_TRUE(IsOnvoltooidTerugzetbestand(lokaal, half));
    EXPECT_FALSE(IsOnvoltooidTerugzetbestand(lokaal, map.path()));
    EXPECT_TRUE(OnderhoudsstandTekst(gesloten).contains(QStringLiteral("in onderhoudsstand")));
    EXPECT_TRUE(OnderhoudsstandTekst(gesloten).contains(QStringLiteral("gfix -online")));
    EXPECT_FALSE(OnderhoudsstandTekst(gesloten).contains(QStringLiteral("terug")));
    EXPECT_TRUE(OnderhoudsstandTekst(half).contains(QStringLiteral("Zet de backup opnieuw terug")));

    // The administrator's full shutdown lets in nobody: the log-in tells the text above.
    try {
        fb::Attachment a;
        a.connect(Op(gesloten));
        ADD_FAILURE() << "opened a database in full shutdown";
    } catch (const fb::Error& e) {
        EXPECT_TRUE(e.isShutdown()) << e.message().toStdString();
    }
    testutils::ScriptedDialogs dialogs;
    {
        TCDU cdu;
        cdu.IBDatabase1.connect(Op(half)); // the owner still gets in
        EXPECT_FALSE(cdu.OpenDatabase());
        ASSERT_EQ(dialogs.shown().size(), 1U);
        EXPECT_TRUE(dialogs.shown()[0].text.contains(OnderhoudsstandTekst(half)))
            << dialogs.shown()[0].text.toStdString();
        EXPECT_FALSE(cdu.IBDatabase1.isConnected());
    }
    dialogs.clear();

    ZetLoginVanDeTool();
    const QByteArray voor = Inhoud(gesloten);
    {
        TfrmAdminTool tool;
        tool.EBackupnaamRestore->setText(Backup(Schade::Geen));
        tool.ERestoreNaam->setText(gesloten);
        KlikEnWacht(tool, tool.BTerugzetten);
    }
    ASSERT_EQ(dialogs.shown().size(), 1U) << dialogs.texts().join('|').toStdString();
    EXPECT_TRUE(dialogs.shown()[0].text.contains(QStringLiteral("bestaat al")))
        << dialogs.shown()[0].text.toStdString();
    EXPECT_EQ(Inhoud(gesloten), voor);
    dialogs.clear();

    // Chosen to be replaced, it is kept as well: told as in maintenance, with what brings it
    // back, not as a lost connection.
    {
        TfrmAdminTool tool;
        tool.RestoreOpties = fb::RestoreOption::Replace;
        tool.EBackupnaamRestore->setText(Backup(Schade::Geen));
        tool.ERestoreNaam->setText(gesloten);
        KlikEnWacht(tool, tool.BTerugzetten);
    }
    ASSERT_EQ(dialogs.shown().size(), 1U) << dialogs.texts().join('|').toStdString();
    const QString vervangen = dialogs.shown()[0].text;
    EXPECT_TRUE(vervangen.contains(OnderhoudsstandTekst(gesloten))) << vervangen.toStdString();
    EXPECT_FALSE(vervangen.contains(QStringLiteral("verbroken"))) << vervangen.toStdString();
    EXPECT_EQ(Inhoud(gesloten), voor);
    dialogs.clear();

    {
        TfrmAdminTool tool;
        tool.EBackupnaamRestore->setText(Backup(Schade::Geen));
        tool.ERestoreNaam->setText(half);
        dialogs.answer(sys::Button::Yes);
        KlikEnWacht(tool, tool.BTerugzetten);
    }
    ASSERT_FALSE(dialogs.shown().empty());
    EXPECT_EQ(dialogs.shown()[0].text, OnvoltooidVervangenVraag(half));
    EXPECT_EQ(dialogs.shown().size(), 1U) << dialogs.texts().join('|').toStdString();
    EXPECT_FALSE(IsOnvoltooidTerugzetbestand(lokaal, half));
    EXPECT_FALSE(HeeftTerugzetmerk(half));
    EXPECT_EQ(terugzetten::AantalWerknemers(Op(half)), kWerknemers);
    AdminDatabaseName.clear();
    AdminDatabaseFile.clear();
}

// A backup of another database (one table X) takes no database's place: refused in Dutch,
// naming the backup, and the target stays as it was.
TEST_F(AdminToolDbTerugzetten, ABackupOfAnotherDatabaseIsRefusedAndTheTargetKept) {
    const QString vreemd = map.dir() + QStringLiteral("/vreemd.fdb");
    {
        fb::Attachment a;
        a.create(Op(vreemd));
        fb::Transaction tx(a);
        fb::execute(tx, QStringLiteral("create table X (I integer)"));
        tx.commit();
    }
    const QString backup = map.dir() + QStringLiteral("/vreemd.gbk");
    terugzetten::MaakBackup(vreemd, backup);
    const int voor = terugzetten::AantalWerknemers(Op(map.path()));
    const QString nieuw = map.dir() + QStringLiteral("/uitvreemd.kdb");
    const struct {
        const char* Naam;
        QString Doel;
        fb::RestoreOptions Opties;
    } gevallen[] = {{"new file", nieuw, fb::RestoreOption::CreateNewDB},
                    {"replace", map.path(), fb::RestoreOption::Replace}};
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.Naam);
        const QString fout = ZetTerugLokaal(backup, g.Doel, g.Opties);
        EXPECT_TRUE(fout.startsWith(QStringLiteral("Het terugzetten van de backup is mislukt.\n"
                                                   "Het bestand ") +
                                    backup +
                                    QStringLiteral(" is geen backup van een Kervamo-databestand")))
            << fout.toStdString();
        EXPECT_FALSE(QFileInfo::exists(TerugzetWerkbestand(g.Doel)));
    }
    EXPECT_FALSE(QFileInfo::exists(nieuw));
    EXPECT_EQ(terugzetten::AantalWerknemers(Op(map.path())), voor); // still this system's
}

} // namespace
