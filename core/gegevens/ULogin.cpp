/*
 * Logs the program on to a database file, either automatically from KV.ini's values or through an
 * installable log-in dialog that is shown again after each failure until a connection opens or the
 * user cancels. MaakVerbinding reads and checks KV.ini, reports every unusable value in one
 * message, and then connects through Verbind. Verbind builds the connection name, checks the user
 * name locally, connects, and refuses a database in maintenance shutdown. The other functions keep
 * per-user settings (recent files, last user, marks of unfinished restores), and those marks
 * decide how a shut-down file is explained. ZetLoginScherm must install g_scherm before
 * MaakVerbinding can show the dialog.
 */
#include "core/gegevens/ULogin.h"

#include "core/basis/IBDBnameUtils.h"
#include "core/basis/Inlogwaarden.h"
#include "core/basis/KVRegistry.h"
#include "fb/Attachment.h"
#include "fb/FbError.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"
#include "fb/Win1252.h"
#include "system/DelimitedText.h"
#include "system/Dialogs.h"
#include "system/FileCopy.h"
#include "system/Folders.h"
#include "system/IniFile.h"
#include "system/MessageText.h"
#include "system/ShowException.h"
#include "system/UserSettings.h"

#include <QDir>
#include <QFileInfo>

#include <exception>
#include <stdexcept>
#include <utility>

namespace {

const QString kSectie = QStringLiteral("Firebird");
const QString kStandaardGebruiker = QStringLiteral("SYSDBA");
// The database server's well-known default administrator password. It is the
// default of the settings file's Password key and nothing else: an
// installation that changed it names its own in KV.ini.
const QString kStandaardWachtwoord = QStringLiteral("quillbark");
const QString kRecenteBestanden = QStringLiteral("Kervamo database");
const QString kLaatsteGebruiker = QStringLiteral("Kervamo gebruiker");
// Limit on the length of the delimited recent-files text, passed to sys::addRecentEntry.
constexpr qsizetype kMaxLijstLengte = 2040;

// Set only by ZetLoginScherm; while it is null, MaakVerbinding's dialog loop never runs and the
// log-in returns false.
TLoginScherm* g_scherm = nullptr; // not owned

// A name this system cannot reach at all (a Windows-only form) is reported
// like a refused connection, with the reason as the error text.
struct TOnbereikbaar : std::runtime_error {
    // Because it derives from std::runtime_error, MaakVerbinding's catch of std::exception reports
    // this reason exactly like a server's refusal.
    explicit TOnbereikbaar(const QString& reden)
        : std::runtime_error(reden.toStdString()) {}
};

// Composes the connection string of `naam` and opens the connection with the
// four connection values. Throws what the connection throws.
void Verbind(fb::Attachment& verbinding, const QString& naam, const QString& gebruiker,
             const QString& wachtwoord, const QString& rol, QString& server, std::uint8_t& protocol,
             QString& verbindingsnaam) {
    // MaakDatabasenaam also updates the caller's server and protocol; a non-empty reason means no
    // usable name, so nothing is sent to the server.
    QString reden;
    verbindingsnaam = MaakDatabasenaam(naam, server, protocol, NaamNamedPipe, &reden);
    if (!reden.isEmpty()) {
        throw TOnbereikbaar(reden);
    }
    // Checked before connecting, so a name the server could not store or compare gets a Dutch
    // explanation instead of a server error.
    if (const QString fout = GebruikersnaamFout(gebruiker); !fout.isEmpty()) {
        throw TOnbereikbaar(fout);
    }
    fb::ConnectParams params;
    params.database = verbindingsnaam;
    params.user = gebruiker;
    params.password = wachtwoord;
    params.role = rol;
    // The same character set that GebruikersnaamFout checks the name against.
    params.charset = QStringLiteral("WIN1252");
    params.dialect = 3;
    try {
        verbinding.connect(params);
    } catch (const fb::Error& e) {
        // A shutdown refusal becomes the readable maintenance text; every other connection error
        // is rethrown unchanged.
        if (e.isShutdown()) {
            // it lets in no user but the owner
            throw TOnbereikbaar(OnderhoudsstandTekst(verbindingsnaam));
        }
        throw;
    }
    // The owner is let into a shut-down database, so the mode is checked again after a successful
    // connect.
    WeigerOnderhoudsstand(verbinding);
}

QString MapVan(const QString& naam) {
    // An empty name gives an empty folder instead of whatever QFileInfo makes of an empty path.
    return naam.isEmpty() ? QString() : QFileInfo(naam).path();
}

} // namespace

QString GebruikersnaamFout(const QString& naam) {
    // The server's limit, in bytes of UTF-8; quotes around a name are not part of it.
    constexpr qsizetype kMaxBytes = 31;
    const auto fout = [&](const QString& wat) -> QString {
        return QStringLiteral("De gebruikersnaam \"") + sys::quotedText(naam, 40) +
               QStringLiteral("\" kan niet worden gebruikt: ") + wat;
    };
    QChar onmogelijk;
    // onmogelijk receives the character that WIN1252 cannot hold, so the message can name it.
    if (!fb::encodeWin1252(naam, &onmogelijk)) {
        return fout(QStringLiteral("de database kan het teken '%1' niet opslaan.").arg(onmogelijk));
    }
    for (const QChar c : naam) {
        if (c.category() == QChar::Other_Control) {
            return fout(QStringLiteral("hij bevat een stuurteken."));
        }
    }
    QString kern = naam;
    // A quoted name is measured without its quotes: "\"Jan\"" checks Jan, while a lone quote (size
    // 1) or an unmatched closing quote is refused.
    if (naam.startsWith(QLatin1Char('"')) || naam.startsWith(QLatin1Char('\''))) {
        if (naam.size() < 2 || naam.back() != naam.front()) {
            return fout(QStringLiteral("het aanhalingsteken aan het begin wordt niet afgesloten."));
        }
        kern = naam.mid(1, naam.size() - 2);
    }
    // The limit counts bytes, so 16 accented letters (two bytes each, 32 bytes) are refused
    // although they are only 16 characters.
    if (kern.toUtf8().size() > kMaxBytes) {
        return fout(QStringLiteral("hij is langer dan %1 tekens (letters met een accent tellen "
                                   "dubbel).")
                        .arg(kMaxBytes));
    }
    return {};
}

QString PadOpServer(const QString& verbindingsnaam) {
    TDatabasenaamDelen delen;
    // A name that cannot be parsed, or that has no local part, is returned whole.
    if (!OntleedDatabasenaam(verbindingsnaam, delen) || delen.LokaalPad.isEmpty()) {
        return verbindingsnaam;
    }
    return delen.LokaalPad;
}

QString OnderhoudsstandTekst(const QString& verbindingsnaam) {
    const QString pad = PadOpServer(verbindingsnaam);
    // The restore mark is the only thing that separates an unfinished restore from a shutdown by
    // the administrator.
    if (HeeftTerugzetmerk(pad)) {
        return QStringLiteral("Het databestand ") + sys::quotedText(pad, 200) +
               QStringLiteral(" is achtergelaten door een terugzetten van een backup dat niet is "
                              "voltooid: het is onvolledig en mag niet worden gebruikt. Zet de "
                              "backup opnieuw terug.");
    }
    return QStringLiteral("Het databestand ") + sys::quotedText(pad, 200) +
           QStringLiteral(" staat in onderhoudsstand: de beheerder van de database heeft het "
                          "voor onderhoud afgesloten (bijvoorbeeld met gfix -shut). Het kan weer "
                          "worden geopend zodra de beheerder het weer in gebruik neemt (met "
                          "gfix -online).");
}

namespace {

const QString kTerugzetmerken = QStringLiteral("Kervamo onvoltooid terugzetten");

} // namespace

void ZetTerugzetmerk(const QString& pad, bool gezet) {
    QStringList merken = sys::fromDelimitedText(sys::UserSettings::read(kTerugzetmerken));
    const bool was = merken.contains(pad);
    // The settings are written only when the mark actually changes; paths are compared exactly as
    // given.
    if (was == gezet) {
        return;
    }
    if (gezet) {
        merken.append(pad);
    } else {
        merken.removeAll(pad);
    }
    sys::UserSettings::write(kTerugzetmerken, sys::toDelimitedText(merken));
}

bool HeeftTerugzetmerk(const QString& pad) {
    // An empty path never counts as marked.
    return !pad.isEmpty() &&
           sys::fromDelimitedText(sys::UserSettings::read(kTerugzetmerken)).contains(pad);
}

void WeigerOnderhoudsstand(fb::Attachment& verbinding) {
    int modus = 0;
    {
        // A short read-committed, no-wait transaction that is committed before the connection may
        // be dropped below.
        fb::Transaction tx(verbinding, fb::TransactionOptions::readCommittedNoWait());
        const auto rij =
            fb::selectRow(tx, QStringLiteral("select MON$SHUTDOWN_MODE from MON$DATABASE"));
        // No row reads as mode 0, which means not shut down.
        modus = rij.empty() ? 0 : rij.front().toInt();
        tx.commit();
    }
    if (modus != 0) {
        // The database name is read from the connection before disconnecting and then used for the
        // message.
        const QString naam = verbinding.params().database;
        verbinding.disconnect();
        throw std::runtime_error(OnderhoudsstandTekst(naam).toStdString());
    }
}

void ZetLoginScherm(TLoginScherm* scherm) {
    g_scherm = scherm;
}

QString SpecialeMap(int map) {
    // Only the local application data folder is mapped; every other number gives an empty path.
    if (map == CSIDL_LOCAL_APPDATA) {
        return sys::specialFolder(sys::SpecialFolder::LocalAppData);
    }
    return {};
}

QString StandaardDatabestanden() {
    const QString gebruikersmap = SpecialeMap(CSIDL_LOCAL_APPDATA);
    const QString map = gebruikersmap + QStringLiteral("/KV");
    const QString demo = map + QStringLiteral("/Demo_KV.KDB");
    bool mapBestaat = false;
    // Without a user folder there is no demo copy; mkpath also succeeds when the folder already
    // exists.
    if (!gebruikersmap.isEmpty()) {
        mapBestaat = QDir().mkpath(map);
        if (mapBestaat && !QFileInfo::exists(demo)) {
            // A demo database that cannot be copied is simply not offered.
            sys::copyFile(sys::programFolder() + QStringLiteral("/DEMODATA/Demo_KV.kdb"), demo,
                          sys::CopyMode::KeepExisting);
        }
    }
    // A stored recent-files list takes precedence, and the demo file is offered only when that
    // list is empty.
    const QString lijst = LeesGebruikersinstelling(kRecenteBestanden, QString());
    if (!lijst.isEmpty()) {
        return lijst;
    }
    if (mapBestaat && QFileInfo::exists(demo)) {
        return sys::toDelimitedText({demo});
    }
    return {};
}

void WerkRecenteBestandenBij(QStringList& lijst, const QString& naam) {
    sys::addRecentEntry(lijst, naam, kMaxLijstLengte);
}

QString SysdbaWachtwoord() {
    const sys::IniFile ini(sys::programFolder() + QStringLiteral("/KV.ini"));
    const QString gebruiker = ini.readString(kSectie, QStringLiteral("User"), kStandaardGebruiker);
    // For another user, KV.ini's Password belongs to that user, so the server default is returned
    // instead.
    if (gebruiker.compare(kStandaardGebruiker, Qt::CaseInsensitive) != 0) {
        return kStandaardWachtwoord;
    }
    const QString wachtwoord = ini.readString(kSectie, QStringLiteral("Password"), QString());
    return wachtwoord.isEmpty() ? kStandaardWachtwoord : wachtwoord;
}

void DatabaseInfoNaam(const fb::Attachment& verbinding, QString& server, QString& bestand) {
    const fb::DatabaseInfo info = verbinding.info();
    server = info.site;
    bestand = info.fileName;
}

bool MaakVerbinding(fb::Attachment& verbinding, QString& server, QString& databasebestand,
                    QString& gebruikersnaam, QString& wachtwoord, QString& rol,
                    std::uint8_t& protocol) {
    // The out values are cleared and any earlier connection is dropped, so a cancelled log-on
    // leaves nothing behind.
    databasebestand.clear();
    gebruikersnaam.clear();
    wachtwoord.clear();
    verbinding.disconnect();

    // A missing KV.ini reads as one without keys: the defaults, no automatic log-on. A value
    // the file cannot give is told, and its default holds.
    const sys::IniFile ini(sys::programFolder() + QStringLiteral("/KV.ini"));
    QStringList meldingen;
    if (!ini.problem().isEmpty()) {
        meldingen << ini.problem();
    }
    // Both readers add a refused key's explanation to meldingen, so all problems appear in one
    // message and each key keeps its default.
    const auto tekst = [&](const char* sleutel, const QString& standaard) {
        const QString naam = QString::fromLatin1(sleutel);
        if (const QString weigering = ini.refusal(kSectie, naam); !weigering.isEmpty()) {
            meldingen << weigering;
        }
        return ini.readString(kSectie, naam, standaard);
    };
    const auto getal = [&](const char* sleutel) {
        const QString naam = QString::fromLatin1(sleutel);
        if (const QString weigering = ini.refusal(kSectie, naam); !weigering.isEmpty()) {
            meldingen << weigering;
        }
        return ini.readInteger(kSectie, naam, 0);
    };
    server = tekst("Server", QString());
    gebruikersnaam = tekst("User", kStandaardGebruiker);
    wachtwoord = tekst("Password", kStandaardWachtwoord);
    rol = tekst("Role", QString());
    // Not a number or one beyond any integer is as far out of the range as -1.
    const QString nummer = tekst("Gebruikersnummer", QString());
    bool nummerOk = true;
    // For example, an empty value gives 0 (none), "abc" fails the conversion, and "-1" fails the
    // range check; the last two are reported and reset to 0.
    Gebruikersnummer = nummer.isEmpty() ? 0 : nummer.toInt(&nummerOk, 10);
    if (!nummerOk || !IsGeldigGebruikersnummer(Gebruikersnummer)) {
        meldingen << QStringLiteral("Gebruikersnummer %1 in KV.ini ligt niet tussen 1 en %2 en "
                                    "wordt niet gebruikt.")
                         .arg(sys::quotedText(nummer, 40),
                              QString::number(kHoogsteGebruikersnummer));
        Gebruikersnummer = 0;
    }
    databasebestand = tekst("Database", QString());
    AutoLogon = getal("AutoLogon");
    LogonComplete = getal("LogonComplete");
    if (!meldingen.isEmpty()) {
        sys::dialogs().messageBox(meldingen.join(QLatin1Char('\n')), QStringLiteral("Foutmelding"),
                                  sys::Button::Ok, sys::MessageKind::Error);
    }

    // Automatic log-on needs AutoLogon to be exactly 1 and all three values to be present;
    // otherwise the dialog is used.
    if (AutoLogon == 1 && !databasebestand.isEmpty() && !gebruikersnaam.isEmpty() &&
        !wachtwoord.isEmpty()) {
        QString verbindingsnaam;
        try {
            Verbind(verbinding, databasebestand, gebruikersnaam, wachtwoord, rol, server, protocol,
                    verbindingsnaam);
            return true;
        } catch (const std::exception& e) {
            // Clearing AutoLogon leaves the global showing that automatic log-on failed.
            AutoLogon = 0;
            sys::dialogs().messageBox(
                QStringLiteral("KV.ini bestand gevonden met onjuiste inloggegevens.\n\r") +
                    sys::withFullStop(sys::errorText(e)),
                QStringLiteral("Foutmelding"), sys::Button::Ok, sys::MessageKind::Error);
        }
    }

    TLoginInvoer invoer;
    if (!server.isEmpty()) {
        invoer.ServerTekst = QStringLiteral("op server \"") + server + QLatin1Char('"');
    }
    // A database that KV.ini names stands in the name box; the list holds the
    // recent files only.
    invoer.Lijst = sys::fromDelimitedText(StandaardDatabestanden());
    // A database named in KV.ini is preferred over the most recent file; voorgekozen remembers
    // this choice so that reopening it does not reorder the list.
    invoer.Naam = databasebestand.isEmpty() ? invoer.Lijst.value(0) : databasebestand;
    databasebestand = invoer.Naam;
    const QString voorgekozen = databasebestand;
    invoer.Gebruiker = gebruikersnaam.isEmpty() ? kStandaardGebruiker : gebruikersnaam;
    invoer.Wachtwoord = wachtwoord.isEmpty() ? kStandaardWachtwoord : wachtwoord;
    // The user and password boxes are shown only when LogonComplete is exactly 1.
    invoer.ToonGebruiker = LogonComplete == 1;
    invoer.Map = MapVan(databasebestand);

    TLoginScherm* scherm = g_scherm;
    while (scherm != nullptr && scherm->Toon(invoer)) {
        const QString naam = invoer.Naam;
        // An incomplete entry simply shows the dialog again, without a message.
        if (naam.isEmpty() || invoer.Gebruiker.isEmpty() || invoer.Wachtwoord.isEmpty()) {
            continue;
        }
        // Drops any connection left by an earlier attempt before the next one.
        verbinding.disconnect();
        gebruikersnaam = invoer.Gebruiker;
        wachtwoord = invoer.Wachtwoord;
        QString verbindingsnaam;
        try {
            Verbind(verbinding, naam, gebruikersnaam, wachtwoord, rol, server, protocol,
                    verbindingsnaam);
        } catch (const std::exception& e) {
            sys::dialogs().messageBox(
                QStringLiteral("Kervamo databestand ") +
                    sys::quotedText(verbindingsnaam.isEmpty() ? naam : verbindingsnaam) +
                    QStringLiteral(" kon niet geopend worden.\n\r") +
                    sys::withFullStop(sys::errorText(e)),
                QStringLiteral("Foutmelding"), sys::Button::Ok, sys::MessageKind::Error);
            continue;
        }
        // The recent-files list is rewritten only when the user opened a file other than the
        // preselected one.
        if (naam != voorgekozen) {
            WerkRecenteBestandenBij(invoer.Lijst, naam);
            SchrijfGebruikersinstelling(kRecenteBestanden, sys::toDelimitedText(invoer.Lijst));
        }
        SchrijfGebruikersinstelling(kLaatsteGebruiker, invoer.Gebruiker);
        databasebestand = naam;
        return true;
    }
    return false;
}
