#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

namespace fb {
class Attachment;
}

// What the log-in dialog shows and what the user left in it.
struct TLoginInvoer {
    QString ServerTekst;        // Label1
    QStringList Lijst;          // the recent files in ENieuweDirnaam, most recent first
    QString Naam;               // the text of ENieuweDirnaam: the database file to open
    QString Gebruiker;          // LEGebruiker
    QString Wachtwoord;         // LEWachtwoord
    bool ToonGebruiker = false; // LEGebruiker and LEWachtwoord visible
    QString Map;                // the folder the browse dialog starts in
};

// Shows the log-in dialog: modally, with the entries of `invoer`, leaving the
// user's entries in it. True when the user pressed OK. The program installs
// its dialog TFLogin (ui/FLogin.h); tests install one that answers from a script.
class TLoginScherm {
public:
    virtual ~TLoginScherm() = default;
    virtual bool Toon(TLoginInvoer& invoer) = 0;
};

// Installs the log-in screen (not owned). Without one nobody can be asked,
// and a log-in that needs the dialog counts as cancelled.
void ZetLoginScherm(TLoginScherm* scherm);

// Logs on to a database file from KV.ini (automatic log-on) or through the
// log-in dialog, until a connection is made or the user cancels. Fills the
// in/out values and the log-in globals Gebruikersnummer, AutoLogon and
// LogonComplete. True when the connection is open.
bool MaakVerbinding(fb::Attachment& verbinding, QString& server, QString& databasebestand,
                    QString& gebruikersnaam, QString& wachtwoord, QString& rol,
                    std::uint8_t& protocol);

// KV.ini's Gebruikersnummer n makes the user's options key -n-4: 0 (none) or 1 up to this
// number keep that key clear of the employees' numbers and of the administrators' keys.
inline constexpr int kHoogsteGebruikersnummer = 999999;
constexpr bool IsGeldigGebruikersnummer(int nummer) {
    return nummer >= 0 && nummer <= kHoogsteGebruikersnummer;
}

// Why the database server cannot take `naam` as a user name, in Dutch; empty when it can. The
// name must be writable in the connection's character set, hold no control characters, close
// a quote it opens with, and fit in 31 bytes of UTF-8.
QString GebruikersnaamFout(const QString& naam);

// Why the database `verbindingsnaam` in maintenance shutdown is not opened. Its administrator
// shut it down (the engine's own tool does so): the text says what brings it back. Only a file
// this program's own restore marked as unfinished is told as incomplete, with the advice to
// restore the backup again.
QString OnderhoudsstandTekst(const QString& verbindingsnaam);

// Throws that reason (and lets go of the database) when the connected database is in
// maintenance shutdown.
void WeigerOnderhoudsstand(fb::Attachment& verbinding);

// The mark a restore through a server sets on its target while it writes the file under that
// name, and takes away once the file is complete or gone: a file that stays in maintenance
// shutdown with the mark is what an unfinished restore of this program left. The marks are
// the user's own settings; a file is known by its path on the computer that holds it.
void ZetTerugzetmerk(const QString& pad, bool gezet);
bool HeeftTerugzetmerk(const QString& pad);
// The path of a connection name ("server:pad", "server/poort:pad" or a local path) on the
// computer that holds the file.
QString PadOpServer(const QString& verbindingsnaam);

// The delimited recent-files text offered in the dialog. Copies the demo
// database to the user's data folder the first time (never over a file).
QString StandaardDatabestanden();

// Brings `naam` to the top of the recent-files list, drops the oldest entries
// while the delimited text is longer than 2040 characters, and removes empty ones.
void WerkRecenteBestandenBij(QStringList& lijst, const QString& naam);

// The shell's number of the user's local (not roaming) application data folder.
inline constexpr int CSIDL_LOCAL_APPDATA = 28;
// The path of a special folder; empty for a number this program does not use.
QString SpecialeMap(int map);

// The password of the database server's administrator account SYSDBA: KV.ini's Password
// when its User is SYSDBA (or not given), otherwise the server's default password.
QString SysdbaWachtwoord();

// The server (site) and file name the server reports for the open connection.
void DatabaseInfoNaam(const fb::Attachment& verbinding, QString& server, QString& bestand);
