#include "RowLoader.h"

#include "Error.h"
#include "FbProvider.h"

#include <QRegularExpression>

#include <unordered_map>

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

void loadNested(RowStore& store);

// Master rows per nested read: the detail rows of this many masters come in one query.
constexpr int kMastersPerRead = 64;

// A detail query of the usual form "... where COLUMN = :NAME", with NAME its one parameter,
// reads the rows of many master rows at once: "... where COLUMN in (?, ?, ...)". The text to use
// then, and the column; empty otherwise.
QString blockSql(FbProvider& provider, const QString& parameter, QString* column) {
    static const QRegularExpression form(QStringLiteral(R"(^(.*\bwhere\s+)(\w+)\s*=\s*:(\w+)\s*$)"),
                                         QRegularExpression::CaseInsensitiveOption |
                                             QRegularExpression::DotMatchesEverythingOption);
    const QString& sql = provider.sql();
    if (sql.contains(QLatin1Char('?'))) {
        return {};
    }
    const QRegularExpressionMatch m = form.match(sql);
    if (!m.hasMatch() || m.captured(3).compare(parameter, Qt::CaseInsensitive) != 0 ||
        m.captured(1).contains(QLatin1Char(':'))) {
        return {};
    }
    *column = m.captured(2);
    QString list;
    for (int i = 0; i < kMastersPerRead; ++i) {
        list += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
    }
    return m.captured(1) + m.captured(2) + QStringLiteral(" in (") + list + QStringLiteral(")");
}

// The one parameter of a nested table whose rows can be read for many master rows at once
// (see blockSql), and the master's field it takes; false for other forms.
bool blockForm(const RowStore& store, std::size_t n, int* masterField, QString* sql,
               QString* column) {
    const TableDef& def = store.def();
    auto* provider = dynamic_cast<FbProvider*>(def.nested[n].table->provider.get());
    if (provider == nullptr) {
        return false;
    }
    const QStringList names = provider->parameterNames();
    if (names.size() != 1) {
        return false;
    }
    *masterField = def.fieldIndex(names.front());
    if (*masterField < 0) {
        return false;
    }
    *sql = blockSql(*provider, names.front(), column);
    return !sql->isEmpty();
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
        int blockField = -1;
        QString blockText;
        QString blockColumn;
        if (blockForm(store, n, &blockField, &blockText, &blockColumn)) {
            // Read when first asked for, for a block of master rows at a time.
            store.readDetailsOnDemand(static_cast<int>(n));
            continue;
        }
        if (parameters.empty()) {
            // The same rows under every master row: read once.
            std::vector<std::shared_ptr<RowStore>> filled;
            auto reader = detail.provider->read({});
            std::unique_ptr<ColumnMap> map;
            while (reader->next()) {
                if (!map) {
                    map = std::make_unique<ColumnMap>(detail, *reader);
                    for (RowId row = 0; row < store.size(); ++row) {
                        if (store.isLive(row)) {
                            filled.push_back(store.ensureDetail(row, static_cast<int>(n)));
                        }
                    }
                }
                for (const auto& rows : filled) {
                    map->fill(detail.layout(), rows->appendFetched(), *reader);
                }
            }
            reader.reset();
            for (const auto& rows : filled) {
                loadNested(*rows);
                rows->fetchDone();
            }
            continue;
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

void fetchDetailsOnDemand(RowStore& store, RowId row, int nested) {
    const auto n = static_cast<std::size_t>(nested);
    TableDef& detail = *store.def().nested[n].table;
    int masterField = -1;
    QString sql;
    QString column;
    if (!blockForm(store, n, &masterField, &sql, &column)) {
        throw Error(QStringLiteral("De geneste gegevens %1 kunnen niet worden gelezen.")
                        .arg(store.def().nested[n].name));
    }
    // The asked-for row and the rows after it (from the first again) whose nested rows are
    // not read yet, up to a block: going through all master rows reads each block once. A
    // row keeps the key the database knows until its change is written.
    std::vector<RowId> block{row};
    for (RowId r = row + 1 == store.size() ? 0 : row + 1;
         r != row && block.size() < static_cast<std::size_t>(kMastersPerRead);
         r = r + 1 == store.size() ? 0 : r + 1) {
        if (store.isLive(r) && !store.detailFetched(r, nested)) {
            block.push_back(r);
        }
    }
    std::unordered_map<QString, std::vector<RowId>> masters;
    std::vector<Value> keys;
    for (RowId r : block) {
        const std::byte* record = store.isInFlight(r) ? store.record(r) : store.original(r);
        const Value key = store.layout().value(record, masterField);
        if (key.isNull()) {
            continue; // "= null" finds nothing
        }
        auto& rows = masters[key.toString()];
        if (rows.empty()) {
            keys.push_back(key);
        }
        rows.push_back(r);
    }
    std::vector<std::pair<RowId, std::shared_ptr<RowStore>>> filled;
    try {
        if (!keys.empty()) {
            std::vector<Value> parameters;
            for (std::size_t i = 0; i < static_cast<std::size_t>(kMastersPerRead); ++i) {
                // A short block repeats its last key: one text for every block.
                parameters.push_back(keys[std::min(i, keys.size() - 1)]);
            }
            auto reader = static_cast<FbProvider&>(*detail.provider).readWith(sql, parameters);
            int keyColumn = -1;
            for (int c = 0; c < reader->columnCount(); ++c) {
                if (reader->columnName(c).compare(column, Qt::CaseInsensitive) == 0) {
                    keyColumn = c;
                }
            }
            if (keyColumn < 0) {
                throw Error(QStringLiteral("De kolom %1 komt niet voor in de gelezen gegevens.")
                                .arg(column));
            }
            std::unique_ptr<ColumnMap> map;
            while (reader->next()) {
                if (!map) {
                    map = std::make_unique<ColumnMap>(detail, *reader);
                }
                const auto found = masters.find(reader->value(keyColumn).toString());
                if (found == masters.end()) {
                    continue;
                }
                for (RowId r : found->second) {
                    auto rows = store.detail(r, nested);
                    if (!rows) {
                        rows = store.ensureDetail(r, nested);
                        filled.emplace_back(r, rows);
                    }
                    map->fill(detail.layout(), rows->appendFetched(), *reader);
                }
            }
        }
        for (const auto& [r, rows] : filled) {
            loadNested(*rows);
            rows->fetchDone();
        }
    } catch (...) {
        for (const auto& [r, rows] : filled) {
            store.dropDetail(r, nested); // read again when next asked for
        }
        throw;
    }
    for (RowId r : block) {
        store.setDetailFetched(r, nested);
    }
}

void loadTable(RowStore& store, const std::vector<ParamValue>& parameters) {
    TableDef& def = *store.sharedDef();
    auto reader = def.provider->read(parameters);
    readRows(store, def, *reader, false);
    reader.reset();
    loadNested(store);
}

} // namespace data
