// Builds the demo database, or with --groot a large database for measuring.
//   kv_makedemo <template> <target> [year]
//   kv_makedemo --groot <template> <target> <employees> <first year> <last year>
#include "DemoData.h"
#include "fb/FbError.h"

#include <QCoreApplication>
#include <QDate>
#include <QStringList>

#include <cstdio>
#include <exception>

// Parses the arguments after the program name and passes them to one of the two builders in
// DemoData.h. It returns 0 on success, 2 on a wrong argument count, and 1 when a builder throws.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    try {
        // --groot counts only as the first argument. Its numbers go through toInt, so text that is
        // not a number becomes 0.
        if (!args.isEmpty() && args.first() == QStringLiteral("--groot")) {
            if (args.size() != 6) {
                std::fputs("usage: kv_makedemo --groot <template> <target> <employees> <first "
                           "year> <last year>\n",
                           stderr);
                return 2;
            }
            demo::MaakGroteDatabase(args[1], args[2], args[3].toInt(), args[4].toInt(),
                                    args[5].toInt());
            return 0;
        }
        if (args.size() < 2 || args.size() > 3) {
            std::fputs("usage: kv_makedemo <template> <target> [year]\n", stderr);
            return 2;
        }
        // With no third argument the output follows the current year, so runs in different years
        // give different demo content.
        const int year = args.size() == 3 ? args[2].toInt() : QDate::currentDate().year();
        demo::MaakDemoDatabase(args[0], args[1], year);
        return 0;
    } catch (const fb::Error& e) {
        std::fprintf(stderr, "kv_makedemo: %s\n", qUtf8Printable(e.message()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kv_makedemo: %s\n", e.what());
    }
    return 1;
}
