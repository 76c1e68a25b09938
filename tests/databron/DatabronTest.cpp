/*
 * Tests on the DemoTest fixture that check how the calculation code reads its data through
 * KiesDatabron: from the central module's data sets or from a second set of cursors that
 * Rapportsets opens on the same rows. The tests switch the choice and check all eight Bron*
 * accessors. They compare an entitlement computed through the data sets with one computed from
 * rows read by SQL, and check a full-timer's hours, the arrangement check and the
 * leave-during-sickness text. RapportDatabronnen is pointed at a lambda that captures a local
 * Rapportsets by reference, so the module lives on the test's stack.
 */
#include "DemoFixture.h"

#include "core/berekening/BerekenWerknemer.h"
#include "core/berekening/CheckCao.h"
#include "core/berekening/VerlofbijZiekte.h"
#include "core/gegevens/WerknemerVelden.h"
#include "data/DataSet.h"

#include <QRegularExpression>

#include <map>

namespace {

using databrontest::Datum;
using databrontest::DemoTest;
using databrontest::TRuweRij;

// A second set of data sets on the central module's data, as the reports
// module keeps them: cursors of their own on the same rows.
class Rapportsets {
public:
    // Werknemer is cloned first because Genest binds each nested set to one of its fields.
    Rapportsets() {
        Werknemer.cloneCursor(*CDU->TbWerknemer);
        Genest(Aanstellingen, "TbWerknemertbPAanstellingen", *CDU->TbAanstellingen);
        Genest(Verlof, "TbWerknemerTbPVerlof", *CDU->TbVerlof);
        Genest(CaoLijst, "TbWerknemerTbPCaoLijst", *CDU->TbCaoLijst);
        Genest(NAW, "TbWerknemerTbPNaw", *CDU->TbNAW);
        Genest(Ziek, "TbWerknemerTbPZiek", *CDU->TbZiek);
        Cao.cloneCursor(*CDU->TbCao);
        // The central TbDag's range is cancelled before it is cloned. The clone then gets its own
        // WERKNEMERNUMMER;DAG index.
        CDU->TbDag->cancelRange();
        Dag.cloneCursor(*CDU->TbDag);
        Dag.setIndexFieldNames(QStringLiteral("WERKNEMERNUMMER;DAG"));
    }

    TDatabronnen Bronnen() {
        // The pointers are listed in the order of TDatabronnen's members, which the braced
        // initialisation requires.
        return {&Werknemer, &Aanstellingen, &Verlof, &CaoLijst, &NAW, &Ziek, &Cao, &Dag};
    }

    data::DataSet Werknemer; // first made, last gone: the nested sets hang on it
    data::DataSet Aanstellingen;
    data::DataSet Verlof;
    data::DataSet CaoLijst;
    data::DataSet NAW;
    data::DataSet Ziek;
    data::DataSet Cao;
    data::DataSet Dag;

private:
    // The set is first bound to the named dataset field of Werknemer and then made a clone of the
    // central set.
    void Genest(data::DataSet& ds, const char* veld, data::DataSet& centraal) {
        ds.setDataSetField(Werknemer, QString::fromLatin1(veld));
        ds.cloneCursor(centraal);
    }
};

std::int32_t Nummer(const data::DataSet& werknemer) {
    return werknemer.fieldByName(QStringLiteral("WERKNEMERNUMMER")).asInteger();
}

class Databron : public DemoTest {
protected:
    // The entitlement of an employee computed from rows read by another user,
    // without the data sets.
    TVerlofrechtRecord VerlofrechtUitRijen(std::int32_t nummer, TWerkperiodeTabel& P, int& n) {
        // front() requires that the employee row exists.
        const TRuweRij werknemer =
            Rijen(QStringLiteral("select * from WERKNEMER where WERKNEMERNUMMER = ?"), {nummer})
                .front();
        const auto verlofRijen =
            Rijen(QStringLiteral("select * from VERLOF where WERKNEMERNUMMER = ? and JAAR = ?"),
                  {nummer, jaar});
        // A year without a leave row yields an empty TRuweRij, so every leave field read through
        // bron.Verlof is empty.
        const TRuweRij verlof = verlofRijen.empty() ? TRuweRij() : verlofRijen.front();
        std::map<std::int32_t, TRuweRij> caos;
        for (const TRuweRij& cao : Rijen(QStringLiteral("select * from CAO"))) {
            // The arrangements are keyed by CAONUMMER so that ZoekCao can test for a number and
            // bron.Cao can read its row.
            caos[cao.value("CAONUMMER").toInt()] = cao;
        }
        std::vector<TAanstellingRij> aanstellingen;
        for (const TRuweRij& a : Rijen(QStringLiteral("select * from AANSTELLINGEN where "
                                                      "WERKNEMERNUMMER = ?"),
                                       {nummer})) {
            aanstellingen.push_back(
                {a.value("BEGINDATUM").toDouble(), a.value("EINDDATUM").toDouble(),
                 a.value("CONTRACTUREN").toDouble(), a.value("FLEXUREN").toDouble(),
                 a.value("ROOSTERDUUR").toDouble(), a.value("TIJDSTEMPEL").toDouble()});
        }
        std::vector<TCaoLijstRij> toegekend;
        // Sorting by the first column orders the assignments by CAONUMMER.
        for (const TRuweRij& c : Rijen(QStringLiteral("select l.CAONUMMER, c.GELDIGVAN, "
                                                      "c.GELDIGTOT, c.CAONAAM from CAOLIJST l "
                                                      "join CAO c on c.CAONUMMER = l.CAONUMMER "
                                                      "where l.WERKNEMERNUMMER = ? order by 1"),
                                       {nummer})) {
            toegekend.push_back({c.value("CAONUMMER").toInt(), c.value("GELDIGVAN").toDouble(),
                                 c.value("GELDIGTOT").toDouble(), c.value("CAONAAM").toString()});
        }
        // BouwWerkperioden fills P and returns the number of periods, which is handed back through
        // n.
        n = BouwWerkperioden(wj(), P,
                             werknemer.value("VOORNAAM").toString() + u' ' +
                                 werknemer.value("NAAM").toString(),
                             aanstellingen, toegekend);
        // The year's days are loaded from the rows that OpgeslagenDagRijen gives for this number.
        LaadJaarDagen(wj(), nummer, jaar, wj().JaarDagen, OpgeslagenDagRijen(nummer));

        // This value is shared by two lambdas. ZoekCao sets it only when the number exists, and
        // bron.Cao reads that arrangement's row. Both capture by reference, so bron is used only
        // inside this call.
        std::int32_t huidigeCao = 0;
        TVerlofrechtBron bron;
        bron.Werknemernummer = nummer;
        // The row is captured by value. Field names are upper-cased before lookup, so callers may
        // ask in any case.
        bron.Werknemer = [werknemer](const QString& veld) {
            return werknemer.value(veld.toUpper());
        };
        bron.Verlof = [verlof](const QString& veld) {
            return verlof.value(veld.toUpper());
        };
        bron.Cao = [&](const QString& veld) {
            return caos[huidigeCao].value(veld.toUpper());
        };
        bron.ZoekCao = [&](std::int32_t cao) {
            if (caos.count(cao) == 0) {
                return false;
            }
            huidigeCao = cao;
            return true;
        };
        std::int16_t wijze = 0;
        std::int16_t tweede = 0;
        // The leave row's GRONDSLAG is decoded into the calculation mode that is passed on below.
        DecodeerGrondslag(static_cast<std::uint16_t>(verlof.value("GRONDSLAG").toInt()), wijze,
                          tweede);
        TVerlofrechtRecord R;
        // An empty text means no error, and the extra bron argument makes the calculation read
        // from the rows instead of the data sets.
        EXPECT_EQ(BerekenVerlofrecht(wj(), R, P, n, wijze, true, bron), QString());
        return R;
    }
};

TEST_F(Databron, KiesDatabronSwitchesAllEightReferences) {
    Rapportsets module;
    RapportDatabronnen = [&module] {
        return module.Bronnen();
    };
    const TDatabronnen centraal = CentraleDatabronnen();
    const TDatabronnen rapport = module.Bronnen();
    // Each pair holds an accessor and the TDatabronnen member it must return for the current
    // choice.
    const std::pair<data::DataSet* (*)(), data::DataSet * TDatabronnen::*> referenties[] = {
        {BronWerknemer, &TDatabronnen::Werknemer},
        {BronAanstellingen, &TDatabronnen::Aanstellingen},
        {BronVerlof, &TDatabronnen::Verlof},
        {BronCaoLijst, &TDatabronnen::CaoLijst},
        {BronNAW, &TDatabronnen::NAW},
        {BronZiek, &TDatabronnen::Ziek},
        {BronCao, &TDatabronnen::Cao},
        {BronDag, &TDatabronnen::Dag},
    };
    // Any other value than 0, 1 and 2 leaves the choice as it was.
    const std::pair<std::uint8_t, const TDatabronnen*> keuzes[] = {
        {2, &rapport},    {7, &rapport}, {1, &centraal},
        {255, &centraal}, {2, &rapport}, {0, &centraal},
    };
    // Both 0 and 1 select the central sets, while 7 and 255 keep the preceding choice.
    for (const auto& [keuze, verwacht] : keuzes) {
        SCOPED_TRACE(keuze);
        KiesDatabron(keuze);
        for (const auto& [bron, veld] : referenties) {
            EXPECT_NE(bron(), nullptr);
            EXPECT_EQ(bron(), verwacht->*veld);
        }
    }

    // The reports module on one employee, the main window on another.
    const std::int32_t jansen = Kies(QStringLiteral("Jansen"));
    // Only the module's cursor moves to Bos, while the central set stays on Jansen.
    ASSERT_TRUE(module.Werknemer.locate(QStringLiteral("NAAM"), {QStringLiteral("Bos")}));
    const std::int32_t bos = Nummer(module.Werknemer);
    // With choice 2, the reads below see the module's current employee, Bos.
    KiesDatabron(2);
    EXPECT_EQ(HuidigWerknemernummer(), bos);
    EXPECT_EQ(Geboortedatum(), Datum(2000, 8, 14));
    EXPECT_EQ(LeesAanstellingen(wj()), 2);
    // A temporary contract to 30 June and a permanent one from 1 July, each under its arrangement.
    ASSERT_EQ(BouwWerkperioden(wj(), wj().Werkperioden), 2)
        << dialogs.texts().join('|').toStdString();
    // The periods are numbered from 1. The first has 40 contract hours (2400 minutes) and the
    // second has 32 (1920 minutes).
    EXPECT_EQ(wj().Werkperioden[1].Begin, Datum(jaar, 1, 1));
    EXPECT_EQ(wj().Werkperioden[1].Eind, Datum(jaar, 6, 30));
    EXPECT_EQ(wj().Werkperioden[1].Contractminuten, 40 * 60);
    EXPECT_EQ(wj().Werkperioden[2].Begin, Datum(jaar, 7, 1));
    EXPECT_EQ(wj().Werkperioden[2].Eind, Datum(jaar, 12, 31));
    EXPECT_EQ(wj().Werkperioden[2].Contractminuten, 32 * 60);
    EXPECT_NE(wj().Werkperioden[1].CaoNummer, wj().Werkperioden[2].CaoNummer);
    // Bos has a leave row for this year but none for the next.
    EXPECT_TRUE(ZoekVerlofJaar(bos, jaar));
    EXPECT_FALSE(ZoekVerlofJaar(bos, jaar + 1));
    // Reading through the reports module moved none of the main window's rows.
    EXPECT_EQ(Nummer(*CDU->TbWerknemer), jansen);

    // The filter goes on the chosen employees only, and off again with an empty text.
    ZetWerknemerFilter(QStringLiteral("Afdeling = 'Verkoop'"));
    // The filter lands on the module's employee set only: 6 of its 25 rows match, and the central
    // set stays unfiltered.
    EXPECT_TRUE(module.Werknemer.isFiltered());
    EXPECT_EQ(module.Werknemer.recordCount(), 6);
    EXPECT_FALSE(CDU->TbWerknemer->isFiltered());
    ZetWerknemerFilter(QString());
    EXPECT_FALSE(module.Werknemer.isFiltered());
    EXPECT_EQ(module.Werknemer.recordCount(), 25);

    KiesDatabron(0);
    // Back on choice 0, the reads see the central Jansen with one appointment.
    EXPECT_EQ(HuidigWerknemernummer(), jansen);
    EXPECT_EQ(Geboortedatum(), Datum(1968, 3, 14));
    EXPECT_EQ(LeesAanstellingen(wj()), 1);

    // Without a reports module there is nothing to read.
    RapportDatabronnen = nullptr;
    // With the hook cleared, choice 2 gives null data sets. The reads then return 0, and ZoekCao
    // fails with the message recorded by the dialog stub.
    KiesDatabron(2);
    EXPECT_EQ(BronWerknemer(), nullptr);
    EXPECT_EQ(HuidigWerknemernummer(), 0);
    EXPECT_EQ(LeesAanstellingen(wj()), 0);
    EXPECT_FALSE(ZoekCao(1));
    EXPECT_EQ(dialogs.texts().join('|'), QStringLiteral("Cao niet gevonden."));
}

TEST_F(Databron, TheEntitlementThroughTheDataSetsEqualsTheOneFromTheSameRows) {
    // A full-timer, a contract change under two arrangements, a long sickness, flex hours.
    for (const char* naam : {"Jansen", "Bos", "Peters", "Boer"}) {
        SCOPED_TRACE(naam);
        const std::int32_t nummer = Kies(QString::fromLatin1(naam));
        wj().JaarDagen.fill({});
        wj().JaarDagenHouder = {};

        wj().AantalWerkperioden = BouwWerkperioden(wj(), wj().Werkperioden);
        ASSERT_GT(wj().AantalWerkperioden, 0) << dialogs.texts().join('|').toStdString();
        std::int16_t wijze = 0;
        std::int16_t tweede = 0;
        // The mode is decoded from LeesGrondslag here, the same way VerlofrechtUitRijen decodes it
        // from the row.
        DecodeerGrondslag(static_cast<std::uint16_t>(LeesGrondslag()), wijze, tweede);
        TVerlofrechtRecord viaDatasets;
        EXPECT_EQ(BerekenVerlofrecht(wj(), viaDatasets, wj().Werkperioden, wj().AantalWerkperioden,
                                     wijze, true),
                  QString());
        EXPECT_TRUE(JaarDagenGeladen(wj())); // the calculation loaded the year itself

        TWerkperiodeTabel P;
        int n = 0;
        const TVerlofrechtRecord uitRijen = VerlofrechtUitRijen(nummer, P, n);
        ASSERT_EQ(n, wj().AantalWerkperioden);
        // The periods are compared from 1 to n, matching the tables' numbering from 1.
        for (int i = 1; i <= n; ++i) {
            EXPECT_EQ(P[i].Begin, wj().Werkperioden[i].Begin);
            EXPECT_EQ(P[i].Eind, wj().Werkperioden[i].Eind);
            EXPECT_EQ(P[i].Contractminuten, wj().Werkperioden[i].Contractminuten);
            EXPECT_EQ(P[i].CaoNummer, wj().Werkperioden[i].CaoNummer);
        }
        // The whole records must be equal, not only the totals.
        EXPECT_EQ(viaDatasets, uitRijen);
        EXPECT_GT(viaDatasets.TotaalVerlofMinuten, 0);
        EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join('|').toStdString();
    }
}

TEST_F(Databron, AFullTimerOfTheWholeYearGetsTheArrangementsHours) {
    Kies(QStringLiteral("Jansen")); // 38 of 38 hours all year, born 14 March 1968
    wj().AantalWerkperioden = BouwWerkperioden(wj(), wj().Werkperioden);
    ASSERT_EQ(wj().AantalWerkperioden, 1);
    TVerlofrechtRecord R;
    EXPECT_EQ(BerekenVerlofrecht(wj(), R, wj().Werkperioden, wj().AantalWerkperioden, 0, true),
              QString());

    // The office arrangement: 152 statutory and 40 further hours a year, with
    // 8, 16 or 24 hours more from the ages 45, 50 and 55 to 67.
    const int leeftijd = jaar - 1968;
    // The bonus depends on the employee's age in the year. For example, an age of 52 gives 16, so
    // the further leave is (40 + 16) × 60 = 3360 minutes.
    const int verhoging = leeftijd >= 55 && leeftijd <= 67   ? 24
                          : leeftijd >= 50 && leeftijd <= 54 ? 16
                          : leeftijd >= 45                   ? 8
                                                             : 0;
    EXPECT_EQ(R.WettelijkVerlofMinuten, 152 * 60);
    EXPECT_EQ(R.BovenwettelijkVerlofMinuten, (40 + verhoging) * 60);
    EXPECT_EQ(R.ATVMinuten, 0);
    EXPECT_DOUBLE_EQ(R.Deeltijdfactor, 1.0);
    const int dagen = QDate::isLeapYear(jaar) ? 366 : 365;
    // Contract minutes are days × 38 hours × 60 / 7, rounded. For a 365-day year that is 832200 /
    // 7 = 118885.7, giving 118886.
    EXPECT_EQ(R.Contractminuten, static_cast<int>(std::nearbyint(dagen * 38 * 60 / 7.0)));
    // Whole hours need no rounding up to the half hour; then the sickness
    // deduction and the balances of the year's leave row.
    const TRuweRij verlof =
        Rijen(QStringLiteral("select * from VERLOF where WERKNEMERNUMMER = ? and JAAR = ?"),
              {HuidigWerknemernummer(), jaar})
            .front();
    // This turns hours stored in the leave row into whole minutes, so 1.5 becomes 90.
    const auto minuten = [&verlof](const char* veld) {
        return static_cast<int>(std::nearbyint(verlof.value(veld).toDouble() * 60));
    };
    // The arrangement's 152 + 40 hours plus the bonus, minus the sickness deduction, plus the
    // leave bonus and the hours carried over, minus the leave paid out.
    EXPECT_EQ(R.TotaalVerlofMinuten, (192 + verhoging) * 60 -
                                         static_cast<int>(R.ZiekteaftrekMinuten) +
                                         minuten("VERLOFTOESLAG") + minuten("TEGOEDVERLOFUREN") -
                                         minuten("UITBETAALDVERLOF"));
    // With no ATV entitlement, the ATV total is only the negated paid-out ATV.
    EXPECT_EQ(R.TotaalATVMinuten, -minuten("UITBETAALDEATV"));
    EXPECT_TRUE(dialogs.shown().empty());

    // An arrangement that is gone is given back by the calculation, which shows nothing.
    wj().Werkperioden[1].CaoNummer = 999;
    // The message is returned, not shown, as the empty dialog list below confirms.
    EXPECT_EQ(BerekenVerlofrecht(wj(), R, wj().Werkperioden, wj().AantalWerkperioden, 0, true),
              QStringLiteral("Cao niet gevonden."));
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join('|').toStdString();
}

TEST_F(Databron, TheArrangementCheckReadsTheCentralModulesCurrentEmployee) {
    Rapportsets module;
    RapportDatabronnen = [&module] {
        return module.Bronnen();
    };
    ASSERT_TRUE(module.Werknemer.locate(QStringLiteral("NAAM"), {QStringLiteral("Jansen")}));
    // The module points at Jansen while the central set is moved to Bos. A result of 0 for Bos's
    // two assignments shows that the check reads the central employee.
    KiesDatabron(2);
    Kies(QStringLiteral("Bos"));
    // To 30 June and from 1 July: the year once.
    EXPECT_EQ(ControleerCaoToekenningen(wj()), 0);

    // The later assignment pointed at an arrangement that does not exist.
    data::DataSet& toegekend = *CDU->TbCaoLijst;
    // The last assignment is pointed at a number that has no CAO row.
    toegekend.last();
    toegekend.edit();
    toegekend.fieldByName(QStringLiteral("CAONUMMER")).setAsInteger(999);
    toegekend.post();
    toegekend.first();
    // The position of TbCao is saved so that it can be compared after the check.
    const int cao = CDU->TbCao->recNo();
    // Both flags are expected: the arrangement is unknown, and the year is no longer covered once.
    EXPECT_EQ(ControleerCaoToekenningen(wj()), CaoOnbekend | CaoDekking);
    // Neither data set moved.
    EXPECT_EQ(toegekend.recNo(), 1);
    EXPECT_EQ(CDU->TbCao->recNo(), cao);
    // The edit is discarded so that it does not reach later reads.
    toegekend.cancelUpdates();
}

TEST_F(Databron, LeaveDuringSicknessRecomputesThroughTheChosenDataSets) {
    const std::int32_t jansen = Kies(QStringLiteral("Jansen"));
    LaadJaarDagen(wj(), jansen, jaar, wj().JaarDagen);
    // Sick on every working day of the year: its weekends and holidays count
    // as gaps, so the leave of about its first two months lapses.
    for (int d = 0; d <= LaatsteDagnummerWerkjaar(wj()); ++d) {
        // Days are indexed from 0 up to and including LaatsteDagnummerWerkjaar.
        TDagRecord& dag = wj().JaarDagen[static_cast<std::size_t>(d)];
        // Only working days become sick days, and each takes the working day's begin and end
        // times.
        if (dag.Heeft(tsWerk)) {
            dag.Zet(tsZiekte);
            dag.Ziekte = {dag.Werk.Begin, dag.Werk.Eind, 0.0};
        }
    }
    ASSERT_EQ(BewaarJaarDagen(wj()).Uitkomst, TOpslagUitkomst::Opgeslagen);
    TVerlofrechtRecord normaal;
    // The normal entitlement is computed for Jansen through the central sets after the sick days
    // are stored.
    wj().AantalWerkperioden = BouwWerkperioden(wj(), wj().Werkperioden);
    EXPECT_EQ(
        BerekenVerlofrecht(wj(), normaal, wj().Werkperioden, wj().AantalWerkperioden, 0, true),
        QString());

    Rapportsets module;
    RapportDatabronnen = [&module] {
        return module.Bronnen();
    };
    ASSERT_TRUE(module.Werknemer.locate(QStringLiteral("NAAM"), {QStringLiteral("Jansen")}));
    ASSERT_TRUE(module.Verlof.isFiltered()); // the year filter, taken over from the central set
    // The central set moves to Vries, while choice 2 keeps the report reading Jansen through the
    // module.
    const std::int32_t vries = Kies(QStringLiteral("Vries"));
    KiesDatabron(2);
    QStringList regels;
    // The begin is set before VerlofBijZiekteTekst builds its lines.
    ZetVerlofBijZiekteBegin();
    EXPECT_EQ(VerlofBijZiekteTekst(wj(), regels), QString());

    const QString tekst = regels.join(u'\n');
    EXPECT_TRUE(regels.contains(QStringLiteral("Ziekteperioden waarin geen of partieel verlof "
                                               "wordt opgebouwd (Burgelijk Wetboek art 635-3)")))
        << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(QRegularExpression(QStringLiteral("vervallen verlof: +-[1-9]"))))
        << tekst.toStdString();
    const QRegularExpression herberekend(
        QStringLiteral("^Herberekend verlofrecht %1: +(\\d+),(\\d\\d) uren").arg(jaar));
    const auto regel = herberekend.match(regels.filter(herberekend).value(0));
    ASSERT_TRUE(regel.hasMatch()) << tekst.toStdString();
    // Less than the normal entitlement, which the balances of the leave row are part of.
    const int minuten = (regel.captured(1).toInt() * 100 + regel.captured(2).toInt()) * 60 / 100;
    EXPECT_LT(minuten, normaal.TotaalVerlofMinuten);
    // The lower bound is the normal total less the 152 statutory hours.
    EXPECT_GT(minuten, normaal.TotaalVerlofMinuten - 152 * 60);
    // The working year and both year filters are back as they were.
    EXPECT_EQ(wj().Werkjaar, jaar);
    EXPECT_EQ(CDU->Werkjaar, jaar);
    EXPECT_TRUE(CDU->TbVerlof->isFiltered());
    EXPECT_TRUE(module.Verlof.isFiltered());
    EXPECT_EQ(Nummer(*CDU->TbWerknemer), vries);
}

} // namespace
