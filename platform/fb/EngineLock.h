#pragma once

#include <QString>

namespace fb {

// The folder in which this program's embedded engine keeps its lock tables and shared memory
// (the engine reads it from FIREBIRD_LOCK). The machine's shared folder /tmp/firebird belongs to
// whoever made it first, usually the server's own user with no access for others, so every
// program of the system gives its engine a folder of the program's user:
// $XDG_RUNTIME_DIR/kervamo-firebird, or <temp>/kervamo-firebird-<uid> when there is no runtime
// folder of the user's own (<temp> is $TMPDIR when the user may write there, otherwise /tmp).
// When someone else took that name the program makes a fresh kervamo-firebird-<uid>-XXXXXX of
// its own, which it removes when it ends. A FIREBIRD_LOCK set before the program started is
// kept.
//
// Two programs on one database file stay apart whatever folders they use: the engine holds an
// exclusive lock on the database file itself while it has the file open, so a second program
// of any user, and the server, are refused it as in use.
//
// The first database call sets it, before the engine is loaded; later calls return the same.
QString engineLockFolder();

} // namespace fb
