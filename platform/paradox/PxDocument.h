#pragma once

#include <QString>

// pxlib's header declares C functions without saying so.
extern "C" {
#include <paradox.h>
}

namespace paradox {

// One pxlib document with its errors caught: pxlib reports through a callback, which keeps
// the last message here instead of printing it. Internal to this library.
class PxDocument {
public:
    PxDocument();
    ~PxDocument();
    PxDocument(const PxDocument&) = delete;
    PxDocument& operator=(const PxDocument&) = delete;

    pxdoc_t* get() const { return doc_; }
    // The last error pxlib reported (warnings are not kept).
    const QString& lastError() const { return lastError_; }
    void clearError() { lastError_.clear(); }

    // Closes the file; the document can then only be deleted.
    void close();

private:
    static void onError(pxdoc_t* doc, int level, const char* message, void* self);

    pxdoc_t* doc_ = nullptr;
    bool open_ = false;
    QString lastError_;

    friend class Table;
    friend class Writer;
};

} // namespace paradox
