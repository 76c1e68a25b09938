/*
 * Spins the Qt event loop in slices of at most 20 ms, testing the condition before each slice and
 * once more after the deadline.
 */
#include "EventLoop.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace testutils {

bool processEventsUntil(int milliseconds, const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) {
        if (done && done()) {
            return true;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return done && done();
}

} // namespace testutils
