#pragma once

#include "fb/Attachment.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdint>
#include <vector>

// A private copy of the generated benchmark database (or of the file named as
// the first argument) in a temporary folder, removed with the object, and how
// to open it as the administrator with the embedded engine.
class BenchDatabase {
public:
    BenchDatabase(int argc, char** argv);

    // False, after saying so, when there was no file to copy.
    bool copied() const { return copied_; }
    const fb::ConnectParams& params() const { return params_; }

private:
    QTemporaryDir dir_;
    fb::ConnectParams params_;
    bool copied_ = false;
};

// The last year the database holds day rows for: the working year to measure.
int lastYearWithDays(fb::Attachment& attachment);
// That year of the database behind `params`, with the program's clock fixed at its middle
// (15 June, noon), so that the working year the program opens is the one measured.
int fixClockInLastYearWithDays(const fb::ConnectParams& params);

// Figures every benchmark prints.
double seconds(const QElapsedTimer& timer);
// The processor time of the whole process so far (the embedded engine's threads included):
// on a busy machine a fairer measure of work than the time on the clock.
double cpuSeconds();
// Times one piece of work both ways.
class Stopwatch {
public:
    Stopwatch() { start(); }
    void start() {
        wall_.start();
        cpu_ = cpuSeconds();
    }
    double wall() const { return seconds(wall_); }
    double cpu() const { return cpuSeconds() - cpu_; }

private:
    QElapsedTimer wall_;
    double cpu_ = 0.0;
};
double median(std::vector<double> values);
double peakMb();          // the process's peak resident memory so far
std::int64_t heapBytes(); // bytes allocated on the heap now (small and large blocks)
std::int64_t rssBytes();  // the process's resident memory now
// One line of the table: what, floor, ours, their ratio and the target (0: none).
void printRow(const char* what, double floor, double ours, double target, const char* unit = "s");
// The floor of the day-row benchmarks: every employee's day rows from `begin`
// to `end`, one query per employee, the values taken out as a reader would.
// Returns the seconds taken; `rows` the rows read.
double rawDayFetch(fb::Attachment& attachment, const std::vector<std::int32_t>& employees,
                   double begin, double end, long long& rows);
