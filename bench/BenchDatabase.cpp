#include "BenchDatabase.h"

#include "fb/Statement.h"
#include "system/Clock.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>

BenchDatabase::BenchDatabase(int argc, char** argv) {
    const QString source =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(KV_BENCH_FILE);
    const QString file = dir_.filePath(QStringLiteral("bench.kdb"));
    if (!QFile::copy(source, file)) {
        std::printf("cannot copy %s (build it with: cmake --build build --target "
                    "bench_database)\n",
                    qUtf8Printable(source));
        return;
    }
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    params_.database = file;
    params_.user = QStringLiteral("SYSDBA");
    copied_ = true;
}

int lastYearWithDays(fb::Attachment& attachment) {
    fb::Transaction tx(attachment);
    return fb::selectRow(tx, QStringLiteral("select max(extract(year from DAG)) from DAG"))
        .at(0)
        .toInt();
}

int fixClockInLastYearWithDays(const fb::ConnectParams& params) {
    fb::Attachment attachment;
    attachment.connect(params);
    const int year = lastYearWithDays(attachment);
    sys::setFixedNow(QDateTime(QDate(year, 6, 15), QTime(12, 0)));
    return year;
}

double seconds(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

double median(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

double peakMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

std::int64_t heapBytes() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<std::int64_t>(info.uordblks + info.hblkhd);
}

std::int64_t rssBytes() {
    // The second field of /proc/self/statm: resident pages.
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

void printRow(const char* what, double floor, double ours, double target, const char* unit) {
    std::printf("%-40s %9.3f %-2s %9.3f %-2s %7.2f", what, floor, unit, ours, unit,
                floor > 0 ? ours / floor : 0.0);
    if (target > 0) {
        std::printf("   (target <= %.2f%s)", target, ours / floor <= target ? "" : ", missed");
    }
    std::printf("\n");
}

double rawDayFetch(fb::Attachment& attachment, const std::vector<std::int32_t>& employees,
                   double begin, double end, long long& rows) {
    QElapsedTimer t;
    t.start();
    fb::Transaction tx(attachment, fb::TransactionOptions::readCommittedNoWait());
    fb::Statement s(tx, QStringLiteral("select WERKNEMERNUMMER, DAG, TIJDSOORT, BEGINTIJD, "
                                       "EINDTIJD, TIJDSTEMPEL from DAG where WERKNEMERNUMMER = ? "
                                       "and DAG between ? and ?"));
    double sum = 0.0;
    rows = 0;
    for (std::int32_t e : employees) {
        s.execute({e, fb::Value::date(begin), fb::Value::date(end)});
        while (s.fetch()) {
            ++rows;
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
