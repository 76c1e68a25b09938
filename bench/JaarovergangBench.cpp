// The year transition over every employee of the generated database, against its floor: the
// engine writing the same rows (the next year's day rows and leave rows) straight on the client
// library, in the same number of transactions. Between rounds the next year's rows are removed
// again, so that every round starts from the same data. Floor and ours alternate; each figure is
// the median of the rounds, each ratio the median of the rounds' own ratios with their least and
// most. Also the longest time the run went without telling its progress, with the round it fell
// in and the two reports around it, against its goal of 0.5 s, and the peak memory of the
// program's own path (after our first run, before the benchmark reads back the rows written)
// apart from the process's peak with the benchmark's own copy of those rows. Every goal is
// printed with "met" or "missed". Never fails.
//
//   bench_jaarovergang [database file] [rounds]
//
// Each of our runs also prints "RESULT transition <clock ms> <processor ms>" per employee, for
// the script that alternates two builds (bench/builds_vergelijken.sh).

#include "BenchDataModule.h"
#include "BenchDatabase.h"
#include "DirectFetch.h"
#include "core/basis/Inlogwaarden.h"
#include "core/beheer/Jaarovergang.h"
#include "core/dagen/Werkjaar.h"
#include "core/gegevens/CDU_SA.h"
#include "fb/DateTimeSerial.h"
#include "fb/FbError.h"
#include "fb/Statement.h"
#include "system/Clock.h"
#include "testutils/ScriptedDialogs.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// The transition against the floor on the clock, and the longest time without progress.
constexpr double kTargetRatio = 2.0;
constexpr double kTargetGapSeconds = 0.5;

// The longest time one of our runs went without telling its progress.
struct Gap {
    double seconds = 0.0;
    double first = 0.0; // the time to the first report
    QString between;    // the reports before and after it
    int round = 0;
};

struct DayRow {
    std::int64_t employee = 0;
    std::int64_t day = 0; // ISC_DATE
    std::int64_t kind = 0;
    std::int64_t begin = 0; // ISC_TIME
    std::int64_t end = 0;
};

struct LeaveRow {
    std::int64_t employee = 0;
    std::int64_t statutory = 0; // hundredths of an hour
    std::int64_t other = 0;
    std::int64_t sick = 0;
    std::int64_t basis = 0;
};

// The rows of the next year that the transition wrote.
void readWritten(const fb::ConnectParams& params, int year, std::vector<DayRow>& days,
                 std::vector<LeaveRow>& leave) {
    days.clear();
    leave.clear();
    fb::Attachment a;
    a.connect(params);
    fb::Transaction tx(a, fb::TransactionOptions::readCommittedNoWait());
    fb::Statement d(tx, QStringLiteral("select WERKNEMERNUMMER, DAG, TIJDSOORT, BEGINTIJD, "
                                       "EINDTIJD from DAG where DAG between ? and ? order by "
                                       "WERKNEMERNUMMER, DAG, TIJDSOORT"));
    d.execute({fb::Value::date(fb::dateToSerial(QDate(year, 1, 1))),
               fb::Value::date(fb::dateToSerial(QDate(year, 12, 31)))});
    while (d.fetch()) {
        days.push_back({d.integerAt(0), d.iscDateAt(1), d.integerAt(2),
                        d.isNull(3) ? 0 : static_cast<std::int64_t>(d.iscTimeAt(3)),
                        d.isNull(4) ? 0 : static_cast<std::int64_t>(d.iscTimeAt(4))});
    }
    fb::Statement v(tx, QStringLiteral("select WERKNEMERNUMMER, WET_VERLOFTEGOED, "
                                       "TEGOEDVERLOFUREN, ZIEKTEDAGENTOT1JAN, GRONDSLAG from "
                                       "VERLOF where JAAR = ? order by WERKNEMERNUMMER"));
    v.execute({year});
    while (v.fetch()) {
        leave.push_back({v.integerAt(0), std::llround(v.numberAt(1) * 100),
                         std::llround(v.numberAt(2) * 100), v.isNull(3) ? 0 : v.integerAt(3),
                         v.isNull(4) ? 260 : v.integerAt(4)});
    }
}

// Removes the next year's rows again (not timed).
void removeWritten(DirectConnection& direct, int year) {
    auto days = direct.prepare(QStringLiteral("delete from DAG where DAG between ? and ?"));
    auto leave = direct.prepare(QStringLiteral("delete from VERLOF where JAAR = ?"));
    direct.start();
    days->run({fb::serialToIscDate(fb::dateToSerial(QDate(year, 1, 1))),
               fb::serialToIscDate(fb::dateToSerial(QDate(year, 12, 31)))});
    leave->run({year});
    direct.commit();
    // Read the year once, so that the deleted versions are collected before the next round.
    auto sweep =
        direct.prepare(QStringLiteral("select count(*) from DAG where DAG between ? and ?"));
    direct.start();
    sweep->run({fb::serialToIscDate(fb::dateToSerial(QDate(year, 1, 1))),
                fb::serialToIscDate(fb::dateToSerial(QDate(year, 12, 31)))});
    direct.commit();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    testutils::ScriptedDialogs dialogs; // answers every message without a window
    const BenchDatabase database(argc, argv);
    if (!database.copied()) {
        return 1;
    }
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const fb::ConnectParams& params = database.params();

    try {
        const int year = fixClockInLastYearWithDays(params);
        connectDataModule(params);
        if (!openDataModule(dialogs)) {
            return 0;
        }
        DirectConnection direct(params.database);
        auto insertDay = direct.prepare(
            QStringLiteral("insert into DAG (WERKNEMERNUMMER, DAG, TIJDSOORT, BEGINTIJD, "
                           "EINDTIJD, TIJDSTEMPEL) values (?, ?, ?, ?, ?, current_timestamp)"));
        auto upsertLeave = direct.prepare(QStringLiteral(
            "update or insert into VERLOF (WERKNEMERNUMMER, JAAR, WET_VERLOFTEGOED, "
            "TEGOEDVERLOFUREN, ZIEKTEDAGENTOT1JAN, UITBETAALDVERLOF, UITBETAALDEATV, GRONDSLAG) "
            "values (?, ?, cast(? as integer) / 100.0, cast(? as integer) / 100.0, ?, 0, 0, ?) "
            "matching (WERKNEMERNUMMER, JAAR)"));
        direct.commit();

        Times floorRuns;
        Times ourRuns;
        std::vector<Gap> gaps;
        double programPeakMiB = 0.0; // after our first run, before the rows are read back
        std::vector<DayRow> days;
        std::vector<LeaveRow> leave;
        int employees = 0;
        int stored = 0;
        QStringList failed;
        const int batch = JaarovergangPartij;

        const auto runOurs = [&] {
            ZetWerkjaar(static_cast<std::uint16_t>(year));
            QElapsedTimer clock;
            double last = 0.0;
            double longest = 0.0;
            double first = -1.0;
            Stopwatch t;
            clock.start();
            QString before;
            QString after;
            const TJaarovergangUitkomst u =
                VoerJaarovergangUit([&](const TJaarovergangStand& stand) {
                    const double now = seconds(clock);
                    if (first < 0) {
                        first = now;
                    }
                    if (now - last > longest) {
                        longest = now - last;
                        after = before + QStringLiteral(" -> ") + stand.Tekst;
                    }
                    before = stand.Tekst;
                    last = now;
                    return true;
                });
            ourRuns.add(t);
            if (seconds(clock) - last > longest) {
                longest = seconds(clock) - last;
                after = before + QStringLiteral(" -> (the end)");
            }
            if (gaps.empty()) {
                programPeakMiB = peakMiB();
            }
            // Each run as it ends: a large database takes long.
            std::printf("ours: %.3f s clock, %.3f s cpu, %d of %d employees stored, longest "
                        "without progress %.3f s\n",
                        ourRuns.wall.back(), ourRuns.cpu.back(), u.Verwerkt, u.Totaal, longest);
            const double perEmployee = 1000.0 / std::max(u.Totaal, 1);
            std::printf("RESULT transition %.4f %.4f\n", ourRuns.wall.back() * perEmployee,
                        ourRuns.cpu.back() * perEmployee);
            std::fflush(stdout);
            gaps.push_back({longest, first, after, static_cast<int>(gaps.size()) + 1});
            employees = u.Totaal;
            stored = u.Verwerkt;
            failed = u.Mislukt;
            readWritten(params, year + 1, days, leave);
            CDU->OpenDagRijen(fb::dateToSerial(QDate(year, 1, 1)),
                              fb::dateToSerial(QDate(year, 12, 31)));
            removeWritten(direct, year + 1);
        };
        const auto runFloor = [&] {
            Stopwatch t;
            std::size_t d = 0;
            int inBatch = 0;
            direct.start();
            for (const LeaveRow& l : leave) {
                upsertLeave->run({l.employee, year + 1, l.statutory, l.other, l.sick, l.basis});
                while (d < days.size() && days[d].employee <= l.employee) {
                    const DayRow& r = days[d++];
                    insertDay->run({r.employee, r.day, r.kind, r.begin, r.end});
                }
                if (++inBatch == batch) {
                    direct.commit();
                    direct.start();
                    inBatch = 0;
                }
            }
            while (d < days.size()) {
                const DayRow& r = days[d++];
                insertDay->run({r.employee, r.day, r.kind, r.begin, r.end});
            }
            direct.commit();
            floorRuns.add(t);
            std::printf("floor: %.3f s clock, %.3f s cpu\n", floorRuns.wall.back(),
                        floorRuns.cpu.back());
            std::fflush(stdout);
            removeWritten(direct, year + 1);
        };

        for (int round = 0; round < rounds; ++round) {
            alternate(round, runOurs, runFloor); // the floor writes the rows ours wrote first
        }

        std::printf("working year %d -> %d: %d employees (%d stored), %zu day rows and %zu leave "
                    "rows written, %d employees per transaction; median of %d alternating "
                    "rounds\n",
                    year, year + 1, employees, stored, days.size(), leave.size(), batch, rounds);
        printTableHead();
        printRow("year transition (clock)", floorRuns.wall, ourRuns.wall, kTargetRatio);
        printRow("year transition (cpu)", floorRuns.cpu, ourRuns.cpu, 0);
        const double n = std::max(employees, 1);
        std::printf("%-44s %9.3f ms clock, %.3f ms cpu (floor %.3f ms clock, %.3f ms cpu)\n",
                    "  per employee", median(ourRuns.wall) * 1000.0 / n,
                    median(ourRuns.cpu) * 1000.0 / n, median(floorRuns.wall) * 1000.0 / n,
                    median(floorRuns.cpu) * 1000.0 / n);
        const auto longest =
            std::max_element(gaps.begin(), gaps.end(),
                             [](const Gap& a, const Gap& b) { return a.seconds < b.seconds; });
        if (longest != gaps.end()) {
            std::printf("%-44s %9.3f s in round %d of ours (first report after %.3f s)   (target "
                        "<= %.2f s, %s)\n",
                        "  longest time without progress", longest->seconds, longest->round,
                        longest->first, kTargetGapSeconds,
                        verdict(longest->seconds, kTargetGapSeconds));
            std::printf("%-44s %s\n", "  that gap lay between", qUtf8Printable(longest->between));
        }
        std::printf("%-44s %9.1f MiB\n", "peak memory, the program's path", programPeakMiB);
        std::printf("%-44s %9.1f MiB\n", "peak memory with the benchmark's rows", peakMiB());
        std::printf("   (the process's peak also holds the benchmark's own copy of the %zu day "
                    "rows and %zu leave rows written, which the floor writes back)\n",
                    days.size(), leave.size());
        if (!failed.isEmpty()) {
            std::printf("not stored: %s\n", qUtf8Printable(failed.mid(0, 5).join(u'|')));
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
