#include "fb/EngineLock.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Set before any test runs, so that the programs a test starts (isql, gfix, the
    // system's own) find the embedded engine's folder in their environment too.
    fb::engineLockFolder();
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
