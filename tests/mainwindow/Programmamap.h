#pragma once

#include "system/Folders.h"
#include "system/UserSettings.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace hoofdvenstertest {

// The program's folder (prog/), its user's local data (home/) and settings file in `map`, as
// an installation of its own; false when the program's folder could not be made.
[[nodiscard]] inline bool ZetProgrammamap(const QTemporaryDir& map) {
    sys::setProgramFolder(map.filePath(QStringLiteral("prog")));
    sys::setSpecialFolder(sys::SpecialFolder::LocalAppData, map.filePath(QStringLiteral("home")));
    sys::setUserSettingsFile(map.filePath(QStringLiteral("settings.conf")));
    return QDir().mkpath(map.filePath(QStringLiteral("prog")));
}

// Writes the program's KV.ini in `map` with the lines of its [Firebird] section (each ending
// in "\r\n"); false when the file could not be written.
[[nodiscard]] inline bool SchrijfKvIni(const QTemporaryDir& map, const QString& firebird) {
    QFile ini(map.filePath(QStringLiteral("prog/KV.ini")));
    return ini.open(QIODevice::WriteOnly) &&
           ini.write((QStringLiteral("[Firebird]\r\n") + firebird).toUtf8()) >= 0;
}

} // namespace hoofdvenstertest
