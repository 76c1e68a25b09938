// The year buffer on the generated 1,000-employee database: for every
// employee one after another, load the working year from the day data of the
// central data module (one range lookup), change one day and save it (one
// stamp, apply, commit), against the floor for the same rows: fetching each
// employee's rows of the year raw through the Firebird layer. Prints the
// times and the ratio of the loads to the raw fetch (target: at most 2).
// Never fails.
//
//   bench_jaardagen [database file]

#include "BenchDatabase.h"
#include "core/CDU_SA.h"
#include "core/Inlogwaarden.h"
#include "core/JaarDagen.h"
#include "core/Werkjaar.h"
#include "fb/DateTimeSerial.h"
#include "fb/FbError.h"
#include "fb/Statement.h"
#include "system/Clock.h"
#include "testutils/ScriptedDialogs.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double seconds(const QElapsedTimer& t) {
    return static_cast<double>(t.nsecsElapsed()) / 1e9;
}

double loadAll(const std::vector<std::int32_t>& employees, int year) {
    QElapsedTimer t;
    t.start();
    for (std::int32_t e : employees) {
        LaadJaarDagen(e, year, JaarDagen);
    }
    return seconds(t);
}

// A working day of the employee's year to change, spread over the year.
int dayToChange(std::int32_t employee) {
    const int last = LaatsteDagnummerWerkjaar();
    for (int i = 0; i <= last; ++i) {
        const int d = (employee * 37 + i) % (last + 1);
        if (JaarDagen[static_cast<std::size_t>(d)].Heeft(tsWerk)) {
            return d;
        }
    }
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    testutils::ScriptedDialogs dialogs; // answers every message without a window
    const BenchDatabase database(argc, argv);
    if (!database.copied()) {
        return 0;
    }
    const fb::ConnectParams& params = database.params();

    try {
        fb::Attachment raw;
        raw.connect(params);
        const int year = lastYearWithDays(raw);
        sys::setFixedNow(QDateTime(QDate(year, 6, 15), QTime(12, 0)));
        const double begin = fb::dateToSerial(QDate(year, 1, 1));
        const double end = fb::dateToSerial(QDate(year, 12, 31));

        Gebruikersnaam = QStringLiteral("SYSDBA");
        Ingelogd = true;
        CDU = std::make_unique<TCDU>();
        CDU->IBDatabase1.connect(params);
        if (!CDU->OpenDatabase()) {
            std::printf("the database did not open: %s\n",
                        qUtf8Printable(dialogs.texts().join(u'|')));
            return 0;
        }
        std::vector<std::int32_t> employees;
        data::DataSet& werknemer = *CDU->TbWerknemer;
        for (werknemer.first(); !werknemer.eof(); werknemer.next()) {
            employees.push_back(
                werknemer.fieldByName(QStringLiteral("WERKNEMERNUMMER")).asInteger());
        }

        // The best of two rounds of each, the raw fetch first to warm the caches.
        long long rows = 0;
        double rawTime = rawDayFetch(raw, employees, begin, end, rows);
        double loadTime = loadAll(employees, year);
        rawTime = std::min(rawTime, rawDayFetch(raw, employees, begin, end, rows));
        loadTime = std::min(loadTime, loadAll(employees, year));

        // Load, change one day, save: one employee after another.
        double loopLoads = 0.0;
        double loopSaves = 0.0;
        int saved = 0;
        QElapsedTimer t;
        for (std::int32_t e : employees) {
            t.start();
            LaadJaarDagen(e, year, JaarDagen);
            loopLoads += seconds(t);
            const int d = dayToChange(e);
            if (d < 0) {
                continue;
            }
            JaarDagen[static_cast<std::size_t>(d)].Werk.Eind += 5.0 / 1440.0;
            t.start();
            saved += BewaarJaarDagen().Uitkomst == TOpslagUitkomst::Opgeslagen ? 1 : 0;
            loopSaves += seconds(t);
        }

        std::printf("working year %d: %zu employees, %lld day rows of the year\n", year,
                    employees.size(), rows);
        std::printf("raw fetch, one query per employee   %8.3f s\n", rawTime);
        std::printf("LaadJaarDagen for every employee     %8.3f s   ratio to the raw fetch %5.2f"
                    "   (target <= 2)\n",
                    loadTime, loadTime / rawTime);
        std::printf("load, change one day, save (loop):\n");
        std::printf("  loads                              %8.3f s   ratio to the raw fetch %5.2f\n",
                    loopLoads, loopLoads / rawTime);
        std::printf("  saves                              %8.3f s   %6.2f ms per save, %d saved\n",
                    loopSaves, saved > 0 ? loopSaves * 1000.0 / saved : 0.0, saved);
        if (!dialogs.shown().empty()) {
            std::printf("messages: %s\n", qUtf8Printable(dialogs.texts().join(u'|')));
        }
        CDU.reset();
    } catch (const fb::Error& e) {
        std::printf("database error: %s\n", qUtf8Printable(e.message()));
    } catch (const std::exception& e) {
        std::printf("error: %s\n", e.what());
    }
    return 0;
}
