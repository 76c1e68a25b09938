// The purge of old day rows on the generated database, against the floor: the engine deleting
// the same kind of rows directly, one DELETE per employee and date range, committing after the
// same number of employees, with no lock and no progress.
//
// The employees are cut into ten slices; our purge and the floor take turns on them (which side
// goes first alternates), so each side deletes five slices of the same database. Printed per
// side: the median time per deleted row on the clock and in processor time, the ratio as the
// median of the rounds' own ratios with their least and most, and for ours the
// longest time between two progress reports (from the start to the first and from the last to
// the end included). Never fails.
//
//   bench_wissenoudedata [database file] [employees per transaction]

#include "BenchDatabase.h"
#include "core/basis/Datumfuncties.h"
#include "core/beheer/WissenOudeData.h"
#include "fb/Statement.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

int kPerTransactie = 16; // as the program commits; a second argument tries another
constexpr int kRondes = 5;

struct Meting {
    double wall = 0.0;
    double cpu = 0.0;
    long long rows = 0;
    double gap = 0.0; // ours only: the longest silence, seconds
};

Meting floorDelete(fb::Attachment& a, const std::vector<TOpschoonWerknemer>& slice, int year) {
    Meting m;
    const Stopwatch sw;
    fb::Transaction tx(a, fb::TransactionOptions::readCommittedNoWait());
    fb::Statement del(tx, QStringLiteral("delete from DAG where WERKNEMERNUMMER = ? and DAG < ?"));
    const fb::Value limit = fb::Value::date(DatumVanJMD(year, 1, 1));
    int open = 0;
    for (const TOpschoonWerknemer& w : slice) {
        del.execute({w.Nummer, limit});
        m.rows += del.rowsAffected();
        if (++open >= kPerTransactie) {
            tx.commit();
            open = 0;
        }
    }
    if (tx.inTransaction()) {
        tx.commit();
    }
    m.wall = sw.wall();
    m.cpu = sw.cpu();
    return m;
}

Meting oursDelete(fb::Attachment& a, const std::vector<TOpschoonWerknemer>& slice, int year) {
    Meting m;
    QElapsedTimer since;
    const Stopwatch sw;
    since.start();
    fb::Transaction tx(a, fb::TransactionOptions::readCommittedNoWait());
    const TOudeDagenUitkomst u = WisOudeDagRijen(
        tx, slice, year,
        [&](int, int, std::int64_t) {
            m.gap = std::max(m.gap, seconds(since));
            since.start();
            return true;
        },
        kPerTransactie);
    m.gap = std::max(m.gap, seconds(since));
    m.wall = sw.wall();
    m.cpu = sw.cpu();
    m.rows = u.Rijen;
    if (!u.Mislukt.isEmpty()) {
        std::printf("purge reported: %s\n", qUtf8Printable(u.Mislukt.first()));
    }
    return m;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const BenchDatabase database(argc, argv);
    if (!database.copied()) {
        return 1;
    }
    if (argc > 2) {
        kPerTransactie = std::max(1, std::atoi(argv[2]));
    }
    fb::Attachment a;
    a.connect(database.params());
    // Every day row the database holds is old for a purge of the year after its last one.
    const int year = lastYearWithDays(a) + 1;
    std::vector<TOpschoonWerknemer> employees;
    {
        fb::Transaction tx(a);
        fb::Statement s(tx, QStringLiteral("select WERKNEMERNUMMER from WERKNEMER order by 1"));
        s.execute();
        while (s.fetch()) {
            employees.push_back({static_cast<std::int32_t>(s.integerAt(0)), QString()});
        }
        tx.commit();
    }
    const std::size_t n = employees.size();
    std::printf("%zu employees, purging the day rows before %d (10 slices, our purge and the "
                "floor alternating, %d employees per transaction)\n",
                n, year, kPerTransactie);

    std::vector<Meting> floor, ours;
    for (int r = 0; r < kRondes; ++r) {
        const auto slice = [&](int k) {
            return std::vector<TOpschoonWerknemer>(
                employees.begin() + static_cast<std::ptrdiff_t>(n * k / 10),
                employees.begin() + static_cast<std::ptrdiff_t>(n * (k + 1) / 10));
        };
        // Ours takes the even slices in even rounds first, the odd ones in odd rounds second.
        const int first = 2 * r;
        if (r % 2 == 0) {
            ours.push_back(oursDelete(a, slice(first), year));
            floor.push_back(floorDelete(a, slice(first + 1), year));
        } else {
            floor.push_back(floorDelete(a, slice(first), year));
            ours.push_back(oursDelete(a, slice(first + 1), year));
        }
    }
    const auto perRow = [](const std::vector<Meting>& ms, double Meting::*field) {
        std::vector<double> v;
        for (const Meting& m : ms) {
            v.push_back(m.rows > 0 ? m.*field / static_cast<double>(m.rows) * 1e6 : 0.0);
        }
        return v;
    };
    long long rowsOurs = 0, rowsFloor = 0;
    double gap = 0.0;
    for (const Meting& m : ours) {
        rowsOurs += m.rows;
        gap = std::max(gap, m.gap);
    }
    for (const Meting& m : floor) {
        rowsFloor += m.rows;
    }
    std::printf("rows deleted: ours %lld, floor %lld\n", rowsOurs, rowsFloor);
    printTableHead();
    printRow("time per deleted row (clock)", perRow(floor, &Meting::wall),
             perRow(ours, &Meting::wall), 0.0, "us");
    printRow("time per deleted row (processor)", perRow(floor, &Meting::cpu),
             perRow(ours, &Meting::cpu), 0.0, "us");
    std::printf("longest time without a progress report: %.1f ms (target <= 500 ms, %s)\n",
                gap * 1000.0, verdict(gap, 0.5));
    std::printf("peak memory: %.0f MiB\n", peakMiB());
    return 0;
}
