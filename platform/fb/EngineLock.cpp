#include "EngineLock.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ftw.h>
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

// The folder of temporary files: $TMPDIR when this user may make a folder there, otherwise
// /tmp (a TMPDIR that is missing would put the folder at the root of the file system).
QByteArray tempFolder() {
    const QByteArray temp = QFile::encodeName(QDir::tempPath());
    struct stat st {};
    if (temp.startsWith('/') && ::stat(temp.constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
        ::access(temp.constData(), W_OK | X_OK) == 0) {
        return temp;
    }
    return QByteArrayLiteral("/tmp");
}

// The folder this program made under a fresh name of its own, which nothing else uses: removed
// when the program ends. Plain characters, so that it is still there when the exit handlers run.
std::array<char, PATH_MAX> gOwnFolder{};

int removeEntry(const char* path, const struct stat*, int, struct FTW*) {
    ::remove(path);
    return 0; // what cannot be removed stays, with the folder
}

void removeOwnFolder() {
    // Only while it is still this user's own folder, not a link put in its place.
    if (isOwnPrivateFolder(QByteArray(gOwnFolder.data()))) {
        ::nftw(gOwnFolder.data(), removeEntry, 8, FTW_DEPTH | FTW_PHYS | FTW_MOUNT);
    }
}

// The engine is shut down by an exit handler registered at its first use, after this one: the
// handlers run the other way round, so the folder goes once the engine let go of it.
void removeAtExit(const QByteArray& folder) {
    if (folder.size() < static_cast<qsizetype>(gOwnFolder.size())) {
        std::memcpy(gOwnFolder.data(), folder.constData(), static_cast<std::size_t>(folder.size()));
        std::atexit(removeOwnFolder);
    }
}

QByteArray chooseFolder() {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.startsWith('/') && isOwnPrivateFolder(runtime)) {
        const QByteArray folder = runtime + "/kervamo-firebird";
        if (ensurePrivateFolder(folder)) {
            return folder;
        }
    }
    const QByteArray folder = tempFolder() + "/kervamo-firebird-" + QByteArray::number(::getuid());
    if (ensurePrivateFolder(folder)) {
        return folder;
    }
    // Someone else holds that name: a fresh folder of this program's own.
    QByteArray pattern = folder + "-XXXXXX";
    if (::mkdtemp(pattern.data()) != nullptr) {
        removeAtExit(pattern);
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
