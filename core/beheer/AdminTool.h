#pragma once

#include "core/basis/ServiceTaak.h"
#include "fb/Service.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <stdexcept>

namespace fb {
class Attachment;
}

// The logic of the database administration tool: its log-in values, the names it hands to
// the server's services and the texts of its reports. The form is TfrmAdminTool.

inline QString AdminDatabaseName; // the name the user logged on with, as shown
inline QString AdminServerName;   // the site of the open database, as it reports it
inline QString AdminDatabaseFile; // the file as the server knows it: given to every service
inline QString AdminUserName;
inline QString AdminPassword;          // never logged or shown
inline std::uint8_t AdminProtocol = 3; // Local
// Whose service manager the services use: the server of the main connection, or empty for
// the engine in this process when the database is opened without a server.
inline QString AdminServiceServer;

// The folder where the database engine in this program keeps its locks (the user's own, or the
// one FIREBIRD_LOCK names).
QString DatabaseWerkmap();
// What the tool says when a run of the database engine has not answered for `seconden`:
// that it may be stuck, what clears it (the programs that use the database closed, the
// engine's folder removed) and that the program can be closed.
QString VastgelopenTekst(int seconden);

// Takes over the log-in values and the open database's file and site (LoginExecute).
void AdminLoginOvernemen(const fb::Attachment& hoofdverbinding);
fb::ServiceLogin AdminServiceLogin();

// Whether a file name lies on the disks of the server's computer, and its path there.
// When not, the user is told (the file part of the name quoted) and the path is cleared.
bool IsLokaalOpServer(const QString& naam, QString& lokaalPad);

// The name without its extension; empty for a name without one.
QString NaamZonderExtensie(const QString& naam);
// The proposed backup file: the database name without extension + "_ddmmyy_hhnnss.gbk".
QString StandaardBackupnaam(const QString& databasenaam, const QDateTime& moment);
// Date and time as the report headings show them.
QString VerslagTijd(const QDateTime& moment);

// A report window's lines as a rich-text (RTF) document: Arial, the window's tab stops, the
// lines that tell an error (`fout`, per line; may be shorter) in red.
QByteArray VerslagAlsRtf(const QStringList& regels, const QList<bool>& fout);

// The statistics choice: the items of the list and the option each asks for.
struct TKengetal {
    const char* Tekst;
    fb::StatisticsOption Optie;
};
const std::array<TKengetal, 6>& Kengetallen();
// The option of a chosen text; a text that is no item asks for the default report.
fb::StatisticsOption KengetalOptie(const QString& tekst);

// The report lines of the server's properties. `databasebestand` becomes the name under
// which the server lists the database, when it lists the same file.
QStringList ServerEigenschappen(const fb::ServerProperties& p, QString& databasebestand);

// Why a backup may not be written to `pad` (a database file, the open database); empty
// when it may. An existing other file is a question for the user, not an objection.
QString BezwaarTegenBackupbestand(const QString& pad);
// Why a restore may not write `pad` (the open database); empty when it may.
QString BezwaarTegenTerugzetDoel(const QString& pad);
// Whether two names lead to one file (links and other spellings included).
bool ZelfdeBestandsnaam(const QString& a, const QString& b);

// ---- Restore ---------------------------------------------------------------------------
//
// A restore either completes or leaves nothing behind under the target's name:
// - With the engine in this process the backup is restored into a work file beside the
//   target (TerugzetWerkbestand) that takes the target's name only when the restore completed.
//   A work file left by a run that was killed is removed by the next restore to that target.
// - Through a server the file is the server's: the backup is first restored into the work
//   file, so a bad backup is found before anything is written under the target's name; then
//   the server restores it under that name, with the target marked (ZetTerugzetmerk) while it
//   does. A restore that fails has what it made dropped by that server.
// Completed means: the service ended without an error, passed over no damaged part of the
// backup (it says so in its output and goes on), the restored database is online (the
// restore leaves it in single-user maintenance until its very last step), and it holds the
// tables of this system (a backup of another database takes no database's place).
// A file that exists and is not to be replaced is never touched.

struct TTerugzetOpdracht {
    QString Backup; // the backup file, a path on the server's computer
    QString Doel;   // the database file to make or replace, likewise
    fb::RestoreOptions Opties;
    int Paginagrootte = 4096;
    bool Verslag = true;    // the service reports every step as output
    fb::ServiceLogin Login; // an empty server: the engine in this process
};

// Whether `pad` is a database that this program's restore did not finish: it bears the mark
// of a restore and stays in maintenance shutdown, where a completed restore brings its
// database online. Such a file is incomplete; the next restore to its name may replace it. A
// database its administrator shut down has no mark and is never offered for replacing.
bool IsOnvoltooidTerugzetbestand(const fb::ServiceLogin& login, const QString& pad);

// The question whether such a file is to be replaced by the restore.
QString OnvoltooidVervangenVraag(const QString& pad);

// A restore that did not complete; its text says so in Dutch, and why.
class TTerugzetFout : public std::runtime_error {
public:
    explicit TTerugzetFout(const QString& melding);
    QString Melding() const { return QString::fromUtf8(what()); }
};

// The work file of a restore into `doel`.
QString TerugzetWerkbestand(const QString& doel);

// Restores with `service` (attached with the opdracht's login), each output line to `regel`.
// Throws TTerugzetFout when the restore did not complete; what it made is gone then.
void ZetTerug(fb::Service& service, const TTerugzetOpdracht& opdracht,
              const TRegelOntvanger& regel);

// Makes a file that the program wrote readable and writable by its owner only, where this
// process may; false when it could not.
bool AlleenVoorEigenaar(const QString& pad);

// Before the tool opens: saves what the user changed (pending edits posted and applied)
// and closes the main connection. False, with the user told, when a change could not be
// saved: then everything stays open and as it was.
bool SluitVoorBeheer();
// After the tool closed: opens the main connection again with all its data.
void OpenNaBeheer();
