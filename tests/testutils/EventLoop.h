#pragma once

#include <functional>

namespace testutils {

// Runs the event loop until `done` holds or `milliseconds` have passed;
// returns whether `done` held. Without a condition it simply waits.
bool processEventsUntil(int milliseconds, const std::function<bool()>& done = {});

} // namespace testutils
