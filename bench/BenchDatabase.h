#pragma once

#include "fb/Attachment.h"

#include <QTemporaryDir>

// A private copy of the generated benchmark database (or of the file named as
// the first argument) in a temporary folder, removed with the object, and how
// to open it as the administrator with the embedded engine.
class BenchDatabase {
public:
    BenchDatabase(int argc, char** argv);

    // False, after saying so, when there was no file to copy.
    bool copied() const { return copied_; }
    const fb::ConnectParams& params() const { return params_; }

private:
    QTemporaryDir dir_;
    fb::ConnectParams params_;
    bool copied_ = false;
};

// The last year the database holds day rows for: the working year to measure.
int lastYearWithDays(fb::Attachment& attachment);
