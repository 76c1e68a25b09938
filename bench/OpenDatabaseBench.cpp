// Opening the database the way the program does (rights, options, leave
// arrangements, the employee tree with its six nested tables, the day rows of
// the working year) on the generated 1,000-employee database, against the
// floor for the same rows: fetching them raw through the Firebird layer. Prints
// both times, the memory of the cached rows against their raw size, the peak
// memory and the ratios. Never fails.
//
//   bench_opendatabase [database file]

#include "BenchDatabase.h"
#include "core/CDU_SA.h"
#include "core/Inlogwaarden.h"
#include "core/Werkjaar.h"
#include "fb/DateTimeSerial.h"
#include "system/Clock.h"
#include "system/Dialogs.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace {

long peakKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

long residentKb() {
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

double seconds(const QElapsedTimer& t) {
    return static_cast<double>(t.nsecsElapsed()) / 1e9;
}

// The size of a value as the database delivers it: fixed types by their width,
// text by its characters (WIN1252: one byte each) and a length word.
std::int64_t rawBytes(const fb::ColumnInfo& column, const fb::Value& value) {
    using Kind = fb::ColumnInfo::Kind;
    switch (column.kind) {
    case Kind::SmallInt:
        return 2;
    case Kind::Integer:
    case Kind::Date:
    case Kind::Time:
    case Kind::Float:
        return 4;
    case Kind::BigInt:
    case Kind::Numeric:
    case Kind::Double:
    case Kind::Timestamp:
        return 8;
    case Kind::Boolean:
        return 1;
    case Kind::Text:
        return 2 + value.toString().size();
    case Kind::TextBlob:
        return value.toString().size();
    case Kind::Binary:
    case Kind::Blob:
    case Kind::Other:
        break;
    }
    return value.toBytes().size();
}

struct Fetched {
    std::int64_t rows = 0;
    std::int64_t bytes = 0;
};

void fetchAll(fb::Statement& statement, const std::vector<fb::Value>& parameters, Fetched& f) {
    statement.execute(parameters);
    while (statement.fetch()) {
        ++f.rows;
        for (int c = 0; c < statement.columnCount(); ++c) {
            f.bytes += rawBytes(statement.columnInfo(c), statement.value(c));
        }
    }
}

// The same rows as the opening reads: each table whole (the floor), or the
// nested tables one employee at a time as the employee tree reads them.
Fetched rawFetch(fb::Attachment& attachment, bool perEmployee, double begin, double end) {
    Fetched f;
    fb::Transaction tx(attachment, fb::TransactionOptions::readCommittedNoWait());
    for (const char* table : {"NUMMER", "OPTIE", "CAO"}) {
        fb::Statement s(tx, QStringLiteral("select * from %1").arg(QString::fromUtf8(table)));
        fetchAll(s, {}, f);
    }
    const char* details[] = {"ZIEK", "NAW", "CAOLIJST", "VERLOF", "AANSTELLINGEN", "TOEGANG"};
    std::vector<std::int32_t> employees;
    {
        fb::Statement s(tx, QStringLiteral("select * from WERKNEMER"));
        s.execute();
        while (s.fetch()) {
            ++f.rows;
            for (int c = 0; c < s.columnCount(); ++c) {
                f.bytes += rawBytes(s.columnInfo(c), s.value(c));
            }
            employees.push_back(s.value(QStringLiteral("WERKNEMERNUMMER")).toInt());
        }
    }
    for (const char* table : details) {
        const QString name = QString::fromUtf8(table);
        if (perEmployee) {
            fb::Statement s(tx,
                            QStringLiteral("select * from %1 where WERKNEMERNUMMER = ?").arg(name));
            for (std::int32_t e : employees) {
                fetchAll(s, {e}, f);
            }
        } else {
            fb::Statement s(tx, QStringLiteral("select * from %1").arg(name));
            fetchAll(s, {}, f);
        }
    }
    fb::Statement days(tx, QStringLiteral("select * from DAG where DAG between ? and ?"));
    fetchAll(days, {fb::Value::date(begin), fb::Value::date(end)}, f);
    tx.commit();
    return f;
}

// Messages would block a benchmark; it prints them instead.
class PrintedDialogs final : public sys::Dialogs {
public:
    sys::Button messageDlg(const QString& text, sys::MessageKind, sys::Buttons, int) override {
        std::printf("message: %s\n", qUtf8Printable(text));
        return sys::Button::Ok;
    }
    sys::Button messageBox(const QString& text, const QString&, sys::Buttons,
                           sys::MessageKind) override {
        std::printf("message: %s\n", qUtf8Printable(text));
        return sys::Button::Ok;
    }
    void showMessage(const QString& text) override {
        std::printf("message: %s\n", qUtf8Printable(text));
    }
    std::optional<QString> openFileName(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    std::optional<QString> saveFileName(const QString&, const QString&, const QString&,
                                        const QString&) override {
        return std::nullopt;
    }
    void beep() override {}
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    PrintedDialogs dialogs;
    sys::setDialogs(&dialogs);
    const BenchDatabase database(argc, argv);
    if (!database.copied()) {
        return 0;
    }
    const fb::ConnectParams& params = database.params();

    try {
        // The working year is the one the database holds days for.
        fb::Attachment raw;
        raw.connect(params);
        const int year = lastYearWithDays(raw);
        sys::setFixedNow(QDateTime(QDate(year, 6, 15), QTime(12, 0)));
        const double begin = fb::dateToSerial(QDate(year, 1, 1));
        const double end = fb::dateToSerial(QDate(year, 12, 31));

        QElapsedTimer t;
        rawFetch(raw, false, begin, end); // warms the file cache and the page cache
        t.start();
        const Fetched floor = rawFetch(raw, false, begin, end);
        double floorTime = seconds(t);
        t.restart();
        rawFetch(raw, true, begin, end);
        const double perEmployeeTime = seconds(t);

        Gebruikersnaam = QStringLiteral("SYSDBA");
        Ingelogd = true;
        CDU = std::make_unique<TCDU>();
        CDU->IBDatabase1.connect(params);
        const long before = residentKb();
        t.restart();
        if (!CDU->OpenDatabase()) {
            return 0;
        }
        double openTime = seconds(t);
        const long cachedKb = residentKb() - before;
        const int employees = CDU->TbWerknemer->recordCount();
        const int days = CDU->TbDag->recordCount();

        // Second rounds: the best of two for each.
        CDU->SluitDatabase();
        t.restart();
        rawFetch(raw, false, begin, end);
        floorTime = std::min(floorTime, seconds(t));
        t.restart();
        CDU->OpenDatabase();
        openTime = std::min(openTime, seconds(t));

        std::printf("working year %d: %d employees, %d day rows; %lld rows in all, %.1f MB raw\n",
                    year, employees, days, static_cast<long long>(floor.rows),
                    static_cast<double>(floor.bytes) / 1e6);
        std::printf("raw fetch, whole tables      %8.3f s\n", floorTime);
        std::printf("raw fetch, per employee      %8.3f s   (details read as the tree reads "
                    "them)\n",
                    perEmployeeTime);
        std::printf("OpenDatabase                 %8.3f s   ratio to the floor %5.2f   (target "
                    "<= 1.5)\n",
                    openTime, openTime / floorTime);
        std::printf("cached rows                  %8.1f MB  ratio to raw %5.2f        (target "
                    "<= 3)\n",
                    static_cast<double>(cachedKb) / 1024.0,
                    static_cast<double>(cachedKb) * 1024.0 / static_cast<double>(floor.bytes));
        std::printf("peak memory                  %8.1f MB\n",
                    static_cast<double>(peakKb()) / 1024.0);
        CDU.reset();
    } catch (const fb::Error& e) {
        std::printf("database error: %s\n", qUtf8Printable(e.message()));
    } catch (const std::exception& e) {
        std::printf("error: %s\n", e.what());
    }
    sys::setDialogs(nullptr);
    return 0;
}
