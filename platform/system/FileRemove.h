#pragma once

#include <QString>

namespace sys {

struct RemoveResult {
    enum class Status { Removed, InUse, Failed };
    Status status = Status::Failed;
    QString error; // the system's own text for Failed

    // Removed: the action was done (for checkFileNotInUse: the file is free).
    bool ok() const { return status == Status::Removed; }
};

// Removes a file that no other program holds open. A database engine holds its file with a
// lock; this takes the same lock for the removal and reports InUse when it cannot have it,
// so a database file in use is never pulled away from under its engine. (Unlike on the
// older edition's platform, removing an open file would otherwise succeed here.)
RemoveResult removeFileUnlessInUse(const QString& fileName);

// Puts `replacement` in the place of `fileName` in one step, under the same lock as
// removeFileUnlessInUse: the old file stays whole until the new one takes its name.
RemoveResult replaceFileUnlessInUse(const QString& fileName, const QString& replacement);

// Whether the file could be removed or replaced now: Removed when it is free, InUse or
// Failed as removeFileUnlessInUse would say. Changes nothing.
RemoveResult checkFileNotInUse(const QString& fileName);

} // namespace sys
