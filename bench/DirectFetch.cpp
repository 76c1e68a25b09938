/*
 * Opens one attachment through the client library's dispatcher and holds at most one transaction,
 * whose handle every prepared Query reads through a pointer to the connection's Impl. A Query must
 * therefore not outlive its connection, and start must come before run after a commit. Prepare
 * reads each statement's input and output message layouts once into ColumnLayout vectors and
 * zero-filled buffers of the message lengths. Run writes integer parameters into the input buffer.
 * It then either executes and returns the affected records, or fetches each row into the output
 * buffer, where readRow folds every non-null column into Totals. Status gathers the results of a
 * series of calls and throws a runtime_error when errors are set.
 */
#include "DirectFetch.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <cstring>
#include <stdexcept>
#include <string>

namespace {

// Function-local static, so the master interface is fetched once, on the first call, with
// initialization the language makes thread-safe.
Firebird::IMaster* master() {
    static Firebird::IMaster* m = Firebird::fb_get_master_interface();
    return m;
}

// Runs one call of the client library and turns its error into an exception.
class Status {
public:
    Status()
        : status_(master()->getStatus())
        , wrapper_(status_) {}
    ~Status() { status_->dispose(); }
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;
    // Overloaded so that `&status` hands the wrapper straight to each API call; several calls may
    // share one Status before a single check.
    Firebird::CheckStatusWrapper* operator&() { return &wrapper_; }
    // Returns quietly unless error bits are set. The text is formatted into 1024 bytes and the
    // wrapper is reset before the throw.
    void check() {
        if ((wrapper_.getState() & Firebird::IStatus::STATE_ERRORS) == 0) {
            return;
        }
        char text[1024];
        master()->getUtilInterface()->formatStatus(text, sizeof text, &wrapper_);
        wrapper_.init();
        throw std::runtime_error(text);
    }

private:
    Firebird::IStatus* status_;
    Firebird::CheckStatusWrapper wrapper_;
};

// Goes through memcpy because column offsets in a message buffer need not suit the alignment of T.
template <typename T> T readAs(const unsigned char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <typename T> void writeAs(unsigned char* p, T v) {
    std::memcpy(p, &v, sizeof v);
}

// Where one column lives in a message buffer: data at offset, a short null indicator at
// nullOffset, and length as declared.
struct ColumnLayout {
    unsigned type = 0;
    unsigned offset = 0;
    unsigned nullOffset = 0;
    unsigned length = 0;
};

std::vector<ColumnLayout> layoutOf(Firebird::IMessageMetadata* meta) {
    Status status;
    std::vector<ColumnLayout> columns(meta->getCount(&status));
    for (unsigned i = 0; i < columns.size(); ++i) {
        // Clearing the low bit drops the nullable flag, so SQL_LONG arrives as 496 whether
        // nullable (497) or not, matching the switch cases.
        columns[i] = {meta->getType(&status, i) & ~1u, meta->getOffset(&status, i),
                      meta->getNullOffset(&status, i), meta->getLength(&status, i)};
    }
    status.check();
    return columns;
}

} // namespace

// Transaction is null whenever no transaction is active; start and commit keep that rule.
struct DirectConnection::Impl {
    Firebird::IAttachment* attachment = nullptr;
    Firebird::ITransaction* transaction = nullptr;
};

// Connection is not owned. Select decides between the cursor and execute paths in run.
struct DirectConnection::Query::Impl {
    DirectConnection::Impl* connection = nullptr;
    Firebird::IStatement* statement = nullptr;
    Firebird::IMessageMetadata* input = nullptr;
    Firebird::IMessageMetadata* output = nullptr;
    std::vector<ColumnLayout> inputColumns;
    std::vector<ColumnLayout> outputColumns;
    std::vector<unsigned char> inputBuffer;
    std::vector<unsigned char> outputBuffer;
    bool select = false;

    void readRow(Totals& t);
    std::int64_t readBlob(ISC_QUAD id);
};

// The DPB carries the user, the WIN1252 character set and dialect 3, with no password. The builder
// and provider are released before the last check, so a failed attach leaks neither.
DirectConnection::DirectConnection(const QString& database, const QString& user)
    : impl_(std::make_unique<Impl>()) {
    Status status;
    Firebird::IXpbBuilder* dpb = master()->getUtilInterface()->getXpbBuilder(
        &status, Firebird::IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(&status, isc_dpb_user_name, user.toUtf8().constData());
    dpb->insertString(&status, isc_dpb_lc_ctype, "WIN1252");
    dpb->insertInt(&status, isc_dpb_sql_dialect, 3);
    status.check();
    Firebird::IProvider* provider = master()->getDispatcher();
    impl_->attachment =
        provider->attachDatabase(&status, database.toUtf8().constData(),
                                 dpb->getBufferLength(&status), dpb->getBuffer(&status));
    dpb->dispose();
    provider->release();
    status.check();
}

// The status is never checked, so a failing rollback or detach cannot throw out of the destructor;
// an open transaction is rolled back, not committed.
DirectConnection::~DirectConnection() {
    Status status;
    if (impl_->transaction != nullptr) {
        impl_->transaction->rollback(&status);
    }
    if (impl_->attachment != nullptr) {
        impl_->attachment->detach(&status);
    }
}

void DirectConnection::start() {
    if (impl_->transaction != nullptr) {
        return;
    }
    // Read committed with record versions, and nowait: a conflicting lock fails at once instead of
    // blocking.
    const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed,
                                 isc_tpb_rec_version, isc_tpb_nowait};
    Status status;
    impl_->transaction = impl_->attachment->startTransaction(&status, sizeof tpb, tpb);
    status.check();
}

void DirectConnection::commit() {
    if (impl_->transaction == nullptr) {
        return;
    }
    Status status;
    impl_->transaction->commit(&status);
    status.check();
    // Cleared only after a successful commit; if the commit throws, the handle stays set.
    impl_->transaction = nullptr;
}

std::unique_ptr<DirectConnection::Query> DirectConnection::prepare(const QString& sql) {
    start();
    auto q = std::make_unique<Query::Impl>();
    q->connection = impl_.get();
    // The SQL text goes as Latin-1, and 3 below is the dialect.
    const QByteArray text = sql.toLatin1();
    Status status;
    q->statement = impl_->attachment->prepare(&status, impl_->transaction,
                                              static_cast<unsigned>(text.size()), text.constData(),
                                              3, Firebird::IStatement::PREPARE_PREFETCH_METADATA);
    status.check();
    const unsigned type = q->statement->getType(&status);
    q->select = type == isc_info_sql_stmt_select;
    q->input = q->statement->getInputMetadata(&status);
    q->output = q->statement->getOutputMetadata(&status);
    status.check();
    q->inputColumns = layoutOf(q->input);
    q->outputColumns = layoutOf(q->output);
    q->inputBuffer.assign(q->input->getMessageLength(&status), 0);
    q->outputBuffer.assign(q->output->getMessageLength(&status), 0);
    status.check();
    // Query's constructor is private, so make_unique cannot reach it; DirectConnection is a
    // friend.
    return std::unique_ptr<Query>(new Query(std::move(q)));
}

DirectConnection::Query::Query(std::unique_ptr<Impl> impl)
    : impl_(std::move(impl)) {}

// Statement errors on free are ignored, as in the connection's destructor.
DirectConnection::Query::~Query() {
    Status status;
    impl_->input->release();
    impl_->output->release();
    impl_->statement->free(&status);
}

// Returns 0 for a SELECT. Each parameter is narrowed to its column's type, so 70000 bound to
// SQL_SHORT wraps to 4464.
std::int64_t DirectConnection::Query::run(const std::vector<std::int64_t>& parameters,
                                          Totals* totals) {
    Impl& q = *impl_;
    if (parameters.size() != q.inputColumns.size()) {
        throw std::runtime_error("wrong number of parameters");
    }
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const ColumnLayout& c = q.inputColumns[i];
        unsigned char* data = q.inputBuffer.data() + c.offset;
        // Every parameter is marked not null; nothing here can bind a NULL.
        writeAs<short>(q.inputBuffer.data() + c.nullOffset, 0);
        switch (c.type) {
        case SQL_SHORT:
            writeAs<ISC_SHORT>(data, static_cast<ISC_SHORT>(parameters[i]));
            break;
        case SQL_LONG:
            writeAs<ISC_LONG>(data, static_cast<ISC_LONG>(parameters[i]));
            break;
        case SQL_TYPE_DATE:
            writeAs<ISC_DATE>(data, static_cast<ISC_DATE>(parameters[i]));
            break;
        case SQL_TYPE_TIME:
            writeAs<ISC_TIME>(data, static_cast<ISC_TIME>(parameters[i]));
            break;
        default:
            throw std::runtime_error("unsupported parameter type");
        }
    }
    Firebird::ITransaction* tx = q.connection->transaction;
    // With no parameters, null metadata and buffer are passed instead of the empty message.
    void* in = parameters.empty() ? nullptr : q.inputBuffer.data();
    Firebird::IMessageMetadata* inMeta = parameters.empty() ? nullptr : q.input;
    Status status;
    if (!q.select) {
        q.statement->execute(&status, tx, inMeta, in, nullptr, nullptr);
        status.check();
        const auto affected = q.statement->getAffectedRecords(&status);
        status.check();
        return static_cast<std::int64_t>(affected);
    }
    Firebird::IResultSet* cursor = q.statement->openCursor(&status, tx, inMeta, in, q.output, 0);
    status.check();
    Totals ignored;
    // Lets readRow always write to a Totals even when the caller gave none.
    Totals& t = totals != nullptr ? *totals : ignored;
    // The loop ends on anything but RESULT_OK, both at the end of the rows and on an error; the
    // check after it tells these apart.
    while (cursor->fetchNext(&status, q.outputBuffer.data()) == Firebird::IStatus::RESULT_OK) {
        q.readRow(t);
    }
    status.check();
    cursor->close(&status);
    status.check();
    return 0;
}

// Counts the row even when every column is null. A nonzero indicator skips a column.
void DirectConnection::Query::Impl::readRow(Totals& t) {
    ++t.rows;
    const unsigned char* base = outputBuffer.data();
    for (const ColumnLayout& c : outputColumns) {
        if (readAs<short>(base + c.nullOffset) != 0) {
            continue;
        }
        const unsigned char* p = base + c.offset;
        switch (c.type) {
        case SQL_SHORT:
            t.checksum += readAs<ISC_SHORT>(p);
            t.bytes += 2;
            break;
        case SQL_LONG:
        case SQL_TYPE_DATE:
        case SQL_TYPE_TIME:
            t.checksum += readAs<ISC_LONG>(p);
            t.bytes += 4;
            break;
        case SQL_FLOAT:
            t.checksum += readAs<float>(p);
            t.bytes += 4;
            break;
        case SQL_INT64:
            t.checksum += static_cast<double>(readAs<ISC_INT64>(p));
            t.bytes += 8;
            break;
        case SQL_DOUBLE:
            t.checksum += readAs<double>(p);
            t.bytes += 8;
            break;
        case SQL_TIMESTAMP:
            // A timestamp is a date followed by a time at byte 4; both parts are added.
            t.checksum += readAs<ISC_DATE>(p) + readAs<ISC_TIME>(p + 4);
            t.bytes += 8;
            break;
        case SQL_VARYING: {
            const auto n = readAs<ISC_USHORT>(p);
            // Only the first byte after the two-byte length goes into the checksum.
            t.checksum += n > 0 ? p[2] : 0;
            t.bytes += 2 + n;
            break;
        }
        case SQL_TEXT: {
            // A CHAR column is trimmed of trailing spaces and counted as a VARCHAR would be:
            // CHAR(10) holding "AB" gives n = 2 and adds 4 bytes.
            unsigned n = c.length;
            while (n > 0 && p[n - 1] == ' ') {
                --n;
            }
            t.checksum += n > 0 ? p[0] : 0;
            t.bytes += 2 + n;
            break;
        }
        case SQL_BLOB:
            t.bytes += readBlob(readAs<ISC_QUAD>(p));
            break;
        default:
            // Other types count their declared length and add nothing to the checksum.
            t.bytes += c.length;
            break;
        }
    }
}

// Returns the BLOB's size in bytes, read in the connection's current transaction.
std::int64_t DirectConnection::Query::Impl::readBlob(ISC_QUAD id) {
    Status status;
    Firebird::IBlob* blob =
        connection->attachment->openBlob(&status, connection->transaction, &id, 0, nullptr);
    status.check();
    std::int64_t total = 0;
    char segment[32768];
    for (;;) {
        unsigned got = 0;
        // RESULT_SEGMENT means the buffer filled with part of a longer segment, so reading goes
        // on; any other result, including the end of the data, stops the loop.
        const int result = blob->getSegment(&status, sizeof segment, segment, &got);
        if (result != Firebird::IStatus::RESULT_OK && result != Firebird::IStatus::RESULT_SEGMENT) {
            break;
        }
        total += got;
    }
    blob->close(&status);
    status.check();
    return total;
}
