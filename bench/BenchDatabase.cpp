/*
 * Prepares the database that the benchmarks measure and the steps they share. The constructor
 * copies the source file into the object's temporary folder and fills in administrator connection
 * parameters; these are only usable once `copied()` is true. `lastYearWithDays` picks the year to
 * measure and `fixClockInLastYearWithDays` pins the program's clock inside it. `rawDayFetch` times
 * plain per-employee reads of day rows as the floor for the program's own reading.
 */
#include "BenchDatabase.h"

#include "fb/Statement.h"
#include "system/Clock.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

BenchDatabase::BenchDatabase(int argc, char** argv) {
    // The first command-line argument, when present, replaces the build-time default path
    // `KV_BENCH_FILE`.
    const QString source =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(KV_BENCH_FILE);
    const QString file = dir_.filePath(QStringLiteral("bench.kdb"));
    // Only the copy is ever written to, so the source stays as it was. On failure `copied_` stays
    // false and `params_` stays empty.
    if (!QFile::copy(source, file)) {
        std::fprintf(stderr,
                     "the benchmark database %s %s (build it with: cmake --build build "
                     "--target bench_database)\n",
                     qUtf8Printable(source),
                     QFile::exists(source) ? "cannot be copied" : "does not exist");
        return;
    }
    // Owner read and write are set on the copy whatever the source's permissions were, so the
    // engine can open it for writing.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    params_.database = file;
    params_.user = QStringLiteral("SYSDBA");
    copied_ = true;
}

int lastYearWithDays(fb::Attachment& attachment) {
    fb::Transaction tx(attachment);
    // The single row holds one column, the largest year among the DAG rows.
    return fb::selectRow(tx, QStringLiteral("select max(extract(year from DAG)) from DAG"))
        .at(0)
        .toInt();
}

int fixClockInLastYearWithDays(const fb::ConnectParams& params) {
    fb::Attachment attachment;
    attachment.connect(params);
    const int year = lastYearWithDays(attachment);
    // Fixing the clock at mid-year noon keeps it well inside the year. For example, 2009 gives 15
    // June 2009, 12:00.
    sys::setFixedNow(QDateTime(QDate(year, 6, 15), QTime(12, 0)));
    return year;
}

double rawDayFetch(fb::Attachment& attachment, const std::vector<std::int32_t>& employees,
                   double begin, double end, long long& rows) {
    // The timer starts before the transaction and the statement are prepared, so their cost is
    // part of the figure.
    QElapsedTimer t;
    t.start();
    fb::Transaction tx(attachment, fb::TransactionOptions::readCommittedNoWait());
    fb::Statement s(tx, QStringLiteral("select WERKNEMERNUMMER, DAG, TIJDSOORT, BEGINTIJD, "
                                       "EINDTIJD, TIJDSTEMPEL from DAG where WERKNEMERNUMMER = ? "
                                       "and DAG between ? and ?"));
    double sum = 0.0;
    rows = 0;
    // The one prepared statement is executed again for each employee; only its three parameters
    // change.
    for (std::int32_t e : employees) {
        s.execute({e, fb::Value::date(begin), fb::Value::date(end)});
        while (s.fetch()) {
            ++rows;
            // Every one of the six selected columns is converted, so each value is actually taken
            // out of the row.
            for (int c = 0; c < 6; ++c) {
                sum += s.value(c).toDouble();
            }
        }
    }
    tx.commit();
    const double time = static_cast<double>(t.nsecsElapsed()) / 1e9;
    if (sum < 0) {
        std::printf("%f\n", sum); // keeps the reads
    }
    return time;
}
