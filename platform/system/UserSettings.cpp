/*
 * Keeps named text values in one INI file that is opened afresh on each read and write. The only
 * state kept between calls is the file name: setUserSettingsFile sets it, and fileName() falls
 * back to the user's configuration folder when it is empty.
 */
#include "UserSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace sys {
namespace {

QString g_fileName; // empty: the user's real configuration folder

} // namespace

void setUserSettingsFile(const QString& fileName) {
    g_fileName = fileName;
}

QString UserSettings::fileName() {
    if (!g_fileName.isEmpty()) {
        return g_fileName;
    }
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Morvel Software.conf");
}

bool UserSettings::write(const QString& name, const QString& value) {
    const QString file = fileName();
    // mkpath also succeeds when the folder already exists. It fails only when the folder cannot be
    // made, and then no file could be created either.
    if (!QDir().mkpath(QFileInfo(file).absolutePath())) {
        return false;
    }
    QSettings settings(file, QSettings::IniFormat);
    if (!settings.isWritable()) {
        return false;
    }
    settings.setValue(name, value);
    settings.sync();
    // sync() writes at once, so a failed write shows in status() here instead of being lost when
    // the settings object is destroyed.
    return settings.status() == QSettings::NoError;
}

QString UserSettings::read(const QString& name) {
    QSettings settings(fileName(), QSettings::IniFormat);
    return settings.value(name).toString();
}

} // namespace sys
