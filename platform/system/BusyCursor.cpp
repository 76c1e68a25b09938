/*
 * Sets the wait cursor on construction and restores it on destruction, only when a QApplication
 * exists.
 */
#include "BusyCursor.h"

#include <QApplication>

namespace sys {

BusyCursor::BusyCursor()
    : active_(qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
    if (active_) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
}

BusyCursor::~BusyCursor() {
    if (active_) {
        QApplication::restoreOverrideCursor();
    }
}

} // namespace sys
