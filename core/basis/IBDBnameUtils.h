#pragma once

#include <QString>

#include <cstdint>

// How a database name is written; the parser returns one of 0 to 4, the
// composer also accepts 5 and 6.
enum TNaamSoort : std::uint8_t {
    NaamLokaal = 0,      // C:\Data\KV.KDB, a mapped drive, or /data/kv.kdb
    NaamTcp = 1,         // server:C:\Data\KV.KDB, server:/data/kv.kdb, server/3051:/data/kv.kdb
    NaamNamedPipe = 2,   // \\server\C:\Data\KV.KDB
    NaamSpx = 3,         // server@...
    NaamUnc = 4,         // \\server\share\Data\KV.KDB
    NaamOngewijzigd = 5, // (composer) the name as it is
    NaamGevonden = 6,    // (composer) the kind the parser found
};

// The protocol of a composed connection string (kept by the data module).
enum TProtocol : std::uint8_t {
    ProtocolTcp = 0,
    ProtocolSpx = 1,
    ProtocolNamedPipe = 2,
    ProtocolLokaal = 3,
};

struct TDatabasenaamDelen {
    std::uint8_t Soort = NaamLokaal;
    QString Server; // empty for this computer ("localhost" or its own name)
    QString Host;   // the host the name writes, also when it is this computer
    QString Share;
    QString Map;       // the folder part (with the drive for a local name)
    QString Bestand;   // the file name
    QString LokaalPad; // the file as the disks of the computer that holds it see it
    QString Fout;      // why the name could not be taken apart, for the user
};

// Takes a database name apart. False when the name cannot be parsed (no
// drive letter or absolute path, an unknown drive, an unfinished share form)
// or its share cannot be resolved; `Fout` then says why.
// A server named "localhost" or this computer's own name counts as no server:
// the file lies on this computer (`Host` keeps the name as written).
bool OntleedDatabasenaam(const QString& naam, TDatabasenaamDelen& delen);

// Composes the connection string of a name for the requested kind (6: the kind
// the parser found). `server` receives the server found in the name and
// `protocol` the protocol of the result (not set for kind 5).
//
// A name that writes a host goes to the database server on that host over TCP,
// also when the host is this computer ("localhost:/data/kv.kdb"): the server may
// share the file with other users, and the embedded engine would shut them out.
// Only a name without a host opens the file with the embedded engine.
//
// Named pipes and SPX exist only where the database client offers them; on
// this system a name written for a server over TCP stays TCP, and a name that
// can only be reached through a Windows protocol gives an empty string with
// the reason in `fout`. When the parser failed, `fout` holds its reason as well
// (the string is still composed from what was found).
QString MaakDatabasenaam(const QString& naam, QString& server, std::uint8_t& protocol,
                         std::uint8_t soort, QString* fout = nullptr);

// Splits "\\server\share\folders\file".
void SplitsUNC(const QString& naam, QString& server, QString& share, QString& map,
               QString& bestand);

// Collapses every run of backslashes to one; a text that began with a pair
// begins with a pair again.
void EnkeleBackslashes(QString& tekst);
