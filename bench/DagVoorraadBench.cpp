// Runs over the whole staff that read every employee's day rows of the working
// year, as the program makes them, on a private copy of the generated database:
// - the leave cards of all employees prepared (the report runner, the report's
//   data prepared as the program does);
// - free days for all employees: a week of ATV booked for each employee in the
//   calendar's order, each year saved whole.
// Beside them, the least that reading those rows costs: every employee's rows of
// the working year fetched straight on the client library, one query per
// employee (the run's own reading, without the program).
// One round a process: the first leave cards warm the caches, the second is
// timed, then that fetch, then the free days (the week given, so that every
// round books days that are still free). The digests show the work's outcome,
// to compare between builds. Prints figures; never fails.
//
//   bench_dagvoorraad [database file] [week]
//
// Lines of the form "RESULT <what> <clock s> <processor s>" are for the script
// that alternates two builds (bench/builds_vergelijken.sh).

#include "BenchDataModule.h"
#include "BenchDatabase.h"
#include "DirectFetch.h"
#include "core/basis/Datumfuncties.h"
#include "core/basis/Inlogwaarden.h"
#include "core/dagen/JaarDagen.h"
#include "core/gegevens/CDU_SA.h"
#include "core/gegevens/WerknemerJaar.h"
#include "core/kalender/Kalenderopdrachten.h"
#include "core/rapporten/CDMRapporten.h"
#include "core/rapporten/FormRapGen2.h"
#include "fb/DateTimeSerial.h"
#include "fb/FbError.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"
#include "report/ReportError.h"
#include "system/Clock.h"
#include "system/Folders.h"
#include "testutils/ScriptedDialogs.h"
#ifndef KV_BENCH_ROWS_AT_OPEN
#include "core/gegevens/DagRijen.h"
#endif

#include <QCryptographicHash>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

// The text and place of every box of every page.
QByteArray reportDigest(const report::PreparedReport& prepared) {
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (int p = 0; p < prepared.pageCount(); ++p) {
#ifdef KV_BENCH_ROWS_AT_OPEN
        const report::Page& page = prepared.pages[static_cast<std::size_t>(p)];
#else
        const report::Page page = prepared.pageAt(p);
#endif
        for (const report::Box& box : page.boxes) {
            hash.addData(box.text.toUtf8());
            hash.addData(QByteArray(QByteArray::number(box.rectMm.x()) + ' ' +
                                    QByteArray::number(box.rectMm.y())));
        }
    }
    return hash.result().toHex().left(16);
}

// The day rows of the period as stored: count and a digest of their keys and times.
QByteArray periodDigest(fb::Attachment& attachment, double first, double last) {
    fb::Transaction t(attachment, fb::TransactionOptions::readCommittedNoWait());
    fb::TransactionScope scope(t);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    int rows = 0;
    {
        fb::Statement s(t, QStringLiteral("select WERKNEMERNUMMER, DAG, TIJDSOORT, BEGINTIJD, "
                                          "EINDTIJD from DAG where DAG between ? and ? order by "
                                          "WERKNEMERNUMMER, DAG, TIJDSOORT"));
        s.execute({fb::Value::date(first), fb::Value::date(last)});
        while (s.fetch()) {
            ++rows;
            for (int c = 0; c < 5; ++c) {
                hash.addData(QByteArray(QByteArray::number(s.value(c).toDouble(), 'f', 6) + ' '));
            }
        }
    }
    scope.commit();
    return QByteArray::number(rows) + " rows " + hash.result().toHex().left(16);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv); // the report engine measures text with the fonts
    testutils::ScriptedDialogs dialogs;
    const BenchDatabase database(argc, argv);
    if (!database.copied()) {
        return 1;
    }
    const int week = argc > 2 ? std::atoi(argv[2]) : 0;
    sys::setProgramFolder(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin"));

    try {
        const int year = fixClockInLastYearWithDays(database.params());
        connectDataModule(database.params());
        Stopwatch opening;
        if (!openDataModule(dialogs)) {
            return 0;
        }
        std::printf("RESULT opening %.3f %.3f\n", opening.wall(), opening.cpu());
        ZetWerkjaar(static_cast<std::uint16_t>(year));
        DMRapporten = std::make_unique<TDMRapporten>();

        // ---- leave cards of all employees
        std::optional<report::PreparedReport> shown;
        ToonRapportvoorbeeld = [&shown](report::PreparedReport r) {
            shown = std::move(r);
        };
        const auto cards = [&] {
            shown.reset();
            RapportMaken(1, 3, -1, DatumVanJMD(year, 1, 1), DatumVanJMD(year, 12, 31));
            if (!shown) {
                throw report::Error(QStringLiteral("the leave cards showed nothing"));
            }
        };
        cards(); // warms the caches
        Stopwatch t;
        cards();
        std::printf("RESULT leavecards %.3f %.3f\n", t.wall(), t.cpu());
        std::printf("leave cards: %d pages, digest %s\n", shown->pageCount(),
                    reportDigest(*shown).constData());
        shown.reset();
        ToonRapportvoorbeeld = nullptr;
        DMRapporten.reset();

        // ---- every employee's rows of the year, straight on the client library
        const std::vector<TWerknemerRef> staff = WerknemersVan(*CDU->TbWerknemer);
        {
            DirectConnection direct(database.params().database);
            const auto rows = direct.prepare(DagRijenQuery());
            const std::int64_t begin = fb::serialToIscDate(DatumVanJMD(year, 1, 1));
            const std::int64_t end = fb::serialToIscDate(DatumVanJMD(year, 12, 31));
            DirectConnection::Totals read;
            t.start();
            for (const TWerknemerRef& w : staff) {
                rows->run({w.Nummer, begin, end}, &read);
            }
            direct.commit();
            std::printf("RESULT yearrows %.3f %.3f\n", t.wall(), t.cpu());
            std::printf("year rows fetched straight: %lld rows of %zu employees\n",
                        static_cast<long long>(read.rows), staff.size());
        }

        // ---- free days for all employees, in the calendar's order
        const int first = 7 * (1 + week % 50);
        const int last = first + 4;
        TAlleWerknemersDiensten services;
        // The run's own year, as the calendar's command over all employees has it.
        const auto jaar = std::make_unique<TWerknemerJaar>(static_cast<std::uint16_t>(year));
        services.Laad = [&jaar, year](std::int32_t e) {
            LaadJaarDagen(*jaar, e, year, jaar->JaarDagen);
        };
#ifdef KV_BENCH_ROWS_AT_OPEN
        services.Bewaar = [&jaar] {
            return BewaarJaarDagen(*jaar).Opgeslagen();
        };
#else
        services.Bewaar = [&jaar] {
            return BewaarJaarDagenZonderMelding(*jaar);
        };
#endif
        services.Voortgang = [](int, int) {
            return true;
        };
        TAlleWerknemersUitkomst outcome;
        t.start();
        {
#ifndef KV_BENCH_ROWS_AT_OPEN
            std::vector<std::int32_t> numbers;
            for (const TWerknemerRef& w : staff) {
                numbers.push_back(w.Nummer);
            }
            const TDagVoorraad rows(std::move(numbers), jaar->WerkjaarBegin, jaar->WerkjaarEinde);
#endif
            outcome = VoerUitBijAlleWerknemers(
                *jaar, staff,
                [&jaar, first, last](TJaarDagen& d) {
                    RoosterVrijeDagen(*jaar, d, 3, first, last);
                },
                services);
        }
        std::printf("RESULT freedays %.3f %.3f\n", t.wall(), t.cpu());
        std::printf(
            "free days (day %d-%d): %d of %zu saved, %lld failed; stored %s\n", first, last,
            outcome.Opgeslagen, staff.size(), static_cast<long long>(outcome.Mislukt.size()),
            periodDigest(CDU->IBDatabase1, jaar->WerkjaarBegin + first, jaar->WerkjaarBegin + last)
                .constData());
        std::printf("peak memory %.0f MiB\n", peakMiB());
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
