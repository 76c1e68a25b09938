#pragma once

#include <QString>
#include <QStringList>

namespace fb {
class Transaction;
}

// The columns that newer editions added to the database, brought in at every
// connect before anything is read. Each statement runs in the given
// (auxiliary) transaction and is committed on its own.
//
// When both columns are already there nothing is sent, so a user who may not
// change the structure can still open an upgraded file.
void WerkSchemaBij(fb::Transaction& transaction);

// The statements as they go to the server, in order.
QStringList SchemaUpgradeStatements();
