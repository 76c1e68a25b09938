#pragma once

#include <QString>

namespace sys {

enum class CopyMode {
    Overwrite,    // an existing target is replaced
    KeepExisting, // an existing target is left alone and reported
};

struct CopyResult {
    enum class Status { Copied, TargetExists, SourceInUse, Failed };
    Status status = Status::Failed;
    QString error; // the system's own text for Failed

    bool ok() const { return status == Status::Copied; }
};

// Copies one file through a temporary file beside the target, which is renamed
// into place only when the whole copy is on disk: the target is either the
// complete copy or untouched. The copy is readable and writable by its owner
// only (the files copied hold personal data).
//
// With `lockSource` the source must not be open in a database engine: an engine
// holds an exclusive lock on a file it works on, so the copy takes that lock
// for its own duration (no engine can open the file meanwhile) and reports
// SourceInUse when it cannot have it.
CopyResult copyFile(const QString& source, const QString& target, CopyMode mode,
                    bool lockSource = false);

} // namespace sys
