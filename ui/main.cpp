#include "fb/EngineLock.h"
#include "ui/FormWerknemer_SA.h"
#include "ui/KVSA.h"

#include <QApplication>
#include <QStringList>
#include <QTimer>

namespace {

// Tests start the real program and have it close its main window a while after it shows.
void SluitNaStart(int ms) {
    QTimer::singleShot(ms, [ms] {
        if (FWerknemer != nullptr && FWerknemer->isVisible()) {
            FWerknemer->close();
        } else {
            SluitNaStart(ms);
        }
    });
}

// The option "--sluiten-na=<ms>" (for tests that start the real program): the main window
// closes that many milliseconds after it shows. Other arguments are left alone.
int SluitenNaMs(const QStringList& argumenten) {
    const QString optie = QStringLiteral("--sluiten-na=");
    for (const QString& argument : argumenten) {
        if (argument.startsWith(optie)) {
            bool getal = false;
            const int ms = argument.mid(optie.size()).toInt(&getal);
            return getal ? qMax(ms, 10) : 0;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // The engine's lock folder goes into the environment before any thread can read it.
    fb::engineLockFolder();
    QApplication app(argc, argv);
    const TProgrammaSchermen schermen;
    if (const int ms = SluitenNaMs(QApplication::arguments()); ms > 0) {
        SluitNaStart(ms);
    }
    return KVSAHoofdblok(app);
}
