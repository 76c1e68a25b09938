#include "system/QuietConsole.h"

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace sys {
namespace {

std::mutex gConsole;

// Points `fd` at the null device; the descriptor it had, or -1 when it could not.
int toNullDevice(int fd) {
    const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (null < 0) {
        return -1;
    }
    const int saved = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (saved >= 0 && ::dup2(null, fd) < 0) {
        ::close(saved);
        ::close(null);
        return -1;
    }
    ::close(null);
    return saved;
}

void restore(int fd, int saved) {
    if (saved >= 0) {
        ::dup2(saved, fd);
        ::close(saved);
    }
}

} // namespace

QuietConsole::QuietConsole()
    : lock_(gConsole) {
    std::fflush(stdout);
    savedInput_ = toNullDevice(STDIN_FILENO);
    savedOutput_ = toNullDevice(STDOUT_FILENO);
}

QuietConsole::~QuietConsole() {
    // What was written meanwhile and still waits in the buffer goes where it went.
    std::fflush(stdout);
    std::clearerr(stdin);
    restore(STDOUT_FILENO, savedOutput_);
    restore(STDIN_FILENO, savedInput_);
}

} // namespace sys
