// The conversion of a generated older-edition data set (1,000 employees with appointment,
// address, leave, sickness and assignment rows, and two day rows for every working day of a
// year), against the floor for the same rows: inserting them raw through the Firebird layer,
// one prepared statement per table, in one transaction. Both write into a fresh copy of the
// template with the embedded engine. The two alternate, each round into fresh files, the side
// that goes first turning round. Prints rows, the median times and rates of the rounds with
// their least and most, and the ratio of the rates as the median of the rounds' own ratios with
// their least and most (target: the conversion at least half the raw insert rate). Never fails.
//
//   bench_convert [employees] [rounds]

#include "BenchFigures.h"
#include "convert/Conversie.h"
#include "fb/FbError.h"
#include "fb/Statement.h"
#include "paradox/ParadoxTable.h"
#include "system/FileCopy.h"
#include "system/Folders.h"
#include "system/UserSettings.h"
#include "testutils/OudeEditie.h"
#include "testutils/ScriptedDialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <vector>

namespace {

// Both sides start from this template, the empty database that the build places under
// `KV_OUTPUT_DIR`.
QString templateFile() {
    return QStringLiteral(KV_OUTPUT_DIR "/DATASTRUC/DATASTRUC_KV.kdb");
}

// Only the file and the user are set; the other connection fields keep their defaults.
fb::ConnectParams params(const QString& file) {
    fb::ConnectParams p;
    p.database = file;
    p.user = QStringLiteral("SYSDBA");
    return p;
}

// Inserts every row of the data set the way the conversion writes it, values taken from
// memory: the floor of the work.
long long rawInsert(const QString& file, const testutils::OudeGegevens& g) {
    fb::Attachment a;
    a.connect(params(file));
    // Every table is filled in this one transaction, committed only after the last insert.
    fb::Transaction tx(a);
    long long rows = 0;
    // Prepares `sql` once, then executes it for each row of `t`. `fields[i]` picks the row column
    // bound to parameter i, and a negative index binds an empty Value. `rows` counts across all
    // tables.
    const auto insertAll = [&](const QString& sql, const testutils::OudeTabel& t,
                               const std::vector<int>& fields) {
        fb::Statement s(tx, sql);
        // Reused for every row; each slot is overwritten before each execute.
        std::vector<fb::Value> values(fields.size());
        for (const auto& row : t.rijen) {
            for (std::size_t i = 0; i < fields.size(); ++i) {
                values[i] = fields[i] < 0 ? fb::Value() : row[static_cast<std::size_t>(fields[i])];
            }
            s.execute(values);
            ++rows;
        }
    };
    insertAll(
        QStringLiteral("INSERT INTO WERKNEMER (WERKNEMERNUMMER, NAAM, VOORNAAM, GEBOORTEDATUM, "
                       "SOFINUMMER, GESLACHT, AFDELING, LABEL, INDIENSTTREDING) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        g.werknemers, {0, 1, 2, 3, 4, 5, 6, 7, 8});
    insertAll(
        QStringLiteral("INSERT INTO AANSTELLINGEN (WERKNEMERNUMMER, BEGINDATUM, EINDDATUM, SOORT, "
                       "CONTRACTUREN, FLEXUREN, ROOSTERDUUR, TIJDSTEMPEL) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        g.aanstellingen, {0, 1, 1, 3, 4, 5, 6, 7});
    insertAll(
        QStringLiteral("INSERT INTO NAW (WERKNEMERNUMMER, VOORLETTERS, TITEL, ADRES, POSTCODE, "
                       "PLAATS, TELEFOON, EMAIL) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        g.naw, {0, 1, 2, 3, 4, 5, 6, 7});
    insertAll(QStringLiteral(
                  "INSERT INTO VERLOF (WERKNEMERNUMMER, JAAR, TEGOEDVERLOFUREN, VERLOFTOESLAG, "
                  "ZIEKTEDAGENTOT1JAN, UITBETAALDEATV, UITBETAALDVERLOF, GRONDSLAG) "
                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
              g.verlof, {0, 1, 2, 3, 4, 5, 6, 7});
    insertAll(
        QStringLiteral("INSERT INTO ZIEK (WERKNEMERNUMMER, ZIEKMELDING, BETERMELDING, "
                       "BEGINZWANGERSCHAPSVERLOF, EINDEBEVALLINGSVERLOF) VALUES (?, ?, ?, ?, ?)"),
        g.ziek, {0, 1, 2, 3, 4});
    insertAll(
        QStringLiteral("INSERT INTO DAG (WERKNEMERNUMMER, DAG, TIJDSOORT, BEGINTIJD, EINDTIJD, "
                       "TIJDSTEMPEL) VALUES (?, ?, ?, ?, ?, ?)"),
        g.dag, {0, 1, 2, 3, 4, 5});
    // CAO's column list is read from the catalogue instead of being written out: parameters 0 to
    // 73 bind the first 74 columns of each row in order.
    std::vector<int> caoFields;
    QStringList marks;
    for (int i = 0; i < 74; ++i) {
        caoFields.push_back(i);
        marks.append(QStringLiteral("?"));
    }
    // Ordering by `RDB$FIELD_POSITION` yields the names in table order; TRIM drops the padding of
    // the catalogue's fixed-width name column.
    fb::Statement columns(
        tx, QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS "
                           "WHERE RDB$RELATION_NAME = 'CAO' ORDER BY RDB$FIELD_POSITION"));
    columns.execute();
    QStringList names;
    // Stops at 74 names so the column list matches the 74 markers built above.
    while (columns.fetch() && names.size() < 74) {
        names.append(columns.value(0).toString());
    }
    insertAll(QStringLiteral("INSERT INTO CAO (") + names.join(QStringLiteral(", ")) +
                  QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) +
                  QLatin1Char(')'),
              g.cao, caoFields);
    insertAll(QStringLiteral("INSERT INTO CAOLIJST (WERKNEMERNUMMER, CAONUMMER) VALUES (?, ?)"),
              g.caolijst, {0, 1});
    insertAll(
        QStringLiteral("INSERT INTO NUMMER (WERKNEMERNUMMER, CAONUMMER, TAAKNUMMER, \"OFFSET\") "
                       "VALUES (?, ?, ?, ?)"),
        g.nummer, {0, 1, 2, 3});
    tx.commit();
    return rows;
}

// Sums COUNT(*) over the same nine tables that `rawInsert` fills, so the two sides' rates divide
// comparable totals.
long long countRows(const QString& file) {
    fb::Attachment a;
    a.connect(params(file));
    fb::Transaction tx(a);
    long long rows = 0;
    for (const char* table : {"WERKNEMER", "AANSTELLINGEN", "NAW", "VERLOF", "ZIEK", "DAG", "CAO",
                              "CAOLIJST", "NUMMER"}) {
        rows +=
            fb::selectRow(tx, QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(table))
                .at(0)
                .toInt64();
    }
    return rows;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // `atoi` gives 0 for text that is not a number; `max` then keeps at least one employee and one
    // round.
    const int employees = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    try {
        QTemporaryDir dir;
        testutils::ScriptedDialogs dialogs; // answers OK, shows nothing
        // Points the user settings at a file in the temporary folder, so the run never writes the
        // user's own settings.
        sys::setUserSettingsFile(dir.filePath(QStringLiteral("settings.conf")));
        const QString program = dir.filePath(QStringLiteral("prog"));
        // The program folder that `setProgramFolder` names below gets its own copy of the template
        // under DATASTRUC.
        QDir().mkpath(program + QStringLiteral("/DATASTRUC"));
        if (!sys::copyFile(templateFile(), program + QStringLiteral("/DATASTRUC/DATASTRUC_KV.kdb"),
                           sys::CopyMode::Overwrite)
                 .ok()) {
            std::printf("No template at %s: build the project first.\n",
                        qPrintable(templateFile()));
            // A missing template is reported and the program still exits with 0.
            return 0;
        }
        sys::setProgramFolder(program);

        // A fixed year means every run generates the same data set for a given employee count.
        const int year = 2009;
        Stopwatch t;
        // The stopwatch covers generating the data set in memory as well as writing it as Paradox
        // tables.
        testutils::OudeGegevens g = testutils::GroteOudeGegevens(employees, year);
        const QString source = dir.filePath(QStringLiteral("oud"));
        g.schrijf(source);
        const double writeTime = t.wall();

        t.start();
        long long oldRows = 0;
        // Reads each written table's row count once; the total is the row figure in the header
        // line.
        for (testutils::OudeTabel* table : g.tabellen()) {
            oldRows += paradox::Table(source, table->naam).rowCount();
        }
        const double readTime = t.wall();

        Times conversions;
        Times rawInserts;
        std::vector<double> convertRates;
        std::vector<double> rawRates;
        long long converted = 0;
        long long raw = 0;
        // Each round converts into its own folder, `nieuw<round>`, removed afterwards. The
        // stopwatch covers `Start` only, not the count that follows. A failed `Start` returns
        // false before any time is recorded.
        const auto convert = [&](int round) {
            const QString target = dir.filePath(QStringLiteral("nieuw%1").arg(round));
            TConversie conversion;
            const Stopwatch c;
            if (!conversion.Start(source, target, AanmakenNieuw)) {
                return false;
            }
            conversions.add(c);
            converted = countRows(conversion.Doelbestand());
            // Rate is rows over seconds; for example, 800,000 rows converted in 20 s give 40,000
            // rows/s.
            convertRates.push_back(static_cast<double>(converted) / conversions.wall.back());
            QDir(target).removeRecursively();
            return true;
        };
        // A fresh template copy per round means the raw inserts never meet rows of an earlier
        // round. The copy itself is outside the timed part.
        const auto insertRaw = [&](int round) {
            const QString rawFile = dir.filePath(QStringLiteral("raw%1.kdb").arg(round));
            sys::copyFile(templateFile(), rawFile, sys::CopyMode::Overwrite);
            const Stopwatch r;
            raw = rawInsert(rawFile, g);
            rawInserts.add(r);
            rawRates.push_back(static_cast<double>(raw) / rawInserts.wall.back());
            QFile::remove(rawFile);
        };
        // Odd rounds insert raw rows first and even rounds convert first. With 3 rounds the order
        // is convert-raw, raw-convert, convert-raw.
        for (int round = 0; round < rounds; ++round) {
            if (round % 2 == 1) {
                insertRaw(round);
            }
            // A failed conversion prints what the scripted dialogs were shown and ends with 0,
            // skipping the remaining rounds and the table.
            if (!convert(round)) {
                std::printf("The conversion failed: %s\n",
                            qPrintable(dialogs.texts().join(QStringLiteral(" | "))));
                return 0;
            }
            if (round % 2 == 0) {
                insertRaw(round);
            }
        }

        std::printf("Older-edition set: %d employees, %lld rows in 9 tables (year %d); median of "
                    "%d alternating rounds (min-max)\n",
                    employees, oldRows, year, rounds);
        std::printf("  writing the Paradox tables (pxlib)      %8.2f s\n", writeTime);
        std::printf("  reading them once (Paradox reader)      %8.2f s\n", readTime);
        // Prints one side as the median wall time with min-max, the median CPU time, the row count
        // of the last round and the rate spread.
        const auto side = [](const char* what, const Times& times, long long rows,
                             const std::vector<double>& rates) {
            const Spread w = spread(times.wall);
            const Spread r = spread(rates);
            std::printf("%-40s %8.2f s (%.2f-%.2f) cpu %8.2f s  %9lld rows  %9.0f rows/s "
                        "(%.0f-%.0f)\n",
                        what, w.median, w.min, w.max, median(times.cpu), rows, r.median, r.min,
                        r.max);
        };
        side("Conversion into a new file", conversions, converted, convertRates);
        side("Raw insert of the same rows (floor)", rawInserts, raw, rawRates);
        // Pairs rates rather than times, so a higher ratio is better. For example, raw 100,000
        // rows/s against a conversion at 60,000 rows/s gives 0.6, which meets the 0.5 target.
        const Spread ratio = roundRatios(rawRates, convertRates);
        std::printf("Conversion rate / raw insert rate         %8.2f (%.2f-%.2f)   (target: at "
                    "least 0.5, %s)\n",
                    ratio.median, ratio.min, ratio.max, ratio.median >= 0.5 ? "met" : "missed");
    } catch (const fb::Error& e) {
        // Database errors and any other standard exceptions are printed with their message; both
        // paths still end with exit code 0.
        std::printf("Database error: %s\n", qPrintable(e.message()));
    } catch (const std::exception& e) {
        std::printf("Error: %s\n", e.what());
    }
    return 0;
}
