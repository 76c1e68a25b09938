#include "PxDocument.h"

#include "ParadoxError.h"

#include <cstdlib>
#include <mutex>
#include <unistd.h>

namespace paradox {
namespace {

// pxlib fills only part of some structures it allocates (the header of a new table, among
// others) and then writes or reads all of them: everything it allocates starts zeroed, so
// nothing it writes or reads is left to whatever the memory held.
void* zeroed(pxdoc_t* /*doc*/, std::size_t size, const char* /*caller*/) {
    return std::calloc(1, size);
}

void* resized(pxdoc_t* /*doc*/, void* memory, std::size_t size, const char* /*caller*/) {
    return std::realloc(memory, size);
}

void released(pxdoc_t* /*doc*/, void* memory) {
    std::free(memory);
}

} // namespace

PxDocument::PxDocument() {
    doc_ = PX_new3(&PxDocument::onError, &zeroed, &resized, &released, this);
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
