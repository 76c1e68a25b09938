#include "BenchDatabase.h"

#include "fb/Statement.h"

#include <QFile>

#include <cstdio>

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
