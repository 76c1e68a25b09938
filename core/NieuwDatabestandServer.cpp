/*
 * Creates a database on a server from a local template file in two service runs: the template is
 * copied into a temporary folder, backed up there by a service manager attached without a server
 * name, and the backup file is then streamed into a restore run on the named server. Both runs use
 * the same user name, but only the server run gets the password. The temporary folder holds the
 * copy and the backup until the restore has been fed. ServerVanOpenDatabase gives the server part
 * of the open connection's database name, or an empty string when CDU is not set.
 */
#include "core/NieuwDatabestandServer.h"

#include "core/CDU_SA.h"
#include "core/ServiceTaak.h"
#include "fb/FbError.h"
#include "fb/ServiceManager.h"
#include "system/FileCopy.h"

#include <QFile>
#include <QTemporaryDir>

#include <stdexcept>

void MaakDatabestandViaServer(const QString& sjabloon, const QString& server, const QString& pad,
                              const QString& gebruiker, const QString& wachtwoord, bool vervang) {
    // QTemporaryDir removes the folder with its copy and backup when `map` goes out of scope,
    // which is after the restore has been fed at the end of the function.
    QTemporaryDir map;
    if (!map.isValid()) {
        throw std::runtime_error("Er kon geen tijdelijke map worden gemaakt.");
    }
    // The engine in this process reads a private copy: the template itself may be read-only.
    const QString kopie = map.filePath(QStringLiteral("sjabloon.kdb"));
    const sys::CopyResult gekopieerd =
        sys::copyFile(sjabloon, kopie, sys::CopyMode::Overwrite, true);
    if (!gekopieerd.ok()) {
        throw std::runtime_error(QString(QStringLiteral("Het sjabloon ") + sjabloon +
                                         QStringLiteral(" kon niet worden gelezen. ") +
                                         gekopieerd.error)
                                     .toStdString());
    }
    const QString backup = map.filePath(QStringLiteral("sjabloon.gbk"));
    {
        fb::ServiceManager hier;
        hier.attach(fb::ServiceLogin{QString(), gebruiker, QString()});
        hier.start(fb::ServiceRequest::backup(kopie, backup, {}, false));
        WachtTotKlaar(hier);
    }

    QFile gegevens(backup);
    if (!gegevens.open(QIODevice::ReadOnly)) {
        throw std::runtime_error(
            QString(QStringLiteral("De backup van het sjabloon kon niet worden gelezen: ") +
                    gegevens.errorString())
                .toStdString());
    }
    fb::ServiceManager daar;
    daar.attach(fb::ServiceLogin{server, gebruiker, wachtwoord});
    // "stdin" as the source makes the restore read the backup from what `feed` sends, so the
    // server never needs access to the local file; `vervang` picks Replace over CreateNewDB.
    daar.start(fb::ServiceRequest::restore(QStringLiteral("stdin"), pad,
                                           vervang
                                               ? fb::RestoreOptions(fb::RestoreOption::Replace)
                                               : fb::RestoreOptions(fb::RestoreOption::CreateNewDB),
                                           0, false));
    // The output lines of the restore are not wanted.
    daar.feed(gegevens, [](const QString&) {});
}

QString ServerVanOpenDatabase() {
    return CDU ? fb::serverOfConnection(CDU->IBDatabase1.params().database) : QString();
}
