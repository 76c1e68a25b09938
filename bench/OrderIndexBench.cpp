// The order index of the cached data sets: the cost of one insert, one erase and one lookup
// by row (find), per operation, at 100,000, 1,000,000 and 10,000,000 rows. Each figure is the
// median of 5 rounds of 20,000 operations on a fresh index, with min and max; the ratio to the
// smallest size should stay near 1 (flat). Beside them the floor of a lookup: a binary search
// over a plain sorted array of the same rows, comparing the same records; what it loses as the
// rows outgrow the processor's caches, the index loses too. The lookup against its floor is the
// median of the rounds' own ratios, with min and max. Never fails.
//
//   bench_orderindex [largest size]

#include "BenchFigures.h"
#include "data/OrderIndex.h"
#include "data/RowStore.h"
#include "data/TableDef.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kOperations = 20000;
constexpr int kRounds = 5;

struct Figures {
    double insertNs = 0;
    double eraseNs = 0;
    double findNs = 0;
    double floorNs = 0; // find in a plain sorted array
};

std::shared_ptr<data::TableDef> oneKeyTable() {
    auto def = std::make_shared<data::TableDef>();
    def->fields.push_back({QStringLiteral("K"), data::FieldType::Integer});
    def->freeze();
    return def;
}

Figures oneRound(const std::shared_ptr<data::TableDef>& def, std::size_t rows, unsigned seed) {
    std::mt19937 random(seed);
    const auto keys = static_cast<unsigned>(rows / 4 + 1);
    data::RowStore store(def);
    for (std::size_t i = 0; i < rows; ++i) {
        def->layout().putInt32(store.appendFetched(), 0, static_cast<int>(random() % keys));
    }
    store.fetchDone();
    const auto order = store.order({0});

    Figures f;
    QElapsedTimer clock;
    data::RecordBuffer record(def->layout());
    std::vector<data::RowId> inserted;
    inserted.reserve(kOperations);
    clock.start();
    for (int i = 0; i < kOperations; ++i) {
        def->layout().putInt32(record.data(), 0, static_cast<int>(random() % keys));
        inserted.push_back(store.insert(record.data()));
    }
    f.insertNs = static_cast<double>(clock.nsecsElapsed()) / kOperations;

    std::vector<data::RowId> probes(kOperations);
    for (auto& p : probes) {
        p = static_cast<data::RowId>(random() % rows);
    }
    std::size_t found = 0;
    clock.restart();
    for (const data::RowId p : probes) {
        found += order->find(p) != data::OrderIndex::npos ? 1 : 0;
    }
    f.findNs = static_cast<double>(clock.nsecsElapsed()) / kOperations;
    if (found != probes.size()) {
        std::printf("  (a row was not found: %zu of %zu)\n", found, probes.size());
    }

    std::vector<data::RowId> sorted;
    sorted.reserve(order->size());
    order->forEach(0, order->size(), [&sorted](data::RowId r) { sorted.push_back(r); });
    const auto before = [&order](data::RowId a, data::RowId b) {
        return order->compareRows(a, b) < 0;
    };
    found = 0;
    clock.restart();
    for (const data::RowId p : probes) {
        const auto it = std::lower_bound(sorted.begin(), sorted.end(), p, before);
        found += it != sorted.end() && *it == p ? 1 : 0;
    }
    f.floorNs = static_cast<double>(clock.nsecsElapsed()) / kOperations;
    if (found != probes.size()) {
        std::printf("  (a row was not found in the array: %zu of %zu)\n", found, probes.size());
    }

    std::vector<data::RowId> victims(kOperations);
    for (auto& v : victims) {
        v = static_cast<data::RowId>(random() % rows);
    }
    std::sort(victims.begin(), victims.end());
    victims.erase(std::unique(victims.begin(), victims.end()), victims.end());
    std::shuffle(victims.begin(), victims.end(), random);
    clock.restart();
    for (const data::RowId v : victims) {
        store.remove(v);
    }
    f.eraseNs = static_cast<double>(clock.nsecsElapsed()) / static_cast<double>(victims.size());
    return f;
}

} // namespace

int main(int argc, char** argv) {
    const std::size_t largest = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 10'000'000;
    const auto def = oneKeyTable();
    std::printf("%-12s %-30s %-30s %-30s %-30s\n", "rows", "insert ns (median min-max)",
                "erase ns (median min-max)", "find ns (median min-max)",
                "floor: find in a sorted array");
    Figures first;
    for (std::size_t rows = 100'000; rows <= largest; rows *= 10) {
        std::vector<double> ins, era, fnd, flo;
        for (int r = 0; r < kRounds; ++r) {
            const Figures f = oneRound(def, rows, static_cast<unsigned>(r + 1));
            ins.push_back(f.insertNs);
            era.push_back(f.eraseNs);
            fnd.push_back(f.findNs);
            flo.push_back(f.floorNs);
        }
        const Spread i = spread(ins);
        const Spread e = spread(era);
        const Spread f = spread(fnd);
        const Spread l = spread(flo);
        const Spread againstFloor = roundRatios(flo, fnd);
        if (rows == 100'000) {
            first = {i.median, e.median, f.median, l.median};
        }
        std::printf("%-12zu %8.0f (%6.0f-%6.0f)        %8.0f (%6.0f-%6.0f)        %8.0f "
                    "(%6.0f-%6.0f)        %8.0f (%6.0f-%6.0f)\n",
                    rows, i.median, i.min, i.max, e.median, e.min, e.max, f.median, f.min, f.max,
                    l.median, l.min, l.max);
        std::printf("%-12s ratio to 100,000: insert %.2f, erase %.2f, find %.2f, floor %.2f; "
                    "find against the floor %.2f (%.2f-%.2f)\n",
                    "", i.median / first.insertNs, e.median / first.eraseNs,
                    f.median / first.findNs, l.median / first.floorNs, againstFloor.median,
                    againstFloor.min, againstFloor.max);
        std::fflush(stdout);
    }
    return 0;
}
