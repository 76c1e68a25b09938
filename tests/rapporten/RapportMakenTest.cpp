// The report runner on the demo database: every kind prepares and exports,
// the leave card and leave overview of one employee match their golden CSV,
// and everything the runner changes is put back.

#include "databron/DemoFixture.h"

#include "DemoData.h"
#include "core/beheer/Jaarovergang.h"
#include "core/gegevens/CDU_SA.h"
#include "core/gegevens/DagRijen.h"
#include "core/rapporten/CDMRapporten.h"
#include "core/rapporten/FormRapGen2.h"
#include "report/Exports.h"
#include "report/PageRenderer.h"
#include "report/ReportError.h"
#include "system/Folders.h"
#include "testutils/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <map>
#include <optional>
#include <vector>

namespace {

using databrontest::Datum;

#ifndef KV_RAPPORTEN_GOLDEN
#error "KV_RAPPORTEN_GOLDEN must name the folder of the golden files"
#endif

// The employee whose leave card and overview are checked by hand.
const QString kGoldenWerknemer = QStringLiteral("Jansen");

// Fixture on the demo database. SetUp points the program folder at the test output folder, catches
// every report the runner would preview into getoond instead of showing it, and builds a fresh
// TDMRapporten. TearDown releases the module, then clears both hooks, the program folder and the
// two hide flags, so a test that fails halfway leaves no hook or flag for the next test.
class Rapporten : public databrontest::DemoTest {
protected:
    void SetUp() override {
        DemoTest::SetUp();
        // When the base setup failed there is no usable database, so no report module is built.
        if (HasFatalFailure()) {
            return;
        }
        // Report templates are looked up under this folder.
        // OntbrekendSjabloonIsEenFoutMetDeBestandsnaam swaps it for an empty folder to get the
        // missing-template error.
        sys::setProgramFolder(testutils::outputDir());
        // Each report is moved into getoond. Tests learn whether a run showed nothing, one report
        // or more by counting this vector.
        ToonRapportvoorbeeld = [this](report::PreparedReport r) {
            getoond.push_back(std::move(r));
        };
        DMRapporten = std::make_unique<TDMRapporten>();
        // Messages raised while opening or building the module would otherwise count against the
        // tests' checks that dialogs.texts() is empty.
        dialogs.clear();
    }
    void TearDown() override {
        DMRapporten.reset();
        ToonRapportvoorbeeld = nullptr;
        MaakRapportVoortgang = nullptr;
        sys::setProgramFolder(QString());
        // Both flags are set by DeRolBepaaltWelkeSoortenMogen. Resetting them here keeps a failed
        // assertion there from hiding report kinds in later tests.
        VerbergRoosterrapporten = false;
        VerbergZiekterapporten = false;
        DemoTest::TearDown();
    }

    // The report the runner showed last; fails the test when it showed none.
    const report::PreparedReport& Laatste() {
        // The EXPECT marks the test failed but lets it go on. The static empty report gives
        // callers something valid to export instead of reading past the end of getoond.
        EXPECT_FALSE(getoond.empty());
        static const report::PreparedReport leeg;
        return getoond.empty() ? leeg : getoond.back();
    }

    // Exports the prepared report as CSV and decodes it as UTF-8, so tests can search its text for
    // labels and figures.
    static QString Csv(const report::PreparedReport& r) {
        return QString::fromUtf8(report::exportToBytes(r, report::ExportFormat::Csv));
    }

    static QString Uitvoer(const QString& naam) {
        // Creates the rapporten subfolder on every call; mkpath succeeds when the folder already
        // exists.
        QDir().mkpath(testutils::testOutputDir() + QStringLiteral("/rapporten"));
        return testutils::testOutputDir() + QStringLiteral("/rapporten/") + naam;
    }

    // The employee numbers with a sickness row in the demo, by gender.
    std::int32_t EersteMetGeslacht(const QString& geslacht) {
        // Despite the comment above, this takes the first employee by NAAM with the given GESLACHT
        // ("first 1" keeps one row). It returns 0 when there is none, which callers reject with
        // ASSERT_NE.
        const auto rijen = Rijen(QStringLiteral("select first 1 WERKNEMERNUMMER from WERKNEMER "
                                                "where GESLACHT = ? order by NAAM"),
                                 {geslacht});
        return rijen.empty() ? 0 : rijen.front().value("WERKNEMERNUMMER").toInt();
    }
    void KiesNummer(std::int32_t nummer) {
        // Moves the employee table's cursor. Runs with alle = 0 report on that current row, as
        // BevallingsoverzichtVanEenWerknemer shows by finding a single employee in the output.
        ASSERT_TRUE(CDU->TbWerknemer->locate(QStringLiteral("WERKNEMERNUMMER"), {nummer}));
    }

    // Reports in the order the runner showed them. Tests clear it before each run whose count they
    // check.
    std::vector<report::PreparedReport> getoond;
};

TEST_F(Rapporten, ElkeSoortWordtVoorbereidEnGeexporteerd) {
    // alle is 1 for all employees and 0 for the current one; soort is the report kind; selectie is
    // passed through unchanged; van and tot are the period as Datum values. Kinds 9 to 11 get zero
    // dates.
    struct Geval {
        int alle, soort, selectie;
        double van, tot;
    };
    const double b = Datum(jaar, 1, 1);
    const double e = Datum(jaar, 12, 31);
    const double maart = Datum(jaar, 3, 1);
    const double maartEind = Datum(jaar, 3, 31);
    // Kinds 0 to 12 each appear at least once. Kinds 0 and 1 run for one employee over 1 to 14
    // March and for all employees over 1 to 2 March.
    const Geval gevallen[] = {
        {0, 0, -1, maart, Datum(jaar, 3, 14)},
        {1, 0, -1, maart, Datum(jaar, 3, 2)},
        {0, 1, -1, maart, Datum(jaar, 3, 14)},
        {1, 1, -1, maart, Datum(jaar, 3, 2)},
        {1, 2, -1, maart, maartEind},
        {1, 3, -1, b, e},
        {1, 4, -1, b, e},
        {1, 5, 0, b, e},
        {1, 6, -1, b, e},
        {1, 7, -1, b, e},
        {1, 8, 0, b, e},
        {0, 9, 0, 0, 0},
        {0, 10, 0, 0, 0},
        {1, 11, 0, 0, 0},
        {1, 12, -1, maart, maartEind},
    };
    for (const Geval& g : gevallen) {
        // Labels every failure in the loop with the kind and alle value, e.g. "kind 5 alle 1".
        SCOPED_TRACE(testing::Message() << "kind " << g.soort << " alle " << g.alle);
        getoond.clear();
        RapportMaken(g.alle, g.soort, g.selectie, g.van, g.tot);
        // ASSERT stops the whole loop, because the checks below read getoond.front().
        ASSERT_EQ(getoond.size(), 1u);
        const report::PreparedReport& r = getoond.front();
        EXPECT_GT(r.pageCount(), 0);
        const QByteArray pdf = report::exportToBytes(r, report::ExportFormat::Pdf);
        // Every PDF file starts with the "%PDF" header, so this checks that the PDF export
        // produced real output.
        EXPECT_TRUE(pdf.startsWith("%PDF"));
        const QString csv = Csv(r);
        EXPECT_FALSE(csv.trimmed().isEmpty());
        // The file name pairs kind and alle, e.g. soort5_1 for kind 5 over all employees, so the
        // files of the fifteen cases do not overwrite each other.
        const QString naam = QStringLiteral("soort%1_%2").arg(g.soort).arg(g.alle);
        report::exportToFile(r, report::ExportFormat::Pdf, Uitvoer(naam + QStringLiteral(".pdf")));
        report::exportToFile(r, report::ExportFormat::Csv, Uitvoer(naam + QStringLiteral(".csv")));
        // The runner must put the selected data source back to 0 after every kind.
        EXPECT_EQ(Databron, 0);
        // The texts are joined with '|' so that a failure prints every unexpected message.
        EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
    }
}

// With statutory leave carried into the year, the leave card's and the overview's rest charge
// the leave before 1 July to the carried hours first: they show what the year transition
// carries over, statutory and above-statutory together.
TEST_F(Rapporten, RestVerlofIsWatDeJaarovergangMeeneemt) {
    const std::int32_t w = Kies(kGoldenWerknemer);
    // 10.375 h carried, 10 h before 1 July and 20 h after; 80 h statutory, 200 h in all.
    MaakVerlofjaar(w, 991, 80, 120, 10.375,
                   {{2, 10, 8}, {3, 10, 2}, {8, 4, 8}, {8, 5, 8}, {9, 9, 4}});
    // The arguments are in minutes: 10.375 h carried is 622.5, 10 h before July is 600, the 30 h
    // taken in all is 1800, 80 h statutory is 4800 and 200 h is 12000. The carried statutory and
    // above-statutory minutes are summed and turned back into hours.
    const TVerlofOverdracht over =
        BerekenOverdracht(10.375 * 60, 10 * 60, 30 * 60, 80 * 60, 200 * 60);
    // "%7.2f" pads to seven characters, so 180.0 becomes " 180.00" and then " 180,00" after the
    // comma swap. This matches how the report prints the rest.
    const QString rest = QString::asprintf("%7.2f", (over.Wettelijk + over.Bovenwettelijk) / 60.0)
                             .replace(QLatin1Char('.'), QLatin1Char(','));
    // Pins the derived figure first, so a wrong report value below is not confused with a change
    // in BerekenOverdracht.
    ASSERT_EQ(rest, QStringLiteral(" 180,00"));

    KiesNummer(w);
    RapportMaken(0, 3, -1, Datum(jaar, 1, 1), Datum(jaar, 12, 31));
    const QString kaart = Csv(Laatste());
    // 30,00 is the 10 h before July plus the 20 h after. The trailing ';' ends the CSV field, so a
    // longer number cannot match.
    EXPECT_TRUE(kaart.contains(QStringLiteral("Opgenomen verlof:   30,00;")))
        << kaart.toStdString();
    EXPECT_TRUE(kaart.contains(QStringLiteral("Resterend verlof: ") + rest + QLatin1Char(';')))
        << kaart.toStdString();

    // The employee is selected again so that the overview does not depend on where the leave card
    // run left the cursor.
    KiesNummer(w);
    RapportMaken(0, 4, -1, Datum(jaar, 1, 1), Datum(jaar, 12, 31));
    const QString overzicht = Csv(Laatste());
    EXPECT_TRUE(overzicht.contains(QStringLiteral("Dit jaar opgenomen verlof:   30,00 uren. "
                                                  "Resterend verlof: ") +
                                   rest + QStringLiteral(" uren")))
        << overzicht.toStdString();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
}

// The year transition carries what the leave card shows as the rest, also for an employee
// without a leave row for the year: no balances count then, not those of the year before.
TEST_F(Rapporten, JaarovergangNeemtDeRestVanDeVerlofkaartMee) {
    // This employee gets its row for the working year deleted. The checks below make sure it still
    // has a positive credit in the year before.
    constexpr std::int32_t zonderRij = 12;
    const std::int32_t metRij = Kies(kGoldenWerknemer);
    ASSERT_EQ(Rijen(QStringLiteral("select * from VERLOF where WERKNEMERNUMMER = ? and JAAR = ?"),
                    {metRij, jaar})
                  .size(),
              1u);
    // The row of the year before holds hours that a stale read would count again.
    const auto vorig = Rijen(QStringLiteral("select TEGOEDVERLOFUREN from VERLOF where "
                                            "WERKNEMERNUMMER = ? and JAAR = ?"),
                             {zonderRij, jaar - 1});
    ASSERT_EQ(vorig.size(), 1u);
    // A positive credit in the year before is what would show up on the card if the report read
    // last year's balance.
    ASSERT_GT(vorig[0].value("TEGOEDVERLOFUREN").toDouble(), 0.0);
    // The row is removed outside the report module's own tables. The employee table is then
    // refreshed so the runner sees the deletion.
    AndereGebruiker(QStringLiteral("delete from VERLOF where WERKNEMERNUMMER = ? and JAAR = ?"),
                    {zonderRij, jaar});
    CDU->TbWerknemer->refresh();

    // Captures the rest figure without its padding, e.g. "180,00" or "-3,50", up to the field's
    // ';'.
    const QRegularExpression restVorm(QStringLiteral("Resterend verlof: *(-?\\d+,\\d\\d);"));
    std::map<std::int32_t, QString> kaartRest;
    // Both cards are read before the year transition, because the transition writes the rows of
    // the next year.
    for (const std::int32_t w : {zonderRij, metRij}) {
        KiesNummer(w);
        RapportMaken(0, 3, -1, Datum(jaar, 1, 1), Datum(jaar, 12, 31));
        const QString kaart = Csv(Laatste());
        const QRegularExpressionMatch m = restVorm.match(kaart);
        ASSERT_TRUE(m.hasMatch()) << kaart.toStdString();
        kaartRest[w] = m.captured(1);
    }

    const TJaarovergangUitkomst u = VoerJaarovergangUit({});
    // On failure, the reasons in Mislukt are printed joined with '|'.
    ASSERT_TRUE(u.Gelukt()) << u.Mislukt.join('|').toStdString();
    for (const std::int32_t w : {zonderRij, metRij}) {
        // What the transition carried is the next year's statutory plus above-statutory credit. It
        // must equal the rest the card showed.
        const auto rij = Rijen(QStringLiteral("select WET_VERLOFTEGOED + TEGOEDVERLOFUREN as MEE "
                                              "from VERLOF where WERKNEMERNUMMER = ? and JAAR = ?"),
                               {w, jaar + 1});
        ASSERT_EQ(rij.size(), 1u) << w;
        // "%.2f" with a comma gives e.g. "180,00", the same form as the regex capture, which holds
        // no leading spaces.
        const QString mee = QString::asprintf("%.2f", rij[0].value("MEE").toDouble())
                                .replace(QLatin1Char('.'), QLatin1Char(','));
        EXPECT_EQ(mee.toStdString(), kaartRest[w].toStdString()) << w;
    }
}

// A report over all employees opens no message per employee whose entitlement cannot be
// calculated: one message after the run names each such employee once, with the reason.
TEST_F(Rapporten, EenOnberekenbaarVerlofrechtWordtEenmaalGemeld) {
    ASSERT_TRUE(CDU->TbWerknemer->locate(QStringLiteral("NAAM"), {kGoldenWerknemer}));
    const std::int32_t kapot =
        CDU->TbWerknemer->fieldByName(QStringLiteral("WERKNEMERNUMMER")).asInteger();
    // After this call the employee's entitlement cannot be calculated. The expected message names
    // the employee as "NAAM, VOORNAAM" with the reason.
    GeefCaoZonderFulltimeUren(kapot);
    KiesNummer(kapot);
    const QString naam = CDU->TbWerknemer->fieldByName(QStringLiteral("NAAM")).asString() +
                         QStringLiteral(", ") +
                         CDU->TbWerknemer->fieldByName(QStringLiteral("VOORNAAM")).asString();
    const QString verwacht = BerekeningsfoutenTekst(
        {naam + QStringLiteral(": Cao bevat ongeldig aantal fulltime-uren.")});

    // The leave card and the leave overview, of everyone and of this employee alone.
    for (const int soort : {3, 4}) {
        for (const int alle : {1, 0}) {
            SCOPED_TRACE(testing::Message() << "kind " << soort << " alle " << alle);
            getoond.clear();
            // Dialogs are cleared for each run, so each run must raise exactly the one combined
            // message. A message per employee would give more entries.
            dialogs.clear();
            RapportMaken(alle, soort, -1, Datum(jaar, 1, 1), Datum(jaar, 12, 31));
            EXPECT_EQ(dialogs.texts(), QStringList{verwacht});
            // The report is still shown despite the error.
            EXPECT_EQ(getoond.size(), 1u);
        }
    }
}

TEST_F(Rapporten, AanstellingenEnToekenningenTonenDeVerlofregelingenVanElkeWerknemer) {
    // Lists every arrangement assignment with its CAO name. Ordering by employee number makes
    // back() the highest-numbered employee with one.
    auto toegekend = Rijen(QStringLiteral(
        "select l.WERKNEMERNUMMER, c.CAONAAM from CAOLIJST l join CAO c on c.CAONUMMER = "
        "l.CAONUMMER order by l.WERKNEMERNUMMER"));
    // More than one row is needed so that assignments remain after one employee loses all of its
    // own.
    ASSERT_GT(toegekend.size(), 1u);
    // One employee loses its arrangements (in the cache the reports read).
    const std::int32_t zonderNummer = toegekend.back().value("WERKNEMERNUMMER").toInt();
    KiesNummer(zonderNummer);
    // Removes rows until the table is empty. With that employee current, the test treats the
    // table's rows as that employee's arrangements.
    while (!CDU->TbCaoLijst->isEmpty()) {
        CDU->TbCaoLijst->first();
        CDU->TbCaoLijst->remove();
    }
    // Drops the removed employee from the expectations, so the loops below check only employees
    // that still have arrangements.
    std::erase_if(toegekend, [&](const databrontest::TRuweRij& rij) {
        return rij.value("WERKNEMERNUMMER").toInt() == zonderNummer;
    });
    // Builds the label the reports print per employee, e.g. "Werknemernummer 7".
    const auto regel = [](std::int32_t nummer) {
        return QString(QStringLiteral("Werknemernummer ") + QString::number(nummer));
    };
    // The appointments of all employees, and of one employee with arrangements.
    getoond.clear();
    // Kind 7 over all employees on the single day 1 June. Every remaining CAO name must appear in
    // it.
    RapportMaken(1, 7, -1, Datum(jaar, 6, 1), Datum(jaar, 6, 1));
    const QString alle = Csv(Laatste());
    for (const auto& rij : toegekend) {
        EXPECT_TRUE(alle.contains(rij.value("CAONAAM").toString()))
            << rij.value("CAONAAM").toString().toStdString();
    }
    KiesNummer(toegekend.front().value("WERKNEMERNUMMER").toInt());
    getoond.clear();
    RapportMaken(0, 7, -1, Datum(jaar, 6, 1), Datum(jaar, 6, 1));
    const QString een = Csv(Laatste());
    // For the single-employee run, only the CAO names of the chosen employee are required.
    for (const auto& rij : toegekend) {
        if (rij.value("WERKNEMERNUMMER").toInt() ==
            toegekend.front().value("WERKNEMERNUMMER").toInt()) {
            EXPECT_TRUE(een.contains(rij.value("CAONAAM").toString())) << een.toStdString();
        }
    }
    // The assignments list only the employees that have one.
    getoond.clear();
    RapportMaken(1, 11, 0, 0, 0);
    const QString toekenningen = Csv(Laatste());
    for (const auto& rij : toegekend) {
        EXPECT_TRUE(toekenningen.contains(rij.value("CAONAAM").toString()));
        EXPECT_TRUE(toekenningen.contains(regel(rij.value("WERKNEMERNUMMER").toInt())));
    }
    // The ';' or newline after the label keeps a short number from matching a longer one. For
    // example, "Werknemernummer 1" is a prefix of "Werknemernummer 12".
    EXPECT_FALSE(toekenningen.contains(regel(zonderNummer) + u';')) << toekenningen.toStdString();
    EXPECT_FALSE(toekenningen.contains(regel(zonderNummer) + u'\n')) << toekenningen.toStdString();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
}

TEST_F(Rapporten, AllesWordtTeruggezet) {
    // The main window shows an employee whose year the calendar holds, with an unsaved change.
    const std::int32_t huidig = Kies(kGoldenWerknemer);
    const auto kalenderJaar = std::make_unique<TWerknemerJaar>(static_cast<std::uint16_t>(jaar));
    TWerknemerJaar& kalender = *kalenderJaar;
    // Loads the employee's days into the calendar. The change to day 40 below is not saved, so the
    // copy taken next is what the runner must leave untouched.
    LaadJaarDagen(kalender, huidig, jaar, kalender.JaarDagen);
    kalender.JaarDagen[40].Zet(tsVerlof); // an unsaved change of the calendar
    const TJaarDagen buffer = kalender.JaarDagen;
    const auto houder = kalender.JaarDagenHouder;
    const QString filter = CDU->TbWerknemer->filter();
    // Sets a known time format. The runner may change it during the run but must restore this
    // value.
    LangeTijdnotatie = QStringLiteral("hh:mm:ss");

    RapportMaken(1, 3, -1, Datum(jaar, 1, 1), Datum(jaar, 12, 31));
    ASSERT_EQ(getoond.size(), 1u);
    // More than one page shows that the run really covered several employees.
    EXPECT_GT(getoond.front().pageCount(), 1);
    // Each of these checks compares one piece of state captured before the run: the calendar days,
    // the employee and year of the calendar's holder, the time format, the data source, the
    // current employee and the report module's employee filter.
    EXPECT_TRUE(kalender.JaarDagen == buffer);
    EXPECT_EQ(kalender.JaarDagenHouder.Werknemernummer, houder.Werknemernummer);
    EXPECT_EQ(kalender.JaarDagenHouder.Jaar, houder.Jaar);
    EXPECT_EQ(LangeTijdnotatie, QStringLiteral("hh:mm:ss"));
    EXPECT_EQ(Databron, 0);
    EXPECT_EQ(HuidigWerknemernummer(), huidig);
    EXPECT_EQ(DMRapporten->TbWerknemer->filter(), filter);
}

TEST_F(Rapporten, OntbrekendSjabloonIsEenFoutMetDeBestandsnaam) {
    QTemporaryDir leeg;
    // The empty folder holds no templates, so the leave card's template cannot be found.
    sys::setProgramFolder(leeg.path());
    try {
        RapportMaken(0, 3, -1, Datum(jaar, 1, 1), Datum(jaar, 12, 31));
        // Reached only when RapportMaken returned without throwing.
        ADD_FAILURE() << "no error";
    } catch (const report::Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Verlofkaart.frf")))
            << e.message().toStdString();
    }
    // After the error, nothing is shown and the data source and time format are back as before.
    EXPECT_TRUE(getoond.empty());
    EXPECT_EQ(Databron, 0);
    EXPECT_EQ(LangeTijdnotatie, QStringLiteral("hh:mm:ss"));
}

TEST_F(Rapporten, DeRolBepaaltWelkeSoortenMogen) {
    // Hides only the sickness group. Each of kinds 5, 8 and 10 must be refused with the no-rights
    // message instead of a report.
    VerbergZiekterapporten = true;
    for (int soort : {5, 8, 10}) {
        dialogs.clear();
        RapportMaken(1, soort, 0, Datum(jaar, 1, 1), Datum(jaar, 12, 31));
        EXPECT_EQ(dialogs.texts(), QStringList{GeenRapportrechtTekst()}) << soort;
    }
    // A leave card is still allowed, and it is the only report getoond ever holds in this test.
    RapportMaken(1, 3, -1, Datum(jaar, 1, 1), Datum(jaar, 12, 31));
    EXPECT_EQ(getoond.size(), 1u);
    // The sickness flag is turned off before the roster flag is turned on, so each loop tests
    // exactly one flag.
    VerbergZiekterapporten = false;
    VerbergRoosterrapporten = true;
    for (int soort : {0, 1, 2, 12}) {
        dialogs.clear();
        RapportMaken(1, soort, -1, Datum(jaar, 3, 1), Datum(jaar, 3, 1));
        EXPECT_EQ(dialogs.texts(), QStringList{GeenRapportrechtTekst()}) << soort;
    }
    EXPECT_EQ(getoond.size(), 1u);
}

TEST_F(Rapporten, BevallingsoverzichtVanEenWerknemer) {
    const std::int32_t man = EersteMetGeslacht(QStringLiteral("M"));
    const std::int32_t vrouw = EersteMetGeslacht(QStringLiteral("V"));
    ASSERT_NE(man, 0);
    ASSERT_NE(vrouw, 0);
    KiesNummer(man);
    RapportMaken(0, 8, 0, Datum(jaar, 1, 1), Datum(jaar, 12, 31));
    // For a man, kind 8 shows no report at all.
    EXPECT_TRUE(getoond.empty()); // a man: nothing
    KiesNummer(vrouw);
    RapportMaken(0, 8, 0, Datum(jaar, 1, 1), Datum(jaar, 12, 31));
    ASSERT_EQ(getoond.size(), 1u);
    // Only she is listed, not every woman.
    EXPECT_EQ(Csv(getoond.front()).count(QStringLiteral("Werknemernummer ")), 1);
}

TEST_F(Rapporten, AlleenWerknemersMetZiektedagen) {
    // Selectie 1 limits kind 5 to employees with sickness days. The label count must equal the
    // module's own total and stay below the number of all employees.
    RapportMaken(1, 5, 1, Datum(jaar, 1, 1), Datum(jaar, 12, 31));
    ASSERT_EQ(getoond.size(), 1u);
    const int getoondeWerknemers = Csv(getoond.front()).count(QStringLiteral("Werknemernummer "));
    EXPECT_GT(getoondeWerknemers, 0);
    EXPECT_EQ(getoondeWerknemers, DMRapporten->Ziektetotalen.WerknemersMetZiekte);
    EXPECT_LT(getoondeWerknemers, CDU->TbWerknemer->recordCount());
}

TEST_F(Rapporten, EenOfAlleVerlofregelingen) {
    CDU->TbCao->last();
    // True limits kind 9 to the current CAO, which is the last one after TbCao->last(); false
    // lists them all.
    DMRapporten->ZetCaoBereik(true);
    RapportMaken(0, 9, 0, 0, 0);
    DMRapporten->ZetCaoBereik(false);
    RapportMaken(0, 9, 0, 0, 0);
    ASSERT_EQ(getoond.size(), 2u);
    const QString naam = CDU->TbCao->fieldByName(QStringLiteral("CAONAAM")).asString();
    // "Nummer " is case sensitive, so "Werknemernummer " labels do not count. One match per listed
    // CAO is expected.
    EXPECT_EQ(Csv(getoond[0]).count(QStringLiteral("Nummer ")), 1);
    EXPECT_TRUE(Csv(getoond[0]).contains(naam));
    EXPECT_EQ(Csv(getoond[1]).count(QStringLiteral("Nummer ")), CDU->TbCao->recordCount());
}

TEST_F(Rapporten, EenRolZonderZiektegegevens) {
    // A leave reporter reads no sickness data: the module's sets lack it, the
    // leave reports still run and the sickness reports are refused.
    DMRapporten.reset();
    CDU.reset();
    ASSERT_TRUE(Open(db, QStringLiteral("RAPPORT"))) << dialogs.texts().join('|').toStdString();
    ZetWerkjaar(static_cast<std::uint16_t>(jaar));
    DMRapporten = std::make_unique<TDMRapporten>();
    dialogs.clear();
    ASSERT_NE(DMRapporten->TbWerknemer, nullptr);
    // Under this role the employee table has no sickness field and there is no sickness table,
    // while the leave table exists.
    EXPECT_EQ(DMRapporten->TbWerknemer->findField(QStringLiteral("TbWerknemerTbPZiek")), nullptr);
    EXPECT_EQ(DMRapporten->TbZiek, nullptr);
    EXPECT_NE(DMRapporten->TbVerlof, nullptr);
    RapportMaken(1, 3, -1, Datum(jaar, 1, 1), Datum(jaar, 12, 31));
    EXPECT_EQ(getoond.size(), 1u);
    // The sickness report is refused with the no-rights message. getoond keeps only the leave
    // card.
    RapportMaken(1, 5, 0, Datum(jaar, 1, 1), Datum(jaar, 12, 31));
    EXPECT_EQ(getoond.size(), 1u);
    EXPECT_EQ(dialogs.texts(), QStringList{GeenRapportrechtTekst()});
}

// Progress double that records every (done, total) step into a vector owned by the test, which
// must outlive it.
class NepVoortgang final : public TRapportVoortgang {
public:
    explicit NepVoortgang(int stopBij, std::vector<std::pair<int, int>>& stappen)
        : stopBij_(stopBij)
        , stappen_(stappen) {}
    bool Stap(int gedaan, int totaal) override {
        stappen_.emplace_back(gedaan, totaal);
        // Returns false on the stopBij-th call, and false asks the runner to cancel. With stopBij
        // 2, the first call sees size 1 and returns true, the second sees size 2 and returns
        // false. With -1 it never stops.
        return static_cast<int>(stappen_.size()) != stopBij_;
    }

private:
    int stopBij_;
    std::vector<std::pair<int, int>>& stappen_;
};

TEST_F(Rapporten, VoortgangEnAnnuleren) {
    std::vector<std::pair<int, int>> stappen;
    int stopBij = -1;
    // stopBij is captured by reference, so changing it later affects the object built for the next
    // run.
    MaakRapportVoortgang = [&]() -> std::unique_ptr<TRapportVoortgang> {
        return std::make_unique<NepVoortgang>(stopBij, stappen);
    };
    RapportMaken(1, 4, -1, Datum(jaar, 1, 1), Datum(jaar, 12, 31));
    ASSERT_EQ(getoond.size(), 1u);
    const int aantal = CDU->TbWerknemer->recordCount();
    ASSERT_FALSE(stappen.empty());
    // Progress starts at (0, n) and ends at (n, n), with n the number of employees.
    EXPECT_EQ(stappen.front(), std::make_pair(0, aantal));
    EXPECT_EQ(stappen.back(), std::make_pair(aantal, aantal)); // the last step: all done

    stappen.clear();
    getoond.clear();
    stopBij = 2;
    // The calendar's year, loaded before the run: a cancelled run leaves it as it was.
    const auto kalender = std::make_unique<TWerknemerJaar>(static_cast<std::uint16_t>(jaar));
    LaadJaarDagen(*kalender,
                  CDU->TbWerknemer->fieldByName(QStringLiteral("WERKNEMERNUMMER")).asInteger(),
                  jaar, kalender->JaarDagen);
    const TJaarDagen buffer = kalender->JaarDagen;
    RapportMaken(1, 4, -1, Datum(jaar, 1, 1), Datum(jaar, 12, 31));
    EXPECT_TRUE(getoond.empty());
    // The run stopped at the second step: exactly two steps, no report, the data source reset and
    // the calendar's days unchanged.
    EXPECT_EQ(stappen.size(), 2u);
    EXPECT_EQ(Databron, 0);
    EXPECT_TRUE(kalender->JaarDagen == buffer);
    // A run for one employee shows no progress.
    stappen.clear();
    // With alle = 0 the factory's object receives no steps.
    RapportMaken(0, 4, -1, Datum(jaar, 1, 1), Datum(jaar, 12, 31));
    EXPECT_TRUE(stappen.empty());
    EXPECT_EQ(getoond.size(), 1u);
}

// The reports that walk the days and, within each day, every employee read the day rows from the
// run's stock as they go; over the whole year they show what they show with everyone's rows read
// at once.
TEST_F(Rapporten, DagrapportenOverAllenZoalsMetAlleDagRijenGelezen) {
    for (const int soort : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "kind " << soort);
        getoond.clear();
        // First run: day rows are read from the stock as the report walks the days. Second run:
        // all rows are loaded at once. Both exports must be equal.
        CDU->OpenDagRijen(Datum(jaar, 1, 1), Datum(jaar, 12, 31));
        RapportMaken(1, soort, -1, Datum(jaar, 1, 1), Datum(jaar, 12, 31));
        CDU->LaadAlleDagRijen(Datum(jaar, 1, 1), Datum(jaar, 12, 31));
        RapportMaken(1, soort, -1, Datum(jaar, 1, 1), Datum(jaar, 12, 31));
        ASSERT_EQ(getoond.size(), 2u);
        EXPECT_GT(getoond[0].pageCount(), 1);
        EXPECT_EQ(Csv(getoond[0]), Csv(getoond[1]));
        // After each run the day stock is released.
        EXPECT_EQ(DagVoorraad, nullptr);
    }
}

// ---- Golden files: a demo database of a fixed year ----------------------------------------

// The demo of 2025, made once per run.
QString Demo2025() {
    // Static locals are initialized once, even across threads. The demo database is built a single
    // time and its folder lives until the process ends, so every golden test reuses the same file.
    static QTemporaryDir map;
    static const QString pad = [] {
        const QString p = map.path() + QStringLiteral("/Demo2025.kdb");
        demo::MaakDemoDatabase(testutils::templateFile(), p, 2025);
        return p;
    }();
    return pad;
}

// Fixture on the 2025 demo, with the clock fixed at 15 June 2025 10:00 so date-dependent text is
// stable. db is built from Demo2025() as a member initializer, which runs before SetUp. SetUp
// selects the golden employee, so runs with alle = 0 report on that employee.
class GoldenRapporten : public cdutest::CduTest {
protected:
    void SetUp() override {
        CduTest::SetUp();
        // Sets GELDIGTOT to 2099-12-31 on CAO rows whose GELDIGTOT equals their GELDIGVAN.
        Vul(db, {"update CAO set GELDIGTOT = '2099-12-31' where GELDIGTOT = GELDIGVAN"});
        sys::setFixedNow(QDateTime(QDate(2025, 6, 15), QTime(10, 0)));
        ASSERT_TRUE(Open(db)) << dialogs.texts().join('|').toStdString();
        ZetWerkjaar(2025);
        sys::setProgramFolder(testutils::outputDir());
        ToonRapportvoorbeeld = [this](report::PreparedReport r) {
            getoond.push_back(std::move(r));
        };
        DMRapporten = std::make_unique<TDMRapporten>();
        ASSERT_TRUE(CDU->TbWerknemer->locate(QStringLiteral("NAAM"), {kGoldenWerknemer}));
        dialogs.clear();
    }
    void TearDown() override {
        DMRapporten.reset();
        ToonRapportvoorbeeld = nullptr;
        sys::setProgramFolder(QString());
        // Puts back the data source selection and clears the data source hook.
        KiesDatabron(0);
        RapportDatabronnen = nullptr;
        CduTest::TearDown();
    }

    static QString Uitvoer(const QString& naam) {
        QDir().mkpath(testutils::testOutputDir() + QStringLiteral("/rapporten"));
        return testutils::testOutputDir() + QStringLiteral("/rapporten/") + naam;
    }

    testutils::TestDatabase db{Demo2025()};
    std::vector<report::PreparedReport> getoond;
};

// The leave card and leave overview of one demo employee against their golden
// CSV (the figures are worked out in golden/README.md).
TEST_F(GoldenRapporten, VerlofkaartEnVerlofoverzichtVanEenWerknemer) {
    struct Geval {
        int soort;
        const char* bestand;
    };
    for (const Geval g : {Geval{3, "Verlofkaart.csv"}, Geval{4, "Verlofoverzicht.csv"}}) {
        getoond.clear();
        RapportMaken(0, g.soort, -1, Datum(2025, 1, 1), Datum(2025, 12, 31));
        ASSERT_EQ(getoond.size(), 1u);
        const QString csv =
            QString::fromUtf8(report::exportToBytes(getoond.front(), report::ExportFormat::Csv));
        // The CSV is always written to the output folder, so a differing result can be compared by
        // hand with the golden file.
        QFile uit(Uitvoer(QString::fromLatin1(g.bestand)));
        ASSERT_TRUE(uit.open(QIODevice::WriteOnly | QIODevice::Truncate));
        uit.write(csv.toUtf8());
        uit.close();
        // The macro is pasted next to "/" as a string literal. A missing golden file fails that
        // case and moves on to the next kind.
        QFile golden(QStringLiteral(KV_RAPPORTEN_GOLDEN "/") + QString::fromLatin1(g.bestand));
        if (!golden.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << "no golden file " << golden.fileName().toStdString();
            continue;
        }
        EXPECT_EQ(csv.toStdString(), QString::fromUtf8(golden.readAll()).toStdString())
            << "written: " << uit.fileName().toStdString();
    }
}

// The leave card covers the whole working year: its header says so, whatever
// period the generator had (OK at once gives the last day only).
TEST_F(GoldenRapporten, VerlofkaartToontHetHeleWerkjaar) {
    // The period given is 31 December only, yet the header must span the whole working year and
    // never start at 31-12-2025.
    RapportMaken(0, 3, -1, Datum(2025, 12, 31), Datum(2025, 12, 31));
    ASSERT_EQ(getoond.size(), 1u);
    const QString csv =
        QString::fromUtf8(report::exportToBytes(getoond.front(), report::ExportFormat::Csv));
    EXPECT_TRUE(csv.contains(QStringLiteral("van 01-01-2025 tot en met 31-12-2025")))
        << csv.left(400).toStdString();
    EXPECT_FALSE(csv.contains(QStringLiteral("van 31-12-2025")));
}

TEST_F(GoldenRapporten, PaginasAlsPlaatjes) {
    struct Geval {
        int alle, soort, selectie;
        const char* bestand;
    };
    for (const Geval g :
         {Geval{0, 3, -1, "Verlofkaart.png"}, Geval{0, 4, -1, "Verlofoverzicht.png"},
          Geval{1, 5, 1, "ZiekteOverzicht.png"}}) {
        getoond.clear();
        RapportMaken(g.alle, g.soort, g.selectie, Datum(2025, 1, 1), Datum(2025, 12, 31));
        ASSERT_EQ(getoond.size(), 1u);
        // Renders the first page into an image and saves it to the output folder. The images are
        // only checked to be non-null and saved, not compared.
        const QImage beeld = report::renderPage(getoond.front(), 0, 110);
        ASSERT_FALSE(beeld.isNull());
        EXPECT_TRUE(beeld.save(Uitvoer(QString::fromLatin1(g.bestand))));
    }
}

} // namespace
