#include "FbProvider.h"

#include "Error.h"
#include "SqlStatements.h"

#include <QRegularExpression>

namespace data {
namespace {

// Kept statements of the writes and read-backs: one per distinct text (which columns change,
// which originals are null); a bound keeps an unusual session from collecting them without end.
constexpr std::size_t kMaxKeptStatements = 64;

class StatementReader final : public RowReader {
public:
    explicit StatementReader(fb::Statement& statement)
        : statement_(statement) {}
    ~StatementReader() override { statement_.closeCursor(); }

    int columnCount() const override { return statement_.columnCount(); }
    QString columnName(int column) const override { return statement_.columnName(column); }
    bool next() override { return statement_.fetch(); }
    const Value& value(int column) const override {
        return statement_.row()[static_cast<std::size_t>(column)];
    }

private:
    fb::Statement& statement_;
};

FieldType fieldTypeOf(const fb::ColumnInfo& c) {
    using Kind = fb::ColumnInfo::Kind;
    switch (c.kind) {
    case Kind::SmallInt:
    case Kind::Boolean:
        return FieldType::SmallInt;
    case Kind::Integer:
        return FieldType::Integer;
    case Kind::BigInt:
    case Kind::Numeric:
    case Kind::Float:
    case Kind::Double:
        return FieldType::Float;
    case Kind::Text:
        return FieldType::String;
    case Kind::Date:
        return FieldType::Date;
    case Kind::Time:
        return FieldType::Time;
    case Kind::Timestamp:
        return FieldType::Timestamp;
    case Kind::TextBlob:
        return FieldType::Memo;
    case Kind::Binary:
    case Kind::Blob:
    case Kind::Other:
        break;
    }
    throw Error(QStringLiteral("De kolom %1 heeft een soort gegevens die niet wordt ondersteund.")
                    .arg(c.name));
}

Error unnamedCountError(std::size_t expected, std::size_t given) {
    return Error(QStringLiteral("De opdracht heeft %1 parameters zonder naam, %2 waarden gegeven.")
                     .arg(expected)
                     .arg(given));
}

} // namespace

FbProvider::FbProvider(fb::Transaction& transaction, const QString& sql, ProviderOptions options)
    : Provider(std::move(options))
    , transaction_(transaction) {
    setSql(sql);
}

FbProvider::~FbProvider() = default;

void FbProvider::setSql(const QString& sql, const std::vector<Value>& values) {
    QStringList names;
    positionalSql_ = positionalParameters(sql, &names);
    std::vector<Value> kept(static_cast<std::size_t>(names.size()));
    std::size_t unnamed = 0;
    for (int i = 0; i < names.size(); ++i) {
        if (names[i].isEmpty()) {
            if (unnamed < values.size()) {
                kept[static_cast<std::size_t>(i)] = values[unnamed];
            }
            ++unnamed;
            continue;
        }
        for (int j = 0; j < names_.size(); ++j) {
            if (names_[j].compare(names[i], Qt::CaseInsensitive) == 0) {
                kept[static_cast<std::size_t>(i)] = values_[static_cast<std::size_t>(j)];
            }
        }
    }
    if (values.size() > unnamed) {
        throw unnamedCountError(unnamed, values.size());
    }
    sql_ = sql;
    names_ = names;
    values_ = std::move(kept);
    select_.reset();
}

QStringList FbProvider::parameterNames() {
    QStringList named;
    for (const QString& name : names_) {
        if (!name.isEmpty()) {
            named.append(name);
        }
    }
    return named;
}

void FbProvider::setParams(const std::vector<Value>& values) {
    const auto unnamed = static_cast<std::size_t>(names_.count(QString()));
    if (values.size() != unnamed) {
        throw unnamedCountError(unnamed, values.size());
    }
    std::size_t next = 0;
    for (int i = 0; i < names_.size(); ++i) {
        if (names_[i].isEmpty()) {
            values_[static_cast<std::size_t>(i)] = values[next++];
        }
    }
}

void FbProvider::setParam(const QString& name, const Value& value) {
    bool found = false;
    for (int i = 0; i < names_.size(); ++i) {
        if (!name.isEmpty() && names_[i].compare(name, Qt::CaseInsensitive) == 0) {
            values_[static_cast<std::size_t>(i)] = value;
            found = true;
        }
    }
    if (!found) {
        throw Error(QStringLiteral("De opdracht heeft geen parameter %1.").arg(name));
    }
}

Value FbProvider::param(const QString& name) const {
    for (int i = 0; i < names_.size(); ++i) {
        if (!name.isEmpty() && names_[i].compare(name, Qt::CaseInsensitive) == 0) {
            return values_[static_cast<std::size_t>(i)];
        }
    }
    return {};
}

fb::Statement& FbProvider::select() {
    if (!select_ || !select_->isPrepared()) {
        select_ = std::make_unique<fb::Statement>(transaction_, positionalSql_);
    }
    return *select_;
}

fb::Statement& FbProvider::prepared(const QString& text) {
    auto it = statements_.find(text);
    if (it != statements_.end() && !it->second->isPrepared()) {
        statements_.erase(it);
        it = statements_.end();
    }
    if (it == statements_.end()) {
        if (statements_.size() >= kMaxKeptStatements) {
            statements_.clear();
        }
        it = statements_.emplace(text, std::make_unique<fb::Statement>(transaction_, text)).first;
    }
    return *it->second;
}

QString FbProvider::tableName() const {
    if (!options().tableName.isEmpty()) {
        return options().tableName;
    }
    static const QRegularExpression from(
        QStringLiteral(R"(\bfrom\s+("?)([A-Za-z][A-Za-z0-9_$]*)\1)"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = from.match(sql_);
    if (!m.hasMatch()) {
        throw Error(QStringLiteral("De tabel om wijzigingen naar te schrijven is niet bekend."));
    }
    return m.captured(2);
}

std::vector<Column> FbProvider::columns() {
    fb::Statement& s = select();
    std::vector<Column> result;
    for (int i = 0; i < s.columnCount(); ++i) {
        const fb::ColumnInfo& info = s.columnInfo(i);
        result.push_back({info.name, fieldTypeOf(info), info.length});
    }
    return result;
}

std::unique_ptr<RowReader> FbProvider::read(const std::vector<ParamValue>& parameters) {
    std::vector<Value> values = values_;
    for (const ParamValue& p : parameters) {
        for (int i = 0; i < names_.size(); ++i) {
            if (!p.name.isEmpty() && names_[i].compare(p.name, Qt::CaseInsensitive) == 0) {
                values[static_cast<std::size_t>(i)] = p.value;
            }
        }
    }
    fb::Statement& s = select();
    s.execute(values);
    return std::make_unique<StatementReader>(s);
}

std::int64_t FbProvider::apply(const RowDelta& delta) {
    const QString table = tableName();
    const bool quoted = options().quotedNames;
    SqlStatement s;
    switch (delta.kind) {
    case UpdateKind::Insert:
        s = insertStatement(table, delta, quoted);
        break;
    case UpdateKind::Modify:
        s = updateStatement(table, delta, quoted);
        break;
    case UpdateKind::Delete:
        s = deleteStatement(table, delta, quoted);
        break;
    }
    if (s.text.isEmpty()) {
        return 1; // nothing to write
    }
    fb::Statement& statement = prepared(s.text);
    statement.execute(s.parameters);
    return statement.rowsAffected();
}

std::unique_ptr<RowReader> FbProvider::readRow(const std::vector<DeltaColumn>& columns,
                                               const QStringList& keyColumns,
                                               const std::vector<Value>& keyValues) {
    const SqlStatement s =
        selectRowStatement(tableName(), columns, keyColumns, keyValues, options().quotedNames);
    fb::Statement& statement = prepared(s.text);
    statement.execute(s.parameters);
    return std::make_unique<StatementReader>(statement);
}

void FbProvider::whenApplyEnds(std::function<void(bool committed)> done) {
    transaction_.whenEnded(std::move(done));
}

} // namespace data
