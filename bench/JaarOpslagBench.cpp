// Saving one employee's year, as the calendar saves it after the user changed one day, against
// the floor of that write: one keyed UPDATE of the same row and a commit, straight on the client
// library. Three more sides, also straight on the client library, show the least a save that
// keeps other writers off the day can do: the employee's lock before that UPDATE; the lock, the
// read of the day's rows under it and the stamp from the database, as the program's save does
// them; and a version number per employee raised instead of the lock and the read (in a table
// the benchmark adds to its copy), with the stamp. For a sample of employees spread over the
// staff, each employee's save and the other sides run back to back, the side that goes first
// turning round; a round sums them over the sample. The figures are per save: the median of the
// rounds with their minimum and maximum, on the clock and in processor time, each against the
// floor as the median of the rounds' own ratios with their minimum and maximum. The goal, saving
// one year within 1.30 times the floor on the clock and in processor time, is printed for each
// with "met" or "missed". Never fails.
//
//   bench_jaaropslag [database file] [rounds] [employees in the sample]

#include "BenchDataModule.h"
#include "BenchDatabase.h"
#include "DirectFetch.h"
#include "core/basis/Inlogwaarden.h"
#include "core/dagen/JaarDagen.h"
#include "core/dagen/Werkjaar.h"
#include "core/gegevens/CDU_SA.h"
#include "core/gegevens/DagRijen.h"
#include "fb/DateTimeSerial.h"
#include "fb/FbError.h"
#include "system/Clock.h"
#include "testutils/ScriptedDialogs.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <vector>

namespace {

// Saving one year against the keyed UPDATE and commit, on the clock and in processor time.
constexpr double kTargetRatio = 1.30;

// A working day of the employee's year to change, spread over the year.
int dayToChange(const TWerknemerJaar& jaar, std::int32_t employee) {
    const int last = LaatsteDagnummerWerkjaar(jaar);
    for (int i = 0; i <= last; ++i) {
        const int d = (employee * 37 + i) % (last + 1);
        if (jaar.JaarDagen[static_cast<std::size_t>(d)].Heeft(tsWerk)) {
            return d;
        }
    }
    return -1;
}

// A row of a working day of the employee's year, and that day's number in the year; the year is
// loaded into `jaar`, as the calendar loads it.
struct Target {
    std::int32_t employee = 0;
    int day = 0;
    std::int64_t iscDay = 0;
    std::int32_t kind = 0;
};

std::optional<Target> loadTarget(TWerknemerJaar& jaar, std::int32_t employee, int year) {
    CDU->LaadDagRijen(employee, true); // as the calendar opens
    LaadJaarDagen(jaar, employee, year, jaar.JaarDagen);
    const int d = dayToChange(jaar, employee);
    if (d < 0) {
        return std::nullopt;
    }
    const double datum = jaar.WerkjaarBegin + d;
    const auto rij = std::find_if(jaar.JaarDagRijen.Rijen.begin(), jaar.JaarDagRijen.Rijen.end(),
                                  [&](const TDagRij& r) { return std::trunc(r.Dag) == datum; });
    if (rij == jaar.JaarDagRijen.Rijen.end()) {
        return std::nullopt;
    }
    return Target{employee, d, fb::serialToIscDate(datum), rij->Tijdsoort};
}

struct Figures {
    std::vector<double> values;
    void print(const char* what, double per, const Figures& floor) const {
        const Spread m = spread(values);
        const Spread r = roundRatios(floor.values, values);
        std::printf("%-34s %8.3f ms (%7.3f - %7.3f)   ratio %5.2f (%.2f - %.2f)\n", what,
                    m.median / per * 1000.0, m.min / per * 1000.0, m.max / per * 1000.0, r.median,
                    r.min, r.max);
    }
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    testutils::ScriptedDialogs dialogs; // answers every message without a window
    const BenchDatabase database(argc, argv);
    if (!database.copied()) {
        return 1;
    }
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const int sample = argc > 3 ? std::max(1, std::atoi(argv[3])) : 200;
    const fb::ConnectParams& params = database.params();

    try {
        const int year = fixClockInLastYearWithDays(params);

        connectDataModule(params);
        if (!openDataModule(dialogs)) {
            return 0;
        }
        std::vector<std::int32_t> staff;
        data::DataSet& werknemer = *CDU->TbWerknemer;
        for (werknemer.first(); !werknemer.eof(); werknemer.next()) {
            staff.push_back(werknemer.fieldByName(QStringLiteral("WERKNEMERNUMMER")).asInteger());
        }
        std::sort(staff.begin(), staff.end());
        // The sides with a hold on the employee write the rows of the next employees of the
        // staff, so that no side cleans up the record versions another one left.
        constexpr std::size_t kHeld = 3;
        std::vector<std::int32_t> employees;
        std::vector<std::array<std::int32_t, kHeld>> neighbours;
        const std::size_t step = std::max<std::size_t>(1, staff.size() / sample);
        for (std::size_t i = 0; i < staff.size() && employees.size() < std::size_t(sample);
             i += step) {
            employees.push_back(staff[i]);
            neighbours.push_back({staff[(i + 1) % staff.size()], staff[(i + 2) % staff.size()],
                                  staff[(i + 3) % staff.size()]});
        }

        DirectConnection direct(params.database);
        // A version number per employee, in a table of its own on this copy: the other way to
        // keep other writers off an employee's days, raised by every save.
        direct
            .prepare(QStringLiteral("create table BENCH_DAGVERSIE (WERKNEMERNUMMER integer not "
                                    "null primary key, VERSIE integer not null)"))
            ->run({});
        direct.commit();
        direct
            .prepare(QStringLiteral("insert into BENCH_DAGVERSIE select WERKNEMERNUMMER, 0 from "
                                    "WERKNEMER"))
            ->run({});
        // The same columns as the save's UPDATE sets (a time and the stamp), by the key alone;
        // the values stay, so the rows the year was loaded from still match.
        auto update = direct.prepare(
            QStringLiteral("update DAG set EINDTIJD = EINDTIJD, TIJDSTEMPEL = TIJDSTEMPEL where "
                           "WERKNEMERNUMMER = ? and DAG = ? and TIJDSOORT = ?"));
        auto lock = direct.prepare(DagenSlotQuery());
        auto dayRows = direct.prepare(DagRijenQuery());
        auto stampQuery = direct.prepare(QStringLiteral("select TIJDSTEMPEL from GETTIMESTAMP"));
        auto version = direct.prepare(QStringLiteral(
            "update BENCH_DAGVERSIE set VERSIE = VERSIE + 1 where WERKNEMERNUMMER = ?"));
        direct.commit();

        struct Side {
            const char* name;
            Figures wall;
            Figures cpu;
            double roundWall = 0.0;
            double roundCpu = 0.0;
        };
        std::array<Side, 5> sides{{{"keyed UPDATE and commit"},
                                   {"saving one year"},
                                   {"  with the lock"},
                                   {"  lock, day and stamp"},
                                   {"  version number and stamp"}}};
        Side& floor = sides[0];
        Side& ours = sides[1];

        // The year the calendar would hold, loaded per employee.
        const auto jaar = std::make_unique<TWerknemerJaar>(static_cast<std::uint16_t>(year));
        int saved = 0;
        int measured = 0;
        Stopwatch t;
        const auto timed = [&t](Side& side, const std::function<void()>& work) {
            t.start();
            work();
            side.roundWall += t.wall();
            side.roundCpu += t.cpu();
        };
        for (int round = 0; round < rounds; ++round) {
            for (Side& side : sides) {
                side.roundWall = side.roundCpu = 0.0;
            }
            saved = 0;
            measured = 0;
            for (std::size_t i = 0; i < employees.size(); ++i) {
                std::array<std::optional<Target>, kHeld> held;
                for (std::size_t k = 0; k < kHeld; ++k) {
                    held[k] = loadTarget(*jaar, neighbours[i][k], year);
                }
                const std::optional<Target> own = loadTarget(*jaar, employees[i], year);
                if (!own || std::any_of(held.begin(), held.end(),
                                        [](const std::optional<Target>& h) { return !h; })) {
                    continue;
                }
                jaar->JaarDagen[static_cast<std::size_t>(own->day)].Werk.Eind += 5.0 / 1440.0;
                ++measured;
                const auto writeDirect = [&](const Target& target, DirectConnection::Query* before,
                                             bool readDay, bool stamp) {
                    direct.start();
                    if (before != nullptr) {
                        before->run({target.employee});
                    }
                    if (readDay) {
                        dayRows->run({target.employee, target.iscDay, target.iscDay});
                    }
                    if (stamp) {
                        stampQuery->run({});
                    }
                    update->run({target.employee, target.iscDay, target.kind});
                    direct.commit();
                };
                const std::array<std::function<void()>, 5> work{
                    [&] { timed(floor, [&] { writeDirect(*own, nullptr, false, false); }); },
                    [&] {
                        timed(ours, [&] { saved += BewaarJaarDagen(*jaar).Opgeslagen() ? 1 : 0; });
                    },
                    [&] {
                        timed(sides[2], [&] { writeDirect(*held[0], lock.get(), false, false); });
                    },
                    [&] {
                        timed(sides[3], [&] { writeDirect(*held[1], lock.get(), true, true); });
                    },
                    [&] {
                        timed(sides[4], [&] { writeDirect(*held[2], version.get(), false, true); });
                    },
                };
                const std::size_t first = i + static_cast<std::size_t>(round);
                for (std::size_t k = 0; k < work.size(); ++k) {
                    work[(first + k) % work.size()]();
                }
            }
            for (Side& side : sides) {
                side.wall.values.push_back(side.roundWall);
                side.cpu.values.push_back(side.roundCpu);
            }
        }

        const double per = std::max(1, measured);
        std::printf("working year %d: %zu employees, a sample of %d saves per round; per save, "
                    "median of %d alternating rounds (min - max)\n",
                    year, staff.size(), measured, rounds);
        for (const bool clock : {true, false}) {
            for (const Side& side : sides) {
                const QByteArray label = QByteArray(side.name) + (clock ? " (clock)" : " (cpu)");
                (clock ? side.wall : side.cpu)
                    .print(label.constData(), per, clock ? floor.wall : floor.cpu);
            }
        }
        std::printf("%d of %d saved in the last round\n", saved, measured);
        for (const bool clock : {true, false}) {
            const double ratio = roundRatios(clock ? floor.wall.values : floor.cpu.values,
                                             clock ? ours.wall.values : ours.cpu.values)
                                     .median;
            std::printf("saving one year against the floor (%s): ratio %.2f   (target <= %.2f, "
                        "%s)\n",
                        clock ? "clock" : "cpu", ratio, kTargetRatio, verdict(ratio, kTargetRatio));
        }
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
