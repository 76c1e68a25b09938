#pragma once

#include "BenchFigures.h"
#include "fb/Attachment.h"

#include <QTemporaryDir>

#include <cstdint>
#include <vector>

// A private copy of the generated benchmark database (or of the file named as
// the first argument) in a temporary folder, removed with the object, and how
// to open it as the administrator with the embedded engine.
class BenchDatabase {
public:
    BenchDatabase(int argc, char** argv);

    // False, after saying why on stderr, when there was no file to copy: the benchmark then
    // ends with a non-zero exit code.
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

// The floor of the day-row benchmarks: every employee's day rows from `begin`
// to `end`, one query per employee, the values taken out as a reader would.
// Returns the seconds taken; `rows` the rows read.
double rawDayFetch(fb::Attachment& attachment, const std::vector<std::int32_t>& employees,
                   double begin, double end, long long& rows);
