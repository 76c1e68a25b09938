#pragma once

#include <QString>
#include <QStringList>

#include <span>

namespace fb {
class Transaction;
}

// The columns that newer editions added to the database, brought in at every
// connect before anything is read. Each statement runs in the given
// (auxiliary) transaction and is committed on its own.
//
// When both columns are already there nothing is sent, so a user who may not
// change the structure can still open an upgraded file. Then the access rights
// the database holds itself (WerkToegangsrechtenBij).
void WerkSchemaBij(fb::Transaction& transaction);

// The database's own access rights (triggers on every data table, read rights
// per user), set up when the owner, SYSDBA or a server administrator connects
// to a file that lacks them or holds an older version; for other users
// nothing is sent. Read rights left behind by a user whose TOEGANG row went
// with another user's delete of the employee (the database notes them) are
// taken back on the same occasion, whoever granted them; otherwise a start
// costs two small lookups. A right that cannot be settled does not stop the
// start: a warning (through the dialog service) names the account, the right
// and the statement that settles it, and the next start tries again.
void WerkToegangsrechtenBij(fb::Transaction& transaction);

// Whether the file gives each user its own access row (KV_EIGEN_TOEGANG); files whose rights
// predate it let the table be read.
bool HeeftEigenToegang(fb::Transaction& transaction);

// The statements of the access rights, in order, without terminators.
QStringList ToegangsrechtenStatements();

// The statements as they go to the server, in order.
QStringList SchemaUpgradeStatements();

// A column that newer editions added to a table: files written before it lack it.
struct LaterToegevoegdeKolom {
    const char* tabel;
    const char* kolom;
    const char* type;
};
std::span<const LaterToegevoegdeKolom> LaterToegevoegdeKolommen();

// Whether the upgrade added `kolom` (upper case) to `tabel`.
bool IsLaterToegevoegd(const QString& tabel, const QString& kolom);
