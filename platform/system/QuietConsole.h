#pragma once

#include <mutex>

namespace sys {

// While it lives, the process's standard input reads as empty and its standard output goes
// nowhere. For work of a library in this process that talks to the console on its own (the
// database engine's restore asks there for a next volume when a backup ends early): nothing
// of it reaches the terminal and nothing waits for an answer. Process-wide; one at a time.
class QuietConsole {
public:
    QuietConsole();
    ~QuietConsole();
    QuietConsole(const QuietConsole&) = delete;
    QuietConsole& operator=(const QuietConsole&) = delete;

private:
    std::unique_lock<std::mutex> lock_;
    int savedInput_ = -1;
    int savedOutput_ = -1;
};

} // namespace sys
