/*
 * Drives the server's service manager through the client library's IService handle. attach()
 * builds a parameter block with the login and opens handle_; start() builds a second block from a
 * ServiceRequest and launches the service. readLine(), isRunning(), serverProperties() and feed()
 * all go through query() and walk the answer with Reply. handle_, login_ and started_ are shared
 * by all of them: attach() must come first (otherwise start() and query() throw), and a second
 * start() reattaches with the saved login_. The ServiceRequest factories and two free helpers also
 * live here.
 */
#include "ServiceManager.h"

#include "FbClient.h"

#include <QIODevice>

#include <algorithm>
#include <ibase.h>

namespace fb {

using detail::Ref;
using detail::Status;

// Pins some of the option enums to the client library's constants, so that start() can pass
// ServiceRequest::options through unchanged as isc_spb_options; a header with other values fails
// the build.
static_assert(static_cast<unsigned>(BackupOption::ConvertExtTables) == isc_spb_bkp_convert);
static_assert(static_cast<unsigned>(BackupOption::NonTransportable) ==
              isc_spb_bkp_non_transportable);
static_assert(static_cast<unsigned>(RestoreOption::CreateNewDB) == isc_spb_res_create);
static_assert(static_cast<unsigned>(RestoreOption::Replace) == isc_spb_res_replace);
static_assert(static_cast<unsigned>(RepairOption::ValidateFull) == isc_spb_rpr_full);
static_assert(static_cast<unsigned>(RepairOption::MendDB) == isc_spb_rpr_mend_db);
static_assert(static_cast<unsigned>(StatisticsOption::SystemRelations) ==
              isc_spb_sts_sys_relations);

namespace {

// How long one read of the output waits for a line, in seconds.
constexpr unsigned char kReadTimeout = 1;

// Little-endian, least significant byte first: the bytes 0x10 0x27 with length 2 give 0x10 | 0x27
// << 8 = 10000.
unsigned readInt(const unsigned char* p, int length) {
    unsigned value = 0;
    for (int i = 0; i < length; ++i) {
        value |= static_cast<unsigned>(p[i]) << (8 * i);
    }
    return value;
}

// Reads the parameter block that a builder holds.
QByteArray bufferOf(Firebird::IXpbBuilder* builder) {
    // One Status covers both calls and is checked once after them. The buffer belongs to the
    // builder, so its bytes are copied into the QByteArray before the builder goes away.
    Status status;
    const unsigned length = builder->getBufferLength(&status);
    const unsigned char* buffer = builder->getBuffer(&status);
    status.check();
    return QByteArray(reinterpret_cast<const char*>(buffer), static_cast<int>(length));
}

// An empty builder of the given kind (SPB_ATTACH or SPB_START here); throws fb::Error when the
// library cannot create one.
Ref<Firebird::IXpbBuilder> builder(unsigned kind) {
    Status status;
    Ref<Firebird::IXpbBuilder> b(detail::util()->getXpbBuilder(&status, kind, nullptr, 0));
    status.check();
    return b;
}

QString text(const unsigned char* p, unsigned length) {
    return QString::fromUtf8(reinterpret_cast<const char*>(p), static_cast<int>(length));
}

// Walks a reply of the service manager: item, then its value.
class Reply {
public:
    // The pointers are computed from buffer_ after the move; this works because buffer_ is
    // declared before p_ and end_ and is therefore initialised first.
    explicit Reply(QByteArray buffer)
        : buffer_(std::move(buffer))
        , p_(reinterpret_cast<const unsigned char*>(buffer_.constData()))
        , end_(p_ + buffer_.size()) {}

    // A reply that fills less than the buffer ends at its isc_info_end byte; the remaining bytes
    // are the zero fill from query().
    bool atEnd() const { return p_ >= end_ || *p_ == isc_info_end; }
    unsigned char item() { return *p_++; }
    // Four bytes; when fewer remain it yields 0 but still moves p_ past end_, so atEnd() then ends
    // the walk.
    unsigned number() {
        const unsigned v = need(4) ? readInt(p_, 4) : 0;
        p_ += 4;
        return v;
    }
    // A two-byte length followed by that many bytes: 05 00 'h' 'e' 'l' 'l' 'o' gives "hello" and
    // moves 7 bytes. A length beyond the buffer gives an empty string and ends the walk.
    QString string() {
        const unsigned length = need(2) ? readInt(p_, 2) : 0;
        p_ += 2;
        const unsigned n = need(length) ? length : 0;
        QString s = text(p_, n);
        p_ += length;
        return s;
    }
    // Used for unknown items: their layout is not known, so nothing after them can be read.
    void skipToEnd() { p_ = end_; }

private:
    bool need(unsigned n) const { return p_ + n <= end_; }

    const QByteArray buffer_; // owned: the pointers below point into it
    const unsigned char* p_;
    const unsigned char* end_;
};

} // namespace

ServiceRequest ServiceRequest::backup(const QString& database, const QString& file, BackupOptions o,
                                      bool verbose) {
    ServiceRequest r;
    r.action = Action::Backup;
    r.database = database;
    r.backupFile = file;
    r.options = static_cast<unsigned>(o.toInt());
    r.verbose = verbose;
    return r;
}

ServiceRequest ServiceRequest::restore(const QString& file, const QString& database,
                                       RestoreOptions o, int pageSize, bool verbose) {
    ServiceRequest r;
    r.action = Action::Restore;
    r.database = database;
    r.backupFile = file;
    r.options = static_cast<unsigned>(o.toInt());
    r.pageSize = pageSize;
    r.verbose = verbose;
    return r;
}

ServiceRequest ServiceRequest::repair(const QString& database, RepairOptions o) {
    ServiceRequest r;
    r.action = Action::Repair;
    r.database = database;
    r.options = static_cast<unsigned>(o.toInt());
    return r;
}

// Takes a single option rather than a flag set; StatisticsOption::None gives options 0, which
// start() then leaves out of the block.
ServiceRequest ServiceRequest::statistics(const QString& database, StatisticsOption o) {
    ServiceRequest r;
    r.action = Action::Statistics;
    r.database = database;
    r.options = static_cast<unsigned>(o);
    return r;
}

ServiceRequest ServiceRequest::setSweepInterval(const QString& database, int interval) {
    ServiceRequest r;
    r.action = Action::SweepInterval;
    r.database = database;
    r.sweepInterval = interval;
    return r;
}

ServiceManager::~ServiceManager() {
    try {
        // Any fb::Error is swallowed so that destruction never throws.
        detach();
    } catch (const Error&) {
        // Nothing more can be done for a service that will not let go.
    }
}

QString ServiceManager::serviceName(const QString& server) {
    // "srv/3051" becomes "srv/3051:service_mgr"; an empty server names the engine in this process.
    return server.isEmpty() ? QStringLiteral("service_mgr")
                            : server + QStringLiteral(":service_mgr");
}

void ServiceManager::attach(const ServiceLogin& login) {
    // A previous attachment is dropped first. User and password go into the block only when they
    // are non-empty.
    detach();
    auto spb = builder(Firebird::IXpbBuilder::SPB_ATTACH);
    Status status;
    if (!login.user.isEmpty()) {
        spb->insertString(&status, isc_spb_user_name, login.user.toUtf8().constData());
    }
    if (!login.password.isEmpty()) {
        spb->insertString(&status, isc_spb_password, login.password.toUtf8().constData());
    }
    spb->insertTag(&status, isc_spb_utf8_filename);
    status.check();
    const QByteArray block = bufferOf(spb.get());
    // UTF-8, matching the utf8-filename tag put into the block.
    const QByteArray name = serviceName(login.server).toUtf8();
    auto* handle = detail::provider()->attachServiceManager(
        &status, name.constData(), static_cast<unsigned>(block.size()),
        reinterpret_cast<const unsigned char*>(block.constData()));
    status.check();
    // Set only after status.check() succeeded, so a failed attach leaves isAttached() false and
    // keeps the old login_.
    handle_ = handle;
    login_ = login;
    started_ = false;
}

// Never throws. When detach fails, release() drops the reference instead, and handle_ is cleared
// in both cases, so a second call does nothing.
void ServiceManager::detach() {
    if (handle_ == nullptr) {
        return;
    }
    Status status;
    handle_->detach(&status);
    if (status.failed()) {
        handle_->release();
    }
    handle_ = nullptr;
}

void ServiceManager::start(const ServiceRequest& request) {
    if (handle_ == nullptr) {
        throw Error(QStringLiteral("De servicemanager is niet verbonden."));
    }
    if (started_) {
        // The server keeps the state of a finished service on its attachment:
        // each service gets an attachment of its own.
        attach(ServiceLogin(login_));
    }
    // Set before the block is built, so that even a failed start makes the next start() reattach.
    started_ = true;
    auto spb = builder(Firebird::IXpbBuilder::SPB_START);
    Status status;
    // The temporary UTF-8 array lives until insertString returns.
    const auto putText = [&](unsigned char tag, const QString& value) {
        spb->insertString(&status, tag, value.toUtf8().constData());
    };
    using Action = ServiceRequest::Action;
    switch (request.action) {
    case Action::Backup:
        spb->insertTag(&status, isc_action_svc_backup);
        putText(isc_spb_dbname, request.database);
        putText(isc_spb_bkp_file, request.backupFile);
        break;
    case Action::Restore:
        // For a restore the backup file comes before the database name. A pageSize or pageBuffers
        // of 0 is left out, so the backup's own page size and the server's default buffers apply.
        spb->insertTag(&status, isc_action_svc_restore);
        putText(isc_spb_bkp_file, request.backupFile);
        putText(isc_spb_dbname, request.database);
        if (request.pageSize > 0) {
            spb->insertInt(&status, isc_spb_res_page_size, request.pageSize);
        }
        if (request.pageBuffers > 0) {
            spb->insertInt(&status, isc_spb_res_buffers, request.pageBuffers);
        }
        break;
    case Action::Repair:
        spb->insertTag(&status, isc_action_svc_repair);
        putText(isc_spb_dbname, request.database);
        break;
    case Action::Statistics:
        spb->insertTag(&status, isc_action_svc_db_stats);
        putText(isc_spb_dbname, request.database);
        break;
    case Action::SweepInterval:
        // The sweep interval is set through the properties action, which takes no isc_spb_options.
        spb->insertTag(&status, isc_action_svc_properties);
        putText(isc_spb_dbname, request.database);
        spb->insertInt(&status, isc_spb_prp_sweep_interval, request.sweepInterval);
        break;
    }
    // repair(ValidateDB | ValidateFull) sends 0x81 here; options of 0 are not sent at all.
    if (request.action != Action::SweepInterval && request.options != 0) {
        spb->insertInt(&status, isc_spb_options, static_cast<int>(request.options));
    }
    if ((request.action == Action::Backup || request.action == Action::Restore) &&
        request.verbose) {
        spb->insertTag(&status, isc_spb_verbose);
    }
    // A single check after all the inserts catches an error from any of them.
    status.check();
    const QByteArray block = bufferOf(spb.get());
    handle_->start(&status, static_cast<unsigned>(block.size()),
                   reinterpret_cast<const unsigned char*>(block.constData()));
    status.check();
}

// The reply lands in a zero-filled buffer of bufferSize bytes (16384 unless the caller asks
// otherwise). Throws when no service manager is attached.
QByteArray ServiceManager::query(const QByteArray& send, const QByteArray& receive,
                                 int bufferSize) {
    if (handle_ == nullptr) {
        throw Error(QStringLiteral("De servicemanager is niet verbonden."));
    }
    QByteArray buffer(bufferSize, '\0');
    Status status;
    handle_->query(&status, static_cast<unsigned>(send.size()),
                   reinterpret_cast<const unsigned char*>(send.constData()),
                   static_cast<unsigned>(receive.size()),
                   reinterpret_cast<const unsigned char*>(receive.constData()),
                   static_cast<unsigned>(buffer.size()),
                   reinterpret_cast<unsigned char*>(buffer.data()));
    status.check();
    return buffer;
}

namespace {

// Seven bytes: the item, the length 4 as two little-endian bytes (4, 0), then kReadTimeout as four
// little-endian bytes (1, 0, 0, 0).
QByteArray timeoutItem() {
    QByteArray send;
    send.append(static_cast<char>(isc_info_svc_timeout));
    send.append(static_cast<char>(4));
    send.append('\0');
    send.append(static_cast<char>(kReadTimeout));
    send.append(3, '\0');
    return send;
}

} // namespace

// Asks for one line of output and waits at most kReadTimeout seconds for it.
ServiceOutput ServiceManager::readLine() {
    const QByteArray receive(1, static_cast<char>(isc_info_svc_line));
    Reply reply(query(timeoutItem(), receive));
    ServiceOutput out;
    bool pending = false;
    bool line = false;
    while (!reply.atEnd()) {
        switch (reply.item()) {
        case isc_info_svc_line:
            out.text = reply.string();
            line = true;
            break;
        case isc_info_svc_timeout:
        case isc_info_data_not_ready:
        case isc_info_truncated:
            pending = true;
            break;
        default:
            reply.skipToEnd();
            break;
        }
    }
    // An empty line does not count as output. With no timeout flag either, a reply such as "line
    // of length 0" falls through to isRunning(): false gives End.
    if (line && !out.text.isEmpty()) {
        out.kind = ServiceOutput::Kind::Line;
    } else if (pending) {
        out.kind = ServiceOutput::Kind::Pending;
    } else {
        // Right after the start the server may answer "nothing, finished" before
        // the service has begun: the end is the end only once it stopped.
        out.kind = isRunning() ? ServiceOutput::Kind::Pending : ServiceOutput::Kind::End;
    }
    return out;
}

bool ServiceManager::isRunning() {
    const QByteArray receive(1, static_cast<char>(isc_info_svc_running));
    // 64 bytes are plenty for the item and its four-byte number. A reply without the item counts
    // as not running.
    Reply reply(query(QByteArray(), receive, 64));
    while (!reply.atEnd()) {
        if (reply.item() == isc_info_svc_running) {
            return reply.number() != 0;
        }
        reply.skipToEnd();
    }
    return false;
}

ServerProperties ServiceManager::serverProperties() {
    const unsigned char items[] = {isc_info_svc_get_env,        isc_info_svc_user_dbpath,
                                   isc_info_svc_svr_db_info,    isc_info_svc_server_version,
                                   isc_info_svc_implementation, isc_info_svc_version};
    // A large buffer, because the list of database names can be long.
    Reply reply(
        query(QByteArray(), QByteArray(reinterpret_cast<const char*>(items), sizeof items), 65535));
    ServerProperties p;
    while (!reply.atEnd()) {
        switch (reply.item()) {
        case isc_info_svc_get_env:
            p.rootDirectory = reply.string();
            break;
        case isc_info_svc_user_dbpath:
            p.securityDatabase = reply.string();
            break;
        case isc_info_svc_server_version:
            p.serverVersion = reply.string();
            break;
        case isc_info_svc_implementation:
            p.implementation = reply.string();
            break;
        case isc_info_svc_version:
            p.serviceVersion = static_cast<int>(reply.number());
            break;
        case isc_info_svc_svr_db_info:
            // The nested list ends at the first item other than the three it knows (its end flag)
            // or at the end of the reply.
            for (bool more = true; more && !reply.atEnd();) {
                switch (reply.item()) {
                case isc_spb_num_att:
                    p.attachments = static_cast<int>(reply.number());
                    break;
                case isc_spb_num_db:
                    p.databases = static_cast<int>(reply.number());
                    break;
                case isc_spb_dbname:
                    p.databaseNames.append(reply.string());
                    break;
                default: // isc_info_flag_end
                    more = false;
                    break;
                }
            }
            break;
        default:
            reply.skipToEnd();
            break;
        }
    }
    return p;
}

// Each round sends the timeout plus any data asked for in the previous round, and asks how much
// input the service wants and for its next line. It returns only when a round asks for no input,
// brings no non-empty line and reports no timeout.
void ServiceManager::feed(QIODevice& data, const std::function<void(const QString&)>& line) {
    const unsigned char items[] = {isc_info_svc_stdin, isc_info_svc_line};
    const QByteArray receive(reinterpret_cast<const char*>(items), sizeof items);
    QByteArray send = timeoutItem();
    for (;;) {
        Reply reply(query(send, receive));
        // Reset every round, so that each chunk is sent only once.
        send = timeoutItem();
        unsigned wanted = 0;
        bool ended = true;
        while (!reply.atEnd()) {
            switch (reply.item()) {
            case isc_info_svc_stdin:
                wanted = reply.number();
                break;
            case isc_info_svc_line: {
                const QString text = reply.string();
                if (!text.isEmpty()) {
                    line(text);
                    ended = false;
                }
                break;
            }
            case isc_info_svc_timeout:
            case isc_info_data_not_ready:
            case isc_info_truncated:
                ended = false;
                break;
            default:
                reply.skipToEnd();
                break;
            }
        }
        if (wanted > 0) {
            // One item carries at most 64 KB less its header.
            const QByteArray chunk = data.read(std::min<qint64>(wanted, 32768));
            send.append(static_cast<char>(isc_info_svc_line));
            send.append(static_cast<char>(chunk.size() & 0xff));
            send.append(static_cast<char>((chunk.size() >> 8) & 0xff));
            send.append(chunk);
        } else if (ended) {
            return;
        }
    }
}

unsigned clientVersion() {
    return detail::util()->getClientVersion();
}

// "/data/x.fdb" gives empty, "C:\db.fdb" (colon at 1) gives empty, "x.fdb" (no colon, -1) gives
// empty, and "srv/3051:/data/x.fdb" gives "srv/3051".
QString serverOfConnection(const QString& connection) {
    if (connection.startsWith(QLatin1Char('/'))) {
        return {};
    }
    const qsizetype colon = connection.indexOf(QLatin1Char(':'));
    // No colon, or a drive letter ("C:\...").
    if (colon <= 1) {
        return {};
    }
    return connection.left(colon);
}

} // namespace fb
