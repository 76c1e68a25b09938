/*
 * Keeps a table's rows in a vector and hands out a reader over a copy of the rows that match a
 * read's parameters. Writes go through apply, which logs each statement and finds rows for updates
 * and deletes by the original value of every delta column. All value comparisons go through
 * sameValue. After begin(), the first apply copies the rows so that rollback can restore them, and
 * callbacks given to whenApplyEnds wait until commit or rollback settles their outcome.
 */
#include "MemoryProvider.h"

#include "Error.h"

namespace data {
namespace {

// Owns its own column names and selected rows, so later changes to the table do not show in a
// reader already handed out.
class MemoryReader final : public RowReader {
public:
    MemoryReader(QStringList names, std::vector<MemoryProvider::Row> rows)
        : names_(std::move(names))
        , rows_(std::move(rows)) {}

    int columnCount() const override { return static_cast<int>(names_.size()); }
    QString columnName(int column) const override { return names_.value(column); }
    bool next() override { return ++at_ < rows_.size(); }
    const Value& value(int column) const override {
        return rows_[at_][static_cast<std::size_t>(column)];
    }

private:
    QStringList names_;
    std::vector<MemoryProvider::Row> rows_;
    // Starts at the largest size_t, so the first next() wraps it to 0; value() is only valid after
    // next() has returned true.
    std::size_t at_ = static_cast<std::size_t>(-1);
};

// Values compare as the database would compare them: numbers and dates by value, text
// exactly.
bool sameValue(const Value& a, const Value& b) {
    // A null equals only another null, so a null column never matches a non-null parameter or
    // original value.
    if (a.isNull() || b.isNull()) {
        return a.isNull() && b.isNull();
    }
    // When either side is text, both compare as their string forms; only when neither is text do
    // they compare as doubles.
    if (a.isText() || b.isText()) {
        return a.toString() == b.toString();
    }
    return a.toDouble() == b.toDouble();
}

} // namespace

MemoryProvider::MemoryProvider(std::vector<Column> columns, ProviderOptions options,
                               QStringList parameterNames)
    : Provider(std::move(options))
    , columns_(std::move(columns))
    , parameterNames_(std::move(parameterNames)) {}

int MemoryProvider::columnIndex(const QString& name) const {
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        // The first column whose name matches, ignoring case, wins.
        if (columns_[i].name.compare(name, Qt::CaseInsensitive) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void MemoryProvider::addRow(Row row) {
    // Pads a short row with default-constructed values or cuts a long one, so every row holds
    // exactly one value per table column.
    row.resize(columns_.size());
    rows_.push_back(std::move(row));
}

std::unique_ptr<RowReader> MemoryProvider::read(const std::vector<ParamValue>& parameters) {
    QStringList names;
    for (const Column& c : columns_) {
        names.append(c.name);
    }
    std::vector<Row> selected;
    for (const Row& row : rows_) {
        bool match = true;
        for (const ParamValue& p : parameters) {
            const int c = columnIndex(p.name);
            // A parameter that names no column is ignored, and every other one must match, so an
            // empty parameter list selects every row.
            if (c >= 0 && !sameValue(row[static_cast<std::size_t>(c)], p.value)) {
                match = false;
            }
        }
        if (match) {
            selected.push_back(row);
        }
    }
    return std::make_unique<MemoryReader>(names, std::move(selected));
}

bool MemoryProvider::matchesOriginal(const Row& row, const RowDelta& delta) const {
    for (std::size_t i = 0; i < delta.columns->size(); ++i) {
        const DeltaColumn& col = (*delta.columns)[i];
        const int c = columnIndex(col.name);
        // Delta columns unknown to the table are skipped rather than failing the match.
        if (c >= 0 && !sameValue(row[static_cast<std::size_t>(c)], delta.original[i])) {
            return false;
        }
    }
    return true;
}

std::int64_t MemoryProvider::apply(const RowDelta& delta) {
    if (beforeApply_) {
        beforeApply_(delta);
    }
    // Copies the rows only once per transaction, at its first apply.
    if (inTransaction_ && snapshot_.empty()) {
        snapshot_ = rows_;
        // The extra empty row keeps snapshot_ non-empty even for a table with no rows: 0 rows give
        // a snapshot of size 1.
        snapshot_.push_back({}); // marks the snapshot as taken, also of an empty table
    }
    const auto& columns = *delta.columns;
    switch (delta.kind) {
    case UpdateKind::Insert: {
        const QStringList& keys = options().keyFields;
        // With no key fields the duplicate check is skipped entirely.
        if (!keys.isEmpty()) {
            for (const Row& row : rows_) {
                bool same = true;
                for (const QString& k : keys) {
                    const int c = columnIndex(k);
                    std::size_t i = 0;
                    while (i < columns.size() &&
                           columns[i].name.compare(k, Qt::CaseInsensitive) != 0) {
                        ++i;
                    }
                    // A key field missing from the table or from the delta makes the row count as
                    // different, so it never raises the duplicate error.
                    if (c < 0 || i == columns.size() ||
                        !sameValue(row[static_cast<std::size_t>(c)], delta.current[i])) {
                        same = false;
                    }
                }
                if (same) {
                    throw Error(QStringLiteral("Dubbele sleutel in %1.").arg(options().tableName));
                }
            }
        }
        // Table columns the delta does not name keep default values.
        Row row(columns_.size());
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const int c = columnIndex(columns[i].name);
            if (c >= 0) {
                row[static_cast<std::size_t>(c)] = delta.current[i];
            }
        }
        rows_.push_back(std::move(row));
        log_.append(QStringLiteral("INSERT"));
        return 1;
    }
    case UpdateKind::Modify: {
        QStringList set;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (delta.changed[i]) {
                set.append(columns[i].name);
            }
        }
        // Logged before matching, so it appears even when no row matches, e.g. "UPDATE NAAM,ADRES"
        // for two changed columns.
        log_.append(QStringLiteral("UPDATE ") + set.join(QLatin1Char(',')));
        std::int64_t n = 0;
        for (Row& row : rows_) {
            if (!matchesOriginal(row, delta)) {
                continue;
            }
            for (std::size_t i = 0; i < columns.size(); ++i) {
                const int c = columnIndex(columns[i].name);
                if (delta.changed[i] && c >= 0) {
                    row[static_cast<std::size_t>(c)] = delta.current[i];
                }
            }
            ++n;
        }
        // 0 when another user changed or removed the row first; more than 1 when several rows
        // share all the original values.
        return n;
    }
    case UpdateKind::Delete: {
        log_.append(QStringLiteral("DELETE"));
        const auto before = rows_.size();
        // Removes every row that matches, not just the first one.
        std::erase_if(rows_, [&](const Row& row) { return matchesOriginal(row, delta); });
        return static_cast<std::int64_t>(before - rows_.size());
    }
    }
    return 0;
}

std::unique_ptr<RowReader> MemoryProvider::readRow(const std::vector<DeltaColumn>&,
                                                   const QStringList& keyColumns,
                                                   const std::vector<Value>& keyValues) {
    std::vector<ParamValue> key;
    for (int i = 0; i < keyColumns.size(); ++i) {
        // keyValues must hold at least as many entries as keyColumns.
        key.push_back({keyColumns[i], keyValues[static_cast<std::size_t>(i)]});
    }
    return read(key);
}

void MemoryProvider::begin() {
    inTransaction_ = true;
    // Clearing here makes the next apply take a fresh copy for this transaction.
    snapshot_.clear();
}

void MemoryProvider::commit() {
    inTransaction_ = false;
    snapshot_.clear();
    // pending_ is moved out and cleared before any callback runs, so a callback that registers
    // another sees an empty list.
    auto pending = std::move(pending_);
    pending_.clear();
    for (auto& done : pending) {
        done(true);
    }
}

void MemoryProvider::rollback() {
    inTransaction_ = false;
    if (!snapshot_.empty()) {
        // Drops the marker row before the copy becomes the table again.
        snapshot_.pop_back();
        rows_ = std::move(snapshot_);
    }
    snapshot_.clear();
    auto pending = std::move(pending_);
    pending_.clear();
    for (auto& done : pending) {
        done(false);
    }
}

void MemoryProvider::whenApplyEnds(std::function<void(bool committed)> done) {
    if (inTransaction_) {
        pending_.push_back(std::move(done));
    } else {
        // Outside a transaction every apply is already final, so the callback runs at once with
        // true.
        done(true);
    }
}

} // namespace data
