#include "convert/convert.h"
#include "fb/EngineLock.h"
#include "system/Translations.h"
#include "system/WidgetDialogs.h"

#include <QApplication>

int main(int argc, char** argv) {
    // The engine's lock folder goes into the environment before any thread can read it.
    fb::engineLockFolder();
    QApplication app(argc, argv);
    // Dates, numbers and Qt's own texts in Dutch, whatever the machine's locale.
    sys::useDutchLocale();
    sys::installDutchTranslations();
    // The user is asked through the program's own windows.
    sys::WidgetDialogs dialogen;
    sys::setStandardDialogs(&dialogen);
    QApplication::setApplicationName(QStringLiteral("KV conversie"));
    TForm1 Form1;
    // SIGTERM (a desktop log-out) and SIGINT end the program orderly: a running conversion
    // is undone first.
    VangBeeindigingssignalen(Form1);
    Form1.show();
    return QApplication::exec();
}
