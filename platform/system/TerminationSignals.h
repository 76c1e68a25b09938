#pragma once

#include <functional>

namespace sys {

// Turns SIGTERM (as a desktop log-out sends) and SIGINT into a call of `handler` with the
// signal's number on the thread of the event loop, never inside the signal handler itself.
// The call comes once the event loop runs; installing again replaces the handler.
// The signals are taken by a thread of their own and blocked in every thread made after the
// first call, so they never interrupt the database engine's work: call it early, before the
// first connection.
void onTerminationSignal(std::function<void(int signal)> handler);

} // namespace sys
