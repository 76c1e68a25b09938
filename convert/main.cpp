#include "convert/convert.h"
#include "system/WidgetDialogs.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The user is asked through the program's own windows.
    sys::WidgetDialogs dialogen;
    sys::setStandardDialogs(&dialogen);
    // Only the NT family of the older platform could run the program; here it runs wherever
    // it was built, so there is nothing to check first.
    QApplication::setApplicationName(QStringLiteral("KV conversie"));
    TForm1 Form1;
    // SIGTERM (a desktop log-out) and SIGINT end the program orderly: a running conversion
    // is undone first.
    VangBeeindigingssignalen(Form1);
    Form1.show();
    return QApplication::exec();
}
