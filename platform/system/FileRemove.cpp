#include "FileRemove.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace sys {

RemoveResult removeFileUnlessInUse(const QString& fileName) {
    const QByteArray name = QFile::encodeName(fileName);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return {RemoveResult::Status::Failed, QString::fromLocal8Bit(std::strerror(errno))};
    }
    RemoveResult result{RemoveResult::Status::Removed, {}};
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int code = errno;
        result = code == EWOULDBLOCK ? RemoveResult{RemoveResult::Status::InUse, {}}
                                     : RemoveResult{RemoveResult::Status::Failed,
                                                    QString::fromLocal8Bit(std::strerror(code))};
    } else if (::unlink(name.constData()) != 0) {
        result = {RemoveResult::Status::Failed, QString::fromLocal8Bit(std::strerror(errno))};
    }
    ::close(fd); // lets go of the lock
    return result;
}

} // namespace sys
