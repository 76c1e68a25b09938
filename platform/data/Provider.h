#pragma once

#include "RecordLayout.h"
#include "Types.h"
#include "fb/FbError.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace data {

// A column of the rows a provider reads.
struct Column {
    QString name;
    FieldType type = FieldType::String;
    int size = 0;
};

// The rows of one read, column by column.
class RowReader {
public:
    virtual ~RowReader() = default;
    virtual int columnCount() const = 0;
    virtual QString columnName(int column) const = 0;
    virtual bool next() = 0;
    virtual const Value& value(int column) const = 0;
    // Puts the current row into a record whose fields are all null: field f takes column
    // columnOfField[f]. Converts each value with RecordLayout::setValue; a reader that can
    // read its values in place does without.
    virtual void fill(const RecordLayout& layout, std::byte* record,
                      const std::vector<int>& columnOfField) const;
};

struct ParamValue {
    QString name;
    Value value;
};

// How a provider writes changes back.
struct ProviderOptions {
    QString tableName;
    // The columns that identify a row: a refresh reads the row back by them. Updates and
    // deletes find the row by the key and the original values of every column, text BLOBs
    // included.
    QStringList keyFields;
    bool quotedNames = false; // "NAME" in the statements
    bool autoRefresh = false; // read every inserted or updated row back after writing it
    // The database deletes a master's detail rows itself: deleting a master sends nothing for
    // its nested rows.
    bool cascadeDeletes = false;
    // The database renumbers the detail rows when a master's key changes; the cached detail
    // rows follow once the master's update went through.
    bool cascadeUpdates = false;
};

struct DeltaColumn {
    QString name; // as the database spells it
    FieldType type = FieldType::String;
};

// One cached change on its way to the database.
struct RowDelta {
    UpdateKind kind = UpdateKind::Insert;
    const std::vector<DeltaColumn>* columns = nullptr; // every stored field
    std::vector<Value> current;                        // insert and modify
    std::vector<Value> original;                       // modify and delete
    std::vector<bool> changed;                         // modify: the columns to set
};

// A change the database did not take, for the reconcile handler.
struct ReconcileError {
    UpdateKind kind = UpdateKind::Insert;
    // Another user changed, deleted or locked the row first (0 rows affected, an update
    // conflict or a lock conflict). Otherwise the error is the database's own (a constraint,
    // a permission) and databaseError holds it.
    bool conflict = false;
    QString message;
    std::optional<fb::Error> databaseError;
    QString tableName;
    // The row: its columns, the values it was to get and those it was read with.
    std::vector<DeltaColumn> columns;
    std::vector<Value> newValues; // insert and modify
    std::vector<Value> oldValues; // modify and delete

    Value newValue(const QString& column) const;
    Value oldValue(const QString& column) const;
};

// A change the database refused during an apply, and what its reconcile handler made of it.
struct Refusal {
    ReconcileError error;
    ReconcileAction action = ReconcileAction::Skip;
};

// Reads the rows of a data set and writes its changes back: the database (FbProvider) or a
// table in memory (MemoryProvider).
class Provider {
public:
    explicit Provider(ProviderOptions options = {})
        : options_(std::move(options)) {}
    virtual ~Provider() = default;
    Provider(const Provider&) = delete;
    Provider& operator=(const Provider&) = delete;

    const ProviderOptions& options() const { return options_; }
    void setOptions(ProviderOptions options) { options_ = std::move(options); }

    // The columns the reads deliver.
    virtual std::vector<Column> columns() = 0;
    // The parameters of the read, by name. A detail table's parameters take the values of
    // its master's fields of the same names.
    virtual QStringList parameterNames() = 0;
    // Reads the rows; parameters given here override the provider's own values.
    virtual std::unique_ptr<RowReader> read(const std::vector<ParamValue>& parameters) = 0;
    // Writes one change and returns the number of rows it touched: 0 means the row as cached
    // was not found. Errors are thrown (fb::Error from the database).
    virtual std::int64_t apply(const RowDelta& delta) = 0;
    // Reads one row by its key (the given columns), for a refresh.
    virtual std::unique_ptr<RowReader> readRow(const std::vector<DeltaColumn>& columns,
                                               const QStringList& keyColumns,
                                               const std::vector<Value>& keyValues) = 0;
    // Calls back once the writes of an apply are committed (true) or rolled back (false).
    virtual void whenApplyEnds(std::function<void(bool committed)> done) = 0;

private:
    ProviderOptions options_;
};

} // namespace data
