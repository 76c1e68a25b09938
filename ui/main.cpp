#include "ui/FormWerknemer_SA.h"
#include "ui/KVSA.h"

#include <QApplication>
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

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const TProgrammaSchermen schermen;
    bool getal = false;
    const int ms = qEnvironmentVariableIntValue("KVSA_SLUITEN_NA_MS", &getal);
    if (getal) {
        SluitNaStart(qMax(ms, 10));
    }
    return KVSAHoofdblok(app);
}
