#pragma once

#include <QString>

#include <exception>

namespace fb {
class Error;
}

// A new, empty database file for a database that is reached through a server. A copy made
// by this program would belong to the user and be closed to the server (which runs as its
// own user); so the template is backed up by the engine in this process and restored by
// that server's service manager into `pad` (a path on the server's computer). The server
// owns the new file, which other users of that computer cannot read. With `vervang` an
// existing file is replaced; otherwise an existing file is an error. Throws fb::Error (the
// server's message) or std::runtime_error; a failure leaves no half-made file behind that
// the server did not remove itself.
void MaakDatabestandViaServer(const QString& sjabloon, const QString& server, const QString& pad,
                              const QString& gebruiker, const QString& wachtwoord, bool vervang);

// The file could not be opened or created at all: a missing file or folder, or no access.
bool NietTeOpenen(const fb::Error& e);

// Whether that server finds a file at `pad` on its computer (a database or another file).
bool BestaatOpServer(const QString& server, const QString& pad, const QString& gebruiker,
                     const QString& wachtwoord);

// What the user is told when the server could not make the new file `pad`: the server makes
// no folders, so a missing folder is named as one that must exist on the server.
QString NietOpServerAangemaaktTekst(const std::exception& fout, const QString& pad);

// The server through which the open database is reached; empty when the engine in this
// process opens it (then a new file is a copy of the template).
QString ServerVanOpenDatabase();
