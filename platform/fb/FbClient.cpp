#include "FbClient.h"

#include "EngineLock.h"
#include "Win1252.h"

#include <QString>
#include <QStringDecoder>

#include <cstdlib>
#include <ibase.h>
#include <mutex>

namespace fb::detail {
namespace {

void shutdownClient() {
    // Lets the embedded engine flush and stop its threads before the process ends.
    fb_shutdown(0, fb_shutrsn_exit_called);
}

// Messages are plain ASCII but for the names and values they quote, which
// come as UTF-8 or in the connection's character set.
QString messageText(const char* text) {
    const QByteArray bytes(text);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = utf8(bytes);
    return utf8.hasError() ? decodeWin1252(bytes) : decoded;
}

} // namespace

Firebird::IMaster* master() {
    static Firebird::IMaster* const m = [] {
        engineLockFolder(); // read by the engine when it loads
        std::atexit(shutdownClient);
        return Firebird::fb_get_master_interface();
    }();
    return m;
}

Firebird::IUtil* util() {
    return master()->getUtilInterface();
}

Firebird::IProvider* provider() {
    // One dispatcher for the whole process; the client library keeps it alive.
    static Firebird::IProvider* const p = master()->getDispatcher();
    return p;
}

Status::Status()
    : status_(master()->getStatus())
    , wrapper_(status_) {}

Status::~Status() {
    status_->dispose();
}

bool Status::failed() const {
    return (status_->getState() & Firebird::IStatus::STATE_ERRORS) != 0;
}

void Status::check() {
    if (failed()) {
        Error e = error();
        wrapper_.init();
        throw e;
    }
}

Error Status::error() const {
    const ISC_STATUS* vector = status_->getErrors();
    char buffer[4096];
    util()->formatStatus(buffer, sizeof buffer, status_);
    std::vector<std::intptr_t> codes;
    int systemError = 0;
    for (const ISC_STATUS* p = vector; *p != isc_arg_end;) {
        const ISC_STATUS kind = *p++;
        const ISC_STATUS value = *p++;
        if (kind == isc_arg_gds) {
            codes.push_back(value);
        } else if (kind == isc_arg_unix) {
            systemError = static_cast<int>(value);
        } else if (kind == isc_arg_cstring) {
            ++p; // length, then pointer
        }
    }
    const int sqlCode = static_cast<int>(isc_sqlcode(vector));
    return Error(messageText(buffer), sqlCode, std::move(codes), systemError);
}

} // namespace fb::detail
