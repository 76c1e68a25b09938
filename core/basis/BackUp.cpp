/*
 * Makes the automatic backup of a local database file. AutomatischeBackup reads KV.ini, deletes
 * old copies with WisOudeBestanden, checks through OntleedDatabasenaam that the file is local, and
 * copies it under the name from BackupNaam. Every problem is shown through Meld as an error box
 * with the same title.
 */
#include "core/basis/BackUp.h"

#include "core/basis/IBDBnameUtils.h"
#include "core/basis/Inlogwaarden.h"
#include "fb/DateTimeSerial.h"
#include "system/Clock.h"
#include "system/Dialogs.h"
#include "system/FileCopy.h"
#include "system/Folders.h"
#include "system/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kSectie = QStringLiteral("KvBackup");
const QString kTitel = QStringLiteral("KV.ini back-up mislukt");

void Meld(const QString& tekst) {
    sys::dialogs().messageBox(tekst, kTitel, sys::Button::Ok, sys::MessageKind::Error);
}

} // namespace

QString BackupNaam(const QString& map, const QString& bestand, const QDateTime& moment) {
    const QFileInfo info(bestand);
    // A file without an extension gets no trailing dot; "kv.fdb" becomes
    // "kv.fdb_ddMMyy_HHmm-ss.fdb".
    const QString extensie = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    return QDir(map).filePath(info.fileName() + QLatin1Char('_') +
                              moment.toString(QStringLiteral("ddMMyy_HHmm-ss")) + extensie);
}

double FileTimeNaarDatum(const QDateTime& bestandstijd) {
    // Converted to local time so the age is measured against the local today.
    return fb::dateTimeToSerial(bestandstijd.toLocalTime());
}

bool WisOudeBestanden(const QString& map, int dagen) {
    const QDir dir(map);
    if (!dir.exists()) {
        return false;
    }
    // Today is a whole-day serial and the change time keeps its fraction: with `dagen` 7, a change
    // 7.5 days back is deleted and one exactly 7 days back stays.
    const double vandaag = fb::dateToSerial(sys::today());
    const QFileInfoList items =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& item : items) {
        // Real folders are skipped; a symbolic link is removed as a link.
        if (item.isDir() && !item.isSymLink()) {
            continue;
        }
        const double gewijzigd = FileTimeNaarDatum(item.lastModified());
        if (vandaag - gewijzigd > dagen) {
            // A failed remove is ignored, so undeletable files are passed over.
            QFile::remove(item.absoluteFilePath());
        }
    }
    return true;
}

bool KopieerBestand(const QString& bron, const QString& doel) {
    return sys::copyFile(bron, doel, sys::CopyMode::Overwrite).ok();
}

void AutomatischeBackup() {
    const sys::IniFile ini(sys::programFolder() + QStringLiteral("/KV.ini"));
    if (!ini.exists()) {
        return;
    }
    // A missing or zero value disables the deletion of old copies below.
    const int dagen = ini.readInteger(kSectie, QStringLiteral("WisBestandenOuderdan"), 0);
    const QString map = ini.readString(kSectie, QStringLiteral("Bestemmingsmap"), QString());
    // Without a destination folder there is no backup and no message.
    if (map.isEmpty()) {
        return;
    }
    if (!QFileInfo(map).isDir()) {
        Meld(QStringLiteral("Bestemmingsmap ") + map +
             QStringLiteral(" voor backup niet gevonden.\n\rControleer a.u.b. KV.ini."));
        return;
    }
    if (dagen > 0) {
        WisOudeBestanden(map, dagen);
    }
    TDatabasenaamDelen delen;
    // A database name that cannot be parsed ends the backup without a message.
    if (!OntleedDatabasenaam(Databasebestand, delen)) {
        return;
    }
    // Only a file that lies on this computer and is reached without a server
    // can be copied; a path on another server's disks may name an unrelated
    // file here.
    if (!delen.Server.isEmpty() || !QFileInfo(delen.LokaalPad).isFile()) {
        Meld(QStringLiteral("Backup-procedure is alleen geschikt voor lokale databestanden.\n\r"
                            "Verwijder a.u.b. Bestemmingsmap in KV.ini of gebruik lokaal "
                            "databestand."));
        return;
    }
    const QString doel = BackupNaam(map, delen.LokaalPad, sys::now());
    // A file that a database engine still has open could change while it is
    // being read; the copy refuses it rather than keep a half-written copy.
    const sys::CopyResult kopie =
        sys::copyFile(delen.LokaalPad, doel, sys::CopyMode::Overwrite, true);
    switch (kopie.status) {
    case sys::CopyResult::Status::Copied:
        break;
    case sys::CopyResult::Status::SourceInUse:
        Meld(QStringLiteral("Het databestand ") + delen.LokaalPad +
             QStringLiteral(" is nog in gebruik door een databaseserver of een ander "
                            "programma.\n\rEr is geen back-up gemaakt."));
        break;
    case sys::CopyResult::Status::TargetExists:
    // Both report the error text of the copy.
    case sys::CopyResult::Status::Failed:
        Meld(QStringLiteral("Back-up van ") + delen.LokaalPad + QStringLiteral(" naar ") + doel +
             QStringLiteral(" is mislukt.\n\r") + kopie.error);
        break;
    }
}
