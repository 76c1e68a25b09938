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

// Reads the nested rows of every master row in blocks of masters (see blockSql); the rows of
// each master keep the order the database gives them. False when the query has another form.
bool loadNestedInBlocks(RowStore& store, std::size_t n, int masterField, const QString& parameter) {
    TableDef& detail = *store.def().nested[n].table;
    auto* provider = dynamic_cast<FbProvider*>(detail.provider.get());
    QString column;
    const QString sql = provider != nullptr ? blockSql(*provider, parameter, &column) : QString();
    if (sql.isEmpty()) {
        return false;
    }
    // The master rows by their value of the parameter.
    std::unordered_map<QString, std::vector<RowId>> masters;
    std::vector<Value> keys;
    for (RowId row = 0; row < store.size(); ++row) {
        if (!store.isLive(row)) {
            continue;
        }
        const Value key = store.layout().value(store.record(row), masterField);
        if (key.isNull()) {
            continue; // "= null" finds nothing
        }
        auto& rows = masters[key.toString()];
        if (rows.empty()) {
            keys.push_back(key);
        }
        rows.push_back(row);
    }
    const QString own = provider->sql();
    std::vector<std::shared_ptr<RowStore>> filled;
    try {
        provider->setSql(sql);
        for (std::size_t from = 0; from < keys.size(); from += kMastersPerRead) {
            std::vector<Value> block;
            for (std::size_t i = 0; i < static_cast<std::size_t>(kMastersPerRead); ++i) {
                // A short last block repeats its last key: one text for every block.
                block.push_back(keys[std::min(from + i, keys.size() - 1)]);
            }
            provider->setParams(block);
            auto reader = provider->read({});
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
                for (RowId row : found->second) {
                    auto rows = store.detail(row, static_cast<int>(n));
                    if (!rows) {
                        rows = store.ensureDetail(row, static_cast<int>(n));
                        filled.push_back(rows);
                    }
                    map->fill(detail.layout(), rows->appendFetched(), *reader);
                }
            }
        }
    } catch (...) {
        provider->setSql(own);
        throw;
    }
    provider->setSql(own);
    for (const auto& rows : filled) {
        loadNested(*rows);
        rows->fetchDone();
    }
    return true;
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
        if (parameters.size() == 1 &&
            loadNestedInBlocks(store, n, masterFields.front(), parameters.front().name)) {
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

void loadTable(RowStore& store, const std::vector<ParamValue>& parameters) {
    TableDef& def = *store.sharedDef();
    auto reader = def.provider->read(parameters);
    readRows(store, def, *reader, false);
    reader.reset();
    loadNested(store);
}

} // namespace data
