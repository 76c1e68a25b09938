#include "Attachment.h"

#include "FbClient.h"

#include <QStringList>

#include <algorithm>
#include <ibase.h>

namespace fb {

using detail::Ref;
using detail::Status;

Attachment::~Attachment() {
    try {
        disconnect();
    } catch (const Error&) {
        // Nothing more can be done for a connection that will not close.
    }
}

QByteArray Attachment::parameterBlock(const ConnectParams& params, int pageSize) const {
    Status status;
    Ref<Firebird::IXpbBuilder> dpb(
        detail::util()->getXpbBuilder(&status, Firebird::IXpbBuilder::DPB, nullptr, 0));
    status.check();
    // Every text of the block, the file name included, goes as UTF-8 and says so: otherwise
    // the client library reads them in the character set of the system's locale, and a name
    // such as "Zoë" is refused or read as another name.
    dpb->insertTag(&status, isc_dpb_utf8_filename);
    const auto text = [](const QString& s) {
        return s.toUtf8();
    };
    if (!params.user.isEmpty()) {
        dpb->insertString(&status, isc_dpb_user_name, text(params.user).constData());
    }
    if (!params.password.isEmpty()) {
        dpb->insertString(&status, isc_dpb_password, text(params.password).constData());
    }
    dpb->insertString(&status, isc_dpb_sql_role_name, text(params.role).constData());
    dpb->insertString(&status, isc_dpb_lc_ctype, params.charset.toLatin1().constData());
    dpb->insertInt(&status, isc_dpb_sql_dialect, params.dialect);
    if (pageSize > 0) {
        dpb->insertInt(&status, isc_dpb_page_size, pageSize);
        dpb->insertString(&status, isc_dpb_set_db_charset, params.charset.toLatin1().constData());
    }
    status.check();
    const auto length = dpb->getBufferLength(&status);
    const auto* buffer = dpb->getBuffer(&status);
    status.check();
    return QByteArray(reinterpret_cast<const char*>(buffer), static_cast<int>(length));
}

void Attachment::connect(const ConnectParams& params) {
    disconnect();
    const QByteArray dpb = parameterBlock(params, 0);
    Status status;
    const QByteArray name = params.database.toUtf8();
    auto* handle = detail::provider()->attachDatabase(
        &status, name.constData(), static_cast<unsigned>(dpb.size()),
        reinterpret_cast<const unsigned char*>(dpb.constData()));
    status.check();
    handle_ = handle;
    params_ = params;
}

void Attachment::create(const ConnectParams& params, int pageSize) {
    disconnect();
    const QByteArray dpb = parameterBlock(params, pageSize);
    Status status;
    const QByteArray name = params.database.toUtf8();
    auto* handle = detail::provider()->createDatabase(
        &status, name.constData(), static_cast<unsigned>(dpb.size()),
        reinterpret_cast<const unsigned char*>(dpb.constData()));
    status.check();
    handle_ = handle;
    params_ = params;
}

namespace {

// Tells every dependent that the attachment goes. Dependents stay registered for the next
// connection: a data module's transactions and event alerter live on across close and open.
// One that lets go may end another (a transaction's end can free statements), so each is
// checked before it is told.
void tellClosing(const std::vector<AttachmentDependent*>& dependents) {
    const auto all = dependents;
    for (auto* d : all) {
        if (std::find(dependents.begin(), dependents.end(), d) != dependents.end()) {
            d->attachmentClosing();
        }
    }
}

} // namespace

void Attachment::disconnect() {
    if (handle_ == nullptr) {
        return;
    }
    tellClosing(dependents_);
    Status status;
    handle_->detach(&status);
    if (status.failed()) {
        // The connection is gone either way (a broken network, a server stop).
        status.clear();
        handle_->release();
        handle_ = nullptr;
        return;
    }
    handle_ = nullptr; // detach released the interface
}

void Attachment::drop() {
    if (handle_ == nullptr) {
        throw Error(QStringLiteral("Er is geen verbinding met een database."));
    }
    tellClosing(dependents_);
    Status status;
    handle_->dropDatabase(&status);
    status.check();
    handle_ = nullptr; // dropping released the interface
}

DatabaseInfo Attachment::info() const {
    DatabaseInfo result;
    if (handle_ == nullptr) {
        return result;
    }
    const unsigned char items[] = {isc_info_db_id, isc_info_end};
    unsigned char buffer[1024] = {};
    Status status;
    handle_->getInfo(&status, sizeof items, items, sizeof buffer, buffer);
    status.check();
    // isc_info_db_id, 2-byte length, count of strings, then each string with
    // a one-byte length: the file name first, the site second.
    if (buffer[0] != isc_info_db_id) {
        return result;
    }
    const unsigned total = buffer[1] | (buffer[2] << 8);
    const unsigned char* p = buffer + 3;
    const unsigned char* const end = buffer + std::min<std::size_t>(3 + total, sizeof buffer);
    const unsigned count = p < end ? *p++ : 0;
    QStringList strings;
    for (unsigned i = 0; i < count && p < end; ++i) {
        const unsigned length = *p++;
        if (p + length > end) {
            break;
        }
        strings.append(
            QString::fromUtf8(reinterpret_cast<const char*>(p), static_cast<int>(length)));
        p += length;
    }
    result.fileName = strings.value(0);
    result.site = strings.value(1);
    return result;
}

void Attachment::addDependent(AttachmentDependent* d) {
    dependents_.push_back(d);
}

void Attachment::removeDependent(AttachmentDependent* d) {
    std::erase(dependents_, d);
}

namespace {

// Asked before the library shuts its connections down: a signal does not end them.
int ISC_EXPORT keepConnectionsOnSignal(const int reason, const int /*mask*/, void* /*arg*/) {
    return reason == fb_shutrsn_signal ? 1 : 0; // not 0: the shutdown is called off
}

} // namespace

void leaveSignalsToProgram() {
    static const bool registered = [] {
        ISC_STATUS_ARRAY status{};
        fb_shutdown_callback(status, keepConnectionsOnSignal, fb_shut_confirmation, nullptr);
        return status[1] == 0;
    }();
    (void)registered;
}

} // namespace fb
