/*
 * Checks the employee checks and texts: pairwise validation of appointment periods and its
 * message, exact coverage of a year by assigned arrangements, the leave status texts, where a new
 * appointment begins, and the sort fields for each menu item. Messages are caught by the fixture's
 * scripted dialogs, so tests assert both a result and exactly which texts were shown.
 */
#include "KernTest.h"

#include "core/berekening/WerknemerControles.h"
#include "core/basis/Werknemerselectie.h"

#include <memory>
#include <vector>

namespace kerntest {
namespace {

// One appointment row of 2008: dates, contract and flex hours per week.
TAanstellingRij Rij(double begin, double eind, double contract, double flex = 0.0) {
    // The fields after the flex hours are left at 1.0 and 0.0 in every row.
    return {begin, eind, contract, flex, 1.0, 0.0};
}

class AanstellingControleTest : public KernTest {
protected:
    std::unique_ptr<TWerknemerJaar> jaar = std::make_unique<TWerknemerJaar>(2008);
};

// Result 1 means no finding, -999 a row with both contract and flex hours at 0 in a pair, and -998
// an overlap, with the shared days as its range. A lone row has no pair, rows outside 2008 are
// skipped, non-adjacent rows are compared too (10–20 March), and the hours check wins over
// overlap.
TEST_F(AanstellingControleTest, PairsAreCheckedForHoursThenForSharedDays) {
    const struct {
        const char* naam;
        std::vector<TAanstellingRij> rijen;
        TAanstellingsControle verwacht;
    } gevallen[] = {
        {"none", {}, {1, 0.0, 0.0}},
        {"one without hours has no pair", {Rij(D(2008, 1, 1), D(2008, 12, 31), 0.0)}, {1, 0, 0}},
        {"second without hours",
         {Rij(D(2008, 1, 1), D(2008, 6, 30), 38.0), Rij(D(2008, 7, 1), D(2008, 12, 31), 0.0)},
         {-999, 0, 0}},
        {"flex hours alone are hours",
         {Rij(D(2008, 1, 1), D(2008, 6, 30), 0.0, 4.0), Rij(D(2008, 7, 1), D(2008, 12, 31), 20.0)},
         {1, 0, 0}},
        {"end on the other's first day",
         {Rij(D(2008, 1, 1), D(2008, 7, 1), 38.0), Rij(D(2008, 7, 1), D(2008, 12, 31), 20.0)},
         {-998, D(2008, 7, 1), D(2008, 7, 1)}},
        {"third overlaps the first",
         {Rij(D(2008, 1, 1), D(2008, 3, 31), 38.0), Rij(D(2008, 4, 1), D(2008, 4, 30), 20.0),
          Rij(D(2008, 3, 10), D(2008, 3, 20), 10.0)},
         {-998, D(2008, 3, 10), D(2008, 3, 20)}},
        {"hours are checked before overlap",
         {Rij(D(2008, 1, 1), D(2008, 12, 31), 38.0), Rij(D(2008, 5, 1), D(2008, 5, 31), 0.0)},
         {-999, 0, 0}},
        {"outside the year does not count",
         {Rij(D(2007, 1, 1), D(2007, 12, 31), 0.0), Rij(D(2008, 1, 1), D(2008, 12, 31), 38.0)},
         {1, 0, 0}},
    };
    for (const auto& g : gevallen) {
        EXPECT_EQ(ControleerAanstellingsperioden(*jaar, 2008, g.rijen), g.verwacht) << g.naam;
    }
    // None of these findings is shown as a message; the caller turns them into text.
    EXPECT_TRUE(dialogen.shown().empty());
}

// Seven valid rows: the excess is reported once, and the result stays 1 because the first six
// pass.
TEST_F(AanstellingControleTest, MoreThanSixAreToldAndTheFirstSixChecked) {
    std::vector<TAanstellingRij> rijen;
    for (int m = 1; m <= 7; ++m) {
        rijen.push_back(Rij(D(2008, m, 1), D(2008, m, 20), 38.0));
    }
    EXPECT_EQ(ControleerAanstellingsperioden(*jaar, 2008, rijen).Resultaat, 1);
    EXPECT_EQ(dialogen.texts(),
              QStringList{QStringLiteral(
                  "Meer dan 6 aanstellingen. Verwijder aub eerst ongeldige aanstellingen.")});
}

// Result 1 gives an empty message; the -998 message prints its two dates as dd-MM-yyyy.
TEST(Aanstellingsfoutmelding, NamesTheFindingAndTheSharedDays) {
    EXPECT_EQ(Aanstellingsfoutmelding({1, 0, 0}), QString());
    EXPECT_EQ(Aanstellingsfoutmelding({-999, 0, 0}),
              QStringLiteral("Ongeldige aanstellingsperiode gevonden met werktijd=0 en "
                             "flexuren=0."));
    EXPECT_EQ(Aanstellingsfoutmelding({-998, D(2008, 7, 1), D(2008, 7, 3)}),
              QStringLiteral("Overlap in aanstellingsperioden van 01-07-2008 tot en met "
                             "03-07-2008. Controleer de aanstellingen en splits deze zonodig."));
}

class CaoDekkingTest : public KernTest {
protected:
    std::unique_ptr<TWerknemerJaar> jaar = std::make_unique<TWerknemerJaar>(2008);
};

// As with the day coverage, every day must be covered exactly once. A number with no validity
// period means the arrangement was not found: it is announced and marks no day, while number 0 is
// skipped without a message.
TEST_F(CaoDekkingTest, TheYearMustBeCoveredExactlyOnce) {
    const auto cao = [](std::int32_t nummer, double van, double tot) {
        return TToegewezenCao{nummer, std::make_pair(van, tot)};
    };
    const TToegewezenCao heel = cao(1, D(2008, 1, 1), D(2008, 12, 31));
    const struct {
        const char* naam;
        std::vector<TToegewezenCao> caos;
        bool gedekt;
        int nietGevonden;
    } gevallen[] = {
        {"none", {}, false, 0},
        {"one for the whole year", {heel}, true, 0},
        {"one valid for years", {cao(1, D(2000, 1, 1), D(2030, 12, 31))}, true, 0},
        {"two identical", {heel, heel}, false, 0},
        {"two halves",
         {cao(1, D(2008, 1, 1), D(2008, 6, 30)), cao(2, D(2008, 7, 1), D(2008, 12, 31))},
         true,
         0},
        {"a gap",
         {cao(1, D(2008, 1, 1), D(2008, 6, 29)), cao(2, D(2008, 7, 1), D(2008, 12, 31))},
         false,
         0},
        {"one shared day",
         {cao(1, D(2008, 1, 1), D(2008, 7, 1)), cao(2, D(2008, 7, 1), D(2008, 12, 31))},
         false,
         0},
        {"a missing one marks nothing", {heel, {7, std::nullopt}}, true, 1},
        {"only a missing one", {{7, std::nullopt}}, false, 1},
        {"number 0 is no arrangement", {{0, std::nullopt}, heel}, true, 0},
    };
    for (const auto& g : gevallen) {
        // Cleared for each case so the message count belongs to that case alone.
        dialogen.clear();
        EXPECT_EQ(CaoJaarGedekt(*jaar, g.caos), g.gedekt) << g.naam;
        // Builds nietGevonden copies of the one message.
        EXPECT_EQ(dialogen.texts(),
                  QStringList(g.nietGevonden, QStringLiteral("Cao niet gevonden.")))
            << g.naam;
    }
}

TEST(CaoDekkingMelding, NamesTheYear) {
    EXPECT_EQ(CaoDekkingMelding(2008),
              QStringLiteral("De geldigheidsduur van de aan deze werknemer toegewezen CAO's\n"
                             "overlappen elkaar of dekken niet het hele jaar 2008.\n"
                             "Controleer de geldigheidsdata van de CAO's."));
}

// Minutes become hours with two decimals, a decimal comma and a width of seven. Examples: (9120 +
// 1530) / 60 = 177,50 and 11000 / 60 = 183,33, while -90 gives -1,50 and 10000,00 overflows the
// width without being cut. The ATV parts appear here only in the case with non-zero ATV minutes.
TEST(VerlofrechtStatusteksten, HoursInSevenWithADecimalCommaAndATVOnlyWhenThereIsSome) {
    const auto record = [](int wettelijk, int boven, int atv, int totaal, int totaalAtv) {
        TVerlofrechtRecord r;
        r.WettelijkVerlofMinuten = wettelijk;
        r.BovenwettelijkVerlofMinuten = boven;
        r.ATVMinuten = atv;
        r.TotaalVerlofMinuten = totaal;
        r.TotaalATVMinuten = totaalAtv;
        return r;
    };
    const struct {
        TVerlofrechtRecord r;
        QString paneel0, paneel1;
    } gevallen[] = {
        {record(0, 0, 0, 0, 0), "Verlofrecht:    0,00 uren", "Totaal verlof:    0,00 uren"},
        {record(9120, 1530, 0, 11000, 0), "Verlofrecht:  177,50 uren",
         "Totaal verlof:  183,33 uren"},
        {record(9120, 0, 780, 9000, 600), "Verlofrecht:  152,00 uren, ATV-recht:   13,00 uren",
         "Totaal verlof:  150,00 uren, Totaal ATV:   10,00 uren"},
        {record(0, 0, 0, -90, 0), "Verlofrecht:    0,00 uren", "Totaal verlof:   -1,50 uren"},
        {record(600000, 0, 0, 600000, 0), "Verlofrecht: 10000,00 uren",
         "Totaal verlof: 10000,00 uren"},
    };
    for (const auto& g : gevallen) {
        const std::array<QString, 2> t = VerlofrechtStatusteksten(g.r);
        EXPECT_EQ(t[0], g.paneel0);
        EXPECT_EQ(t[1], g.paneel1);
    }
}

// Today is used when it lies in 2008, on either end included; any other day falls back to 1
// January 2008.
TEST_F(AanstellingControleTest, ANewAppointmentStartsTodayOrOnTheFirstDayOfTheYear) {
    EXPECT_EQ(BeginNieuweAanstelling(*jaar, D(2008, 3, 15)), D(2008, 3, 15));
    EXPECT_EQ(BeginNieuweAanstelling(*jaar, D(2008, 12, 31)), D(2008, 12, 31));
    EXPECT_EQ(BeginNieuweAanstelling(*jaar, D(2009, 1, 1)), D(2008, 1, 1));
    EXPECT_EQ(BeginNieuweAanstelling(*jaar, D(2007, 12, 31)), D(2008, 1, 1));
}

// Each menu item maps to semicolon-separated fields ending in Naam;Voornaam, and an unknown item
// falls back to sorting by name.
TEST(SorteerVelden, EachItemSortsByItsFieldThenByName) {
    const std::pair<const char*, const char*> kaart[] = {
        {"MISorterenopnaam", "Naam;Voornaam"},
        {"MISorterenopafdeling", "Afdeling;Naam;Voornaam"},
        {"MISorterenOpLabel", "Label;Naam;Voornaam"},
        {"MISorterenOpSofinummer", "Sofinummer;Naam;Voornaam"},
        {"MISorterenopGeboortedatum", "Geboortedatum;Naam;Voornaam"},
        {"MISorterenopGeslacht", "Geslacht;Naam;Voornaam"},
        {"MIOnbekend", "Naam;Voornaam"},
    };
    for (const auto& [item, velden] : kaart) {
        EXPECT_EQ(SorteerVelden(QString::fromLatin1(item)), QString::fromLatin1(velden)) << item;
    }
}

} // namespace
} // namespace kerntest
