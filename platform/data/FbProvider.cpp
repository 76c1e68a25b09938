/*
 * Connects a data set to the fb statement layer, reading rows with one query and writing changes
 * with generated statements, all on the caller's transaction. setSql splits the query into a
 * positional text and a list of parameter names, keeping one value per occurrence in values_.
 * select() prepares that text lazily. Reads hand the open statement to a StatementReader, which
 * walks the cursor and copies each row into a record layout. Writes and row read-backs build their
 * text with the SqlStatements helpers and run it through statements_, which keeps one prepared
 * statement per distinct text. None of the shown code commits or rolls back the transaction.
 */
#include "FbProvider.h"

#include "Error.h"
#include "SqlStatements.h"
#include "fb/DateTimeSerial.h"

#include <QRegularExpression>

namespace data {
namespace {

// Declared ahead because plan() in the reader below needs it before its definition.
FieldType fieldTypeOf(const fb::ColumnInfo& c);

// Reads a statement's rows. Records are filled in place from the message buffer: for each
// field the way to read its column is chosen once per read, by the column's kind and the
// field's type; a field whose type is not the column's own goes by value.
class StatementReader final : public RowReader {
public:
    // The reader only borrows the statement, so it must be gone before that statement is
    // destroyed; setSql's reset of select_ destroys the provider's own query statement.
    explicit StatementReader(fb::Statement& statement)
        : statement_(statement) {}
    // Closing the cursor here means the reader's lifetime bounds the result set opened by execute.
    ~StatementReader() override { statement_.closeCursor(); }

    int columnCount() const override { return statement_.columnCount(); }
    QString columnName(int column) const override { return statement_.columnName(column); }
    bool next() override { return statement_.fetch(); }
    // column must lie in [0, columnCount()); the row is indexed without a bounds check.
    const Value& value(int column) const override {
        return statement_.row()[static_cast<std::size_t>(column)];
    }

    // columnOfField[f] is the statement column read into field f. The plan is rebuilt only when a
    // different vector or layout object is passed. It is keyed by their addresses, so a caller
    // that changes the mapping must pass another vector rather than edit the same one.
    void fill(const RecordLayout& layout, std::byte* record,
              const std::vector<int>& columnOfField) const override {
        if (planFor_ != &columnOfField || planLayout_ != &layout) {
            plan(layout, columnOfField);
        }
        for (const Step& step : steps_) {
            const int c = step.column;
            // A null column writes nothing, so the field keeps whatever the record already holds
            // for it.
            if (statement_.isNull(c)) {
                continue;
            }
            switch (step.read) {
            case Read::Int16:
                layout.putInt16(record, step.field,
                                static_cast<std::int16_t>(statement_.integerAt(c)));
                break;
            case Read::Int32:
                layout.putInt32(record, step.field,
                                static_cast<std::int32_t>(statement_.integerAt(c)));
                break;
            case Read::Double:
                layout.putDouble(record, step.field, statement_.numberAt(c));
                break;
            case Read::Day:
                // The stored day is the column's date less fb::kSerialToMjd; a timestamp's date
                // part below is shifted the same way.
                layout.putInt32(record, step.field, statement_.iscDateAt(c) - fb::kSerialToMjd);
                break;
            case Read::Time:
                layout.putTime(record, step.field, statement_.iscTimeAt(c));
                break;
            case Read::Timestamp:
                layout.putTimestamp(record, step.field, statement_.iscDateAt(c) - fb::kSerialToMjd,
                                    statement_.iscTimeAt(c));
                break;
            case Read::Text:
                layout.putText(record, step.field, statement_.textAt(c));
                break;
            // Every binary or blob column, and any column whose kind does not match the field's
            // type exactly, goes through the column's generic Value and the layout's own
            // conversion.
            case Read::ByValue:
                layout.setValue(record, step.field, statement_.value(c));
                break;
            }
        }
    }

private:
    // How one field is filled: a typed read straight from the statement's buffer, or ByValue
    // through a Value.
    enum class Read : std::uint8_t { Int16, Int32, Double, Day, Time, Timestamp, Text, ByValue };
    struct Step {
        int field;
        int column;
        Read read;
    };

    // Builds one Step per field, in field order, so fill() needs no type decisions per row.
    void plan(const RecordLayout& layout, const std::vector<int>& columnOfField) const {
        using Kind = fb::ColumnInfo::Kind;
        steps_.clear();
        for (std::size_t f = 0; f < columnOfField.size(); ++f) {
            const int c = columnOfField[f];
            const FieldType type = layout.type(static_cast<int>(f));
            const fb::ColumnInfo& info = statement_.columnInfo(c);
            Read read = Read::ByValue;
            // Binary, Blob and Other are ruled out before fieldTypeOf is called, because
            // fieldTypeOf throws for them; the && stops first. Example: a Numeric column into a
            // Float field reads as Double. An Integer column into a Float field gives Integer, not
            // Float, so it goes ByValue.
            const bool own = info.kind != Kind::Binary && info.kind != Kind::Blob &&
                             info.kind != Kind::Other && fieldTypeOf(info) == type;
            if (own) {
                switch (info.kind) {
                case Kind::SmallInt:
                // A boolean is read as a 16-bit integer, matching the SmallInt type fieldTypeOf
                // gives it.
                case Kind::Boolean:
                    read = Read::Int16;
                    break;
                case Kind::Integer:
                    read = Read::Int32;
                    break;
                case Kind::BigInt:
                // All four kinds are read as doubles because fieldTypeOf maps each of them to
                // FieldType::Float.
                case Kind::Numeric:
                case Kind::Float:
                case Kind::Double:
                    read = Read::Double;
                    break;
                case Kind::Date:
                    read = Read::Day;
                    break;
                case Kind::Time:
                    read = Read::Time;
                    break;
                case Kind::Timestamp:
                    read = Read::Timestamp;
                    break;
                case Kind::Text:
                case Kind::TextBlob:
                    read = Read::Text;
                    break;
                // Not reachable while own is true; listed so the switch names every kind.
                case Kind::Binary:
                case Kind::Blob:
                case Kind::Other:
                    break;
                }
            }
            steps_.push_back({static_cast<int>(f), c, read});
        }
        planFor_ = &columnOfField;
        planLayout_ = &layout;
    }

    fb::Statement& statement_;
    mutable std::vector<Step> steps_;
    // These are mutable because fill() is const yet caches its plan in them.
    mutable const std::vector<int>* planFor_ = nullptr;
    mutable const RecordLayout* planLayout_ = nullptr;
};

// Maps a column kind to the field type the data set stores. A boolean becomes SmallInt, BigInt and
// every decimal or floating kind become Float, and a text blob becomes Memo.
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
    // Binary, Blob and Other columns have no field type. columns() lets this throw reach the
    // caller; plan() avoids it by testing the kind first.
    throw Error(QStringLiteral("De kolom %1 heeft een soort gegevens die niet wordt ondersteund.")
                    .arg(c.name));
}

// Only builds the error, so that setSql and setParams can each throw it with their own counts.
Error unnamedCountError(std::size_t expected, std::size_t given) {
    return Error(QStringLiteral("De opdracht heeft %1 parameters zonder naam, %2 waarden gegeven.")
                     .arg(expected)
                     .arg(given));
}

} // namespace

// Goes through setSql with no values, so every "?" starts null and no named parameter has an
// earlier value to keep.
FbProvider::FbProvider(fb::Transaction& transaction, const QString& sql, ProviderOptions options)
    : Provider(std::move(options))
    , transaction_(transaction) {
    setSql(sql);
}

FbProvider::~FbProvider() = default;

void FbProvider::setSql(const QString& sql, const std::vector<Value>& values) {
    // positionalParameters gives the text with positional markers and fills names with one entry
    // per parameter occurrence. An unnamed "?" leaves its entry empty.
    QStringList names;
    positionalSql_ = positionalParameters(sql, &names);
    // kept holds one value per occurrence; any entry not filled below stays a default Value.
    std::vector<Value> kept(static_cast<std::size_t>(names.size()));
    std::size_t unnamed = 0;
    for (int i = 0; i < names.size(); ++i) {
        if (names[i].isEmpty()) {
            // The "?" parameters take the given values in order. Example: old names_ [A] with A =
            // 7, new text ":A ... ? ... ?" and values {x} give kept [7, x, null]. With values {x,
            // y, z} there are only two "?", so the call throws.
            if (unnamed < values.size()) {
                kept[static_cast<std::size_t>(i)] = values[unnamed];
            }
            ++unnamed;
            continue;
        }
        // Named values come from the previous names_ and values_, matched ignoring case. The loop
        // does not stop at a match, so if the old list holds a name twice, the last occurrence's
        // value wins.
        for (int j = 0; j < names_.size(); ++j) {
            if (names_[j].compare(names[i], Qt::CaseInsensitive) == 0) {
                kept[static_cast<std::size_t>(i)] = values_[static_cast<std::size_t>(j)];
            }
        }
    }
    // The count check runs after the loop but before any member is assigned. A throw therefore
    // leaves the text, names and values as they were.
    if (values.size() > unnamed) {
        throw unnamedCountError(unnamed, values.size());
    }
    sql_ = sql;
    names_ = names;
    values_ = std::move(kept);
    // Dropping the prepared select makes the next select() prepare the new positional text.
    select_.reset();
}

// Empty entries are the "?" parameters, which have no name to report.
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
    // QString() compares equal to every empty name, so this counts the "?" parameters. The count
    // must match exactly, whereas setSql accepts fewer values.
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

// Sets every occurrence of the name, ignoring case. An empty name never matches, so it throws just
// like an unknown one.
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

// Returns the first occurrence's value; an unknown or empty name gives a null Value rather than an
// error.
Value FbProvider::param(const QString& name) const {
    for (int i = 0; i < names_.size(); ++i) {
        if (!name.isEmpty() && names_[i].compare(name, Qt::CaseInsensitive) == 0) {
            return values_[static_cast<std::size_t>(i)];
        }
    }
    return {};
}

fb::Statement& FbProvider::select() {
    // A new statement is built from the positional text after setSql reset select_, or whenever
    // the kept one reports it is not prepared.
    if (!select_ || !select_->isPrepared()) {
        select_ = std::make_unique<fb::Statement>(transaction_, positionalSql_);
    }
    return *select_;
}

// statements_ keeps one statement per distinct text on the provider's transaction.
fb::Statement& FbProvider::prepared(const QString& text) {
    return statements_.get(transaction_, text);
}

QString FbProvider::tableName() const {
    // A table name given in the options wins over whatever the query text names.
    if (!options().tableName.isEmpty()) {
        return options().tableName;
    }
    // Takes the first identifier after a word "from". The \1 backreference demands a closing
    // double quote exactly when there is an opening one. Example: select * from "Werknemer" w
    // gives Werknemer; SELECT x FROM emp gives emp. The name must start with a letter.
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
    // Preparing the select is enough to describe its columns. A column of an unsupported kind
    // throws through fieldTypeOf.
    fb::Statement& s = select();
    std::vector<Column> result;
    for (int i = 0; i < s.columnCount(); ++i) {
        const fb::ColumnInfo& info = s.columnInfo(i);
        result.push_back({info.name, fieldTypeOf(info), info.length});
    }
    return result;
}

std::unique_ptr<RowReader> FbProvider::read(const std::vector<ParamValue>& parameters) {
    // Works on a copy, so per-read parameters such as a master row's fields replace values for
    // this execution only and leave values_ untouched. Names the query lacks are ignored, and
    // every occurrence of a matching name is set.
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

std::unique_ptr<RowReader> FbProvider::readWith(const QString& sql,
                                                const std::vector<Value>& values) {
    // The values go to the statement unchanged and in order; no name matching applies.
    fb::Statement& s = prepared(sql);
    s.execute(values);
    return std::make_unique<StatementReader>(s);
}

// Builds the insert, update or delete text for the delta against the table from tableName(),
// quoting names when the options ask for it. Returns the count of rows the statement changed.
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
    // An empty text means the builder found nothing to write; the method then reports one row, as
    // for a single written row.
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
    // Reads one row back by its key columns, using the same table and quoting as apply().
    const SqlStatement s =
        selectRowStatement(tableName(), columns, keyColumns, keyValues, options().quotedNames);
    fb::Statement& statement = prepared(s.text);
    statement.execute(s.parameters);
    return std::make_unique<StatementReader>(statement);
}

// The callback is handed to the transaction and is told whether the transaction committed; this
// provider never ends the transaction itself.
void FbProvider::whenApplyEnds(std::function<void(bool committed)> done) {
    transaction_.whenEnded(std::move(done));
}

} // namespace data
