#pragma once

#include <QString>

#include <functional>

namespace sys {

// Turns SIGTERM (as a desktop log-out sends) and SIGINT into a call of `handler` with the
// signal's number on the thread of the event loop, never inside the signal handler itself.
// The call comes once the event loop runs; installing again replaces the handler.
// The signals are taken by a thread of their own and blocked in every thread made after the
// first call, so they never interrupt the database engine's work: call it early, before the
// first connection.
// After a signal the event loop has a few seconds at a time to turn: when it stands still
// longer (its thread waits on a database server that does not answer), the process ends
// at once with a note on standard error and exit code 128 + the signal. What the database
// had not committed it rolls back when the connection goes.
void onTerminationSignal(std::function<void(int signal)> handler);

// While an object of this class lives, the thread of the event loop is inside a call that
// waits on the database (a commit the server may never answer), and the loops it runs meanwhile
// serve only the waiting notice. A signal then does not run its handler under that call: the
// windows it would close save and read on the very connection that waits, and would wait with
// it. The handler runs once the call is done; while the call keeps waiting the watch counts the
// time as standing still and ends the process. Objects nest; the loop's thread only.
class TerminationDeferral {
public:
    TerminationDeferral();
    ~TerminationDeferral();
    TerminationDeferral(const TerminationDeferral&) = delete;
    TerminationDeferral& operator=(const TerminationDeferral&) = delete;
};

// Ends the process at once with `note` on standard error and `exitCode`: for a program whose
// worker waits for good on the database engine, which no orderly end can wait for. What the
// database had not committed it rolls back. Tests put a recorder in its place
// (setProcessEnder; an empty function restores the real end).
void endProcessNow(const QString& note, int exitCode);
void setProcessEnder(std::function<void(const QString& note, int exitCode)> ender);

} // namespace sys
