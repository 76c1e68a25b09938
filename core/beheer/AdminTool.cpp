#include "core/beheer/AdminTool.h"

#include "core/basis/HoofdvensterKoppeling.h"
#include "core/basis/IBDBnameUtils.h"
#include "core/basis/Inlogwaarden.h"
#include "core/beheer/NieuwDatabestandServer.h"
#include "core/gegevens/CDU_SA.h"
#include "core/gegevens/Opslaan.h"
#include "core/gegevens/ULogin.h"
#include "data/DataSet.h"
#include "fb/Attachment.h"
#include "fb/EngineLock.h"
#include "fb/ServiceManager.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"
#include "system/Dialogs.h"
#include "system/QuietConsole.h"
#include "system/ShowException.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <exception>
#include <filesystem>
#include <functional>
#include <ibase.h>
#include <iberror.h>
#include <optional>
#include <system_error>
#include <thread>

namespace {

// The header page of a database file: page type 1 at its start, the page size at byte 16
// and the on-disk structure's version at byte 18.
bool IsDatabasebestand(const QString& pad) {
    QFile f(pad);
    if (!f.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray kop = f.read(20);
    if (kop.size() < 20 || kop[0] != 1) {
        return false;
    }
    const auto woord = [&](int at) {
        return static_cast<unsigned>(static_cast<unsigned char>(kop[at])) |
               (static_cast<unsigned>(static_cast<unsigned char>(kop[at + 1])) << 8);
    };
    const unsigned pagina = woord(16);
    const unsigned ods = woord(18) & 0x7fffU;
    return pagina >= 1024 && pagina <= 65536 && (pagina & (pagina - 1)) == 0 && ods >= 8 &&
           ods <= 20;
}

// The current employee when the tool opened: reconnecting goes back to it.
std::optional<int> gWerknemerVoorBeheer;

// Posts what is being edited in a data set's tree and saves its changes through the save
// policy, which tells the user what it could not store. False when changes stay unsaved.
bool BewaarVoorBeheer(data::DataSet* ds, const std::function<TOpslagResultaat()>& bewaar) {
    if (ds == nullptr || !ds->isActive()) {
        return true;
    }
    ds->checkBrowseMode();
    if (ds->changeCount() == 0) {
        return true;
    }
    // After a conflict the other user's version was taken: nothing is left pending.
    return bewaar().Uitkomst != TOpslagUitkomst::Mislukt && ds->changeCount() == 0;
}

} // namespace

void AdminLoginOvernemen(const fb::Attachment& hoofdverbinding) {
    AdminServerName = Servernaam;
    AdminDatabaseName = Databasebestand;
    AdminUserName = Gebruikersnaam;
    AdminPassword = Wachtwoord;
    AdminProtocol = 3;
    AdminServiceServer = fb::serverOfConnection(hoofdverbinding.params().database);
    DatabaseInfoNaam(hoofdverbinding, AdminServerName, AdminDatabaseFile);
}

fb::ServiceLogin AdminServiceLogin() {
    return fb::ServiceLogin{AdminServiceServer, AdminUserName, AdminPassword};
}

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

QString StandaardBackupnaam(const QString& databasenaam, const QDateTime& moment) {
    return NaamZonderExtensie(databasenaam) + moment.toString(QStringLiteral("_ddMMyy_HHmmss")) +
           QStringLiteral(".gbk");
}

QString VerslagTijd(const QDateTime& moment) {
    return moment.toString(QStringLiteral("dd-MM-yyyy HH:mm:ss"));
}

QByteArray VerslagAlsRtf(const QStringList& regels, const QList<bool>& fout) {
    QByteArray rtf("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}"
                   "{\\colortbl;\\red0\\green0\\blue0;\\red192\\green0\\blue0;}\r\n"
                   "\\pard\\tx400\\tx500\\tx600\\tx700\\f0\\fs18 ");
    for (qsizetype i = 0; i < regels.size(); ++i) {
        const bool rood = i < fout.size() && fout[i];
        rtf += rood ? "\\cf2 " : "\\cf1 ";
        for (const QChar c : regels[i]) {
            const char16_t u = c.unicode();
            if (u == u'\\' || u == u'{' || u == u'}') {
                rtf += '\\';
                rtf += static_cast<char>(u);
            } else if (u == u'\t') {
                rtf += "\\tab ";
            } else if (u >= 0x20 && u < 0x80) {
                rtf += static_cast<char>(u);
            } else if (u >= 0x20) {
                // Any other character by its number (signed 16 bits), "?" for older readers.
                rtf += "\\u" + QByteArray::number(static_cast<qint16>(u)) + "?";
            }
        }
        rtf += "\\par\r\n";
    }
    rtf += "}\r\n";
    return rtf;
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

fb::StatisticsOption KengetalOptie(const QString& tekst) {
    for (const TKengetal& k : Kengetallen()) {
        if (tekst == QString::fromUtf8(k.Tekst)) {
            return k.Optie;
        }
    }
    return fb::StatisticsOption::None;
}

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

bool ZelfdeBestandsnaam(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty()) {
        return false;
    }
    std::error_code fout;
    const bool zelfde = std::filesystem::equivalent(std::filesystem::path(a.toStdString()),
                                                    std::filesystem::path(b.toStdString()), fout);
    return !fout && zelfde;
}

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
    if (pad == AdminDatabaseFile || ZelfdeBestandsnaam(pad, AdminDatabaseFile)) {
        return QStringLiteral("U kunt het actieve Kervamo-bestand niet overschrijven. Een nieuwe "
                              "bestandsnaam is verplicht.");
    }
    return {};
}

// ---- Restore ---------------------------------------------------------------------------

TTerugzetFout::TTerugzetFout(const QString& melding)
    : std::runtime_error(melding.toStdString()) {}

QString TerugzetWerkbestand(const QString& doel) {
    return doel + QStringLiteral(".terugzetten");
}

namespace {

[[noreturn]] void TerugzettenMislukt(const QString& reden) {
    throw TTerugzetFout(QStringLiteral("Het terugzetten van de backup is mislukt.\n") + reden);
}

fb::ConnectParams Verbinding(const fb::ServiceLogin& login, const QString& pad) {
    fb::ConnectParams p;
    p.database = login.server.isEmpty() ? pad : login.server + QLatin1Char(':') + pad;
    p.user = login.user;
    p.password = login.password;
    return p;
}

int EersteGetal(fb::Attachment& a, const QString& sql) {
    fb::Transaction tx(a);
    const std::vector<fb::Value> rij = fb::selectRow(tx, sql);
    const int getal = rij.empty() ? -1 : rij.front().toInt();
    tx.commit();
    return getal;
}

// Whether a restored database came online: the restore's very last step. Until then it is in
// single-user maintenance, and it stays so when the restore stopped half-way.
bool IsOnline(const fb::ServiceLogin& login, const QString& pad) {
    fb::Attachment a;
    a.connect(Verbinding(login, pad));
    const int modus = EersteGetal(a, QStringLiteral("select MON$SHUTDOWN_MODE from MON$DATABASE"));
    a.disconnect();
    return modus == 0;
}

QString OnvoltooidTekst(const QString& pad) {
    return QStringLiteral("Het bestand ") + pad +
           QStringLiteral(" is achtergelaten door een terugzetten dat niet is voltooid: het is "
                          "onvolledig en mag niet worden gebruikt.");
}

// Why the existing database `pad` cannot be replaced now; empty when it can.
QString BezwaarTegenVervangen(const fb::ServiceLogin& login, const QString& pad) {
    try {
        fb::Attachment a;
        a.connect(Verbinding(login, pad));
        const int anderen = EersteGetal(
            a, QStringLiteral("select count(*) from MON$ATTACHMENTS where MON$SYSTEM_FLAG = 0 "
                              "and MON$ATTACHMENT_ID <> current_connection"));
        a.disconnect();
        if (anderen > 0) {
            return QStringLiteral("Het bestand ") + pad +
                   QStringLiteral(" is in gebruik en kan nu niet worden vervangen.");
        }
    } catch (const std::exception& e) {
        // Shut down by its administrator, it lets nobody in: no connection was lost.
        const auto* fout = dynamic_cast<const fb::Error*>(&e);
        return QStringLiteral("Het bestand ") + pad +
               QStringLiteral(" kan niet worden vervangen.\n") +
               (fout != nullptr && fout->isShutdown() ? OnderhoudsstandTekst(pad)
                                                      : sys::errorText(e));
    }
    return {};
}

// How long a database this restore made is tried again while the server still holds it.
constexpr std::chrono::seconds kVerwijderen{30};
constexpr std::chrono::milliseconds kOpnieuw{100};

// Removes a database that this restore made; empty when nothing of it is left, otherwise why
// not. Through a server the server drops it. The server may hold it a moment after the
// restore ended (the service lets go of it as it winds down): while the server says so, the
// drop is tried again, for a limited time. Any other refusal (the connection broke, say) is
// tried once more on a new connection. What the server cannot take for a database is removed
// where this computer sees it.
QString VerwijderGemaakt(const fb::ServiceLogin& login, const QString& pad) {
    const auto verwijderHier = [&pad]() -> QString {
        if (QFileInfo::exists(pad) && !QFile::remove(pad)) {
            return QStringLiteral("De rechten op het bestand of de map staan het niet toe.");
        }
        return {};
    };
    if (login.server.isEmpty()) {
        return verwijderHier();
    }
    const auto grens = std::chrono::steady_clock::now() + kVerwijderen;
    QString waarom;
    for (int poging = 0; poging < 2; ++poging) {
        for (;;) {
            try {
                fb::Attachment a;
                a.connect(Verbinding(login, pad));
                a.drop();
                return {};
            } catch (const fb::Error& e) {
                // A file another program has open is no half database: it stays (neither
                // cause takes it).
                if (NietTeOpenen(e) || e.cause() == fb::Cause::NotADatabase) {
                    return verwijderHier();
                }
                if (e.isDatabaseInUse() && std::chrono::steady_clock::now() < grens) {
                    std::this_thread::sleep_for(kOpnieuw);
                    continue;
                }
                waarom = (e.isDatabaseInUse() && e.cause() != fb::Cause::InUse
                              ? QStringLiteral("De databaseserver houdt het nog in gebruik.\n")
                              : QString()) +
                         sys::errorText(e);
            } catch (const std::exception& e) {
                waarom = sys::errorText(e);
            }
            break;
        }
        std::this_thread::sleep_for(kOpnieuw);
    }
    return waarom;
}

// Removes what a failed restore into `pad` made, then throws the failure `reden`, telling
// also when what it made could not be removed.
[[noreturn]] void MisluktEnOpgeruimd(const fb::ServiceLogin& login, const QString& pad,
                                     const QString& reden) {
    const QString waarom = VerwijderGemaakt(login, pad);
    if (waarom.isEmpty()) {
        ZetTerugzetmerk(pad, false);
        TerugzettenMislukt(reden);
    }
    TerugzettenMislukt(reden + QStringLiteral("\nHet bestand ") + pad +
                       QStringLiteral(" is onvolledig teruggezet en mag niet worden gebruikt. Het "
                                      "kon niet worden verwijderd; verwijder het zelf.\n") +
                       waarom);
}

// Lines with which the restore passes over a damaged part of the backup and goes on: what
// it passed over is missing from the database, although the service ends without an error.
bool IsOvergeslagen(const QString& regel) {
    static const char* const tekens[] = {"do not recognize", "don't recognize",
                                         "could not be restored", "invalid decompression length"};
    for (const char* t : tekens) {
        if (regel.contains(QLatin1String(t), Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}

// The engine's question for the next volume of a backup that ended early, and its answer to
// an empty reply: not for the user, who is told that the backup is incomplete.
bool IsVolumevraag(const QString& regel) {
    static const char* const tekens[] = {"Done with volume", "Press return to reopen",
                                         "followed by return to open", "Backup incomplete"};
    const QString r = regel.trimmed();
    if (r == QStringLiteral("Name:")) {
        return true;
    }
    for (const char* t : tekens) {
        if (r.contains(QLatin1String(t), Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}

// The server's own words, as a message quotes them below its Dutch line.
QString MeldingVanDeServer(const QString& tekst) {
    return QStringLiteral("\n(Melding van de server: ") + tekst.simplified() + QLatin1Char(')');
}

// Lines that say the backup ends before its end: the engine's question for a next volume, or
// its own words.
bool IsAfgebrokenBackup(const QString& regel) {
    return IsVolumevraag(regel) ||
           regel.contains(QLatin1String("unexpected end of file on backup"), Qt::CaseInsensitive);
}

QString GeenBackupTekst(const QString& backup) {
    return QStringLiteral("Het bestand ") + backup +
           QStringLiteral(" is geen backup van een databestand, of geen volledige.");
}

// The restore service's codes for a backup whose content it cannot read: a name or text in it
// that is no valid text, a record or string whose length does not fit.
bool IsBeschadigdeBackup(const fb::Error* fout) {
    return fout != nullptr &&
           (fout->hasCode(isc_gbak_invalid_metadata) || fout->hasCode(isc_gbak_invalid_data) ||
            fout->hasCode(isc_gbak_string_trunc) || fout->hasCode(isc_gbak_xdr_len_expected));
}

// Why the restore of `backup` failed, in Dutch, with the server's own words below it. The
// backup's fault is told whenever the server names it, in its error or in its output
// (`uitvoer`): also when the connection to the service broke as it ended.
QString HerstelFout(const std::exception& e, const QString& backup, const QStringList& uitvoer,
                    bool afgebroken) {
    const QString tekst = QString::fromUtf8(e.what());
    const auto* fout = dynamic_cast<const fb::Error*>(&e);
    const QString engels = fout != nullptr ? fout->message() : tekst;
    // A broken connection says nothing of the backup: then the server's last lines tell.
    const QString laatste = uitvoer.join(QLatin1Char(' '));
    const QString woorden =
        fout != nullptr && fout->cause() == fb::Cause::ConnectionLost && !laatste.isEmpty()
            ? laatste
            : engels;
    const QString geenBackup = GeenBackupTekst(backup);
    if (tekst.contains(QLatin1String("expected backup description record"), Qt::CaseInsensitive)) {
        return geenBackup; // no backup at all: the engine's words would add nothing
    }
    if (afgebroken || IsAfgebrokenBackup(engels)) {
        return geenBackup + MeldingVanDeServer(woorden);
    }
    if (IsOvergeslagen(engels) || IsOvergeslagen(laatste)) {
        return QStringLiteral("De backup is beschadigd: niet alle gegevens konden worden "
                              "teruggezet.") +
               MeldingVanDeServer(woorden);
    }
    if (IsBeschadigdeBackup(fout)) {
        return QStringLiteral("De backup ") + backup +
               QStringLiteral(" is beschadigd en kan niet worden teruggezet.") +
               MeldingVanDeServer(engels);
    }
    if (fout != nullptr && fout->cause() == fb::Cause::Other) {
        return QStringLiteral("De databaseprogrammatuur heeft het terugzetten afgebroken.") +
               MeldingVanDeServer(engels);
    }
    return sys::errorText(e);
}

// The tables every database of this system holds.
constexpr const char* kEigenTabellen[] = {"WERKNEMER", "AANSTELLINGEN", "VERLOF", "CAO",
                                          "CAOLIJST",  "NAW",           "ZIEK",   "DAG",
                                          "TOEGANG",   "NUMMER",        "OPTIE"};

// Why the restored database `pad` may not take a database's place: it is not one of this
// system (another program's backup). Empty when it is.
QString BezwaarTegenDatabase(const TTerugzetOpdracht& opdracht, const QString& pad) {
    QStringList namen;
    for (const char* t : kEigenTabellen) {
        namen << QLatin1Char('\'') + QLatin1String(t) + QLatin1Char('\'');
    }
    int gevonden = 0;
    try {
        fb::Attachment a;
        a.connect(Verbinding(opdracht.Login, pad));
        // The names are this program's own, not the user's text.
        gevonden = EersteGetal(a, QStringLiteral("select count(*) from RDB$RELATIONS where "
                                                 "coalesce(RDB$SYSTEM_FLAG, 0) = 0 and "
                                                 "RDB$RELATION_NAME in (") +
                                      namen.join(QLatin1Char(',')) + QLatin1Char(')'));
        a.disconnect();
    } catch (const std::exception& e) {
        return QStringLiteral("Het teruggezette databestand kon niet worden gecontroleerd.\n") +
               sys::errorText(e);
    }
    if (gevonden == static_cast<int>(std::size(kEigenTabellen))) {
        return {};
    }
    return QStringLiteral("Het bestand ") + opdracht.Backup +
           QStringLiteral(" is geen backup van een Kervamo-databestand: de tabellen van dit "
                          "programma ontbreken erin. Er is niets teruggezet; een bestaand "
                          "bestand ") +
           opdracht.Doel + QStringLiteral(" blijft zoals het was.");
}

// One restore into `pad`. Empty when it completed; otherwise why not.
QString HerstelIn(fb::Service& service, const TTerugzetOpdracht& opdracht, const QString& pad,
                  fb::RestoreOptions opties, const TRegelOntvanger& regel) {
    QStringList laatste; // the last lines of the output: what the server said at the end
    QString overgeslagen;
    bool afgebroken = false; // the server said the backup ends early
    try {
        // The engine in this process asks on the console for a next volume when the backup
        // ends early, and waits for the answer there: it gets none, and nothing shows.
        std::optional<sys::QuietConsole> stil;
        if (opdracht.Login.server.isEmpty()) {
            stil.emplace();
        }
        // Always with every step reported: the output shows what the restore passed over.
        service.start(fb::ServiceRequest::restore(opdracht.Backup, pad, opties,
                                                  opdracht.Paginagrootte, true));
        LeesTotEinde(service, [&](const QString& r) {
            if (IsAfgebrokenBackup(r)) {
                afgebroken = true;
            }
            if (IsVolumevraag(r)) {
                return;
            }
            if (opdracht.Verslag) {
                regel(r);
            }
            if (overgeslagen.isEmpty() && IsOvergeslagen(r)) {
                overgeslagen = r.trimmed();
            }
            if (!r.trimmed().isEmpty()) {
                laatste.append(r.trimmed());
                if (laatste.size() > 2) {
                    laatste.removeFirst();
                }
            }
        });
    } catch (const std::exception& e) {
        return HerstelFout(e, opdracht.Backup, laatste, afgebroken);
    }
    if (!overgeslagen.isEmpty()) {
        return QStringLiteral("De backup is beschadigd: niet alle gegevens konden worden "
                              "teruggezet.") +
               MeldingVanDeServer(overgeslagen);
    }
    bool online = false;
    try {
        online = IsOnline(opdracht.Login, pad);
    } catch (const std::exception& e) {
        // A backup cut off within its first part: the service ends without a word and without
        // making a database.
        const auto* fout = dynamic_cast<const fb::Error*>(&e);
        if (fout != nullptr && fout->cause() == fb::Cause::FileMissing) {
            return GeenBackupTekst(opdracht.Backup);
        }
        return QStringLiteral("Het teruggezette databestand kon niet worden geopend.\n") +
               sys::errorText(e);
    }
    if (online) {
        return BezwaarTegenDatabase(opdracht, pad);
    }
    QString reden =
        QStringLiteral("De backup is onvolledig of beschadigd: het terugzetten is niet voltooid.");
    if (!laatste.isEmpty()) {
        reden += MeldingVanDeServer(laatste.join(QLatin1Char(' ')));
    }
    return reden;
}

// A work file left by an earlier run that did not finish, or by this run once it served.
void RuimWerkbestandOp(const fb::ServiceLogin& login, const QString& werk) {
    QString waarom = login.server.isEmpty() ? QString() : VerwijderGemaakt(login, werk);
    if (waarom.isEmpty()) {
        // What a server did not see as a database, where this computer sees the file.
        waarom = VerwijderGemaakt({}, werk);
    }
    if (!waarom.isEmpty()) {
        TerugzettenMislukt(QStringLiteral("Het tijdelijke bestand ") + werk +
                           QStringLiteral(" kon niet worden verwijderd.\n") + waarom);
    }
}

} // namespace

bool IsOnvoltooidTerugzetbestand(const fb::ServiceLogin& login, const QString& pad) {
    // A file in maintenance shutdown without the mark is one its administrator shut down.
    if (!HeeftTerugzetmerk(pad)) {
        return false;
    }
    try {
        if (IsOnline(login, pad)) {
            ZetTerugzetmerk(pad, false); // the server finished it after all
            return false;
        }
        return true;
    } catch (const fb::Error& e) {
        if (e.cause() == fb::Cause::FileMissing) {
            ZetTerugzetmerk(pad, false);
        }
        return e.isShutdown(); // a shutdown that lets in not even this login
    } catch (const std::exception&) {
        return false;
    }
}

QString OnvoltooidVervangenVraag(const QString& pad) {
    return OnvoltooidTekst(pad) + QStringLiteral(" Wilt u het vervangen door de backup?");
}

void ZetTerug(fb::Service& service, const TTerugzetOpdracht& opdracht,
              const TRegelOntvanger& regel) {
    const fb::ServiceLogin& login = opdracht.Login;
    const QString& doel = opdracht.Doel;
    const QString werk = TerugzetWerkbestand(doel);
    const bool lokaal = login.server.isEmpty();
    const bool vervang = opdracht.Opties.testFlag(fb::RestoreOption::Replace);
    // The tool runs on the server's own computer: a file it sees there counts as well.
    const bool bestaat =
        QFileInfo::exists(doel) ||
        (!lokaal && BestaatOpServer(login.server, doel, login.user, login.password));
    if (bestaat && !vervang) {
        TerugzettenMislukt(QStringLiteral("Het bestand ") + doel +
                           QStringLiteral(" bestaat al. Een bestaand bestand wordt alleen "
                                          "overschreven als bij de terugzetopties \"Nieuw "
                                          "databasebestand\" op \"Nee\" staat."));
    }
    if (bestaat) {
        const QString bezwaar = BezwaarTegenVervangen(login, doel);
        if (!bezwaar.isEmpty()) {
            TerugzettenMislukt(bezwaar);
        }
    }
    fb::RestoreOptions nieuw = opdracht.Opties;
    nieuw.setFlag(fb::RestoreOption::Replace, false);
    nieuw.setFlag(fb::RestoreOption::CreateNewDB, true);

    // First into the work file: a bad backup, or one of another database, is found before
    // anything is written under the target's name.
    RuimWerkbestandOp(login, werk);
    const QString reden = HerstelIn(service, opdracht, werk, nieuw, regel);
    if (!reden.isEmpty()) {
        MisluktEnOpgeruimd(login, werk, reden);
    }
    if (lokaal) {
        // The file to be replaced may have been opened meanwhile.
        const QString bezwaar = bestaat ? BezwaarTegenVervangen(login, doel) : QString();
        std::error_code fout;
        if (bezwaar.isEmpty()) {
            std::filesystem::rename(std::filesystem::path(werk.toStdString()),
                                    std::filesystem::path(doel.toStdString()), fout);
        }
        if (!bezwaar.isEmpty() || fout) {
            MisluktEnOpgeruimd(login, werk,
                               !bezwaar.isEmpty()
                                   ? bezwaar
                                   : QStringLiteral("Het bestand ") + doel +
                                         QStringLiteral(" kon niet worden geschreven: ") +
                                         QString::fromStdString(fout.message()));
        }
        // The database holds personal data: for its owner only.
        AlleenVoorEigenaar(doel);
        return;
    }
    // The backup is sound: now the server makes the file under its name. While it does, the
    // target bears the mark, which tells a file that stays unfinished (the server or this
    // program stopped half-way) from one its administrator shut down.
    RuimWerkbestandOp(login, werk);
    regel(QString());
    ZetTerugzetmerk(doel, true);
    const QString redenDoel =
        HerstelIn(service, opdracht, doel, bestaat ? opdracht.Opties : nieuw, regel);
    if (!redenDoel.isEmpty()) {
        MisluktEnOpgeruimd(login, doel,
                           redenDoel + (bestaat ? QStringLiteral("\nHet bestand dat vervangen zou "
                                                                 "worden, is daarbij verloren "
                                                                 "gegaan.")
                                                : QString()));
    }
    ZetTerugzetmerk(doel, false);
}

bool AlleenVoorEigenaar(const QString& pad) {
    return QFile::setPermissions(pad, QFile::ReadOwner | QFile::WriteOwner);
}

bool SluitVoorBeheer() {
    if (!CDU || !CDU->IBDatabase1.isConnected()) {
        return true;
    }
    bool bewaard = false;
    try {
        TCDU& cdu = *CDU;
        bewaard =
            BewaarVoorBeheer(cdu.TbWerknemer.get(), [&] { return cdu.BewaarWerknemers(-1); }) &&
            BewaarVoorBeheer(cdu.TbDag.get(), [&] { return cdu.BewaarDagen(); }) &&
            BewaarVoorBeheer(cdu.TbCao.get(), [&] { return cdu.BewaarCao(); });
    } catch (const std::exception& e) {
        sys::showException(e); // posting a pending edit was refused
    }
    if (!bewaard) {
        sys::dialogs().messageDlg(
            QStringLiteral("Niet alle wijzigingen konden worden opgeslagen. Het beheer van het "
                           "databestand wordt pas geopend als alle wijzigingen zijn opgeslagen."),
            sys::MessageKind::Warning, sys::Button::Ok);
        return false;
    }
    gWerknemerVoorBeheer.reset();
    if (CDU->TbWerknemer->isActive() && !CDU->TbWerknemer->isEmpty()) {
        gWerknemerVoorBeheer =
            CDU->TbWerknemer->fieldByName(QStringLiteral("WERKNEMERNUMMER")).asInteger();
    }
    CDU->SluitDatabase();
    return true;
}

void OpenNaBeheer() {
    if (!CDU || CDU->IBDatabase1.isConnected()) {
        return;
    }
    // The session goes on where it was: the working year the user chose and the employee
    // that was current, not the stored year and the first employee.
    if (!CDU->OpenDatabase(true)) {
        return; // it told the user why
    }
    ZetWerkjaar(CDU->Werkjaar);
    if (gWerknemerVoorBeheer) {
        CDU->TbWerknemer->locate(QStringLiteral("WERKNEMERNUMMER"), {*gWerknemerVoorBeheer});
    }
    gWerknemerVoorBeheer.reset();
    if (HoofdvensterKoppeling != nullptr) {
        HoofdvensterKoppeling->GegevensHeropend();
    }
}

QString DatabaseWerkmap() {
    return fb::engineLockFolder();
}

QString VastgelopenTekst(int seconden) {
    return QStringLiteral(
               "De databaseprogrammatuur antwoordt al %1 seconden niet en is mogelijk "
               "vastgelopen. Sluit alle programma's die de database gebruiken; helpt dat niet, "
               "verwijder dan de werkmap %2 van de databaseprogrammatuur terwijl geen van die "
               "programma's draait. U kunt dit programma nu sluiten; wat nog niet klaar was, "
               "gaat verloren.")
        .arg(seconden)
        .arg(DatabaseWerkmap());
}
