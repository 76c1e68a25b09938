/*
 * Answers where the program's folder and the user's local application data lie, and gives this
 * machine's name. Each answer comes from the system unless a test has set an override in a
 * file-level string. An empty override means the system's answer.
 */
#include "Folders.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QSysInfo>

namespace sys {
namespace {

QString g_programFolder;
QString g_localAppData;

} // namespace

QString programFolder() {
    if (!g_programFolder.isEmpty()) {
        return g_programFolder;
    }
    return QCoreApplication::applicationDirPath();
}

void setProgramFolder(const QString& folder) {
    g_programFolder = folder;
}

QString specialFolder(SpecialFolder folder) {
    switch (folder) {
    case SpecialFolder::LocalAppData:
        if (!g_localAppData.isEmpty()) {
            return g_localAppData;
        }
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    }
    // Reached only for a value outside the enum; the answer is then empty.
    return {};
}

void setSpecialFolder(SpecialFolder folder, const QString& path) {
    switch (folder) {
    case SpecialFolder::LocalAppData:
        g_localAppData = path;
        break;
    }
}

QString computerName() {
    return QSysInfo::machineHostName();
}

} // namespace sys
