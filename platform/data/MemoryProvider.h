#pragma once

#include "Provider.h"

#include <vector>

namespace data {

// A table in memory that plays the database for data sets in tests: it reads its rows
// (those whose columns equal the read's parameters of the same names) and takes changes the
// way the database does: an update or delete finds its row by the original values of every
// column, text BLOBs included (0 rows when another user changed it first), an insert with a
// key that exists already is refused.
//
// Without a transaction every apply counts as committed at once; with one (begin()), the
// changes wait for commit() or are undone by rollback().
class MemoryProvider final : public Provider {
public:
    explicit MemoryProvider(std::vector<Column> columns, ProviderOptions options = {},
                            QStringList parameterNames = {});

    using Row = std::vector<Value>;
    void addRow(Row row);
    // The table as "the database" holds it; tests change it to play another user.
    std::vector<Row>& rows() { return rows_; }
    int columnIndex(const QString& name) const;

    void begin();
    void commit();
    void rollback();

    // What was written, one line per statement, e.g. "UPDATE NAAM" or "DELETE".
    const QStringList& log() const { return log_; }
    // Called before every write; a test makes it throw to play a database error.
    void setBeforeApply(std::function<void(const RowDelta&)> hook) {
        beforeApply_ = std::move(hook);
    }

    std::vector<Column> columns() override { return columns_; }
    QStringList parameterNames() override { return parameterNames_; }
    std::unique_ptr<RowReader> read(const std::vector<ParamValue>& parameters) override;
    std::int64_t apply(const RowDelta& delta) override;
    std::unique_ptr<RowReader> readRow(const std::vector<DeltaColumn>& columns,
                                       const QStringList& keyColumns,
                                       const std::vector<Value>& keyValues) override;
    void whenApplyEnds(std::function<void(bool committed)> done) override;

private:
    bool matchesOriginal(const Row& row, const RowDelta& delta) const;

    std::vector<Column> columns_;
    QStringList parameterNames_;
    std::vector<Row> rows_;
    QStringList log_;
    std::function<void(const RowDelta&)> beforeApply_;
    bool inTransaction_ = false;
    std::vector<Row> snapshot_;
    std::vector<std::function<void(bool)>> pending_;
};

} // namespace data
