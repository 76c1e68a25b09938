#include "PxDocument.h"

#include "ParadoxError.h"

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
    static_cast<PxDocument*>(self)->lastError_ = QString::fromLocal8Bit(message);
}

} // namespace paradox
