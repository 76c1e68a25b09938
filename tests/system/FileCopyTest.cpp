/*
 * Tests sys::copyFile in a temporary folder. A copy must be complete and readable only by its
 * owner, an existing target is replaced or kept by CopyMode, a locked source is refused when the
 * check is asked for, and failures carry an error and leave no stray file. The fixture's make
 * writes a file, contents reads one back (empty when it cannot open), and entries lists the
 * folder, hidden files included, so anything left by a copy would show.
 */
#include "system/FileCopy.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

class FileCopyTest : public ::testing::Test {
protected:
    QString make(const QString& name, const QByteArray& content) {
        const QString path = dir.filePath(name);
        QFile f(path);
        // A failed open is reported but not fatal, so the test goes on and fails later on the
        // content.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
        return path;
    }
    QByteArray contents(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Nothing but the named files is left in the folder (no temporary files).
    QStringList entries() {
        return QDir(dir.path())
            .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    QTemporaryDir dir;
};

TEST_F(FileCopyTest, CopyIsCompleteAndReadableByItsOwnerOnly) {
    // Over 3 MiB and not a round number of blocks, so a dropped short last chunk would show in the
    // comparison.
    const QByteArray data(3 * 1024 * 1024 + 17, 'k');
    const QString source = make(QStringLiteral("bron.kdb"), data);
    // The source is readable by others; the target must still not be, so the source's permissions
    // are not simply carried over.
    QFile::setPermissions(source, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    const QString target = dir.filePath(QStringLiteral("doel.kdb"));

    const auto result = sys::copyFile(source, target, sys::CopyMode::Overwrite);
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    EXPECT_EQ(contents(target), data);
    // 0x0077 masks the group and other bits of QFile::Permissions; all must be clear.
    EXPECT_EQ(QFile::permissions(target) & 0x0077, 0x0000);
    EXPECT_EQ(QFile::permissions(target) & (QFile::ReadOwner | QFile::WriteOwner),
              QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(entries(), (QStringList{"bron.kdb", "doel.kdb"}));
}

TEST_F(FileCopyTest, ExistingTargetIsReplacedOrKeptAsAsked) {
    const QString source = make(QStringLiteral("bron.kdb"), "new");
    const QString target = make(QStringLiteral("doel.kdb"), "old");

    // KeepExisting reports TargetExists and leaves the old content untouched.
    EXPECT_EQ(sys::copyFile(source, target, sys::CopyMode::KeepExisting).status,
              sys::CopyResult::Status::TargetExists);
    EXPECT_EQ(contents(target), QByteArray("old"));

    EXPECT_TRUE(sys::copyFile(source, target, sys::CopyMode::Overwrite).ok());
    EXPECT_EQ(contents(target), QByteArray("new"));
    EXPECT_EQ(entries(), (QStringList{"bron.kdb", "doel.kdb"}));
}

TEST_F(FileCopyTest, SourceHeldByAnotherIsNotCopied) {
    const QString source = make(QStringLiteral("bron.kdb"), "busy");
    const QString target = dir.filePath(QStringLiteral("doel.kdb"));
    // A database engine holds its file with an exclusive lock; a reader with a
    // shared one blocks the copy just as well.
    for (const int lock : {LOCK_EX, LOCK_SH}) {
        // A raw descriptor with a non-blocking flock holds the source the way another process
        // would.
        const int fd = ::open(QFile::encodeName(source).constData(), O_RDONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::flock(fd, lock | LOCK_NB), 0);
        // With the fourth argument true, the copy reports SourceInUse and must not create the
        // target.
        EXPECT_EQ(sys::copyFile(source, target, sys::CopyMode::Overwrite, true).status,
                  sys::CopyResult::Status::SourceInUse);
        EXPECT_FALSE(QFile::exists(target));
        ::close(fd);
    }
    // Closing the descriptor released its lock, so the same call now succeeds.
    EXPECT_TRUE(sys::copyFile(source, target, sys::CopyMode::Overwrite, true).ok());
    EXPECT_EQ(contents(target), QByteArray("busy"));
}

TEST_F(FileCopyTest, FailuresSayWhyAndLeaveNothingBehind) {
    const QString source = make(QStringLiteral("bron.kdb"), "x");
    // A missing source gives Failed with a non-empty error text.
    const auto missing =
        sys::copyFile(dir.filePath(QStringLiteral("none.kdb")),
                      dir.filePath(QStringLiteral("doel.kdb")), sys::CopyMode::Overwrite);
    EXPECT_EQ(missing.status, sys::CopyResult::Status::Failed);
    EXPECT_FALSE(missing.error.isEmpty());

    const auto noFolder = sys::copyFile(source, dir.filePath(QStringLiteral("no/doel.kdb")),
                                        sys::CopyMode::Overwrite);
    EXPECT_EQ(noFolder.status, sys::CopyResult::Status::Failed);
    // The target's folder does not exist; the listing proves no temporary file was left next to
    // the source.
    EXPECT_EQ(entries(), QStringList{"bron.kdb"});
}

} // namespace
