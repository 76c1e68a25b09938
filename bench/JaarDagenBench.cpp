// The year buffer on the generated database, against the floor on the client
// library itself:
// loading every employee's year as a run over the whole staff does (the day
// rows read in blocks of employees as it goes), against the SELECT of the
// year's rows straight on the client library, values read in place; and the
// run's reading of the day rows alone (one query per employee, as the run reads
// them) against the same query per employee straight on the client library.
// (Saving a year is measured by bench_jaaropslag.) Floor and ours alternate;
// each figure is the median of the rounds, each ratio the median of the
// rounds' own ratios with their least and most. Never fails.
//
//   bench_jaardagen [database file] [rounds]

#include "BenchDataModule.h"
#include "BenchDatabase.h"
#include "DirectFetch.h"
#include "core/basis/Inlogwaarden.h"
#include "core/dagen/JaarDagen.h"
#include "core/gegevens/CDU_SA.h"
#include "core/gegevens/DagRijen.h"
#include "fb/DateTimeSerial.h"
#include "fb/FbError.h"
#include "system/Clock.h"
#include "testutils/ScriptedDialogs.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    testutils::ScriptedDialogs dialogs; // answers every message without a window
    const BenchDatabase database(argc, argv);
    if (!database.copied()) {
        return 1;
    }
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const fb::ConnectParams& params = database.params();

    try {
        const int year = fixClockInLastYearWithDays(params);
        const double begin = fb::dateToSerial(QDate(year, 1, 1));
        const double end = fb::dateToSerial(QDate(year, 12, 31));

        connectDataModule(params);
        if (!openDataModule(dialogs)) {
            return 0;
        }
        // One year reused over the staff, as a run over all employees holds it.
        const auto jaar = std::make_unique<TWerknemerJaar>(static_cast<std::uint16_t>(year));
        std::vector<std::int32_t> employees;
        data::DataSet& werknemer = *CDU->TbWerknemer;
        for (werknemer.first(); !werknemer.eof(); werknemer.next()) {
            employees.push_back(
                werknemer.fieldByName(QStringLiteral("WERKNEMERNUMMER")).asInteger());
        }
        DirectConnection direct(params.database);
        auto yearRows =
            direct.prepare(QStringLiteral("select * from DAG where\n(DAG between ? and ?)"));
        auto employeeRows = direct.prepare(DagRijenQuery());
        direct.commit();
        const std::int64_t iscBegin = fb::serialToIscDate(begin);
        const std::int64_t iscEnd = fb::serialToIscDate(end);

        Times floorLoads;
        Times fillsAndLoads;
        Times employeeFloor;
        Times employeeReads;
        std::vector<TDagRij> held;
        DirectConnection::Totals raw;
        std::int64_t cachedBytes = 0;
        Stopwatch t;
        for (int round = 0; round < rounds; ++round) {
            // Reading the year.
            alternate(
                round,
                [&] {
                    raw = {};
                    t.start();
                    direct.start();
                    yearRows->run({iscBegin, iscEnd}, &raw);
                    direct.commit();
                    floorLoads.add(t);
                },
                [&] {
                    const std::int64_t heapBefore = heapBytes();
                    t.start();
                    {
                        const TDagVoorraad blocks(employees, begin, end);
                        for (std::int32_t e : employees) {
                            LaadJaarDagen(*jaar, e, year, jaar->JaarDagen);
                        }
                        cachedBytes = heapBytes() - heapBefore;
                    }
                    fillsAndLoads.add(t);
                });

            // Reading the rows alone, one employee at a time.
            alternate(
                round,
                [&] {
                    t.start();
                    direct.start();
                    for (std::int32_t e : employees) {
                        employeeRows->run({e, iscBegin, iscEnd});
                    }
                    direct.commit();
                    employeeFloor.add(t);
                },
                [&] {
                    t.start();
                    {
                        const TDagVoorraad blocks(employees, begin, end);
                        for (std::int32_t e : employees) {
                            DagVoorraad->Rijen(e, begin, end, held);
                        }
                    }
                    employeeReads.add(t);
                });
        }

        std::printf("working year %d: %zu employees, %lld day rows of the year (%.1f MiB raw); "
                    "median of %d alternating rounds\n",
                    year, employees.size(), static_cast<long long>(raw.rows), mib(raw.bytes),
                    rounds);
        printTableHead();
        printRow("loading every year in blocks (cpu)", floorLoads.cpu, fillsAndLoads.cpu, 1.4);
        printRow("loading every year in blocks (clock)", floorLoads.wall, fillsAndLoads.wall, 1.4);
        printRow("reading the rows per employee (cpu)", employeeFloor.cpu, employeeReads.cpu, 1.10);
        printRow("reading the rows per employee (clock)", employeeFloor.wall, employeeReads.wall,
                 1.10);
        printRow("day rows held by the run against the year's", {mib(raw.bytes)},
                 {mib(cachedBytes)}, 0, "MiB");
        std::printf("%-44s %9.1f MiB\n", "peak memory (process)", peakMiB());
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
