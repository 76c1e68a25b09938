#pragma once

#include "Provider.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace data {

// A statement with "?" parameters and their values; values never enter the text.
struct SqlStatement {
    QString text;
    std::vector<Value> parameters;
};

// The statements that write one cached change:
//   INSERT the columns that have a value;
//   UPDATE the changed columns, WHERE every column (text BLOBs included) has its original
//   value ("col is null" for an original null), so a row another user changed is not found;
//   DELETE with the same condition.
// Names are written "quoted" when asked; unquoted they must be plain identifiers.
SqlStatement insertStatement(const QString& table, const RowDelta& delta, bool quoted);
SqlStatement updateStatement(const QString& table, const RowDelta& delta, bool quoted);
SqlStatement deleteStatement(const QString& table, const RowDelta& delta, bool quoted);
// Reads one row back by its key.
SqlStatement selectRowStatement(const QString& table, const std::vector<DeltaColumn>& columns,
                                const QStringList& keyColumns, const std::vector<Value>& keyValues,
                                bool quoted);

// Turns the named parameters of a query (":WERKNEMERNUMMER") into "?" and lists their names
// in order; a "?" already in the text is listed with an empty name. Text in quotes and
// comments is left alone.
QString positionalParameters(const QString& sql, QStringList* names);

} // namespace data
