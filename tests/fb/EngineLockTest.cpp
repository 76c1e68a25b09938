#include "TweeProgrammas.h"
#include "fb/Attachment.h"
#include "fb/FbError.h"
#include "testutils/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <unistd.h>

namespace {

constexpr QFile::Permissions kAnderen = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                        QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
constexpr QFile::Permissions kAlleenEigenaar = QFile::ReadOwner | QFile::WriteOwner |
                                               QFile::ExeOwner | QFile::ReadUser |
                                               QFile::WriteUser | QFile::ExeUser;

// The environment of a program started from a session, before it chose an engine folder.
QProcessEnvironment omgevingVan(const QString& tijdelijk) {
    QProcessEnvironment omgeving = QProcessEnvironment::systemEnvironment();
    omgeving.remove(QStringLiteral("FIREBIRD_LOCK"));
    omgeving.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    omgeving.insert(QStringLiteral("TMPDIR"), tijdelijk);
    return omgeving;
}

bool maak(const QString& map, QFile::Permissions rechten) {
    return QDir().mkpath(map) && QFile::setPermissions(map, rechten);
}

// The embedded engine keeps its lock tables in a folder of the program's user that nobody else
// may enter (so the machine's shared folder, which the server's user may own, plays no part),
// also when someone else took the folder's usual name first: then a fresh one, which the program
// removes when it ends. A temporary folder that is not there is no place for it: /tmp is.
TEST(EngineLock, TheEnginesFolderIsTheUsersOwn) {
    testutils::TestDatabase db;
    const QString uid = QString::number(::getuid());
    const struct {
        const char* naam;
        std::function<void(const QDir&, QProcessEnvironment&)> zetKlaar;
        const char* map; // relative to the test's folder; a trailing "*" for a fresh name
        bool blijft;     // still there when the program ended
    } gevallen[] = {
        {"the user's runtime folder",
         [](const QDir& d, QProcessEnvironment& o) {
             ASSERT_TRUE(maak(d.filePath(QStringLiteral("run")), kAlleenEigenaar));
             o.insert(QStringLiteral("XDG_RUNTIME_DIR"), d.filePath(QStringLiteral("run")));
         },
         "run/kervamo-firebird", true},
        {"a runtime folder others may enter",
         [](const QDir& d, QProcessEnvironment& o) {
             ASSERT_TRUE(maak(d.filePath(QStringLiteral("run")), kAlleenEigenaar | kAnderen));
             o.insert(QStringLiteral("XDG_RUNTIME_DIR"), d.filePath(QStringLiteral("run")));
         },
         "tmp/kervamo-firebird-%1", true},
        {"no runtime folder", [](const QDir&, QProcessEnvironment&) {}, "tmp/kervamo-firebird-%1",
         true},
        {"a temporary folder that is not there",
         [](const QDir& d, QProcessEnvironment& o) {
             o.insert(QStringLiteral("TMPDIR"), d.filePath(QStringLiteral("weg/tmp")));
         },
         "/tmp/kervamo-firebird-%1", true},
        {"the user's folder left open to others",
         [&uid](const QDir& d, QProcessEnvironment&) {
             ASSERT_TRUE(maak(d.filePath(QStringLiteral("tmp/kervamo-firebird-") + uid),
                              kAlleenEigenaar | kAnderen));
         },
         "tmp/kervamo-firebird-%1", true},
        {"the name taken by a link",
         [&uid](const QDir& d, QProcessEnvironment&) {
             ASSERT_TRUE(maak(d.filePath(QStringLiteral("elders")), kAlleenEigenaar));
             ASSERT_TRUE(QFile::link(d.filePath(QStringLiteral("elders")),
                                     d.filePath(QStringLiteral("tmp/kervamo-firebird-") + uid)));
         },
         "tmp/kervamo-firebird-%1-*", false},
        {"a folder the user set",
         [](const QDir& d, QProcessEnvironment& o) {
             ASSERT_TRUE(maak(d.filePath(QStringLiteral("eigen")), kAlleenEigenaar));
             o.insert(QStringLiteral("FIREBIRD_LOCK"), d.filePath(QStringLiteral("eigen")));
         },
         "eigen", true},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.naam);
        QTemporaryDir tijdelijk;
        const QDir d(tijdelijk.path());
        ASSERT_TRUE(d.mkpath(QStringLiteral("tmp")));
        QProcessEnvironment omgeving = omgevingVan(d.filePath(QStringLiteral("tmp")));
        g.zetKlaar(d, omgeving);

        testutils::HoudendProgramma programma(db.path(), omgeving);
        ASSERT_TRUE(programma.isOpen()) << programma.weigering().toStdString();
        // QDir::filePath keeps a path that starts at the root.
        const QString verwacht =
            d.filePath(QString::fromUtf8(g.map).replace(QStringLiteral("%1"), uid));
        const QString map = programma.slotmap();
        if (verwacht.endsWith(QLatin1Char('*'))) {
            EXPECT_TRUE(map.startsWith(verwacht.chopped(1))) << map.toStdString();
            EXPECT_TRUE(QDir(d.filePath(QStringLiteral("elders"))).isEmpty());
        } else {
            EXPECT_EQ(map, verwacht);
        }
        const QFileInfo info(map);
        EXPECT_TRUE(info.isDir() && !info.isSymLink());
        EXPECT_EQ(info.ownerId(), ::getuid());
        EXPECT_EQ(QFile::permissions(map) & kAnderen, QFile::Permissions()) << map.toStdString();
        EXPECT_TRUE(QFileInfo::exists(map + QStringLiteral("/fb_init"))) << "the engine's files";
        programma.laatLos();
        EXPECT_EQ(QFileInfo::exists(map), g.blijft) << map.toStdString();
    }
}

// A lock folder the engine cannot make (its parent is not there) is told in Dutch, naming the
// folder, not the engine's temporary name for it.
TEST(EngineLock, ALockFolderTheEngineCannotMakeIsNamed) {
    testutils::TestDatabase db;
    QTemporaryDir tijdelijk;
    const QString map = tijdelijk.filePath(QStringLiteral("weg/slot"));
    QProcessEnvironment omgeving = QProcessEnvironment::systemEnvironment();
    omgeving.insert(QStringLiteral("FIREBIRD_LOCK"), map);
    testutils::HoudendProgramma programma(db.path(), omgeving);
    ASSERT_FALSE(programma.isOpen());
    EXPECT_TRUE(programma.weigering().startsWith(
        QStringLiteral("De databaseprogrammatuur kan zijn werkmap ") + map +
        QStringLiteral(" niet gebruiken")))
        << programma.weigering().toStdString();
}

// A file one program has open is refused to a second one as in use, whether the second keeps its
// lock tables where the first does or elsewhere (as a program of another user does), and this
// program is refused it too; nothing of the file is harmed.
TEST(EngineLock, AFileOpenInOneProgramIsRefusedToAnotherAsInUse) {
    testutils::TestDatabase db;
    QTemporaryDir elders;
    const QProcessEnvironment hier = QProcessEnvironment::systemEnvironment();
    QProcessEnvironment anders = hier;
    anders.insert(QStringLiteral("FIREBIRD_LOCK"), elders.path());
    const struct {
        const char* naam;
        QProcessEnvironment eerste, tweede;
    } gevallen[] = {{"one lock folder", hier, hier},
                    {"the second elsewhere", hier, anders},
                    {"the first elsewhere", anders, hier}};
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.naam);
        testutils::HoudendProgramma eerste(db.path(), g.eerste);
        ASSERT_TRUE(eerste.isOpen()) << eerste.weigering().toStdString();
        testutils::HoudendProgramma tweede(db.path(), g.tweede);
        EXPECT_FALSE(tweede.isOpen());
        EXPECT_TRUE(tweede.weigering().startsWith(QStringLiteral("Het databestand ") + db.path() +
                                                  QStringLiteral(" is in gebruik bij een ander")))
            << tweede.weigering().toStdString();
        try {
            fb::Attachment a;
            a.connect(db.params());
            ADD_FAILURE() << "opened a file another program has open";
        } catch (const fb::Error& e) {
            EXPECT_TRUE(e.isDatabaseInUse()) << e.message().toStdString();
        }
    }
    EXPECT_EQ(testutils::validatieBevindingen(
                  fb::ServiceLogin{QString(), QStringLiteral("SYSDBA"), QString()}, db.path()),
              QString());
    fb::Attachment a;
    EXPECT_NO_THROW(a.connect(db.params()));
}

} // namespace
