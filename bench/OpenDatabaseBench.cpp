// Opening the database the way the program does (rights, options, leave
// arrangements, the employee tree; its nested tables and the day rows are read
// per block of employees or per employee when first needed) on the generated
// database, against the floor for the same rows: the same SELECTs straight on
// the client library, values read in place. Beside it, the direct fetches of
// every employee's nested rows and of every day row of the working year (what
// the opening once read), and opening one employee's
// calendar (the employee's rows read fresh and the year loaded from them)
// against the direct SELECT of those rows. Floor and ours alternate; each
// figure is the median of the rounds, each ratio the median of the rounds' own
// ratios with their least and most. Prints the times, the memory of the cached
// rows against their raw size (in MiB), the peak memory and the ratios.
// Last, the owner's start: a fresh process that opens the file as the program
// does, on a copy whose TOEGANG holds the demo's access rows against one whose
// TOEGANG is empty (the engine's work for the rights check left to every start
// shows here). Never fails.
//
//   bench_opendatabase [database file] [rounds]
//   bench_opendatabase --start <database file>   (one start; the benchmark runs it)

#include "BenchDatabase.h"
#include "DirectFetch.h"
#include "core/basis/Inlogwaarden.h"
#include "core/dagen/JaarDagen.h"
#include "core/dagen/Werkjaar.h"
#include "core/gegevens/CDU_SA.h"
#include "fb/DateTimeSerial.h"
#include "system/Clock.h"
#include "system/Dialogs.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <spawn.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

namespace {

// What the opening reads, straight on the client library: the floor. The four
// tables whole, and the nested rows of the first block of employees (the
// current employee's block, which the main window shows; the rest are read
// when first needed). With allNested every employee's nested rows instead, each
// table whole (what the opening once read); with days also the day rows of the
// working year.
enum class Fetch { Floor, AllNested, WithDays };

constexpr int kBlock = 64; // employees per nested read, as the employee tree reads them

DirectConnection::Totals directFetch(DirectConnection& c, Fetch fetch, std::int64_t begin,
                                     std::int64_t end, const std::vector<std::int64_t>& employees) {
    DirectConnection::Totals t;
    c.start();
    for (const char* table : {"NUMMER", "OPTIE", "CAO", "WERKNEMER"}) {
        c.prepare(QStringLiteral("select * from %1").arg(QString::fromLatin1(table)))->run({}, &t);
    }
    std::vector<std::int64_t> block;
    QString list;
    for (int i = 0; i < kBlock; ++i) {
        block.push_back(
            employees[std::min<std::size_t>(static_cast<std::size_t>(i), employees.size() - 1)]);
        list += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
    }
    for (const char* table : {"ZIEK", "NAW", "CAOLIJST", "VERLOF", "AANSTELLINGEN", "TOEGANG"}) {
        const QString name = QString::fromLatin1(table);
        if (fetch == Fetch::Floor) {
            c.prepare(
                 QStringLiteral("select * from %1 where WERKNEMERNUMMER in (%2)").arg(name, list))
                ->run(block, &t);
        } else {
            c.prepare(QStringLiteral("select * from %1").arg(name))->run({}, &t);
        }
    }
    if (fetch == Fetch::WithDays) {
        c.prepare(QStringLiteral("select * from DAG where\n(DAG between ? and ?)"))
            ->run({begin, end}, &t);
    }
    c.commit();
    return t;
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
    std::optional<QString> openFileName(const QString&, const QString&, const QString&,
                                        int) override {
        return std::nullopt;
    }
    std::optional<QString> saveFileName(const QString&, const QString&, const QString&,
                                        const QString&, sys::Overwrite) override {
        return std::nullopt;
    }
    void beep() override {}
};

// One start of the program's opening as the owner (SYSDBA, the embedded engine's user), in this
// process: what a fresh start pays.
int startOnce(const QString& file) {
    fb::ConnectParams params;
    params.database = file;
    params.user = QStringLiteral("SYSDBA");
    Gebruikersnaam = params.user;
    Ingelogd = true;
    CDU = std::make_unique<TCDU>();
    CDU->IBDatabase1.connect(params);
    const bool opened = CDU->OpenDatabase();
    CDU->SluitDatabase();
    CDU.reset();
    return opened ? 0 : 1;
}

// `program --start file` in a process of its own: its clock and processor time (the child's
// own, from wait4). False when it did not start or failed.
bool timeStart(const char* program, const QString& file, double& wall, double& cpu) {
    const QByteArray name = file.toLocal8Bit();
    char start[] = "--start";
    char* args[] = {const_cast<char*>(program), start, const_cast<char*>(name.constData()),
                    nullptr};
    Stopwatch t;
    pid_t pid = 0;
    if (posix_spawn(&pid, program, nullptr, nullptr, args, environ) != 0) {
        return false;
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) {
        return false;
    }
    wall = t.wall();
    const auto secs = [](const timeval& tv) {
        return static_cast<double>(tv.tv_sec) + static_cast<double>(tv.tv_usec) / 1e6;
    };
    cpu = secs(usage.ru_utime) + secs(usage.ru_stime);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Two copies of the database beside it: TOEGANG emptied, and TOEGANG with the demo's access
// rows (mixed-case names among them) for the first employees.
void makeStartCopies(const fb::ConnectParams& params, const QString& without, const QString& with) {
    for (const QString& copy : {without, with}) {
        QFile::remove(copy);
        QFile::copy(params.database, copy);
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    }
    const auto fill = [&params](const QString& file, bool rows) {
        fb::ConnectParams p = params;
        p.database = file;
        fb::Attachment a;
        a.connect(p);
        fb::Transaction tx(a);
        fb::execute(tx, QStringLiteral("delete from TOEGANG"));
        if (rows) {
            const char* const rollen[][2] = {
                {"BEHEERDER", "Databasebeheerder"},
                {"PERSONEELSZAKEN", "Administrateur Aanstellingsgegevens"},
                {"Verlof", "Administrateur Verlofdagen"},
                {"ROOSTER", "Administrateur Inroostering"},
                {"Ziekte", "Administrateur Ziektedagen"},
                {"RAPPORT", "Rapporteur Verlofdagen"},
                {"VERKOOP", "Rapporteur Aanstellingen"},
                {"MEDEWERKER", "Rapporteur NAW-gegevens"},
            };
            for (const auto& [naam, rol] : rollen) {
                fb::execute(tx,
                            QStringLiteral("insert into TOEGANG (GEBRUIKERSNAAM, WERKNEMERNUMMER, "
                                           "GEGEVENSTOEGANG, ROL) select first 1 ?, "
                                           "WERKNEMERNUMMER, 2, ? from WERKNEMER where not exists "
                                           "(select 1 from TOEGANG t where t.WERKNEMERNUMMER = "
                                           "WERKNEMER.WERKNEMERNUMMER)"),
                            {QString::fromUtf8(naam), QString::fromUtf8(rol)});
            }
        }
        tx.commit();
    };
    fill(without, false);
    fill(with, true);
}

// The owner's start on both copies, alternating, and its figures.
void benchStart(const char* program, const fb::ConnectParams& params, int rounds) {
    const QString without = params.database + QStringLiteral(".zonder-toegang.kdb");
    const QString with = params.database + QStringLiteral(".met-toegang.kdb");
    makeStartCopies(params, without, with);
    Times withoutRows;
    Times withRows;
    bool failed = false;
    const auto timeOne = [&](const QString& file, Times& times, const char* which) {
        double wall = 0.0;
        double cpu = 0.0;
        if (!failed && !timeStart(program, file, wall, cpu)) {
            std::printf("the start %s access rows failed\n", which);
            failed = true;
        }
        times.add(wall, cpu);
    };
    for (int round = 0; round < rounds && !failed; ++round) {
        alternate(
            round, [&] { timeOne(without, withoutRows, "without"); },
            [&] { timeOne(with, withRows, "with"); });
    }
    if (failed) {
        return;
    }
    std::printf("the owner's start in a fresh process, TOEGANG with 8 rows (ours) against an "
                "empty TOEGANG (floor); median of %d alternating rounds\n",
                rounds);
    printTableHead();
    printRow("owner's start (cpu)", withoutRows.cpu, withRows.cpu, 1.1);
    printRow("owner's start (clock)", withoutRows.wall, withRows.wall, 1.1);
    QFile::remove(without);
    QFile::remove(with);
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && QByteArray(argv[1]) == "--start") {
        QCoreApplication app(argc, argv);
        PrintedDialogs dialogs;
        sys::setDialogs(&dialogs);
        int result = 1;
        try {
            result = startOnce(QString::fromLocal8Bit(argv[2]));
        } catch (const std::exception& e) {
            std::printf("error: %s\n", e.what());
        }
        sys::setDialogs(nullptr);
        return result;
    }
    QCoreApplication app(argc, argv);
    PrintedDialogs dialogs;
    sys::setDialogs(&dialogs);
    const BenchDatabase database(argc, argv);
    if (!database.copied()) {
        return 1;
    }
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const fb::ConnectParams& params = database.params();

    try {
        // The working year is the one the database holds days for.
        const int year = fixClockInLastYearWithDays(params);
        const auto begin =
            static_cast<std::int64_t>(fb::serialToIscDate(fb::dateToSerial(QDate(year, 1, 1))));
        const auto end =
            static_cast<std::int64_t>(fb::serialToIscDate(fb::dateToSerial(QDate(year, 12, 31))));

        DirectConnection direct(params.database);
        std::vector<std::int64_t> employees;
        {
            // The employee numbers, for the per-employee reads.
            fb::Attachment a;
            a.connect(params);
            fb::Transaction tx(a);
            fb::Statement s(tx, QStringLiteral("select WERKNEMERNUMMER from WERKNEMER"));
            s.execute();
            while (s.fetch()) {
                employees.push_back(s.value(0).toInt());
            }
        }
        const DirectConnection::Totals raw =
            directFetch(direct, Fetch::Floor, begin, end, employees); // warms the caches
        // The calendar opened on an employee in the middle of the staff.
        const std::int64_t calendarEmployee = employees[employees.size() / 2];
        auto employeeDays = direct.prepare(
            QStringLiteral("select * from DAG where WERKNEMERNUMMER = ? and DAG between ? and ?"));
        direct.commit();

        Gebruikersnaam = QStringLiteral("SYSDBA");
        Ingelogd = true;
        CDU = std::make_unique<TCDU>();
        CDU->IBDatabase1.connect(params);
        const std::int64_t heapBefore = heapBytes();
        if (!CDU->OpenDatabase()) {
            return 0;
        }
        const std::int64_t openingBytes = heapBytes() - heapBefore;
        // The rows alone: each data set read again on its prepared statement.
        std::int64_t cachedBytes = 0;
        QStringList perTable;
        for (data::DataSet* ds :
             {CDU->TbNummer.get(), CDU->TbOpties.get(), CDU->TbCao.get(), CDU->TbWerknemer.get()}) {
            ds->close();
            const std::int64_t before = heapBytes();
            ds->open();
            cachedBytes += heapBytes() - before;
            perTable.append(QString::number(mib(heapBytes() - before), 'f', 2));
        }
        const int employeeCount = CDU->TbWerknemer->recordCount();
        CDU->SluitDatabase();

        std::vector<double> floorTimes;
        std::vector<double> perEmployeeTimes;
        std::vector<double> openTimes;
        std::vector<double> floorCpu;
        std::vector<double> perEmployeeCpu;
        std::vector<double> openCpu;
        std::vector<double> withDaysTimes;
        std::vector<double> withDaysCpu;
        std::vector<double> floorCalendar;
        std::vector<double> calendarTimes;
        std::int64_t memoryAfterOpening = 0;
        DirectConnection::Totals withDays;
        DirectConnection::Totals allNested;
        Stopwatch t;
        // The floor against the opening and the direct fetches beside it, the side that goes
        // first turning round each round; so too the calendar's two sides.
        const auto floorSide = [&] {
            t.start();
            directFetch(direct, Fetch::Floor, begin, end, employees);
            floorTimes.push_back(t.wall());
            floorCpu.push_back(t.cpu());
        };
        const auto calendarFloor = [&] {
            t.start();
            direct.start();
            employeeDays->run({calendarEmployee, begin, end});
            direct.commit();
            floorCalendar.push_back(t.wall());
        };
        const auto calendarOurs = [&] {
            // The calendar's own year, made before the clock runs.
            const auto kalender = std::make_unique<TWerknemerJaar>(CDU->Werkjaar);
            t.start();
            CDU->LaadDagRijen(static_cast<std::int32_t>(calendarEmployee), true);
            LaadJaarDagen(*kalender, static_cast<std::int32_t>(calendarEmployee), CDU->Werkjaar,
                          kalender->JaarDagen);
            calendarTimes.push_back(t.wall());
        };
        for (int round = 0; round < rounds; ++round) {
            alternate(round, floorSide, [&] {
                t.start();
                if (!CDU->OpenDatabase()) {
                    throw std::runtime_error("the database could not be opened");
                }
                openTimes.push_back(t.wall());
                openCpu.push_back(t.cpu());
                memoryAfterOpening = rssBytes();
                alternate(round, calendarFloor, calendarOurs);
                CDU->SluitDatabase();

                t.start();
                const DirectConnection::Totals lastAllNested =
                    directFetch(direct, Fetch::AllNested, begin, end, employees);
                perEmployeeTimes.push_back(t.wall());
                allNested = lastAllNested;
                perEmployeeCpu.push_back(t.cpu());
                withDays = {};
                t.start();
                withDays = directFetch(direct, Fetch::WithDays, begin, end, employees);
                withDaysTimes.push_back(t.wall());
                withDaysCpu.push_back(t.cpu());
            });
        }

        std::printf("working year %d: %d employees, %lld day rows; %lld rows the opening reads, "
                    "%.1f MiB raw; median of %d alternating rounds\n",
                    year, employeeCount, static_cast<long long>(withDays.rows - allNested.rows),
                    static_cast<long long>(raw.rows), mib(raw.bytes), rounds);
        printTableHead();
        printRow("opening (cpu)", floorCpu, openCpu, 1.5);
        printRow("  direct, every employee's nested rows (cpu)", floorCpu, perEmployeeCpu, 0);
        printRow("  direct, with the year's day rows (cpu)", floorCpu, withDaysCpu, 0);
        printRow("opening (clock)", floorTimes, openTimes, 1.5);
        printRow("  direct, every employee's nested rows (clock)", floorTimes, perEmployeeTimes, 0);
        printRow("  direct, with the year's day rows (clock)", floorTimes, withDaysTimes, 0);
        printRow("opening one employee's calendar (clock)", floorCalendar, calendarTimes, 0);
        printRow("cached rows against their raw size", {mib(raw.bytes)}, {mib(cachedBytes)}, 1.5,
                 "MiB");
        std::printf("%-44s %s MiB\n", "  numbers, options, leave, employees",
                    qUtf8Printable(perTable.join(QStringLiteral(", "))));
        std::printf("%-44s %9.1f MiB   (statements and the engine's caches included)\n",
                    "memory the opening keeps", mib(openingBytes));
        std::printf("%-44s %9.1f MiB\n", "memory after opening (process)", mib(memoryAfterOpening));
        std::printf("%-44s %9.1f MiB\n", "peak memory (process)", peakMiB());
        CDU.reset();
        const QByteArray self = QCoreApplication::applicationFilePath().toLocal8Bit();
        benchStart(self.constData(), params, rounds);
    } catch (const fb::Error& e) {
        std::printf("database error: %s\n", qUtf8Printable(e.message()));
    } catch (const std::exception& e) {
        std::printf("error: %s\n", e.what());
    }
    sys::setDialogs(nullptr);
    return 0;
}
