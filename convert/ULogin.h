#pragma once

#include <QString>

namespace fb {
class Attachment;
}

// The conversion program's log-in: always as the server's administrator account SYSDBA.

// The connection string ConnectAsSysdba composed last; its error message quotes it. (The
// older edition kept it in a hidden log-in form; only the field is kept here.)
inline QString LaatsteVerbindingsnaam;

// Opens `verbinding` on the file `bestand` (a full file name) as SYSDBA with the password
// the settings give (SysdbaWachtwoord). On success, when `onthouden`, the file goes to the
// front of the user's recently used database files (OnthoudRecentBestand); true. On failure
// a message box "Foutmelding" says why; the connection stays closed and the list unchanged.
bool ConnectAsSysdba(fb::Attachment& verbinding, const QString& bestand, bool onthouden = true);

// Puts `bestand` at the front of the user's recently used database files ("Kervamo
// database"), the rest of the list kept.
void OnthoudRecentBestand(const QString& bestand);
