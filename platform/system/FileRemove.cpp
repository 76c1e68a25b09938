/*
 * Removes, replaces or just tests a file only while holding the exclusive flock a database engine
 * keeps on its file. Each public function hands underLock a system call. underLock takes the lock
 * without blocking on a fresh descriptor and runs the call only if it got the lock; closing the
 * descriptor releases it.
 */
#include "FileRemove.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <unistd.h>

namespace sys {
namespace {

QString systemText(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}

// Runs `action` (a system call: 0 on success, else errno set) while this process holds the
// lock a database engine takes on its file.
RemoveResult underLock(const QString& fileName, const std::function<int()>& action) {
    const QByteArray name = QFile::encodeName(fileName);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    // A file that cannot be opened, a missing one included, is reported as Failed with the
    // system's text, never as InUse.
    if (fd < 0) {
        return {RemoveResult::Status::Failed, systemText(errno)};
    }
    RemoveResult result{RemoveResult::Status::Removed, {}};
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int code = errno;
        // EWOULDBLOCK means another descriptor holds the lock, so the result is InUse; any other
        // lock error is Failed.
        result = code == EWOULDBLOCK ? RemoveResult{RemoveResult::Status::InUse, {}}
                                     : RemoveResult{RemoveResult::Status::Failed, systemText(code)};
    } else if (action() != 0) {
        result = {RemoveResult::Status::Failed, systemText(errno)};
    }
    ::close(fd); // lets go of the lock
    return result;
}

} // namespace

RemoveResult removeFileUnlessInUse(const QString& fileName) {
    const QByteArray name = QFile::encodeName(fileName);
    return underLock(fileName, [&] { return ::unlink(name.constData()); });
}

RemoveResult replaceFileUnlessInUse(const QString& fileName, const QString& replacement) {
    const QByteArray name = QFile::encodeName(fileName);
    const QByteArray from = QFile::encodeName(replacement);
    // rename replaces the name in one step, so fileName always names either the old file or the
    // new one.
    return underLock(fileName, [&] { return std::rename(from.constData(), name.constData()); });
}

RemoveResult checkFileNotInUse(const QString& fileName) {
    return underLock(fileName, [] { return 0; });
}

} // namespace sys
