#include "EngineLock.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace fb {
namespace {

constexpr const char* kVariable = "FIREBIRD_LOCK";

// A folder (not a link to one) of this user that nobody else may enter.
bool isOwnPrivateFolder(const QByteArray& path) {
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
           (st.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

// Makes the folder when it is not there; one of this user's that others may enter is closed
// to them. False when the name is taken by anything else (another user's folder, a link).
bool ensurePrivateFolder(const QByteArray& path) {
    if (::mkdir(path.constData(), S_IRWXU) != 0 && errno != EEXIST) {
        return false;
    }
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) {
        return false;
    }
    return (st.st_mode & (S_IRWXG | S_IRWXO)) == 0 || ::chmod(path.constData(), S_IRWXU) == 0;
}

QByteArray chooseFolder() {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.startsWith('/') && isOwnPrivateFolder(runtime)) {
        const QByteArray folder = runtime + "/kervamo-firebird";
        if (ensurePrivateFolder(folder)) {
            return folder;
        }
    }
    const QByteArray temp = QFile::encodeName(QDir::tempPath());
    const QByteArray folder = temp + "/kervamo-firebird-" + QByteArray::number(::getuid());
    if (ensurePrivateFolder(folder)) {
        return folder;
    }
    // Someone else holds that name: a fresh folder of this program's own.
    QByteArray pattern = folder + "-XXXXXX";
    if (::mkdtemp(pattern.data()) != nullptr) {
        return pattern;
    }
    return folder; // the engine will name the folder it cannot use
}

} // namespace

QString engineLockFolder() {
    static const QString folder = [] {
        QByteArray chosen = qgetenv(kVariable);
        if (chosen.isEmpty()) {
            chosen = chooseFolder();
            ::setenv(kVariable, chosen.constData(), 1);
        }
        return QFile::decodeName(chosen);
    }();
    return folder;
}

} // namespace fb
