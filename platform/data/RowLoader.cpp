#include "RowLoader.h"

#include "Error.h"

namespace data {

ColumnMap::ColumnMap(TableDef& def, const RowReader& reader) {
    columnOfField_.assign(def.fields.size(), -1);
    for (int c = 0; c < reader.columnCount(); ++c) {
        const QString name = reader.columnName(c);
        const int f = def.fieldIndex(name);
        if (f >= 0 && columnOfField_[static_cast<std::size_t>(f)] < 0) {
            columnOfField_[static_cast<std::size_t>(f)] = c;
            if (def.fields[static_cast<std::size_t>(f)].column.isEmpty()) {
                def.fields[static_cast<std::size_t>(f)].column = name;
            }
        }
    }
    for (std::size_t f = 0; f < columnOfField_.size(); ++f) {
        if (columnOfField_[f] < 0) {
            throw Error(QStringLiteral("Het veld %1 komt niet voor in de gelezen gegevens.")
                            .arg(def.fields[f].name));
        }
    }
}

void ColumnMap::fill(const RecordLayout& layout, std::byte* record, const RowReader& reader) const {
    reader.fill(layout, record, columnOfField_);
}

void freezeTree(TableDef& def) {
    def.freeze();
    for (NestedDef& n : def.nested) {
        freezeTree(*n.table);
    }
}

namespace {

void readRows(RowStore& store, TableDef& def, RowReader& reader, bool positioned) {
    const ColumnMap map(def, reader);
    const RecordLayout& layout = def.layout();
    if (!positioned && !reader.next()) {
        return;
    }
    do {
        map.fill(layout, store.appendFetched(), reader);
    } while (reader.next());
}

void loadNested(RowStore& store) {
    const TableDef& def = store.def();
    for (std::size_t n = 0; n < def.nested.size(); ++n) {
        TableDef& detail = *def.nested[n].table;
        if (!detail.provider) {
            throw Error(QStringLiteral("De geneste gegevens %1 hebben geen gegevensbron.")
                            .arg(def.nested[n].name));
        }
        // The detail query's parameters take the master's fields of the same names.
        std::vector<ParamValue> parameters;
        std::vector<int> masterFields;
        for (const QString& name : detail.provider->parameterNames()) {
            const int f = def.fieldIndex(name);
            if (f < 0) {
                throw Error(
                    QStringLiteral("De parameter %1 van %2 heeft geen veld in de hoofdtabel.")
                        .arg(name, def.nested[n].name));
            }
            parameters.push_back({name, {}});
            masterFields.push_back(f);
        }
        for (RowId row = 0; row < store.size(); ++row) {
            if (!store.isLive(row)) {
                continue;
            }
            for (std::size_t p = 0; p < parameters.size(); ++p) {
                parameters[p].value = store.layout().value(store.record(row), masterFields[p]);
            }
            auto reader = detail.provider->read(parameters);
            if (!reader->next()) {
                continue; // no store for a master row without detail rows
            }
            auto rows = store.ensureDetail(row, static_cast<int>(n));
            readRows(*rows, detail, *reader, true);
            loadNested(*rows);
            rows->fetchDone();
        }
    }
}

} // namespace

void loadTable(RowStore& store, const std::vector<ParamValue>& parameters) {
    TableDef& def = *store.sharedDef();
    auto reader = def.provider->read(parameters);
    readRows(store, def, *reader, false);
    reader.reset();
    loadNested(store);
}

} // namespace data
