#include "TerminationSignals.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace sys {
namespace {

int g_pipe[2] = {-1, -1};      // the watch writes, the event loop reads
int g_wachtPijp[2] = {-1, -1}; // the signal handler writes, the watch reads
std::function<void(int)> g_handler;
QPointer<QSocketNotifier> g_notifier; // goes with the application
int g_uitgesteld = 0;                 // live TerminationDeferral objects (loop's thread only)

// After a signal the event loop must keep turning while the program ends: a thread that
// waits on something that does not come back (a database server that stopped answering)
// would hold the end up for good. The loop's thread stamps the time as it turns; the watch
// ends the process when the stamp stands still for kStilstand. What the database had not
// committed it rolls back when the connection goes.
constexpr std::chrono::seconds kStilstand{10};
constexpr std::chrono::milliseconds kPols{100};
std::atomic<std::int64_t> g_laatstGedraaid{0}; // steady-clock milliseconds; 0: no signal yet
std::atomic<int> g_signaal{0};
std::function<void(const QString&, int)> g_ender;

std::int64_t nuMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void eindigStilstaand() {
    static constexpr char kMelding[] =
        "Het programma wacht al meer dan tien seconden op iets dat niet antwoordt (de "
        "database) en wordt daarom nu beëindigd. Wat niet was vastgelegd, maakt de "
        "database ongedaan.\n";
    [[maybe_unused]] const ssize_t geschreven =
        ::write(STDERR_FILENO, kMelding, sizeof kMelding - 1);
    ::_exit(128 + g_signaal.load());
}

// The watch, on a thread of its own that needs neither the event loop nor any lock: every
// signal, on whichever thread it landed, comes here first. The first starts the count-down;
// each is passed on to the event loop, which ends the program orderly when it is free.
void bewaak() {
    for (;;) {
        const bool telt = g_laatstGedraaid.load() != 0;
        pollfd wacht{g_wachtPijp[0], POLLIN, 0};
        if (::poll(&wacht, 1, telt ? static_cast<int>(kPols.count()) : -1) > 0) {
            std::array<unsigned char, 16> nummers{};
            const ssize_t aantal = ::read(g_wachtPijp[0], nummers.data(), nummers.size());
            for (ssize_t i = 0; i < aantal; ++i) {
                const unsigned char nummer = nummers[static_cast<std::size_t>(i)];
                if (g_laatstGedraaid.load() == 0) {
                    g_signaal = nummer;
                    g_laatstGedraaid = nuMs();
                }
                [[maybe_unused]] const ssize_t doorgegeven = ::write(g_pipe[1], &nummer, 1);
            }
        }
        const std::int64_t laatst = g_laatstGedraaid.load();
        if (laatst != 0 && nuMs() - laatst > std::chrono::milliseconds(kStilstand).count()) {
            eindigStilstaand();
        }
    }
}

// The loop turned: the watch, when a signal started it, waits afresh. A loop that only serves
// a call waiting on the database does not count: the end does not get any further.
void stempel() {
    std::int64_t oud = g_laatstGedraaid.load();
    if (oud != 0 && g_uitgesteld == 0) {
        g_laatstGedraaid.compare_exchange_strong(oud, nuMs());
    }
}

// On the loop's thread, from the first signal on: the stamp follows the loop, also in the
// loops of dialogs and until the application's loop has ended.
void volgLus() {
    static bool gestart = false;
    stempel();
    if (gestart || QCoreApplication::instance() == nullptr) {
        return;
    }
    gestart = true;
    auto* pols = new QTimer(QCoreApplication::instance());
    QObject::connect(pols, &QTimer::timeout, pols, [] { stempel(); });
    // What follows the loop (freeing the windows, closing the client) gets the whole time too.
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, pols,
                     [] { stempel(); });
    pols->start(kPols);
}

// Async-signal-safe: one write, errno kept.
extern "C" void noteSignal(int signal) {
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(g_wachtPijp[1], &number, 1);
    errno = saved;
}

// The signals are blocked in the calling thread and so in every thread made after it (the
// database engine's among them); one thread of our own takes them with sigwait, another keeps
// the watch. The handler stays in place for the threads that were there before.
void waitForSignals() {
    sigset_t taken;
    sigemptyset(&taken);
    sigaddset(&taken, SIGTERM);
    sigaddset(&taken, SIGINT);
    if (::pthread_sigmask(SIG_BLOCK, &taken, nullptr) == 0) {
        std::thread([taken] {
            for (;;) {
                int signal = 0;
                if (::sigwait(&taken, &signal) == 0) {
                    noteSignal(signal);
                }
            }
        }).detach();
    }
    std::thread(bewaak).detach();
}

void readSignals() {
    if (g_uitgesteld > 0) {
        return; // the numbers wait in the pipe until the waiting call is done
    }
    volgLus();
    std::array<unsigned char, 16> numbers{};
    const ssize_t count = ::read(g_pipe[0], numbers.data(), numbers.size());
    for (ssize_t i = 0; i < count; ++i) {
        if (g_handler) {
            g_handler(numbers[static_cast<std::size_t>(i)]);
        }
    }
}

} // namespace

TerminationDeferral::TerminationDeferral() {
    if (++g_uitgesteld == 1 && !g_notifier.isNull()) {
        g_notifier->setEnabled(false);
    }
}

TerminationDeferral::~TerminationDeferral() {
    if (--g_uitgesteld == 0) {
        stempel();
        if (!g_notifier.isNull()) {
            g_notifier->setEnabled(true);
        }
    }
}

void onTerminationSignal(std::function<void(int signal)> handler) {
    g_handler = std::move(handler);
    // A new handler starts afresh: a signal an earlier one took is no longer being watched.
    g_laatstGedraaid = 0;
    if (g_pipe[0] < 0) {
        // A signal handler must never block: the watch's pipe does not make it wait.
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pipe) != 0 ||
            ::pipe2(g_wachtPijp, O_CLOEXEC | O_NONBLOCK) != 0) {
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
        g_notifier->setEnabled(g_uitgesteld == 0);
    }
}

void endProcessNow(const QString& note, int exitCode) {
    if (g_ender) {
        g_ender(note, exitCode);
        return;
    }
    const QByteArray tekst = note.toUtf8() + '\n';
    [[maybe_unused]] const ssize_t geschreven =
        ::write(STDERR_FILENO, tekst.constData(), static_cast<std::size_t>(tekst.size()));
    ::_exit(exitCode);
}

void setProcessEnder(std::function<void(const QString& note, int exitCode)> ender) {
    g_ender = std::move(ender);
}

} // namespace sys
