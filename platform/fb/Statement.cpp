/*
 * Wraps one prepared Firebird statement. The constructor prepares the text in a transaction and
 * reads each output column's layout into a Slot. execute() binds parameters into a message
 * described from the values' own types, then either opens a cursor or runs the statement once, and
 * fetch() fills one shared output buffer that row(), value() and the in-place readers decode. The
 * input description is rebuilt only when the parameters' types or text lengths change. The
 * statement registers with its attachment, whose attachmentClosing() call frees it; afterwards
 * isPrepared() is false and execute() throws.
 */
#include "Statement.h"

#include "DateTimeSerial.h"
#include "FbClient.h"
#include "Win1252.h"

#include <cmath>
#include <cstring>
#include <ibase.h>

namespace fb {

using detail::Ref;
using detail::Status;

namespace {

// Character set id given in the input description for Text parameters and TextBlob parameters.
constexpr unsigned kWin1252CharsetId = 53;
// Marks binary text: such columns read as Kind::Binary and Value::bytes, and Bytes parameters are
// described with it.
constexpr unsigned kOctetsCharsetId = 1;

// Encodes to Win1252 or throws an Error quoting the character that encodeWin1252 reported back.
// Used for the SQL text, Text parameters and TextBlob parameters.
QByteArray encodeOrThrow(const QString& text) {
    QChar bad;
    auto bytes = encodeWin1252(text, &bad);
    if (!bytes) {
        throw Error(
            QStringLiteral("Het teken \"%1\" kan niet in de database worden opgeslagen.").arg(bad));
    }
    return *bytes;
}

// Applies a decimal scale, which is zero or negative for exact numerics: raw 12345 with scale -2
// gives 12345 × 10^-2 = 123.45. Scale 0 skips the pow call.
double scaled(std::int64_t raw, int scale) {
    return scale == 0 ? static_cast<double>(raw) : static_cast<double>(raw) * std::pow(10.0, scale);
}

// Copies through memcpy, so unaligned offsets in the byte buffer and the type pun both stay
// defined.
template <typename T> T readAs(const unsigned char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <typename T> void writeAs(unsigned char* p, T v) {
    std::memcpy(p, &v, sizeof v);
}

// Where and how a column lies in the message buffer, read once at prepare.
struct Slot {
    unsigned type = 0; // SQL_* without the null bit
    int scale = 0;
    // Byte length as the metadata reports it; for TEXT this is the full padded width that textAt
    // and readColumn read.
    unsigned length = 0;
    unsigned charSet = 0;
    int subType = 0;
    // Byte offsets into the message buffer of the value and of its short null indicator, which is
    // nonzero when the value is null.
    unsigned offset = 0;
    unsigned nullOffset = 0;
};

// Reads every layout field of column i with one Status and checks it once after the last read, so
// an error in any of the reads throws before the Slot is used.
Slot slotOf(Firebird::IMessageMetadata* meta, unsigned i) {
    Status status;
    Slot slot;
    slot.type = meta->getType(&status, i) & ~1u;
    slot.scale = meta->getScale(&status, i);
    slot.length = meta->getLength(&status, i);
    slot.charSet = meta->getCharSet(&status, i);
    slot.subType = meta->getSubType(&status, i);
    slot.offset = meta->getOffset(&status, i);
    slot.nullOffset = meta->getNullOffset(&status, i);
    status.check();
    return slot;
}

// Maps a column's Slot to a ColumnInfo kind. Integer types with a nonzero scale become Numeric,
// and TEXT/VARYING become Binary for the octets set. Any type not listed leaves Kind::Other. The
// caller fills in the name.
ColumnInfo describeColumn(Firebird::IMessageMetadata* meta, unsigned i, const Slot& slot) {
    Status status;
    const unsigned type = slot.type;
    const int scale = slot.scale;
    const unsigned length = slot.length;
    const unsigned charSet = slot.charSet;
    const int subType = slot.subType;
    const bool nullable = meta->isNullable(&status, i);
    status.check();
    using Kind = ColumnInfo::Kind;
    ColumnInfo info;
    info.nullable = nullable;
    switch (type) {
    case SQL_SHORT:
        info.kind = scale == 0 ? Kind::SmallInt : Kind::Numeric;
        break;
    case SQL_LONG:
        info.kind = scale == 0 ? Kind::Integer : Kind::Numeric;
        break;
    case SQL_INT64:
        info.kind = scale == 0 ? Kind::BigInt : Kind::Numeric;
        break;
    case SQL_FLOAT:
        info.kind = Kind::Float;
        break;
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        info.kind = Kind::Double;
        break;
    case SQL_BOOLEAN:
        info.kind = Kind::Boolean;
        break;
    case SQL_TEXT:
    case SQL_VARYING: {
        info.kind = charSet == kOctetsCharsetId ? Kind::Binary : Kind::Text;
        // Lengths are in bytes; the multi-byte sets count up to 4 (UTF8) or 3 (UNICODE_FSS).
        const unsigned bytesPerChar = charSet == 4 ? 4 : charSet == 3 ? 3 : 1;
        // VARCHAR(10) in set 4 reports 40 bytes, so 40 / 4 = 10 characters; in single-byte sets
        // the bytes are the characters.
        info.length = static_cast<int>(length / bytesPerChar);
        break;
    }
    case SQL_TYPE_DATE:
        info.kind = Kind::Date;
        break;
    case SQL_TYPE_TIME:
        info.kind = Kind::Time;
        break;
    case SQL_TIMESTAMP:
        info.kind = Kind::Timestamp;
        break;
    case SQL_BLOB:
        // Only the text subtype counts as TextBlob; every other subtype is Blob.
        info.kind = subType == isc_blob_text ? Kind::TextBlob : Kind::Blob;
        break;
    default:
        break;
    }
    return info;
}

} // namespace

// Server handles and the per-statement layout. Each Ref releases its object when reset or
// destroyed, unless release() hands the pointer out first.
struct Statement::Impl {
    Ref<Firebird::IStatement> statement;
    Ref<Firebird::IMessageMetadata> inputMeta;
    Ref<Firebird::IMessageMetadata> outputMeta;
    // Set only by execute() of a SELECT; cleared by closeCursor(), which fetch() also calls at the
    // end of the rows.
    Ref<Firebird::IResultSet> cursor;
    // Sized to the output message at prepare and reused by every fetch and by every run with
    // output. data(), isNull() and readColumn() read it at slot offsets.
    std::vector<unsigned char> outputBuffer;
    QStringList columnNames;
    std::vector<ColumnInfo> columns;
    std::vector<Slot> columnSlots; // of the output columns
    unsigned statementType = 0;
    int parameterCount = 0;
    // True after a non-select with output columns has run. Its single row is already in
    // outputBuffer, so the next fetch() returns it without a server call.
    bool procedureRowPending = false;
    Status fetchStatus; // one for every fetch of the statement

    // The input message as last described: kept while the parameters keep their types (and
    // texts their lengths), as they do when one statement runs for many rows.
    std::vector<std::pair<ValueType, qsizetype>> inputKey;
    Ref<Firebird::IMessageMetadata> inputMessage;
    std::vector<Slot> inputSlots;
    // Zeroed when the message is described, then rewritten by each execute. For a Null parameter
    // only the null flag is written.
    std::vector<unsigned char> inputBuffer;

    Value readColumn(Transaction& tx, unsigned i) const;
    // Points at a column's value bytes in the output buffer. The index is not range-checked, so
    // callers must pass a valid column.
    const unsigned char* data(int column) const {
        return outputBuffer.data() + columnSlots[static_cast<std::size_t>(column)].offset;
    }
    QString readBlob(Transaction& tx, ISC_QUAD id, bool text, QByteArray* raw) const;
    ISC_QUAD writeBlob(Transaction& tx, const QByteArray& bytes);
    void describeInput(const std::vector<Value>& parameters, const std::vector<QByteArray>& texts);
};

// Throws before preparing when the attachment is not connected. It starts the transaction if it
// has not begun, and it encodes the SQL as Win1252, so an unencodable character also throws. The
// statement type and both metadata objects are fetched under one Status, checked after them.
Statement::Statement(Transaction& transaction, const QString& sql)
    : attachment_(&transaction.attachment())
    , transaction_(&transaction)
    , impl_(std::make_unique<Impl>()) {
    Attachment& attachment = transaction.attachment();
    if (!attachment.isConnected()) {
        throw Error(QStringLiteral("Er is geen verbinding met de database."));
    }
    transaction.ensureStarted();
    const QByteArray text = encodeOrThrow(sql);
    Status status;
    impl_->statement.reset(attachment.handle()->prepare(
        &status, transaction.handle(), static_cast<unsigned>(text.size()), text.constData(),
        static_cast<unsigned>(attachment.params().dialect),
        Firebird::IStatement::PREPARE_PREFETCH_METADATA));
    status.check();
    impl_->statementType = impl_->statement->getType(&status);
    impl_->inputMeta.reset(impl_->statement->getInputMetadata(&status));
    impl_->outputMeta.reset(impl_->statement->getOutputMetadata(&status));
    status.check();
    // parameterCount() returns this value only while inputMeta is held.
    impl_->parameterCount = static_cast<int>(impl_->inputMeta->getCount(&status));
    const unsigned count = impl_->outputMeta->getCount(&status);
    status.check();
    // Name, Slot and ColumnInfo are pushed in step, so index i names the same column in all three
    // vectors.
    for (unsigned i = 0; i < count; ++i) {
        const char* alias = impl_->outputMeta->getAlias(&status, i);
        status.check();
        impl_->columnNames.append(QString::fromUtf8(alias));
        impl_->columnSlots.push_back(slotOf(impl_->outputMeta.get(), i));
        impl_->columns.push_back(
            describeColumn(impl_->outputMeta.get(), i, impl_->columnSlots.back()));
        impl_->columns.back().name = impl_->columnNames.back();
    }
    impl_->outputBuffer.assign(impl_->outputMeta->getMessageLength(&status), 0);
    status.check();
    // Registered last, after every step that can throw, so a failed prepare never leaves a
    // dependent behind.
    attachment.addDependent(this);
}

// Frees the server handle first, then unregisters, so attachmentClosing() is no longer called for
// this object.
Statement::~Statement() {
    free();
    // The transaction it ran in last may be gone by now; the attachment is not.
    attachment_->removeDependent(this);
}

// Does nothing once the handle is gone. The cursor is closed first because it belongs to the
// statement. The handle is taken out of its Ref before free(); if free fails, the handle is only
// released. Afterwards isPrepared() is false and parameterCount() is 0.
void Statement::free() {
    if (!impl_->statement) {
        return;
    }
    closeCursor();
    Status status;
    impl_->inputMeta.reset();
    impl_->outputMeta.reset();
    impl_->inputMessage.reset();
    impl_->inputKey.clear();
    auto* statement = impl_->statement.release();
    statement->free(&status);
    if (status.failed()) {
        statement->release();
    }
}

void Statement::attachmentClosing() {
    free();
}

// Accepts only transactions of the statement's own attachment. The open cursor is closed because
// it ran in the old transaction; later executes and blob reads use the new one.
void Statement::setTransaction(Transaction& transaction) {
    if (&transaction.attachment() != attachment_) {
        throw Error(QStringLiteral("De transactie hoort bij een andere databaseverbinding."));
    }
    closeCursor();
    transaction_ = &transaction;
}

// SELECT and SELECT FOR UPDATE open a cursor in execute(); every other statement type runs once.
bool Statement::isSelect() const {
    return impl_->statementType == isc_info_sql_stmt_select ||
           impl_->statementType == isc_info_sql_stmt_select_for_upd;
}

bool Statement::isPrepared() const {
    return static_cast<bool>(impl_->statement);
}

int Statement::parameterCount() const {
    return impl_->inputMeta ? impl_->parameterCount : 0;
}

// Resets the row state even when no cursor is open, so afterwards isNull() is true and row() is
// empty. A pending procedure row is dropped too.
void Statement::closeCursor() {
    impl_->procedureRowPending = false;
    onRow_ = false;
    rowRead_ = false;
    row_.clear();
    if (!impl_->cursor) {
        return;
    }
    Status status;
    auto* cursor = impl_->cursor.release();
    // On success close frees the cursor, which is why it was taken out of the Ref beforehand.
    cursor->close(&status);
    if (status.failed()) {
        // The cursor ended with its transaction; the handle only needs letting go.
        cursor->release();
    }
}

// Throws once the statement is freed. It closes any previous cursor, resets the affected count,
// starts the transaction if needed, then encodes, describes, binds and runs.
void Statement::execute(const std::vector<Value>& parameters) {
    if (!impl_->statement) {
        throw Error(QStringLiteral("Er is geen verbinding met de database."));
    }
    closeCursor();
    rowsAffected_ = 0;
    Transaction& tx = *transaction_;
    tx.ensureStarted();

    // Throws before anything is sent when the sizes differ: two ? marks and three values fail
    // here.
    const int count = parameterCount();
    if (static_cast<int>(parameters.size()) != count) {
        throw Error(QStringLiteral("Onjuist aantal parameters: %1 verwacht, %2 gegeven.")
                        .arg(count)
                        .arg(parameters.size()));
    }

    // Texts are encoded first: their lengths are part of the message's description.
    std::vector<QByteArray> texts(parameters.size());
    // Each TextBlob value is written to a new blob in the transaction before binding, and the
    // message carries only the blob's id.
    std::vector<ISC_QUAD> blobs(parameters.size());
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const Value& v = parameters[i];
        if (v.type() == ValueType::Text) {
            texts[i] = encodeOrThrow(v.toString());
        } else if (v.type() == ValueType::Bytes) {
            texts[i] = v.toBytes();
        } else if (v.type() == ValueType::TextBlob) {
            blobs[i] = impl_->writeBlob(tx, encodeOrThrow(v.toString()));
        }
    }
    // Described only after encoding, because the text byte lengths are part of both the key and
    // the described length.
    impl_->describeInput(parameters, texts);
    unsigned char* const buffer = impl_->inputBuffer.data();
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const Value& v = parameters[i];
        const Slot& slot = impl_->inputSlots[i];
        unsigned char* data = buffer + slot.offset;
        // Every parameter gets its null indicator, -1 for null and 0 otherwise; a Null value then
        // writes no data.
        writeAs<short>(buffer + slot.nullOffset, v.isNull() ? -1 : 0);
        switch (v.type()) {
        case ValueType::Null:
            break;
        case ValueType::Int32:
            // Stored as a four-byte ISC_LONG to match the SQL_LONG that describeInput gives Int32
            // values.
            writeAs<ISC_LONG>(data, static_cast<ISC_LONG>(v.toInt64()));
            break;
        case ValueType::Int64:
            writeAs<ISC_INT64>(data, v.toInt64());
            break;
        case ValueType::Double:
            writeAs<double>(data, v.toDouble());
            break;
        case ValueType::Text:
        case ValueType::Bytes:
            // VARYING layout is a two-byte length followed by the bytes. The described length
            // equals this size (at least 1), so the bytes fit.
            writeAs<ISC_USHORT>(data, static_cast<ISC_USHORT>(texts[i].size()));
            std::memcpy(data + sizeof(ISC_USHORT), texts[i].constData(),
                        static_cast<std::size_t>(texts[i].size()));
            break;
        case ValueType::Date:
            writeAs<ISC_DATE>(data, serialToIscDate(v.toDouble()));
            break;
        case ValueType::Time:
            writeAs<ISC_TIME>(data, serialToIscTime(v.toDouble()));
            break;
        // Both halves come from the same serial: the day goes into the ISC_DATE and the time of
        // day follows it.
        case ValueType::Timestamp:
            writeAs<ISC_DATE>(data, serialToIscDate(v.toDouble()));
            writeAs<ISC_TIME>(data + sizeof(ISC_DATE), serialToIscTime(v.toDouble()));
            break;
        case ValueType::TextBlob:
            writeAs<ISC_QUAD>(data, blobs[i]);
            break;
        }
    }

    Status status;
    const bool noParameters = parameters.empty();
    // With no parameters, no input message or buffer is passed at all.
    Firebird::IMessageMetadata* inMeta = noParameters ? nullptr : impl_->inputMessage.get();
    void* inBuffer = noParameters ? nullptr : buffer;
    // A SELECT only opens the cursor. Rows arrive through fetch() into outputBuffer, and
    // rowsAffected() stays 0.
    if (isSelect()) {
        impl_->cursor.reset(impl_->statement->openCursor(&status, tx.handle(), inMeta, inBuffer,
                                                         impl_->outputMeta.get(), 0));
        status.check();
        return;
    }
    // A non-select with output columns writes its one output row straight into outputBuffer.
    const bool hasOutput = !impl_->columnNames.isEmpty();
    impl_->statement->execute(&status, tx.handle(), inMeta, inBuffer,
                              hasOutput ? impl_->outputMeta.get() : nullptr,
                              hasOutput ? impl_->outputBuffer.data() : nullptr);
    status.check();
    impl_->procedureRowPending = hasOutput;
    // If the affected count cannot be read, rowsAffected() reports 0 instead of throwing.
    const auto affected = impl_->statement->getAffectedRecords(&status);
    rowsAffected_ = status.failed() ? 0 : static_cast<std::int64_t>(affected);
}

// Every call invalidates the converted row. A pending procedure row is served once; with no cursor
// the call returns false. At the end of the rows the cursor is closed, so later calls return false
// and isNull() reports true.
bool Statement::fetch() {
    rowRead_ = false;
    if (impl_->procedureRowPending) {
        impl_->procedureRowPending = false;
        onRow_ = true;
        return true;
    }
    if (!impl_->cursor) {
        onRow_ = false;
        return false;
    }
    // One Status is reused across all fetches of the statement.
    Status& status = impl_->fetchStatus;
    const int result = impl_->cursor->fetchNext(&status, impl_->outputBuffer.data());
    status.check();
    if (result != Firebird::IStatus::RESULT_OK) {
        closeCursor();
        return false;
    }
    onRow_ = true;
    return true;
}

// Converts every column of the current row on the first call after a fetch and caches the result
// until the next fetch or closeCursor; off a row it returns an empty vector. Blob columns are read
// from the server during this conversion, in the current transaction.
const std::vector<Value>& Statement::row() const {
    if (!rowRead_) {
        row_.clear();
        if (onRow_) {
            const auto count = static_cast<unsigned>(impl_->columnNames.size());
            row_.reserve(count);
            for (unsigned i = 0; i < count; ++i) {
                row_.push_back(impl_->readColumn(*transaction_, i));
            }
        }
        rowRead_ = true;
    }
    return row_;
}

// True off a row; otherwise true when the column's null indicator is nonzero. The index is not
// range-checked.
bool Statement::isNull(int column) const {
    const Slot& slot = impl_->columnSlots[static_cast<std::size_t>(column)];
    return !onRow_ || readAs<short>(impl_->outputBuffer.data() + slot.nullOffset) != 0;
}

// Integer types are read as stored, with no scale applied. Other types go through numberAt and are
// truncated toward zero by the cast, so a Float 2.9 gives 2.
std::int64_t Statement::integerAt(int column) const {
    const unsigned char* data = impl_->data(column);
    switch (impl_->columnSlots[static_cast<std::size_t>(column)].type) {
    case SQL_SHORT:
        return readAs<ISC_SHORT>(data);
    case SQL_LONG:
        return readAs<ISC_LONG>(data);
    case SQL_INT64:
        return readAs<ISC_INT64>(data);
    case SQL_BOOLEAN:
        return data[0] != 0 ? 1 : 0;
    default:
        return static_cast<std::int64_t>(numberAt(column));
    }
}

// Exact integers get their scale applied, so raw 12345 at scale -2 gives 123.45. Types not listed
// fall back to value(), which converts the whole row.
double Statement::numberAt(int column) const {
    const Slot& slot = impl_->columnSlots[static_cast<std::size_t>(column)];
    const unsigned char* data = impl_->data(column);
    switch (slot.type) {
    case SQL_SHORT:
        return scaled(readAs<ISC_SHORT>(data), slot.scale);
    case SQL_LONG:
        return scaled(readAs<ISC_LONG>(data), slot.scale);
    case SQL_INT64:
        return scaled(readAs<ISC_INT64>(data), slot.scale);
    case SQL_FLOAT:
        return static_cast<double>(readAs<float>(data));
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return readAs<double>(data);
    case SQL_BOOLEAN:
        return data[0] != 0 ? 1.0 : 0.0;
    default:
        return value(column).toDouble();
    }
}

// Returns the raw ISC_DATE day number; for a Timestamp this is its first field, at offset 0.
std::int32_t Statement::iscDateAt(int column) const {
    return readAs<ISC_DATE>(impl_->data(column));
}

// In a Timestamp the time follows the ISC_DATE, so for that type the read skips sizeof(ISC_DATE).
std::uint32_t Statement::iscTimeAt(int column) const {
    const bool stamp = impl_->columnSlots[static_cast<std::size_t>(column)].type == SQL_TIMESTAMP;
    return readAs<ISC_TIME>(impl_->data(column) + (stamp ? sizeof(ISC_DATE) : 0));
}

// VARYING is read through its two-byte length prefix, and TEXT drops trailing spaces from its full
// padded width. A blob is read whole from the server on each call and decoded as Win1252. Other
// types convert through value().
QString Statement::textAt(int column) const {
    const Slot& slot = impl_->columnSlots[static_cast<std::size_t>(column)];
    const unsigned char* data = impl_->data(column);
    switch (slot.type) {
    case SQL_VARYING:
        return decodeWin1252(reinterpret_cast<const char*>(data + sizeof(ISC_USHORT)),
                             readAs<ISC_USHORT>(data));
    case SQL_TEXT: {
        unsigned size = slot.length;
        while (size > 0 && data[size - 1] == ' ') {
            --size; // CHAR columns come padded
        }
        return decodeWin1252(reinterpret_cast<const char*>(data), size);
    }
    case SQL_BLOB: {
        QByteArray raw;
        return impl_->readBlob(*transaction_, readAs<ISC_QUAD>(data), true, &raw);
    }
    default:
        return value(column).toString();
    }
}

int Statement::columnCount() const {
    return static_cast<int>(impl_->columnNames.size());
}

// An out-of-range index gives an empty string through QStringList::value, unlike columnInfo() and
// value(), which throw.
QString Statement::columnName(int column) const {
    return impl_->columnNames.value(column);
}

const ColumnInfo& Statement::columnInfo(int column) const {
    if (column < 0 || column >= static_cast<int>(impl_->columns.size())) {
        throw Error(QStringLiteral("Kolom %1 bestaat niet in het resultaat.").arg(column));
    }
    return impl_->columns[static_cast<std::size_t>(column)];
}

// A linear search; when aliases repeat, the first match wins.
int Statement::columnIndex(const QString& name) const {
    for (int i = 0; i < impl_->columnNames.size(); ++i) {
        if (impl_->columnNames[i].compare(name, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

// Converts the row if needed and throws for an index outside it. Off a row the row is empty, so
// every index throws.
const Value& Statement::value(int column) const {
    const std::vector<Value>& values = row();
    if (column < 0 || column >= static_cast<int>(values.size())) {
        throw Error(QStringLiteral("Kolom %1 bestaat niet in het resultaat.").arg(column));
    }
    return values[static_cast<std::size_t>(column)];
}

const Value& Statement::value(const QString& name) const {
    const int column = columnIndex(name);
    if (column < 0) {
        throw Error(QStringLiteral("Kolom %1 bestaat niet in het resultaat.").arg(name));
    }
    return value(column);
}

// Decodes one column of outputBuffer into a Value, checking the null indicator first and then
// switching on the Slot type. Scale-0 integers stay integer Values and scaled ones become doubles.
// TEXT and VARYING become bytes for the octets set and Win1252 text otherwise. Dates and times go
// through the serial converters, and a blob is read from the server in tx. Any other type throws,
// naming the column and the type code.
Value Statement::Impl::readColumn(Transaction& tx, unsigned i) const {
    const Slot& slot = columnSlots[i];
    const unsigned char* base = outputBuffer.data();
    const auto nullFlag = readAs<short>(base + slot.nullOffset);
    const unsigned char* data = base + slot.offset;
    const unsigned type = slot.type;
    const int scale = slot.scale;
    const unsigned length = slot.length;
    const unsigned charSet = slot.charSet;
    const int subType = slot.subType;
    if (nullFlag != 0) {
        return {};
    }
    switch (type) {
    case SQL_SHORT: {
        const auto raw = readAs<ISC_SHORT>(data);
        // SHORT and LONG both become int; only INT64 becomes long long.
        return scale == 0 ? Value(int{raw}) : Value(scaled(raw, scale));
    }
    case SQL_LONG: {
        const auto raw = readAs<ISC_LONG>(data);
        return scale == 0 ? Value(int{raw}) : Value(scaled(raw, scale));
    }
    case SQL_INT64: {
        const auto raw = readAs<ISC_INT64>(data);
        return scale == 0 ? Value(static_cast<long long>(raw)) : Value(scaled(raw, scale));
    }
    case SQL_FLOAT:
        return Value(static_cast<double>(readAs<float>(data)));
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return Value(readAs<double>(data));
    case SQL_BOOLEAN:
        return Value(int{data[0] != 0});
    case SQL_TEXT:
    case SQL_VARYING: {
        const char* chars = reinterpret_cast<const char*>(data);
        unsigned size = length;
        if (type == SQL_VARYING) {
            size = readAs<ISC_USHORT>(data);
            chars += sizeof(ISC_USHORT);
        }
        // Octets are returned untrimmed, so trailing spaces in a binary CHAR are kept; only text
        // CHAR values lose their padding.
        QByteArray bytes(chars, static_cast<qsizetype>(size));
        if (charSet == kOctetsCharsetId) {
            return Value::bytes(bytes);
        }
        if (type == SQL_TEXT) {
            while (bytes.endsWith(' ')) {
                bytes.chop(1); // CHAR columns come padded
            }
        }
        return Value(decodeWin1252(bytes));
    }
    case SQL_TYPE_DATE:
        return Value::date(iscDateToSerial(readAs<ISC_DATE>(data)));
    case SQL_TYPE_TIME:
        return Value::time(iscTimeToSerial(readAs<ISC_TIME>(data)));
    case SQL_TIMESTAMP: {
        const auto day = readAs<ISC_DATE>(data);
        const auto time = readAs<ISC_TIME>(data + sizeof(ISC_DATE));
        return Value::timestamp(
            makeSerial(static_cast<int>(iscDateToSerial(day)), iscTimeToSerial(time)));
    }
    case SQL_BLOB: {
        QByteArray raw;
        const bool text = subType == isc_blob_text;
        QString decoded = readBlob(tx, readAs<ISC_QUAD>(data), text, &raw);
        // raw holds the bytes in both cases; for a non-text blob they are returned as bytes and
        // the empty decoded string goes unused.
        return text ? Value::textBlob(decoded) : Value::bytes(raw);
    }
    default:
        throw Error(QStringLiteral("Kolom %1 heeft een type (%2) dat niet wordt ondersteund.")
                        .arg(columnNames.value(static_cast<int>(i)))
                        .arg(type));
    }
}

// Opens blob id in tx and appends segments until getSegment returns anything but OK or SEGMENT.
// SEGMENT means the piece was larger than the 32768-byte buffer, and the rest comes with the next
// call. raw always receives the bytes; the returned string is decoded Win1252 when text is true
// and empty otherwise. Errors in open or read throw.
QString Statement::Impl::readBlob(Transaction& tx, ISC_QUAD id, bool text, QByteArray* raw) const {
    Status status;
    Ref<Firebird::IBlob> blob(
        tx.attachment().handle()->openBlob(&status, tx.handle(), &id, 0, nullptr));
    status.check();
    QByteArray bytes;
    char segment[32768];
    for (;;) {
        unsigned got = 0;
        const int result = blob->getSegment(&status, sizeof segment, segment, &got);
        status.check();
        if (result != Firebird::IStatus::RESULT_OK && result != Firebird::IStatus::RESULT_SEGMENT) {
            break;
        }
        bytes.append(segment, static_cast<qsizetype>(got));
    }
    blob->close(&status);
    // If close fails, the Ref still owns the handle and releases it.
    if (!status.failed()) {
        blob.release(); // close released it
    }
    *raw = bytes;
    return text ? decodeWin1252(bytes) : QString();
}

// Creates a blob in tx, writes the bytes in 32768-byte segments, closes it and returns the id to
// bind. For 70000 bytes the segments are 32768, 32768 and 4464. Empty input writes no segment and
// still yields a closed blob.
ISC_QUAD Statement::Impl::writeBlob(Transaction& tx, const QByteArray& bytes) {
    Status status;
    ISC_QUAD id{};
    Ref<Firebird::IBlob> blob(
        tx.attachment().handle()->createBlob(&status, tx.handle(), &id, 0, nullptr));
    status.check();
    constexpr qsizetype kSegment = 32768;
    for (qsizetype pos = 0; pos < bytes.size(); pos += kSegment) {
        const auto size = std::min(kSegment, bytes.size() - pos);
        blob->putSegment(&status, static_cast<unsigned>(size), bytes.constData() + pos);
        status.check();
    }
    blob->close(&status);
    status.check();
    // Close succeeded and freed the blob, so the Ref lets go without releasing it.
    blob.release();
    return id;
}

// Builds the key from each parameter's type and text byte length, and returns early when it
// matches the kept message. Otherwise it starts from the server's input description, overrides
// each non-null parameter, reads the resulting slots and zeroes a buffer of the message length.
// Members are replaced only after every step succeeds, so a throw keeps the previous description.
// Texts "a" and then "bc" differ in length (1 vs 2), so the second call rebuilds.
void Statement::Impl::describeInput(const std::vector<Value>& parameters,
                                    const std::vector<QByteArray>& texts) {
    std::vector<std::pair<ValueType, qsizetype>> key;
    key.reserve(parameters.size());
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        key.emplace_back(parameters[i].type(), texts[i].size());
    }
    if (inputMessage && key == inputKey) {
        return;
    }
    Status status;
    // Every parameter is described by the value's own type and the server converts.
    Ref<Firebird::IMetadataBuilder> builder(inputMeta->getBuilder(&status));
    status.check();
    for (unsigned i = 0; i < parameters.size(); ++i) {
        auto describe = [&](unsigned type, unsigned length, unsigned subType = 0,
                            unsigned charSet = 0) {
            builder->setType(&status, i, type);
            builder->setSubType(&status, i, static_cast<int>(subType));
            builder->setLength(&status, i, length);
            builder->setScale(&status, i, 0);
            builder->setCharSet(&status, i, charSet);
        };
        // An empty text is described with length 1 rather than 0; the length prefix that execute
        // writes still says 0 bytes.
        const auto textLength = static_cast<unsigned>(std::max<qsizetype>(texts[i].size(), 1));
        switch (parameters[i].type()) {
        case ValueType::Null:
            break; // keeps the server's own type; only the null flag is set
        case ValueType::Int32:
            describe(SQL_LONG, 4);
            break;
        case ValueType::Int64:
            describe(SQL_INT64, 8);
            break;
        case ValueType::Double:
            describe(SQL_DOUBLE, 8);
            break;
        case ValueType::Text:
            describe(SQL_VARYING, textLength, 0, kWin1252CharsetId);
            break;
        case ValueType::Bytes:
            describe(SQL_VARYING, textLength, 0, kOctetsCharsetId);
            break;
        case ValueType::Date:
            describe(SQL_TYPE_DATE, sizeof(ISC_DATE));
            break;
        case ValueType::Time:
            describe(SQL_TYPE_TIME, sizeof(ISC_TIME));
            break;
        case ValueType::Timestamp:
            describe(SQL_TIMESTAMP, sizeof(ISC_TIMESTAMP));
            break;
        case ValueType::TextBlob:
            describe(SQL_BLOB, sizeof(ISC_QUAD), isc_blob_text, kWin1252CharsetId);
            break;
        }
        // The builder calls for one parameter share a Status, which is checked once per parameter.
        status.check();
    }
    Ref<Firebird::IMessageMetadata> meta(builder->getMetadata(&status));
    status.check();
    std::vector<Slot> layout;
    layout.reserve(parameters.size());
    for (unsigned i = 0; i < parameters.size(); ++i) {
        layout.push_back(slotOf(meta.get(), i));
    }
    inputBuffer.assign(meta->getMessageLength(&status), 0);
    status.check();
    inputSlots = std::move(layout);
    inputMessage = std::move(meta);
    inputKey = std::move(key);
}

// Prepares the text, runs it once and returns the affected count; the statement is freed on
// return.
std::int64_t execute(Transaction& transaction, const QString& sql,
                     const std::vector<Value>& parameters) {
    Statement statement(transaction, sql);
    statement.execute(parameters);
    return statement.rowsAffected();
}

// Copies the first row and closes the cursor before the statement goes; the result is empty when
// no row is fetched.
std::vector<Value> selectRow(Transaction& transaction, const QString& sql,
                             const std::vector<Value>& parameters) {
    Statement statement(transaction, sql);
    statement.execute(parameters);
    if (!statement.fetch()) {
        return {};
    }
    std::vector<Value> row = statement.row();
    statement.closeCursor();
    return row;
}

} // namespace fb
