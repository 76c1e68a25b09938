// Leave cards (report kind 3) for every employee of the generated 1,000-employee
// database, prepared through the report runner and exported to PDF, against
// the floor for the same work: a raw fetch of the same employees' day rows of
// the working year through the Firebird layer, in the same run. Prints both,
// their ratio (target: at most 5) and the peak memory (target: under 200 MB).
// Never fails.
//
//   bench_rapporten [database file]

#include "BenchDatabase.h"
#include "core/CDMRapporten.h"
#include "core/CDU_SA.h"
#include "core/FormRapGen2.h"
#include "core/Inlogwaarden.h"
#include "core/Werkjaar.h"
#include "fb/DateTimeSerial.h"
#include "fb/FbError.h"
#include "fb/Statement.h"
#include "report/Exports.h"
#include "report/ReportError.h"
#include "system/Clock.h"
#include "system/Folders.h"
#include "testutils/ScriptedDialogs.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QGuiApplication>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv); // the engine measures text with the fonts
    testutils::ScriptedDialogs dialogs;
    const BenchDatabase database(argc, argv);
    if (!database.copied()) {
        return 0;
    }
    const fb::ConnectParams& params = database.params();
    sys::setProgramFolder(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin"));

    try {
        fb::Attachment raw;
        raw.connect(params);
        const int year = lastYearWithDays(raw);
        sys::setFixedNow(QDateTime(QDate(year, 6, 15), QTime(12, 0)));
        const double begin = fb::dateToSerial(QDate(year, 1, 1));
        const double end = fb::dateToSerial(QDate(year, 12, 31));

        Gebruikersnaam = QStringLiteral("SYSDBA");
        Ingelogd = true;
        CDU = std::make_unique<TCDU>();
        CDU->IBDatabase1.connect(params);
        if (!CDU->OpenDatabase()) {
            std::printf("the database did not open: %s\n",
                        qUtf8Printable(dialogs.texts().join(u'|')));
            return 0;
        }
        ZetWerkjaar(static_cast<std::uint16_t>(year));
        DMRapporten = std::make_unique<TDMRapporten>();
        std::vector<std::int32_t> employees;
        data::DataSet& werknemer = *CDU->TbWerknemer;
        for (werknemer.first(); !werknemer.eof(); werknemer.next()) {
            employees.push_back(
                werknemer.fieldByName(QStringLiteral("WERKNEMERNUMMER")).asInteger());
        }
        werknemer.first();
        const double startMb = peakMb();

        long long rows = 0;
        // The best of two raw fetches: the first also warms the caches.
        double rawTime = rawDayFetch(raw, employees, begin, end, rows);
        rawTime = std::min(rawTime, rawDayFetch(raw, employees, begin, end, rows));

        std::optional<report::PreparedReport> kaarten;
        ToonRapportvoorbeeld = [&kaarten](report::PreparedReport r) {
            kaarten = std::move(r);
        };
        QElapsedTimer t;
        // The report as it ran when the opening had read every employee's day rows of the
        // year, against the day rows read in blocks of employees as the report goes; the two
        // alternate, the first round warms the caches.
        std::vector<double> allRows;
        std::vector<double> blocks;
        for (int round = 0; round < 4; ++round) {
            CDU->LaadAlleDagRijen(begin, end);
            t.start();
            RapportMaken(1, 3, -1, begin, end);
            if (round > 0) {
                allRows.push_back(seconds(t));
            }
            CDU->OpenDagRijen(begin, end);
            t.start();
            RapportMaken(1, 3, -1, begin, end);
            if (round > 0) {
                blocks.push_back(seconds(t));
            }
        }
        std::sort(allRows.begin(), allRows.end());
        std::sort(blocks.begin(), blocks.end());
        t.start();
        RapportMaken(1, 3, -1, begin, end);
        const double prepareTime = seconds(t);
        t.start();
        QByteArray pdf;
        if (kaarten) {
            pdf = report::exportToBytes(*kaarten, report::ExportFormat::Pdf);
        }
        const double pdfTime = seconds(t);
        const double ours = prepareTime + pdfTime;

        std::printf("working year %d: %zu employees, %lld day rows of the year\n", year,
                    employees.size(), rows);
        std::printf("raw fetch of the day rows, one query per employee  %8.3f s\n", rawTime);
        std::printf("leave cards: prepared                              %8.3f s   %d pages\n",
                    prepareTime, kaarten ? kaarten->pageCount() : 0);
        std::printf("  every day row read at opening (median of 3)      %8.3f s\n",
                    allRows[allRows.size() / 2]);
        std::printf("  day rows read in blocks as it goes (median of 3) %8.3f s   ratio %5.2f   "
                    "(target <= 1.10)\n",
                    blocks[blocks.size() / 2],
                    blocks[blocks.size() / 2] / allRows[allRows.size() / 2]);
        std::printf("leave cards: exported to PDF                       %8.3f s   %lld kB\n",
                    pdfTime, static_cast<long long>(pdf.size() / 1024));
        std::printf("leave cards: together                              %8.3f s   ratio to the "
                    "raw fetch %6.2f   (target <= 5)\n",
                    ours, ours / rawTime);
        std::printf("peak memory %.0f MB (%.0f MB with the database open)   (target < 200 MB)\n",
                    peakMb(), startMb);
        if (!dialogs.shown().empty()) {
            std::printf("messages: %s\n", qUtf8Printable(dialogs.texts().join(u'|')));
        }
        ToonRapportvoorbeeld = nullptr;
        kaarten.reset();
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
