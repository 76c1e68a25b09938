#pragma once

#include "FieldDef.h"
#include "RecordLayout.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace data {

class Provider;
struct ReconcileError;
struct Column;

using ReconcileHandler = std::function<ReconcileAction(const ReconcileError&)>;

class TableDef;

// The rows of a detail table that belong to each row of this table (an employee's
// appointments), read with the detail provider's query whose parameters take the values of
// the master fields of the same names.
struct NestedDef {
    QString name;
    std::shared_ptr<TableDef> table;
};

// The definition of one table as the data sets show it: its stored fields, its nested detail
// tables, the provider that reads and writes it and the rules every data set on it follows.
// Fields can be added until the first rows are read; then the layout is fixed.
class TableDef {
public:
    std::vector<FieldDef> fields;
    std::vector<NestedDef> nested;
    std::shared_ptr<Provider> provider;
    bool readOnly = false;
    ReconcileHandler
        reconcile; // for this table's rows; a nested table without one uses its master's

    int fieldIndex(const QString& name) const; // case-insensitive; -1 when absent
    int nestedIndex(const QString& name) const;

    bool isFrozen() const { return frozen_; }
    // Fixes the layout. A table declared without fields takes the provider's columns.
    void freeze();
    const RecordLayout& layout() const { return layout_; }

private:
    RecordLayout layout_;
    bool frozen_ = false;
};

// Adds the provider's columns as fields; used for tables declared without fields.
void addFieldsFromColumns(TableDef& def, const std::vector<Column>& columns);

} // namespace data
