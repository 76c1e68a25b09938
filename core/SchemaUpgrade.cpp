/*
 * Adds the DOUBLE PRECISION columns CAO.WET_VERLOF and VERLOF.WET_VERLOFTEGOED to an older
 * database. The system catalog is checked first, and when both columns are there nothing is sent.
 * Otherwise a helper procedure ADD_COLUMN is created or altered and then called once for each
 * column. The procedure checks the catalog again before it builds and runs its ALTER TABLE, so a
 * database that has only one of the columns gets only the other.
 */
#include "SchemaUpgrade.h"

#include "fb/Statement.h"

namespace {

// Table and column are compared as the catalog stores them, so callers pass the names in
// uppercase.
bool ColumnExists(fb::Transaction& transaction, const QString& table, const QString& column) {
    const auto row = fb::selectRow(transaction,
                                   QStringLiteral("select 1 from RDB$RELATION_FIELDS rf "
                                                  "where rf.RDB$RELATION_NAME = ? and "
                                                  "rf.RDB$FIELD_NAME = ?"),
                                   {table, column});
    return !row.empty();
}

} // namespace

QStringList SchemaUpgradeStatements() {
    // The procedure runs the ALTER TABLE through execute statement, built from its parameters, and
    // only when the column is not in the catalog yet.
    const QString procedure = QStringLiteral("CREATE OR ALTER PROCEDURE ADD_COLUMN ( ") +
                              QStringLiteral("tab_name varchar(31), col_name varchar(31), ") +
                              QStringLiteral("data_type varchar(100)) as ") +
                              QStringLiteral("BEGIN ") + QStringLiteral("if (not exists( ") +
                              QStringLiteral("select 1 from RDB$RELATION_FIELDS rf ") +
                              QStringLiteral("where rf.RDB$RELATION_NAME = :tab_name and "
                                             "rf.RDB$FIELD_NAME = :col_name)) ") +
                              QStringLiteral("then ") +
                              QStringLiteral("execute statement 'ALTER TABLE '||:tab_name||' "
                                             "ADD '||:col_name||' '||:data_type; ") +
                              QStringLiteral("END;");
    return {procedure,
            QStringLiteral("execute procedure add_column('CAO', 'WET_VERLOF', 'DOUBLE PRECISION')"),
            QStringLiteral(
                "execute procedure add_column('VERLOF', 'WET_VERLOFTEGOED', 'DOUBLE PRECISION')")};
}

void WerkSchemaBij(fb::Transaction& transaction) {
    {
        fb::TransactionScope scope(transaction);
        const bool complete =
            ColumnExists(transaction, QStringLiteral("CAO"), QStringLiteral("WET_VERLOF")) &&
            ColumnExists(transaction, QStringLiteral("VERLOF"), QStringLiteral("WET_VERLOFTEGOED"));
        // The read-only check is committed before any return, so the transaction is never left
        // open, also when nothing has to change.
        scope.commit();
        if (complete) {
            return;
        }
    }
    // The order matters: the first statement creates ADD_COLUMN, and each statement is committed
    // before the next runs, so the procedure exists and is committed when the two calls use it.
    for (const QString& text : SchemaUpgradeStatements()) {
        fb::TransactionScope scope(transaction);
        fb::Statement statement(transaction, text);
        statement.execute();
        scope.commit();
    }
}
