/*
 * Administrative helpers around the database file. AdminLoginOvernemen copies the main
 * connection's login into the Admin globals, and the other helpers read those globals, so it must
 * run first. The other helpers build and check names for backup and restore files, and turn
 * statistics choices and server properties into texts. SluitVoorBeheer saves pending changes and
 * closes the shared CDU connection before maintenance work; OpenNaBeheer opens it again
 * afterwards.
 */
#include "core/AdminTool.h"

#include "core/CDU_SA.h"
#include "core/IBDBnameUtils.h"
#include "core/Inlogwaarden.h"
#include "core/ULogin.h"
#include "data/DataSet.h"
#include "fb/Attachment.h"
#include "fb/ServiceManager.h"
#include "system/Dialogs.h"
#include "system/ShowException.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <exception>
#include <filesystem>
#include <system_error>

namespace {

// The header page of a database file: page type 1 at its start, the page size at byte 16
// and the on-disk structure's version at byte 18.
bool IsDatabasebestand(const QString& pad) {
    QFile f(pad);
    if (!f.open(QIODevice::ReadOnly)) {
        return false;
    }
    // Fewer than 20 bytes, or a first byte other than 1, cannot be a header page; a file that
    // cannot be opened is refused above.
    const QByteArray kop = f.read(20);
    if (kop.size() < 20 || kop[0] != 1) {
        return false;
    }
    // Reads an unsigned 16-bit little-endian value at `at`; the casts through unsigned char keep
    // bytes of 0x80 and up from sign-extending.
    const auto woord = [&](int at) {
        return static_cast<unsigned>(static_cast<unsigned char>(kop[at])) |
               (static_cast<unsigned>(static_cast<unsigned char>(kop[at + 1])) << 8);
    };
    const unsigned pagina = woord(16);
    // The highest bit is masked off before the version range check.
    const unsigned ods = woord(18) & 0x7fffU;
    // The page size must be a power of two from 1024 to 65536: 4096 passes, but 3000 fails because
    // 3000 & 2999 is nonzero.
    return pagina >= 1024 && pagina <= 65536 && (pagina & (pagina - 1)) == 0 && ods >= 8 &&
           ods <= 20;
}

// Posts and applies one data set's pending changes in its transaction: all or nothing.
bool BewaarWijzigingen(data::DataSet* ds, fb::Transaction* transactie) {
    // An absent or closed data set has nothing to save and counts as saved.
    if (ds == nullptr || !ds->isActive()) {
        return true;
    }
    // A row still being edited or inserted is posted first, so its change is counted and applied.
    if (ds->state() != data::DataSetState::Browse) {
        ds->post();
    }
    // With no changes this is true. With changes but no transaction they cannot be applied, so it
    // is false.
    if (ds->changeCount() == 0 || transactie == nullptr) {
        return ds->changeCount() == 0;
    }
    try {
        transactie->ensureStarted();
        // A zero result from applyUpdates is taken as every update applied; only then is the
        // transaction committed.
        if (ds->applyUpdates(-1) == 0) {
            transactie->commit();
            return true;
        }
        transactie->rollback(); // what failed was reported; the changes stay in the cache
    } catch (...) {
        // The transaction is rolled back if it is still open, and the exception goes on to the
        // caller; SluitVoorBeheer shows it.
        if (transactie->inTransaction()) {
            transactie->rollback();
        }
        throw;
    }
    return false;
}

} // namespace

void AdminLoginOvernemen(const fb::Attachment& hoofdverbinding) {
    AdminServerName = Servernaam;
    AdminDatabaseName = Databasebestand;
    AdminUserName = Gebruikersnaam;
    AdminPassword = Wachtwoord;
    AdminProtocol = 3;
    // The service server comes from the connection's database string, not from Servernaam.
    AdminServiceServer = fb::serverOfConnection(hoofdverbinding.params().database);
    // Fills AdminDatabaseFile, the name that the backup and restore checks below compare with.
    DatabaseInfoNaam(hoofdverbinding, AdminServerName, AdminDatabaseFile);
}

fb::ServiceLogin AdminServiceLogin() {
    return fb::ServiceLogin{AdminServiceServer, AdminUserName, AdminPassword};
}

// Returns true when the name has no server part or names the admin server, compared
// case-insensitively; lokaalPad then holds the path part. Otherwise the user is told and lokaalPad
// is emptied.
bool IsLokaalOpServer(const QString& naam, QString& lokaalPad) {
    TDatabasenaamDelen delen;
    OntleedDatabasenaam(naam, delen);
    lokaalPad = delen.LokaalPad;
    if (delen.Server.isEmpty() || delen.Server.compare(AdminServerName, Qt::CaseInsensitive) == 0) {
        return true;
    }
    sys::dialogs().messageDlg(QStringLiteral("De bestandsnaam \"") + delen.Bestand +
                                  QStringLiteral("\" is niet lokaal op de server."),
                              sys::MessageKind::Information, sys::Button::Ok);
    lokaalPad.clear();
    return false;
}

// Scans from the end and returns the text before the last dot. It returns empty when a backslash,
// slash or colon comes before any dot, so a dot in a folder name is not taken as an extension.
// C:\data\kv.gdb gives C:\data\kv; C:\d.x\kv gives empty.
QString NaamZonderExtensie(const QString& naam) {
    for (qsizetype i = naam.size() - 1; i >= 0; --i) {
        const QChar c = naam[i];
        if (c == QLatin1Char('.')) {
            return naam.left(i);
        }
        if (c == QLatin1Char('\\') || c == QLatin1Char('/') || c == QLatin1Char(':')) {
            return {};
        }
    }
    return {};
}

// Appends the day, month and two-digit year, then the hours, minutes and seconds, and then .gbk,
// so backups of one file differ by the moment they are made.
QString StandaardBackupnaam(const QString& databasenaam, const QDateTime& moment) {
    return NaamZonderExtensie(databasenaam) + moment.toString(QStringLiteral("_ddMMyy_HHmmss")) +
           QStringLiteral(".gbk");
}

QString VerslagTijd(const QDateTime& moment) {
    return moment.toString(QStringLiteral("dd-MM-yyyy HH:mm:ss"));
}

const std::array<TKengetal, 6>& Kengetallen() {
    using S = fb::StatisticsOption;
    static const std::array<TKengetal, 6> lijst{{
        {"Header-pagina", S::HeaderPages},
        {"Databaselog", S::DbLog},
        {"Indexpagina's", S::IndexPages},
        {"Datapagina's", S::DataPages},
        {"Systeemrelaties", S::SystemRelations},
        {"Alle opties", S::None},
    }};
    return lijst;
}

// Text that is not in the list also gives None, the same option as Alle opties.
fb::StatisticsOption KengetalOptie(const QString& tekst) {
    for (const TKengetal& k : Kengetallen()) {
        if (tekst == QString::fromUtf8(k.Tekst)) {
            return k.Optie;
        }
    }
    return fb::StatisticsOption::None;
}

// databasebestand is both read and written: when one of the server's database names is the same
// file, the server's spelling replaces it. The list ends with an empty line.
QStringList ServerEigenschappen(const fb::ServerProperties& p, QString& databasebestand) {
    QStringList regels;
    regels << QStringLiteral("Locaal adres Interbase = ") +
                  QDir::toNativeSeparators(p.rootDirectory)
           << QStringLiteral("Security Database met login-gegevens = ") +
                  QDir::toNativeSeparators(p.securityDatabase)
           << QStringLiteral("Totaal aantal actieve verbindingen = ") +
                  QString::number(p.attachments)
           << QStringLiteral("Totaal aantal actieve databases = ") + QString::number(p.databases);
    const QString gezocht = databasebestand;
    for (const QString& naam : p.databaseNames) {
        regels << QStringLiteral("  ") + naam;
        // Only the same file: a name that merely contains this one is another database.
        if (!gezocht.isEmpty() && (naam == gezocht || ZelfdeBestandsnaam(naam, gezocht))) {
            databasebestand = naam;
        }
    }
    regels << QStringLiteral("Server Versie = ") + p.serverVersion
           << QStringLiteral("Server Implementatie = ") + p.implementation
           << QStringLiteral("Service Versie = ") + QString::number(p.serviceVersion) << QString();
    return regels;
}

// Asks the file system whether both paths are one file. An empty name, or any error while
// comparing, counts as not the same.
bool ZelfdeBestandsnaam(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty()) {
        return false;
    }
    std::error_code fout;
    const bool zelfde = std::filesystem::equivalent(std::filesystem::path(a.toStdString()),
                                                    std::filesystem::path(b.toStdString()), fout);
    return !fout && zelfde;
}

// Returns an empty text when the path may take a backup, and otherwise the message to show. It
// refuses the open database file, any file whose start passes the header check and any folder.
QString BezwaarTegenBackupbestand(const QString& pad) {
    if (ZelfdeBestandsnaam(pad, AdminDatabaseFile) || IsDatabasebestand(pad)) {
        return QStringLiteral("\"") + pad +
               QStringLiteral("\" is een databestand. Een backup wordt nooit over een "
                              "databestand geschreven; kies een andere naam.");
    }
    if (QFileInfo(pad).isDir()) {
        return QStringLiteral("\"") + pad + QStringLiteral("\" is een map; kies een bestandsnaam.");
    }
    return {};
}

QString BezwaarTegenTerugzetDoel(const QString& pad) {
    // Plain text equality is checked first, so an equal path is refused even when the file-system
    // comparison fails.
    if (pad == AdminDatabaseFile || ZelfdeBestandsnaam(pad, AdminDatabaseFile)) {
        return QStringLiteral("U kunt het actieve Kervamo-bestand niet overschrijven. Een nieuwe "
                              "bestandsnaam is verplicht.");
    }
    return {};
}

bool AlleenVoorEigenaar(const QString& pad) {
    // Leaves only the owner's read and write permissions; returns false when they could not be
    // set.
    return QFile::setPermissions(pad, QFile::ReadOwner | QFile::WriteOwner);
}

bool SluitVoorBeheer() {
    // Without a CDU or an open connection there is nothing to save or close.
    if (!CDU || !CDU->IBDatabase1.isConnected()) {
        return true;
    }
    bool bewaard = false;
    try {
        // The three tables are saved in this order, and && stops at the first failure, leaving the
        // later ones unsaved. An exception is shown and also counts as a failure.
        bewaard = BewaarWijzigingen(CDU->TbWerknemer.get(), &CDU->TranWerknemer) &&
                  BewaarWijzigingen(CDU->TbDag.get(), CDU->TranDag.get()) &&
                  BewaarWijzigingen(CDU->TbCao.get(), &CDU->TranCao);
    } catch (const std::exception& e) {
        sys::showException(e);
    }
    if (!bewaard) {
        sys::dialogs().messageDlg(
            QStringLiteral("Niet alle wijzigingen konden worden opgeslagen. Het beheer van het "
                           "databestand wordt pas geopend als alle wijzigingen zijn opgeslagen."),
            sys::MessageKind::Warning, sys::Button::Ok);
        return false;
    }
    // The connection is closed only after every change has been saved.
    CDU->SluitDatabase();
    return true;
}

void OpenNaBeheer() {
    // Opens only a closed connection, so a connection that SluitVoorBeheer left open is not
    // touched.
    if (CDU && !CDU->IBDatabase1.isConnected()) {
        CDU->OpenDatabase(); // tells the user itself when it cannot
    }
}
