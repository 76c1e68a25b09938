// Reports over every employee of the generated database, through the report
// runner as the program makes them, against the floor for the same work in
// the same run:
// - leave cards (kind 3) prepared, against the same rows read straight on the
//   client library's OO API (the employees, their leave rows and their day
//   rows of the working year, one query per employee), values read in place;
// - the leave cards exported to PDF, against a plain QPdfWriter drawing the
//   same boxes (fills, frames and the lines of each text);
// - the leave cards exported to XLSX, CSV and text, and the availability
//   report (kind 1) over the whole working year prepared and exported to PDF,
//   against the plain QPdfWriter:
//   time and peak memory.
// Floor and ours alternate; each pair is the median of the rounds with the
// least and the most, processor time beside the clock. Prints figures; never
// fails.
//
//   bench_rapporten [database file] [rounds] [memory [kind]]
//
// With "memory" only the peak memory is measured: each report (or only the
// kind given) once, exported to PDF, without the floors.

#include "BenchDataModule.h"
#include "BenchDatabase.h"
#include "DirectFetch.h"
#include "core/rapporten/CDMRapporten.h"
#include "core/gegevens/CDU_SA.h"
#include "core/rapporten/FormRapGen2.h"
#include "core/basis/Inlogwaarden.h"
#include "core/dagen/Werkjaar.h"
#include "fb/DateTimeSerial.h"
#include "fb/FbError.h"
#include "fb/Statement.h"
#include "report/Exports.h"
#include "report/ReportError.h"
#include "report/TextLayout.h"
#include "system/Clock.h"
#include "system/Folders.h"
#include "testutils/ScriptedDialogs.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

namespace {

struct Figures {
    std::vector<double> wall;
    std::vector<double> cpu;
};

void printPair(const char* what, const Figures& floor, const Figures& ours, double target) {
    const auto span = [](const std::vector<double>& v) {
        return std::pair(*std::min_element(v.begin(), v.end()),
                         *std::max_element(v.begin(), v.end()));
    };
    const double f = median(floor.wall);
    const double o = median(ours.wall);
    const auto [fMin, fMax] = span(floor.wall);
    const auto [oMin, oMax] = span(ours.wall);
    std::printf("%-34s floor %8.3f s [%.3f-%.3f] cpu %8.3f   ours %8.3f s "
                "[%.3f-%.3f] cpu %8.3f"
                "   ratio %5.2f (cpu %5.2f)",
                what, f, fMin, fMax, median(floor.cpu), o, oMin, oMax, median(ours.cpu), o / f,
                median(ours.cpu) / median(floor.cpu));
    if (target > 0) {
        std::printf("   (target <= %.2f%s)", target, o / f <= target ? "" : ", missed");
    }
    std::printf("\n");
}

void printOne(const char* what, const Figures& ours, const char* extra = "") {
    std::printf("%-34s %8.3f s cpu %8.3f   peak %6.0f MB   %s\n", what, median(ours.wall),
                median(ours.cpu), peakMb(), extra);
}

void time(Figures& figures, const std::function<void()>& work) {
    Stopwatch t;
    work();
    figures.wall.push_back(t.wall());
    figures.cpu.push_back(t.cpu());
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

// The same boxes drawn with a plain QPdfWriter: fills, frames and each line of
// a text at its place, in one font, without layout.
void plainPdf(const report::PreparedReport& prepared, const QString& file) {
    QPdfWriter writer(file);
    writer.setResolution(1200);
    const bool landscape = prepared.page.widthMm > prepared.page.heightMm;
    writer.setPageLayout(
        QPageLayout(QPageSize(landscape ? QSizeF(prepared.page.heightMm, prepared.page.widthMm)
                                        : QSizeF(prepared.page.widthMm, prepared.page.heightMm),
                              QPageSize::Millimeter),
                    landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&writer);
    constexpr double u = report::kUnitsPerMm;
    painter.scale(1200 / 25.4 / u, 1200 / 25.4 / u);
    const QFont font = report::makeFont(report::FontSpec{});
    painter.setFont(font);
    const double line = QFontMetricsF(font).lineSpacing();
    for (int p = 0; p < prepared.pageCount(); ++p) {
        if (p > 0) {
            writer.newPage();
        }
        const report::Page page = prepared.pageAt(p);
        for (const report::Box& box : page.boxes) {
            const QRectF r(box.rectMm.x() * u, box.rectMm.y() * u, box.rectMm.width() * u,
                           box.rectMm.height() * u);
            const report::BoxStyle& style = prepared.styles[static_cast<size_t>(box.style)];
            if (style.fill.isValid()) {
                painter.fillRect(r, style.fill);
            }
            if (style.frame.sides) {
                painter.drawRect(r);
            }
            double y = r.top() + line;
            for (const QString& text : box.text.split(u'\n')) {
                if (!text.isEmpty()) {
                    painter.drawText(QPointF(r.left(), y), text);
                }
                y += line;
            }
        }
    }
    painter.end();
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
        return 0;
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
        std::printf("working year %d, %zu employees; peak %.0f MB with the database open\n", year,
                    employees.size(), peakMb());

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
                std::printf("kind %d: %d pages, prepared %.3f s, PDF %.3f s (%lld kB), "
                            "peak %.0f MB\n",
                            kind, r->pageCount(), f.wall[0], e.wall[0],
                            static_cast<long long>(QFileInfo(pdfFile).size() / 1024), peakMb());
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
            time(floor, [&] {
                DirectConnection::Totals t;
                directLeaveCardRows(direct, employees, iscBegin, iscEnd, t);
            });
            cards.reset();
            time(ours, [&] { cards = make(3); });
        }
        std::printf("leave cards: %d pages; the floor reads %lld rows\n", cards->pageCount(),
                    static_cast<long long>(rows.rows));
        printPair("leave cards: prepared", floor, ours, 0);

        // ---- the day rows all read at opening, against read in blocks of employees as the
        // report goes; the two alternate, the first round warms the caches
        Figures allRows;
        Figures blocks;
        for (int round = 0; round <= rounds; ++round) {
            Figures a;
            Figures b;
            CDU->LaadAlleDagRijen(begin, end);
            time(a, [&] { cards = make(3); });
            CDU->OpenDagRijen(begin, end);
            time(b, [&] { cards = make(3); });
            if (round > 0) {
                allRows.wall.push_back(a.wall[0]);
                allRows.cpu.push_back(a.cpu[0]);
                blocks.wall.push_back(b.wall[0]);
                blocks.cpu.push_back(b.cpu[0]);
            }
        }
        printPair("leave cards: rows in blocks/at open", allRows, blocks, 1.10);

        // ---- PDF, against a plain QPdfWriter drawing the same boxes
        const QString plainFile = dir.filePath(QStringLiteral("plain.pdf"));
        Figures pdfFloor;
        Figures pdf;
        for (int round = 0; round < rounds; ++round) {
            time(pdfFloor, [&] { plainPdf(*cards, plainFile); });
            time(pdf, [&] { report::exportToFile(*cards, report::ExportFormat::Pdf, pdfFile); });
        }
        printPair("leave cards: PDF", pdfFloor, pdf, 1.25);
        std::printf("   PDF %lld kB, plain %lld kB\n",
                    static_cast<long long>(QFileInfo(pdfFile).size() / 1024),
                    static_cast<long long>(QFileInfo(plainFile).size() / 1024));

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
        std::printf("peak after the leave cards %.0f MB   (target <= 200 MB)\n", peakMb());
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
            time(availabilityFloor, [&] { plainPdf(*availability, plainFile); });
            time(availabilityPdf,
                 [&] { report::exportToFile(*availability, report::ExportFormat::Pdf, pdfFile); });
        }
        printPair("availability: PDF", availabilityFloor, availabilityPdf, 1.25);
        // The time goal holds for 1,000 employees; larger databases only show the time.
        const bool timeGoal = employees.size() <= 1000;
        std::printf("   PDF %lld kB, plain %lld kB   (target <= 10 s at 1,000 employees%s)\n",
                    static_cast<long long>(QFileInfo(pdfFile).size() / 1024),
                    static_cast<long long>(QFileInfo(plainFile).size() / 1024),
                    !timeGoal                              ? ""
                    : median(availabilityPdf.wall) <= 10.0 ? ", met"
                                                           : ", missed");
        const QString csvFile = dir.filePath(QStringLiteral("availability.csv"));
        Figures csv;
        time(csv, [&] { report::exportToFile(*availability, report::ExportFormat::Csv, csvFile); });
        printOne("availability: CSV", csv, digest(csvFile).constData());
        std::printf("peak memory %.0f MB   (target <= 200 MB)\n", peakMb());
        if (!dialogs.shown().empty()) {
            std::printf("messages: %s\n", qUtf8Printable(dialogs.texts().join(u'|')));
        }
        ToonRapportvoorbeeld = nullptr;
        availability.reset();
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
