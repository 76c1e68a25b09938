/*
 * Fills a record from a reader's current row and looks up a reconcile error's new or old value by
 * column name.
 */
#include "Provider.h"

namespace data {
namespace {

Value columnValue(const std::vector<DeltaColumn>& columns, const std::vector<Value>& values,
                  const QString& column) {
    // Walks only as far as the shorter of the column and value lists. The first column whose name
    // matches, ignoring case, wins, and no match gives a null Value.
    for (std::size_t i = 0; i < columns.size() && i < values.size(); ++i) {
        if (columns[i].name.compare(column, Qt::CaseInsensitive) == 0) {
            return values[i];
        }
    }
    return {};
}

} // namespace

void RowReader::fill(const RecordLayout& layout, std::byte* record,
                     const std::vector<int>& columnOfField) const {
    for (std::size_t f = 0; f < columnOfField.size(); ++f) {
        const Value& v = value(columnOfField[f]);
        // Null values are skipped: the record starts with every field null, so a skipped field
        // stays null without a call.
        if (!v.isNull()) {
            layout.setValue(record, static_cast<int>(f), v);
        }
    }
}

Value ReconcileError::newValue(const QString& column) const {
    return columnValue(columns, newValues, column);
}

Value ReconcileError::oldValue(const QString& column) const {
    return columnValue(columns, oldValues, column);
}

} // namespace data
