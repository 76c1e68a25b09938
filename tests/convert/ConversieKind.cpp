// A conversion in a process of its own, for tests that end it from outside:
//
//   conversie_kind <program folder> <old tables> <target folder> <user settings file> <stop>
//
// converts into a new file "KV.KDB" and writes every percentage of the gauge on a line of
// standard output as it goes. Once the gauge reaches <stop> (a percentage) the process halts
// itself (SIGSTOP) after writing it, so that the test's signal finds the conversion there
// however fast either process runs. Exit code 0 when the conversion was committed.

#include "convert/Conversie.h"
#include "system/Folders.h"
#include "system/UserSettings.h"
#include "testutils/ScriptedDialogs.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 6) {
        std::fprintf(stderr,
                     "gebruik: conversie_kind programmamap bronmap doelmap instellingen stop\n");
        return 2;
    }
    const QStringList args = QCoreApplication::arguments();
    const int stop = args[5].toInt();
    sys::setProgramFolder(args[1]);
    sys::setUserSettingsFile(args[4]);
    const testutils::ScriptedDialogs dialogen;
    bool gestopt = false;
    TConversie conversie([stop, &gestopt](int procent) {
        std::printf("%d\n", procent);
        std::fflush(stdout);
        if (!gestopt && procent >= stop) {
            gestopt = true;
            std::raise(SIGSTOP);
        }
    });
    return conversie.Start(args[2], args[3], AanmakenNieuw) ? 0 : 1;
}
