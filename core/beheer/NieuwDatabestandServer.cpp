#include "core/beheer/NieuwDatabestandServer.h"

#include "core/basis/ServiceTaak.h"
#include "core/gegevens/CDU_SA.h"
#include "fb/Attachment.h"
#include "fb/FbError.h"
#include "fb/ServiceManager.h"
#include "system/FileCopy.h"
#include "system/ShowException.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <ibase.h>
#include <stdexcept>

void MaakDatabestandViaServer(const QString& sjabloon, const QString& server, const QString& pad,
                              const QString& gebruiker, const QString& wachtwoord, bool vervang) {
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
    daar.start(fb::ServiceRequest::restore(QStringLiteral("stdin"), pad,
                                           vervang
                                               ? fb::RestoreOptions(fb::RestoreOption::Replace)
                                               : fb::RestoreOptions(fb::RestoreOption::CreateNewDB),
                                           0, false));
    daar.feed(gegevens, [](const QString&) {});
}

// The file could not be opened or created at all: a missing file or folder, or no access.
// Through a server the system's own reason does not come along, so the error's codes tell.
bool NietTeOpenen(const fb::Error& e) {
    return e.cause() == fb::Cause::FileMissing ||
           (e.hasCode(isc_io_error) && e.cause() != fb::Cause::InUse &&
            (e.hasCode(isc_io_open_err) || e.hasCode(isc_io_create_err)));
}

bool BestaatOpServer(const QString& server, const QString& pad, const QString& gebruiker,
                     const QString& wachtwoord) {
    fb::ConnectParams p;
    p.database = server + QLatin1Char(':') + pad;
    p.user = gebruiker;
    p.password = wachtwoord;
    try {
        fb::Attachment a;
        a.connect(p);
        a.disconnect();
        return true;
    } catch (const fb::Error& e) {
        // A file it cannot open at all is taken as missing; one it opens but cannot read as a
        // database, one another program holds and one in maintenance shutdown are there.
        return !NietTeOpenen(e) && (e.cause() == fb::Cause::NotADatabase ||
                                    e.cause() == fb::Cause::InUse || e.isShutdown());
    }
}

QString NietOpServerAangemaaktTekst(const std::exception& fout, const QString& pad) {
    QString tekst = QStringLiteral("Het databestand kon niet op de server worden aangemaakt.");
    const auto* fb = dynamic_cast<const fb::Error*>(&fout);
    if (fb != nullptr && NietTeOpenen(*fb)) {
        tekst += QStringLiteral("\r\nDe map ") + QFileInfo(pad).path() +
                 QStringLiteral(" bestaat niet op de server, of de server mag daar niet "
                                "schrijven. De server maakt geen mappen aan: maak de map daar "
                                "eerst aan, of kies een bestaande map.");
    }
    return tekst + QStringLiteral("\r\n") + sys::errorText(fout);
}

QString ServerVanOpenDatabase() {
    return CDU ? fb::serverOfConnection(CDU->IBDatabase1.params().database) : QString();
}
