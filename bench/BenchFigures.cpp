/*
 * Computes the timing and memory figures that the benchmarks print. These are wall and process-CPU
 * seconds, medians with least and most, per-round ratios of one side to the floor, and the table
 * rows that show them. Memory comes from getrusage, glibc's mallinfo2 and /proc/self/statm, so
 * these figures assume Linux with glibc.
 */
#include "BenchFigures.h"

#include <QFile>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>

double seconds(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

Spread spread(const std::vector<double>& values) {
    if (values.empty()) {
        return {};
    }
    // One pass finds both ends; `values` is known to be non-empty, so dereferencing both iterators
    // is valid.
    const auto [least, most] = std::minmax_element(values.begin(), values.end());
    return {median(values), *least, *most};
}

// The vector is taken by value, so sorting leaves the caller's order alone. For example, {3,1,5,2}
// sorts to {1,2,3,5}; n=4 is even, giving (2+3)/2 = 2.5.
double median(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

Spread roundRatios(const std::vector<double>& floor, const std::vector<double>& ours) {
    std::vector<double> ratios;
    // Only rounds that both sides ran are paired. A floor that is zero or negative is skipped to
    // avoid dividing by it, so the spread may cover fewer rounds than either side has.
    for (std::size_t i = 0; i < std::min(floor.size(), ours.size()); ++i) {
        if (floor[i] > 0) {
            ratios.push_back(ours[i] / floor[i]);
        }
    }
    return spread(ratios);
}

void alternate(int round, const std::function<void()>& first, const std::function<void()>& second) {
    if (round % 2 == 0) {
        first();
        second();
    } else {
        second();
        first();
    }
}

const char* verdict(double figure, double target) {
    return figure <= target ? "met" : "missed";
}

void printTableHead() {
    std::printf("%-44s %13s %13s   %s\n", "", "floor", "ours", "ratio (per round: median min-max)");
}

void printRow(const char* what, const std::vector<double>& floor, const std::vector<double>& ours,
              double target, const char* unit) {
    const Spread r = roundRatios(floor, ours);
    std::printf("%-44s %9.3f %-3s %9.3f %-3s %7.2f (%.2f-%.2f)", what, median(floor), unit,
                median(ours), unit, r.median, r.min, r.max);
    // A target of 0 or less prints no verdict.
    if (target > 0) {
        std::printf("   (target <= %.2f, %s)", target, verdict(r.median, target));
    }
    std::printf("\n");
}

double mib(std::int64_t bytes) {
    return static_cast<double>(bytes) / kBytesPerMiB;
}

double peakMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // ru_maxrss is in KiB
}

std::int64_t heapBytes() {
    const struct mallinfo2 info = mallinfo2();
    // Adds the bytes in use in malloc's arenas to those in separately mapped large blocks.
    return static_cast<std::int64_t>(info.uordblks + info.hblkhd);
}

std::int64_t rssBytes() {
    // The second field of /proc/self/statm: resident pages.
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QList<QByteArray> fields = statm.readAll().split(' ');
    // Field 1 counts pages, so it is scaled by the page size; 5000 pages of 4096 bytes give
    // 20,480,000. An unreadable file or a missing field gives 0.
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}
