/*
 * Tests the automatic back-up against a real test database, a back-up folder whose name holds a
 * blank, and a clock fixed at 10-12-2026 14:05:09. Each test writes the [KvBackup] section of
 * KV.ini, sets Databasebestand and calls AutomatischeBackup. It then checks the files left in the
 * folder and the messages the scripted dialogs recorded. The log-in fixture supplies the temporary
 * program folder, the KV.ini writer and the dialogs.
 */
#include "LoginFixture.h"

#include "core/basis/BackUp.h"
#include "fb/Attachment.h"
#include "system/Clock.h"
#include "testutils/TestDatabase.h"

namespace {

using logintest::LoginFixture;

class BackUpTest : public LoginFixture {
protected:
    void SetUp() override {
        LoginFixture::SetUp();
        ASSERT_TRUE(QDir().mkpath(backup()));
        // With this fixed moment, every copy made here gets the stamp _101226_1405-09 that
        // expectedCopy and the file lists expect.
        sys::setFixedNow(QDateTime(QDate(2026, 12, 10), QTime(14, 5, 9)));
    }
    void TearDown() override {
        // Undoes the fixed moment with a null QDateTime, in the reverse order of SetUp.
        sys::setFixedNow(QDateTime());
        LoginFixture::TearDown();
    }
    // The folder name holds a blank, so every back-up here goes to a path with a space in it.
    QString backup() const { return root.path() + "/back up"; }
    QStringList backupFiles() const {
        // Lists files only, hidden ones included, sorted by name, so the sub folder that
        // OldFilesOfTheFolderGoFirst makes stays out of the list.
        return QDir(backup()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                                        QDir::Name);
    }
    void iniWithFolder(const QString& folder, const QByteArray& more = {}) {
        // KV.ini holds only the [KvBackup] section with Bestemmingsmap set to folder; more appends
        // further keys such as WisBestandenOuderdan, and an empty folder leaves the value empty.
        writeIni("[KvBackup]\nBestemmingsmap=" + folder.toUtf8() + "\n" + more);
    }
    // The copy's name as BackupNaam builds it from the test database's file, test.kdb, and the
    // fixed moment.
    QString expectedCopy() const { return backup() + "/test.kdb_101226_1405-09.kdb"; }

    testutils::TestDatabase db;
};

TEST_F(BackUpTest, NameOfACopy) {
    const QDateTime moment(QDate(2026, 12, 10), QTime(14, 5, 9));
    // Each case shows one rule: the stamp is day, month and year, then hour and minute, a dash and
    // the seconds; a trailing slash on the folder is not doubled; only the last suffix is repeated
    // after the stamp; a name without a suffix gets none.
    const struct {
        const char* folder;
        const char* file;
        const char* expected;
    } cases[] = {
        {"/backup", "/data/KV.KDB", "/backup/KV.KDB_101226_1405-09.KDB"},
        {"/backup/", "/data/KV.KDB", "/backup/KV.KDB_101226_1405-09.KDB"},
        {"/backup", "/data/kv.fdb.kdb", "/backup/kv.fdb.kdb_101226_1405-09.kdb"},
        {"/backup", "/data/KV", "/backup/KV_101226_1405-09"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BackupNaam(c.folder, c.file, moment), QString::fromUtf8(c.expected)) << c.file;
    }
    // A date whose day, month and year all differ: 3 February 2001 23:00:00 gives 030201_2300-00,
    // with zero minutes and seconds still written as two digits each.
    EXPECT_EQ(BackupNaam("/b", "/d/KV.KDB", QDateTime(QDate(2001, 2, 3), QTime(23, 0, 0))),
              QStringLiteral("/b/KV.KDB_030201_2300-00.KDB"));
}

TEST_F(BackUpTest, ClosedLocalFileIsCopiedForTheOwnerOnly) {
    iniWithFolder(backup());
    Databasebestand = db.path();
    // Databasebestand names a closed local file, so the copy is made without any message.
    AutomatischeBackup();

    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join("|").toStdString();
    ASSERT_EQ(backupFiles(), QStringList{"test.kdb_101226_1405-09.kdb"});
    QFile copy(expectedCopy());
    QFile original(db.path());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), original.readAll());
    // 0x0077 covers every group and other bit in QFile::Permissions, so none of them may be set:
    // only the owner can read the copy.
    EXPECT_EQ(QFile::permissions(expectedCopy()) & 0x0077, 0);

    // A second close in the same second replaces the copy; the copy opens.
    AutomatischeBackup();
    EXPECT_TRUE(dialogs.shown().empty());
    // The same second gives the same name, so the earlier copy is replaced and no second file is
    // added.
    EXPECT_EQ(backupFiles().size(), 1);
    fb::Attachment check;
    fb::ConnectParams params = db.params();
    params.database = expectedCopy();
    // Connecting to the copy shows that it opens as a database, not just that its bytes are equal.
    EXPECT_NO_THROW(check.connect(params));
}

TEST_F(BackUpTest, FileStillAttachedIsNotCopied) {
    iniWithFolder(backup());
    Databasebestand = db.path();
    fb::Attachment attachment;
    // While this attachment holds the database open, the back-up refuses to copy it.
    attachment.connect(db.params());
    AutomatischeBackup();

    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].caption, QStringLiteral("KV.ini back-up mislukt"));
    EXPECT_TRUE(dialogs.shown()[0].text.contains(QStringLiteral("nog in gebruik")));
    EXPECT_TRUE(backupFiles().isEmpty());

    // Once the attachment has disconnected, the same call copies the file, so the refusal came
    // only from the open connection.
    attachment.disconnect();
    AutomatischeBackup();
    EXPECT_EQ(backupFiles(), QStringList{"test.kdb_101226_1405-09.kdb"});
}

TEST_F(BackUpTest, OldFilesOfTheFolderGoFirst) {
    // Today is 10-12-2026: its midnight is the reference.
    const QDateTime midnight(QDate(2026, 12, 10), QTime(0, 0));
    // Ages are counted back from today's midnight, not from the fixed 14:05:09: 7 days and 1 hour
    // lies beyond a 7-day limit, while 6 days and 23 hours lies within it.
    const struct {
        const char* name;
        qint64 secondsBeforeMidnight;
    } files[] = {
        {"old.kdb", (7 * 24 + 1) * 3600},     // 7 days and 1 hour
        {"recent.kdb", (6 * 24 + 23) * 3600}, // 6 days and 23 hours
        {"notes.txt", 30 * 24 * 3600},        // any file counts, not only copies
        {".hidden", 30 * 24 * 3600},
    };
    // Recreates every file with its modification time, and the sub folder, because an earlier case
    // may have deleted some of them.
    const auto make = [&] {
        for (const auto& f : files) {
            QFile file(backup() + "/" + f.name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_TRUE(file.setFileTime(midnight.addSecs(-f.secondsBeforeMidnight),
                                         QFileDevice::FileModificationTime));
        }
        ASSERT_TRUE(QDir().mkpath(backup() + "/sub"));
    };
    // With 7 days only recent.kdb stays, since old.kdb, notes.txt and .hidden are older and go
    // whatever their name; zero, a negative number or a word leaves every file in place.
    const struct {
        const char* days;
        QStringList left;
    } cases[] = {
        {"7", {"recent.kdb"}},
        {"0", {".hidden", "notes.txt", "old.kdb", "recent.kdb"}},
        {"-3", {".hidden", "notes.txt", "old.kdb", "recent.kdb"}},
        {"zeven", {".hidden", "notes.txt", "old.kdb", "recent.kdb"}},
    };
    for (const auto& c : cases) {
        make();
        iniWithFolder(backup(), QByteArray("WisBestandenOuderdan=") + c.days + "\n");
        Databasebestand.clear(); // nothing to copy: only the clean-up runs
        AutomatischeBackup();
        EXPECT_EQ(backupFiles(), c.left) << c.days;
        // The sub folder survives every case: the clean-up removes files only.
        EXPECT_TRUE(QFileInfo(backup() + "/sub").isDir());
        // The clean-up shows no message, not even for a day count it does not accept.
        EXPECT_TRUE(dialogs.shown().empty());
    }
}

TEST_F(BackUpTest, WhatCannotBeCopiedIsSaid) {
    // The same message serves both a server name and a local file that is not found.
    const QString localOnly =
        QStringLiteral("Backup-procedure is alleen geschikt voor lokale databestanden.\n\r"
                       "Verwijder a.u.b. Bestemmingsmap in KV.ini of gebruik lokaal databestand.");
    const QString missingFolder = root.path() + "/nergens";
    // Each case fixes the folder and the database. A name with a host and a colon counts as a
    // server database, and a missing local file is treated the same way. An empty message means
    // AutomatischeBackup must stay silent.
    const struct {
        const char* what;
        QString folder;
        QString database;
        QString message; // empty: nothing shown
    } cases[] = {
        {"folder missing", missingFolder, db.path(),
         "Bestemmingsmap " + missingFolder +
             " voor backup niet gevonden.\n\rControleer a.u.b. KV.ini."},
        {"on a server", backup(), "dbhost:" + db.path(), localOnly},
        {"not found here", backup(), root.path() + "/weg.kdb", localOnly},
        {"no folder named", QString(), db.path(), QString()},
        {"no database name", backup(), QString(), QString()},
    };
    for (const auto& c : cases) {
        dialogs.clear();
        iniWithFolder(c.folder);
        Databasebestand = c.database;
        AutomatischeBackup();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(dialogs.shown().empty()) << c.what;
        } else {
            ASSERT_EQ(dialogs.shown().size(), 1u) << c.what;
            EXPECT_EQ(dialogs.shown()[0].text, c.message) << c.what;
            EXPECT_EQ(dialogs.shown()[0].caption, QStringLiteral("KV.ini back-up mislukt"));
            // Every failure message offers only an OK button.
            EXPECT_EQ(dialogs.shown()[0].buttons, sys::Buttons(sys::Button::Ok));
        }
        // No case, failing or silent, leaves a copy behind.
        EXPECT_TRUE(backupFiles().isEmpty()) << c.what;
    }

    // Without KV.ini nothing happens at all.
    QFile::remove(program() + "/KV.ini");
    // With KV.ini gone there is no Bestemmingsmap, so the call stays silent even though
    // Databasebestand names a real file.
    dialogs.clear();
    Databasebestand = db.path();
    AutomatischeBackup();
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_TRUE(backupFiles().isEmpty());
}

} // namespace
