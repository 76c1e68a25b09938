#include "PxDocument.h"

#include "ParadoxError.h"

#include <mutex>
#include <unistd.h>

namespace paradox {

PxDocument::PxDocument() {
    doc_ = PX_new3(&PxDocument::onError, nullptr, nullptr, nullptr, this);
    if (doc_ == nullptr) {
        throw Error(QStringLiteral("Er is onvoldoende geheugen om een Paradox-tabel te openen."));
    }
}

PxDocument::~PxDocument() {
    close();
    PX_delete(doc_);
}

void PxDocument::close() {
    if (open_) {
        open_ = false;
        PX_close(doc_);
    }
}

void PxDocument::onError(pxdoc_t* /*doc*/, int level, const char* message, void* self) {
    if (level == PX_Warning || self == nullptr) {
        return;
    }
    auto* document = static_cast<PxDocument*>(self);
    if (document->lastError_.isEmpty()) {
        document->lastError_ = QString::fromLocal8Bit(message);
    }
}

namespace {
std::mutex g_stderr;
} // namespace

StderrCatcher::StderrCatcher() {
    g_stderr.lock();
    locked_ = true;
    std::fflush(stderr);
    into_ = std::tmpfile();
    if (into_ == nullptr) {
        return;
    }
    saved_ = ::dup(STDERR_FILENO);
    if (saved_ < 0 || ::dup2(::fileno(into_), STDERR_FILENO) < 0) {
        if (saved_ >= 0) {
            ::close(saved_);
            saved_ = -1;
        }
    }
}

StderrCatcher::~StderrCatcher() {
    stop();
    if (into_ != nullptr) {
        std::fclose(into_);
    }
    if (locked_) {
        g_stderr.unlock();
    }
}

void StderrCatcher::stop() {
    if (saved_ >= 0) {
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        saved_ = -1;
    }
}

QString StderrCatcher::text() {
    if (into_ == nullptr) {
        return {};
    }
    std::fflush(stderr);
    QByteArray bytes;
    std::rewind(into_);
    char buffer[512];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, into_)) > 0 && bytes.size() < 4096) {
        bytes.append(buffer, static_cast<qsizetype>(n));
    }
    std::fseek(into_, 0, SEEK_END);
    return QString::fromLocal8Bit(bytes);
}

} // namespace paradox
