#include "FakeService.h"
#include "Terugzetgevallen.h"
#include "core/beheer/AdminTool.h"
#include "system/UserSettings.h"
#include "testutils/AnderProgramma.h"
#include "testutils/FirebirdServer.h"
#include "testutils/TestDatabase.h"
#include "testutils/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace {

using terugzetten::Schade;

constexpr int kWerknemers = 3000;

// The restore's marks go to the user's settings: a file of the test's own.
struct EigenInstellingen {
    EigenInstellingen() {
        sys::setUserSettingsFile(dir.filePath(QStringLiteral("instellingen.conf")));
    }
    ~EigenInstellingen() { sys::setUserSettingsFile({}); }
    QTemporaryDir dir;
};

// Through a server, as the tool does when the database is reached through it: a
// failed restore has the server drop what it made, and a file to be replaced is replaced only
// by a backup that restored completely.
TEST(AdminToolServerTerugzetten, OnlyACompleteRestoreLeavesAFile) {
    const EigenInstellingen instellingen;
    testutils::FirebirdServer server;
    const QString bestaand =
        server.copyDatabase(testutils::templateFile(), QStringLiteral("bestaand.kdb"));
    const QString map = QFileInfo(bestaand).path();

    testutils::TestDatabase bron;
    terugzetten::VulWerknemers(bron.params(), kWerknemers);
    const QString goed = map + QStringLiteral("/kv.gbk");
    terugzetten::MaakBackup(bron.path(), goed);
    QFile::setPermissions(goed, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);

    TTerugzetOpdracht o;
    o.Login = fb::ServiceLogin{server.host(), QStringLiteral("SYSDBA"), server.adminPassword()};
    fb::ConnectParams p;
    p.user = QStringLiteral("SYSDBA");
    p.password = server.adminPassword();
    QStringList uitvoer;
    const auto zetTerug = [&]() -> QString {
        fb::ServiceManager s;
        s.attach(o.Login);
        uitvoer.clear();
        try {
            ZetTerug(s, o, [&](const QString& r) {
                if (!r.contains(QStringLiteral("restoring"))) {
                    uitvoer.append(r);
                }
            });
        } catch (const TTerugzetFout& e) {
            return e.Melding();
        }
        return {};
    };

    for (const auto& g : terugzetten::kGevallen) {
        SCOPED_TRACE(g.Naam);
        const bool heel = g.Soort == Schade::Geen;
        o.Backup = heel ? goed : map + QStringLiteral("/kv%1.gbk").arg(int(g.Soort));
        if (!heel) {
            terugzetten::Beschadig(goed, g.Soort, o.Backup);
            QFile::setPermissions(o.Backup,
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
        }

        o.Doel = map + QStringLiteral("/nieuw%1.kdb").arg(int(g.Soort));
        o.Opties = fb::RestoreOption::CreateNewDB;
        const QString fout = zetTerug();
        EXPECT_FALSE(QFileInfo::exists(TerugzetWerkbestand(o.Doel)));
        if (heel) {
            EXPECT_TRUE(fout.isEmpty()) << fout.toStdString();
            p.database = server.databaseName(o.Doel);
            EXPECT_EQ(terugzetten::AantalWerknemers(p), kWerknemers);
        } else {
            EXPECT_TRUE(
                fout.startsWith(QStringLiteral("Het terugzetten van de backup is mislukt.")))
                << fout.toStdString();
            EXPECT_FALSE(QFileInfo::exists(o.Doel));
        }

        o.Doel = bestaand;
        o.Opties = fb::RestoreOption::Replace;
        p.database = server.databaseName(bestaand);
        const int voor = terugzetten::AantalWerknemers(p);
        const QString fout2 = zetTerug();
        EXPECT_FALSE(QFileInfo::exists(TerugzetWerkbestand(o.Doel)));
        if (heel) {
            EXPECT_TRUE(fout2.isEmpty()) << fout2.toStdString();
            EXPECT_EQ(terugzetten::AantalWerknemers(p), kWerknemers);
        } else {
            EXPECT_FALSE(fout2.isEmpty());
            EXPECT_EQ(terugzetten::AantalWerknemers(p), voor);
        }
    }
}

// What a failed restore through the server left under its work name and the server cannot
// drop: removed where this computer sees it; when it still stays, the user is told its name
// and that it is incomplete and must not be used. The target's own name stays free.
TEST(AdminToolServerTerugzetten, AHalfFileTheServerCannotDropIsRemovedOrNamedAsIncomplete) {
    const EigenInstellingen instellingen;
    testutils::FirebirdServer server;
    const QString map =
        QFileInfo(server.copyDatabase(testutils::templateFile(), QStringLiteral("x.kdb"))).path();
    const struct {
        const char* Naam;
        bool Blijft; // the half file is one this computer cannot remove either
    } gevallen[] = {{"removable", false}, {"stays", true}};
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.Naam);
        const QString doel = map + QStringLiteral("/half-%1.kdb").arg(QString::fromUtf8(g.Naam));
        const QString half = TerugzetWerkbestand(doel);
        auto script = std::make_shared<FakeScript>();
        script->lines = {QStringLiteral("gbak: restoring domain RDB$1")};
        script->error = fb::Error(QStringLiteral("Error reading data from the connection."));
        std::promise<void> los;
        script->holdAfterLines = los.get_future().share();
        FakeService service(script);
        TTerugzetOpdracht o;
        o.Backup = map + QStringLiteral("/kv.gbk");
        o.Doel = doel;
        o.Opties = fb::RestoreOption::CreateNewDB;
        o.Login = fb::ServiceLogin{server.host(), QStringLiteral("SYSDBA"), server.adminPassword()};
        std::promise<void> bezig;
        QString fout;
        std::thread terug([&] {
            try {
                ZetTerug(service, o, [&](const QString&) { LaatLos(bezig); });
            } catch (const TTerugzetFout& e) {
                fout = e.Melding();
            }
        });
        // While the restore runs, the start of its file appears: not yet a database.
        bezig.get_future().wait();
        if (g.Blijft) {
            ASSERT_TRUE(QDir().mkpath(half + QStringLiteral("/deel")));
        } else {
            QFile begin(half);
            ASSERT_TRUE(begin.open(QIODevice::WriteOnly));
            begin.write(QByteArray(1024, '\x01'));
        }
        LaatLos(los);
        terug.join();

        EXPECT_TRUE(fout.startsWith(QStringLiteral("Het terugzetten van de backup is mislukt.")))
            << fout.toStdString();
        EXPECT_EQ(QFileInfo::exists(half), g.Blijft);
        EXPECT_FALSE(QFileInfo::exists(doel));
        EXPECT_EQ(fout.contains(half + QStringLiteral(" is onvolledig teruggezet en mag niet "
                                                      "worden gebruikt.")),
                  g.Blijft)
            << fout.toStdString();
    }
}

// A work file that another program holds (an earlier restore's leftover someone opened) is in
// use, not a half database: the restore stops and says so, and the file stays.
TEST(AdminToolServerTerugzetten, AWorkFileAnotherProgramHoldsIsToldAsInUseAndKept) {
    const EigenInstellingen instellingen;
    testutils::FirebirdServer server;
    const QString bestaand =
        server.copyDatabase(testutils::templateFile(), QStringLiteral("bestaand.kdb"));
    const QString map = QFileInfo(bestaand).path();
    const QString backup = map + QStringLiteral("/kv.gbk");
    terugzetten::MaakBackup(bestaand, backup);
    QFile::setPermissions(backup, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);

    TTerugzetOpdracht o;
    o.Backup = backup;
    o.Doel = map + QStringLiteral("/nieuw.kdb");
    o.Opties = fb::RestoreOption::CreateNewDB;
    o.Login = fb::ServiceLogin{server.host(), QStringLiteral("SYSDBA"), server.adminPassword()};
    const QString werk = TerugzetWerkbestand(o.Doel);
    ASSERT_TRUE(QFile::copy(testutils::templateFile(), werk));
    QFile::setPermissions(werk, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                    QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther);
    testutils::AnderProgramma ander(werk);
    ASSERT_TRUE(ander.open()) << ander.fout().toStdString();

    QString fout;
    try {
        fb::ServiceManager s;
        s.attach(o.Login);
        ZetTerug(s, o, [](const QString&) {});
    } catch (const TTerugzetFout& e) {
        fout = e.Melding();
    }
    EXPECT_TRUE(fout.contains(QStringLiteral("is in gebruik bij een ander programma")))
        << fout.toStdString();
    EXPECT_FALSE(fout.contains(QStringLiteral("beschadigd"))) << fout.toStdString();
    EXPECT_TRUE(QFileInfo::exists(werk));
    EXPECT_FALSE(QFileInfo::exists(o.Doel));
}

} // namespace
