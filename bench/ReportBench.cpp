// Report engine benchmark: a leave card per employee (13 rows of 31 day cells,
// with totals) for 1,000 employees, prepared and exported to PDF and XLSX.
// Beside each export it measures the floor for the same output: the same
// boxes and texts written through our own PDF writer without any layout
// (bench/PdfFloor.h), so that ratio is the cost of our layout, not of the
// writer; the same cells written straight into a workbook. Floor and ours
// alternate, the side that goes first turning round each round; each figure is
// the median of the rounds, the ratio the median of the rounds' own ratios with
// their least and most. It names no goal. Prints figures; never fails.
//
//   bench_report [employees] [rounds]

#include "BenchFigures.h"
#include "PdfFloor.h"
#include "report/DataSource.h"
#include "report/Exports.h"
#include "report/Report.h"
#include "report/TemplateReader.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

const char* kTemplate = R"(<report name="Verlofkaart">
  <page size="A4" orientation="landscape" left="10" top="10" right="10" bottom="10"/>
  <pageFooter height="6">
    <memo x="200" y="0" width="77" height="5" align="right" size="8">Pagina [PAGE#] van [TOTALPAGES]</memo>
  </pageFooter>
  <master source="Werknemer" newPage="true">
    <band height="10" prepare="VPREPAREDATA">
      <memo x="0" y="0" width="120" height="8" size="12" bold="true">[NAAM], [VOORNAAM]</memo>
      <memo x="120" y="0" width="80" height="8" align="right">Verlofrecht: [VTOTAALVERLOFRECHT]</memo>
    </band>
    <crosstab rows="CrossRow" columns="CrossColumn">
      <rowHeader width="22" height="9">
        <memo x="0" y="0" width="22" height="9" frame="all" size="7" bold="true">[MASTER POSITION]</memo>
      </rowHeader>
      <cell width="7" height="9">
        <memo x="0" y="0" width="7" height="9" frame="all" size="5" align="right"
              fillIf="[VISZATZONDAG]" fillIfColor="#d0d0d0">[CELL]</memo>
      </cell>
      <rowTrailer width="38" height="9">
        <memo x="0" y="0" width="38" height="9" frame="all" size="6">[MAANDTOTAAL]</memo>
      </rowTrailer>
      <footer height="8">
        <memo x="0" y="1" width="60" height="6">Opgenomen: [TOTVERLOF]</memo>
        <memo x="60" y="1" width="60" height="6">Resterend: [TOTRESTVERLOF]</memo>
      </footer>
    </crosstab>
  </master>
</report>)";

// A figure's median per page, and against its floor (none: empty) per round.
void line(const char* what, const std::vector<double>& ours, const std::vector<double>& floor,
          int pages) {
    const double o = median(ours);
    std::printf("%-22s %9.3f s  %8.3f ms/page", what, o, 1000 * o / pages);
    if (!floor.empty()) {
        const double f = median(floor);
        const Spread r = roundRatios(floor, ours);
        std::printf("   floor %8.3f s  %8.3f ms/page   ratio %5.2f (%.2f-%.2f)", f,
                    1000 * f / pages, r.median, r.min, r.max);
    }
    std::printf("   peak %.0f MiB\n", peakMiB());
}

// Adds the time of a piece of work to a side's figures.
void time(std::vector<double>& figures, const std::function<void()>& work) {
    const Stopwatch t;
    work();
    figures.push_back(t.wall());
}

// The same cells written straight into a workbook, one row per box row.
void xlsxFloor(const report::PreparedReport& prepared, const QString& file) {
    lxw_workbook* workbook = workbook_new(file.toUtf8().constData());
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Rapport");
    lxw_row_t row = 0;
    for (int p = 0; p < prepared.pageCount(); ++p) {
        const report::Page page = prepared.pageAt(p);
        double top = -1;
        lxw_col_t col = 0;
        for (const report::Box& box : page.boxes) {
            if (box.rectMm.top() != top) {
                top = box.rectMm.top();
                ++row;
                col = 0;
            }
            if (!box.text.trimmed().isEmpty())
                worksheet_write_string(sheet, row, col, box.text.trimmed().toUtf8().constData(),
                                       nullptr);
            ++col;
        }
    }
    workbook_close(workbook);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int employees = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;

    int employee = 0;
    int row = 0;
    int column = 0;
    report::UserSource staff({[&] { employee = 0; },
                              [&] { ++employee; },
                              {},
                              [&](const QString& name) -> std::optional<QVariant> {
                                  if (name == QLatin1String("NAAM"))
                                      return QStringLiteral("Achternaam%1").arg(employee);
                                  if (name == QLatin1String("VOORNAAM"))
                                      return QStringLiteral("Voornaam");
                                  return std::nullopt;
                              }},
                             employees);
    report::UserSource rows({[&] { row = 0; }, [&] { ++row; }, {}, {}}, 13);
    report::UserSource columns({[&] { column = 0; }, [&] { ++column; }, {}, {}}, 31);
    report::Report report;
    report.setSource(QStringLiteral("Werknemer"), &staff);
    report.setSource(QStringLiteral("CrossRow"), &rows);
    report.setSource(QStringLiteral("CrossColumn"), &columns);
    long handlerCalls = 0;
    // Values shaped like the leave card's: most days empty, some with leave
    // and ATV hours on separate lines.
    report.setValueHandler([&](const QString& name, QVariant& value) {
        ++handlerCalls;
        if (name == QLatin1String("CELL")) {
            if (row == 0)
                value = column + 1;
            else if ((employee + row * 31 + column) % 9 == 0)
                value = QStringLiteral("8,00\r\n 2,00\r\n");
            else
                value = QStringLiteral("\r\n");
        } else if (name == QLatin1String("MASTER POSITION")) {
            value = row == 0 ? QStringLiteral("Maand/Dag") : QStringLiteral("Maand %1").arg(row);
        } else if (name == QLatin1String("MAANDTOTAAL")) {
            value = row == 0 ? QStringLiteral("Totaal")
                             : QStringLiteral("Verlof 16,00\r\nATV 4,00\r\n");
        } else if (name == QLatin1String("VISZATZONDAG")) {
            value = column % 7 >= 5;
        } else if (name.startsWith(QLatin1String("TOT")) ||
                   name.startsWith(QLatin1String("VTOT"))) {
            value = QStringLiteral("  120,00 uren");
        }
    });
    report.setTemplate(report::parseTemplate(kTemplate, QStringLiteral("bench.frf")));

    std::printf("Report engine: %d employees, a 13 x 31 cross-tab each; median of %d rounds\n",
                employees, rounds);
    const Stopwatch t;
    const report::PreparedReport prepared = report.prepare();
    const double prepareSeconds = t.wall();
    const int pages = prepared.pageCount();
    size_t boxes = 0;
    for (int p = 0; p < pages; ++p)
        boxes += prepared.pageAt(p).boxes.size();
    std::printf("%d pages, %zu boxes, %ld value-handler calls\n", pages, boxes, handlerCalls);
    line("prepare", {prepareSeconds}, {}, pages);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("a.pdf"));
    const QString xlsx = dir.filePath(QStringLiteral("a.xlsx"));
    const QString floorPdf = dir.filePath(QStringLiteral("floor.pdf"));
    const QString floorXlsx = dir.filePath(QStringLiteral("floor.xlsx"));
    std::vector<double> ours;
    std::vector<double> floor;
    for (int round = 0; round < rounds; ++round) {
        alternate(
            round,
            [&] {
                time(ours, [&] { report::exportToFile(prepared, report::ExportFormat::Pdf, pdf); });
            },
            [&] { time(floor, [&] { writeFloorPdf(prepared, floorPdf); }); });
    }
    line("export PDF", ours, floor, pages);
    std::printf("   (the PDF floor writes the same boxes through our own PDF writer without "
                "layout: the ratio is the cost of our layout, not of the writer)\n");
    ours.clear();
    floor.clear();
    for (int round = 0; round < rounds; ++round) {
        alternate(
            round,
            [&] {
                time(ours,
                     [&] { report::exportToFile(prepared, report::ExportFormat::Xlsx, xlsx); });
            },
            [&] { time(floor, [&] { xlsxFloor(prepared, floorXlsx); }); });
    }
    line("export XLSX", ours, floor, pages);
    ours.clear();
    time(ours, [&] {
        report::exportToFile(prepared, report::ExportFormat::Csv,
                             dir.filePath(QStringLiteral("a.csv")));
    });
    line("export CSV", ours, {}, pages);
    return 0;
}
