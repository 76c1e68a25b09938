#pragma once

#include <QString>

#include <cstdio>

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
    // The first error pxlib reported since the last clearError (warnings are not kept): the
    // later ones only say that the call failed.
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

// Catches what is written on the process's standard error while it lives (pxlib prints some
// of its findings there instead of reporting them): the text becomes the detail of a message
// and never reaches the terminal. One at a time in the process; internal to this library.
class StderrCatcher {
public:
    StderrCatcher();
    ~StderrCatcher();
    StderrCatcher(const StderrCatcher&) = delete;
    StderrCatcher& operator=(const StderrCatcher&) = delete;

    // Gives standard error back; what was caught stays readable.
    void stop();
    // What was written so far.
    QString text();

private:
    int saved_ = -1;
    std::FILE* into_ = nullptr;
    bool locked_ = false;
};

} // namespace paradox
