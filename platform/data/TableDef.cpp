/*
 * Looks up fields and nested tables by name and fixes a table's record layout once, taking the
 * provider's columns as fields when no fields were declared.
 */
#include "TableDef.h"

#include "Provider.h"

namespace data {

// Linear, case-insensitive search; when two fields share a name, the first one wins.
int TableDef::fieldIndex(const QString& name) const {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int TableDef::nestedIndex(const QString& name) const {
    for (std::size_t i = 0; i < nested.size(); ++i) {
        if (nested[i].name.compare(name, Qt::CaseInsensitive) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Repeated calls return at once, so the fields present at the first call decide the layout.
void TableDef::freeze() {
    if (frozen_) {
        return;
    }
    if (fields.empty() && provider) {
        addFieldsFromColumns(*this, provider->columns());
    }
    layout_ = RecordLayout(fields);
    frozen_ = true;
}

void addFieldsFromColumns(TableDef& def, const std::vector<Column>& columns) {
    for (const Column& c : columns) {
        FieldDef f;
        f.name = c.name;
        f.type = c.type;
        f.size = c.size;
        f.column = c.name;
        // Each field takes its column's name as both name and column, and is appended after any
        // existing fields.
        def.fields.push_back(f);
    }
}

} // namespace data
