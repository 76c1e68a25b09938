// Reports over every employee of the generated database, through the report
// runner as the program makes them, against the floor for the same work in
// the same run:
// - leave cards (kind 3) prepared, against the same rows read straight on the
//   client library's OO API (the employees, their leave rows and their day
//   rows of the working year, one query per employee), values read in place;
// - the leave cards exported to PDF, against the same boxes and texts written
//   through our own PDF writer without any layout (bench/PdfFloor.h): that
//   ratio is the cost of our layout, not how near our writer comes to the
//   least a PDF writer must do;
// - the leave cards exported to XLSX, CSV and text, and the availability
//   report (kind 1) over the whole working year prepared and exported to PDF,
//   its export against that floor, and what a user waits for it (preparing and
//   the export together) against its goal of 10 s at 1,000 employees;
// - peak memory on the program's own path, against its goal;
// - last, apart from the program's path: the leave cards with every day row of
//   the year read at opening, a way only benchmarks and tests take, against the
//   program's reads in blocks as the report goes, and the peak memory with it.
// Floor and ours alternate, the side that goes first turning round each round;
// each pair is the median of the rounds with the least and the most, processor
// time beside the clock, and the ratio is the median of the rounds' own ratios
// with their least and most. Every goal is printed with "met" or "missed".
// Prints figures; never fails.
//
//   bench_rapporten [database file] [rounds] [memory [kind]]
//
// With "memory" only the peak memory is measured: each report (or only the
// kind given) once, exported to PDF, without the floors.

#include "BenchDataModule.h"
#include "BenchDatabase.h"
#include "DirectFetch.h"
#include "PdfFloor.h"
#include "core/basis/Inlogwaarden.h"
#include "core/dagen/Werkjaar.h"
#include "core/gegevens/CDU_SA.h"
#include "core/rapporten/CDMRapporten.h"
#include "core/rapporten/FormRapGen2.h"
#include "fb/DateTimeSerial.h"
#include "fb/FbError.h"
#include "fb/Statement.h"
#include "report/Exports.h"
#include "report/ReportError.h"
#include "system/Clock.h"
#include "system/Folders.h"
#include "testutils/ScriptedDialogs.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

namespace {

using Figures = Times;

// The reports' peak memory stays under 200 MB.
constexpr double kPeakTargetMiB = 200e6 / kBytesPerMiB;
// The availability report over a year of 1,000 employees, prepared and exported, within 10 s.
constexpr double kAvailabilityTargetSeconds = 10.0;
constexpr std::size_t kAvailabilityTargetEmployees = 1000;

// What the PDF floor's ratio tells, printed under it.
constexpr const char* kPdfFloorNote =
    "   (the floor writes the same boxes through our own PDF writer without layout: the ratio is "
    "the cost of our layout, not of the writer)";

void printPair(const char* what, const Figures& floor, const Figures& ours, double target) {
    const Spread f = spread(floor.wall);
    const Spread o = spread(ours.wall);
    const Spread r = roundRatios(floor.wall, ours.wall);
    const Spread rCpu = roundRatios(floor.cpu, ours.cpu);
    std::printf("%-34s floor %8.3f s [%.3f-%.3f] cpu %8.3f   ours %8.3f s "
                "[%.3f-%.3f] cpu %8.3f"
                "   ratio %5.2f [%.2f-%.2f] (cpu %5.2f [%.2f-%.2f])",
                what, f.median, f.min, f.max, median(floor.cpu), o.median, o.min, o.max,
                median(ours.cpu), r.median, r.min, r.max, rCpu.median, rCpu.min, rCpu.max);
    if (target > 0) {
        std::printf("   (target <= %.2f, %s)", target, verdict(r.median, target));
    }
    std::printf("\n");
}

void printPeak(const char* what) {
    const double peak = peakMiB();
    std::printf("%s %.0f MiB   (target <= %.0f MiB, %s)\n", what, peak, kPeakTargetMiB,
                verdict(peak, kPeakTargetMiB));
}

void printOne(const char* what, const Figures& ours, const char* extra = "") {
    std::printf("%-34s %8.3f s cpu %8.3f   peak %6.0f MiB   %s\n", what, median(ours.wall),
                median(ours.cpu), peakMiB(), extra);
}

void time(Figures& figures, const std::function<void()>& work) {
    Stopwatch t;
    work();
    figures.add(t);
}

// The rows a leave card reads, straight on the OO API.
void directLeaveCardRows(DirectConnection& c, const std::vector<std::int64_t>& employees,
                         std::int64_t begin, std::int64_t end, DirectConnection::Totals& t) {
    c.start();
    c.prepare(QStringLiteral("select * from WERKNEMER"))->run({}, &t);
    auto verlof = c.prepare(QStringLiteral("select * from VERLOF where WERKNEMERNUMMER = ?"));
    auto dagen = c.prepare(QStringLiteral("select * from DAG where WERKNEMERNUMMER = ? "
                                          "and DAG between ? and ? order by DAG"));
    for (const std::int64_t e : employees) {
        verlof->run({e}, &t);
        dagen->run({e, begin, end}, &t);
    }
    c.commit();
}

QByteArray digest(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        return {};
    }
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(&f);
    return hash.result().toHex().left(16);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv); // the engine measures text with the fonts
    testutils::ScriptedDialogs dialogs;
    const BenchDatabase database(argc, argv);
    if (!database.copied()) {
        return 1;
    }
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const bool memoryOnly = argc > 3 && std::strcmp(argv[3], "memory") == 0;
    const int onlyKind = memoryOnly && argc > 4 ? std::atoi(argv[4]) : -1;
    const fb::ConnectParams& params = database.params();
    sys::setProgramFolder(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin"));
    QTemporaryDir dir;

    try {
        const int year = fixClockInLastYearWithDays(params);
        const double begin = fb::dateToSerial(QDate(year, 1, 1));
        const double end = fb::dateToSerial(QDate(year, 12, 31));

        connectDataModule(params);
        if (!openDataModule(dialogs)) {
            return 0;
        }
        ZetWerkjaar(static_cast<std::uint16_t>(year));
        DMRapporten = std::make_unique<TDMRapporten>();
        std::vector<std::int64_t> employees;
        data::DataSet& werknemer = *CDU->TbWerknemer;
        for (werknemer.first(); !werknemer.eof(); werknemer.next()) {
            employees.push_back(
                werknemer.fieldByName(QStringLiteral("WERKNEMERNUMMER")).asInteger());
        }
        werknemer.first();
        std::printf("working year %d, %zu employees; peak %.0f MiB with the database open\n", year,
                    employees.size(), peakMiB());

        std::optional<report::PreparedReport> shown;
        ToonRapportvoorbeeld = [&shown](report::PreparedReport r) {
            shown = std::move(r);
        };
        const auto make = [&](int kind) {
            shown.reset();
            RapportMaken(1, kind, -1, begin, end);
            if (!shown) {
                throw report::Error(QStringLiteral("kind %1 showed nothing").arg(kind));
            }
            return std::move(*shown);
        };
        const QString pdfFile = dir.filePath(QStringLiteral("ours.pdf"));

        if (memoryOnly) {
            for (const int kind : {3, 1}) {
                if (onlyKind >= 0 && kind != onlyKind) {
                    continue;
                }
                Figures f;
                std::optional<report::PreparedReport> r;
                time(f, [&] { r = make(kind); });
                Figures e;
                time(e, [&] { report::exportToFile(*r, report::ExportFormat::Pdf, pdfFile); });
                std::printf("kind %d: %d pages, prepared %.3f s, PDF %.3f s (%lld KiB), ", kind,
                            r->pageCount(), f.wall[0], e.wall[0],
                            static_cast<long long>(QFileInfo(pdfFile).size() / 1024));
                printPeak("peak");
            }
            ToonRapportvoorbeeld = nullptr;
            DMRapporten.reset();
            CDU.reset();
            return 0;
        }

        // ---- leave cards prepared, against the direct fetch of their rows
        DirectConnection direct(params.database);
        const auto iscBegin = static_cast<std::int64_t>(fb::serialToIscDate(begin));
        const auto iscEnd = static_cast<std::int64_t>(fb::serialToIscDate(end));
        DirectConnection::Totals rows;
        directLeaveCardRows(direct, employees, iscBegin, iscEnd,
                            rows); // warms the caches
        Figures floor;
        Figures ours;
        std::optional<report::PreparedReport> cards;
        for (int round = 0; round < rounds; ++round) {
            alternate(
                round,
                [&] {
                    time(floor, [&] {
                        DirectConnection::Totals t;
                        directLeaveCardRows(direct, employees, iscBegin, iscEnd, t);
                    });
                },
                [&] {
                    cards.reset();
                    time(ours, [&] { cards = make(3); });
                });
        }
        std::printf("leave cards: %d pages; the floor reads %lld rows\n", cards->pageCount(),
                    static_cast<long long>(rows.rows));
        printPair("leave cards: prepared", floor, ours, 0);

        // ---- PDF, against the least a writer does for the same boxes
        const QString floorFile = dir.filePath(QStringLiteral("floor.pdf"));
        Figures pdfFloor;
        Figures pdf;
        for (int round = 0; round < rounds; ++round) {
            alternate(
                round, [&] { time(pdfFloor, [&] { writeFloorPdf(*cards, floorFile); }); },
                [&] {
                    time(pdf,
                         [&] { report::exportToFile(*cards, report::ExportFormat::Pdf, pdfFile); });
                });
        }
        printPair("leave cards: PDF", pdfFloor, pdf, 1.25);
        std::printf("%s\n", kPdfFloorNote);
        std::printf("   PDF %lld KiB, floor %lld KiB\n",
                    static_cast<long long>(QFileInfo(pdfFile).size() / 1024),
                    static_cast<long long>(QFileInfo(floorFile).size() / 1024));

        // ---- the other exports, once each; the digests show that the output
        // stays the same from one build to the next
        for (const auto& [format, name] :
             {std::pair(report::ExportFormat::Xlsx, "leave cards: XLSX"),
              std::pair(report::ExportFormat::Csv, "leave cards: CSV"),
              std::pair(report::ExportFormat::Text, "leave cards: text")}) {
            const QString file =
                dir.filePath(QStringLiteral("cards.") + report::exportFormatInfo(format).suffix);
            Figures f;
            time(f, [&] { report::exportToFile(*cards, format, file); });
            const QByteArray sum =
                format == report::ExportFormat::Xlsx ? QByteArray("-") : digest(file);
            printOne(name, f, sum.constData());
        }
        printPeak("peak after the leave cards");
        cards.reset();

        // ---- the availability report over the whole year. It walks the days and, within each
        // day, every employee: the run's stock holds a few weeks of each employee's days.
        std::optional<report::PreparedReport> availability;
        Figures prepared;
        time(prepared, [&] { availability = make(1); });
        const QByteArray pages = QByteArray::number(availability->pageCount()) + " pages";
        printOne("availability: prepared", prepared, pages.constData());
        Figures availabilityFloor;
        Figures availabilityPdf;
        for (int round = 0; round < std::min(rounds, 3); ++round) {
            alternate(
                round,
                [&] { time(availabilityFloor, [&] { writeFloorPdf(*availability, floorFile); }); },
                [&] {
                    time(availabilityPdf, [&] {
                        report::exportToFile(*availability, report::ExportFormat::Pdf, pdfFile);
                    });
                });
        }
        printPair("availability: PDF", availabilityFloor, availabilityPdf, 1.25);
        std::printf("%s\n", kPdfFloorNote);
        std::printf("   PDF %lld KiB, floor %lld KiB\n",
                    static_cast<long long>(QFileInfo(pdfFile).size() / 1024),
                    static_cast<long long>(QFileInfo(floorFile).size() / 1024));
        // What a user waits: the report prepared, then exported. The goal is set for 1,000
        // employees; a larger staff only shows the time.
        const double waited = prepared.wall[0] + median(availabilityPdf.wall);
        std::printf("%-34s %8.3f s (prepared %.3f s + PDF %.3f s)   ",
                    "availability: prepared and PDF", waited, prepared.wall[0],
                    median(availabilityPdf.wall));
        if (employees.size() <= kAvailabilityTargetEmployees) {
            std::printf("(target <= %.0f s at 1,000 employees, %s)\n", kAvailabilityTargetSeconds,
                        verdict(waited, kAvailabilityTargetSeconds));
        } else {
            std::printf("(target <= %.0f s at 1,000 employees: not held against %zu)\n",
                        kAvailabilityTargetSeconds, employees.size());
        }
        const QString csvFile = dir.filePath(QStringLiteral("availability.csv"));
        Figures csv;
        time(csv, [&] { report::exportToFile(*availability, report::ExportFormat::Csv, csvFile); });
        printOne("availability: CSV", csv, digest(csvFile).constData());
        printPeak("peak memory on the program's path");
        availability.reset();

        // ---- apart from the program's path: every day row of the year read at opening (a way
        // only benchmarks and tests take), against the program's reads in blocks of employees as
        // the report goes. The side that goes first turns round; the first round warms the caches.
        Figures allRows;
        Figures blocks;
        for (int round = 0; round <= rounds; ++round) {
            Figures a;
            Figures b;
            alternate(
                round,
                [&] {
                    CDU->LaadAlleDagRijen(begin, end);
                    time(a, [&] { cards = make(3); });
                },
                [&] {
                    CDU->OpenDagRijen(begin, end);
                    time(b, [&] { cards = make(3); });
                });
            if (round > 0) {
                allRows.add(a.wall[0], a.cpu[0]);
                blocks.add(b.wall[0], b.cpu[0]);
            }
        }
        CDU->OpenDagRijen(begin, end);
        cards.reset();
        printPair("leave cards: rows in blocks/at open", allRows, blocks, 1.10);
        std::printf("peak memory with every row read at opening (not the program's path) %.0f "
                    "MiB\n",
                    peakMiB());
        if (!dialogs.shown().empty()) {
            std::printf("messages: %s\n", qUtf8Printable(dialogs.texts().join(u'|')));
        }
        ToonRapportvoorbeeld = nullptr;
        DMRapporten.reset();
        CDU.reset();
    } catch (const report::Error& e) {
        std::printf("report error: %s\n", qUtf8Printable(e.message()));
    } catch (const fb::Error& e) {
        std::printf("database error: %s\n", qUtf8Printable(e.message()));
    } catch (const std::exception& e) {
        std::printf("error: %s\n", e.what());
    }
    return 0;
}
