#pragma once

#include <QElapsedTimer>

#include <cstdint>
#include <functional>
#include <vector>

// The figures every benchmark prints: times on the clock and of the processor, their medians
// over the rounds with the least and the most, the ratio of ours to the floor round by round,
// and memory in MiB.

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

// One side's times, a value per round.
struct Times {
    std::vector<double> wall;
    std::vector<double> cpu;
    void add(double w, double c) {
        wall.push_back(w);
        cpu.push_back(c);
    }
    void add(const Stopwatch& t) { add(t.wall(), t.cpu()); }
};

// The median of values with the least and the most (all 0 for none).
struct Spread {
    double median = 0.0;
    double min = 0.0;
    double max = 0.0;
};
Spread spread(const std::vector<double>& values);
double median(std::vector<double> values);

// Ours against the floor round by round: ours[i] / floor[i] for each round both sides ran.
// When the machine's load changes during a run it moves the two sides of a round alike, but
// not the medians of the two sides taken apart.
Spread roundRatios(const std::vector<double>& floor, const std::vector<double>& ours);

// Runs the two sides of a round, `first` first in even rounds and last in odd ones, so that
// neither side always finds the caches as the other left them.
void alternate(int round, const std::function<void()>& first, const std::function<void()>& second);

// "met" when the figure is at most its target, "missed" otherwise.
const char* verdict(double figure, double target);

// The head of the table printRow fills.
void printTableHead();
// One line of the table: the median of the floor and of ours over the rounds, and the median of
// the per-round ratios with their least and most; the median ratio held against the target
// (0: none), with "met" or "missed".
void printRow(const char* what, const std::vector<double>& floor, const std::vector<double>& ours,
              double target, const char* unit = "s");

constexpr double kBytesPerMiB = 1024.0 * 1024.0;
double mib(std::int64_t bytes);
double peakMiB();         // the process's peak resident memory so far
std::int64_t heapBytes(); // bytes allocated on the heap now (small and large blocks)
std::int64_t rssBytes();  // the process's resident memory now
