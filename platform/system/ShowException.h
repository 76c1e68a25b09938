#pragma once

#include <exception>

namespace sys {

// Shows an error that a command raised the way the application shows any error that nobody
// caught: the message (with a full stop added when its last character sorts after "."), the
// application's name as caption, the error icon and an OK button. Slots that run commands
// catch their errors and call this, so no exception crosses the event loop.
void showException(const std::exception& error);

} // namespace sys
