/*
 * Copies a file so that the target is either complete or untouched. The data goes to a hidden
 * temporary file in the target's folder and is flushed and synced. It then takes the target's name
 * by rename in Overwrite mode, or by hard link when keeping an existing target. With lockSource,
 * the source's exclusive flock is held until the function returns and the QFile closes.
 */
#include "FileCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace sys {
namespace {

CopyResult failed(const QString& error) {
    return {CopyResult::Status::Failed, error};
}

QString systemError(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}

void syncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

CopyResult copyFile(const QString& source, const QString& target, CopyMode mode, bool lockSource) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        return failed(in.errorString());
    }
    // Non-blocking, so a source another process holds locked is reported at once as SourceInUse
    // instead of waiting.
    if (lockSource && ::flock(in.handle(), LOCK_EX | LOCK_NB) != 0) {
        const int code = errno;
        if (code == EWOULDBLOCK) {
            return {CopyResult::Status::SourceInUse, {}};
        }
        return failed(systemError(code));
    }
    // An early check that saves the work of copying; the hard link below checks again, for a
    // target that appears meanwhile.
    if (mode == CopyMode::KeepExisting && QFileInfo::exists(target)) {
        return {CopyResult::Status::TargetExists, {}};
    }

    const QFileInfo targetInfo(target);
    // Kept in the same folder as the target, so the final rename or link stays within one file
    // system.
    QTemporaryFile out(targetInfo.absolutePath() + QStringLiteral("/.") + targetInfo.fileName() +
                       QStringLiteral(".XXXXXX"));
    // From here on, every early return lets QTemporaryFile remove the partial temporary file.
    if (!out.open()) {
        return failed(out.errorString());
    }
    constexpr qint64 kChunk = 1 << 20;
    while (!in.atEnd()) {
        const QByteArray block = in.read(kChunk);
        if (block.isEmpty() && in.error() != QFileDevice::NoError) {
            return failed(in.errorString());
        }
        if (out.write(block) != block.size()) {
            return failed(out.errorString());
        }
    }
    // The data is on disk before the name changes, so a crash cannot leave the target name on a
    // partial file.
    if (!out.flush() || ::fsync(out.handle()) != 0) {
        return failed(out.errorString());
    }
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    const QByteArray from = QFile::encodeName(out.fileName());
    const QByteArray to = QFile::encodeName(targetInfo.absoluteFilePath());
    if (mode == CopyMode::Overwrite) {
        if (std::rename(from.constData(), to.constData()) != 0) {
            return failed(systemError(errno));
        }
    } else if (::link(from.constData(), to.constData()) != 0) {
        // A hard link never replaces an existing name, unlike a rename.
        const int code = errno;
        if (code == EEXIST) {
            return {CopyResult::Status::TargetExists, {}};
        }
        return failed(systemError(code));
    } else {
        ::unlink(from.constData());
    }
    // After the rename or unlink the temporary name no longer exists, so nothing is left for the
    // destructor to remove.
    out.setAutoRemove(false);
    // Syncs the folder so that the new name itself survives a crash.
    syncFolder(targetInfo.absolutePath());
    return {CopyResult::Status::Copied, {}};
}

} // namespace sys
