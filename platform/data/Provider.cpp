#include "Provider.h"

namespace data {
namespace {

Value columnValue(const std::vector<DeltaColumn>& columns, const std::vector<Value>& values,
                  const QString& column) {
    for (std::size_t i = 0; i < columns.size() && i < values.size(); ++i) {
        if (columns[i].name.compare(column, Qt::CaseInsensitive) == 0) {
            return values[i];
        }
    }
    return {};
}

} // namespace

Value ReconcileError::newValue(const QString& column) const {
    return columnValue(columns, newValues, column);
}

Value ReconcileError::oldValue(const QString& column) const {
    return columnValue(columns, oldValues, column);
}

} // namespace data
