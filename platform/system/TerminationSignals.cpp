#include "TerminationSignals.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <pthread.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace sys {
namespace {

int g_pipe[2] = {-1, -1}; // the handler writes, the event loop reads
std::function<void(int)> g_handler;
QPointer<QSocketNotifier> g_notifier; // goes with the application

extern "C" void noteSignal(int signal) {
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &number, 1);
    errno = saved;
}

// The signals are blocked in the calling thread and so in every thread made after it (the
// database engine's among them); one thread of our own takes them with sigwait. A handler
// stays in place for the threads that were there before.
void waitForSignals() {
    sigset_t taken;
    sigemptyset(&taken);
    sigaddset(&taken, SIGTERM);
    sigaddset(&taken, SIGINT);
    if (::pthread_sigmask(SIG_BLOCK, &taken, nullptr) != 0) {
        return;
    }
    std::thread([taken] {
        for (;;) {
            int signal = 0;
            if (::sigwait(&taken, &signal) == 0) {
                noteSignal(signal);
            }
        }
    }).detach();
}

void readSignals() {
    std::array<unsigned char, 16> numbers{};
    const ssize_t count = ::read(g_pipe[0], numbers.data(), numbers.size());
    for (ssize_t i = 0; i < count; ++i) {
        if (g_handler) {
            g_handler(numbers[static_cast<std::size_t>(i)]);
        }
    }
}

} // namespace

void onTerminationSignal(std::function<void(int signal)> handler) {
    g_handler = std::move(handler);
    if (g_pipe[0] < 0) {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pipe) != 0) {
            return;
        }
        struct sigaction action {};
        action.sa_handler = noteSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (const int signal : {SIGTERM, SIGINT}) {
            ::sigaction(signal, &action, nullptr);
        }
        waitForSignals();
    }
    if (g_notifier.isNull() && QCoreApplication::instance() != nullptr) {
        g_notifier =
            new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
        QObject::connect(g_notifier, &QSocketNotifier::activated, g_notifier,
                         [] { readSignals(); });
    }
}

} // namespace sys
