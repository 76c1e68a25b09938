// A conversion in a process of its own, for tests that end it from outside:
//
//   conversie_kind <program folder> <old tables> <target folder> <user settings file>
//
// converts into a new file "KV.KDB" and writes every percentage of the gauge on a line of
// standard output as it goes. Exit code 0 when the conversion was committed.

#include "convert/Conversie.h"
#include "system/Folders.h"
#include "system/UserSettings.h"
#include "testutils/ScriptedDialogs.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 5) {
        std::fprintf(stderr, "gebruik: conversie_kind programmamap bronmap doelmap instellingen\n");
        return 2;
    }
    const QStringList args = QCoreApplication::arguments();
    sys::setProgramFolder(args[1]);
    sys::setUserSettingsFile(args[4]);
    const testutils::ScriptedDialogs dialogen;
    TConversie conversie([](int procent) {
        std::printf("%d\n", procent);
        std::fflush(stdout);
    });
    return conversie.Start(args[2], args[3], AanmakenNieuw) ? 0 : 1;
}
