/*
 * Tests how MaakWerknemerSelectie turns a field chosen from a list, a comparison index and an
 * entered text into a TWerknemerSelectie, and how SelectieTekst writes that selection back as a
 * readable condition.
 */
#include "core/basis/Werknemerselectie.h"
#include "data/Error.h"

#include <gtest/gtest.h>

namespace {

// Comparison index 1 gives >, 2 gives <, 3 gives >=, 4 gives <= and -1 gives =. Field names are
// trimmed and matched without regard to case, and 'Personeel ID' maps to the Sofinummer column.
// The text is passed by reference and replaced by the value kept. SelectieTekst quotes the value
// and doubles an embedded apostrophe.
TEST(Werknemerselectie, EntriesMakeATypedCondition) {
    const struct {
        const char* veld;
        int vergelijking;
        const char* tekst;
        TWerknemerSelectie verwacht;
        const char* tekstNa;
        const char* leesbaar;
    } gevallen[] = {
        // Geslacht always compares "=" with M or V, whatever the comparison chosen.
        {"Geslacht", 3, "vrouw", {"Geslacht", TVergelijking::Gelijk, "V"}, "V", "Geslacht = 'V'"},
        {"geslacht", 1, "man", {"Geslacht", TVergelijking::Gelijk, "M"}, "M", "Geslacht = 'M'"},
        {"Geslacht", 0, "", {"Geslacht", TVergelijking::Gelijk, "M"}, "M", "Geslacht = 'M'"},
        // The rule, not "M": "X" sorts after "V".
        {"Geslacht", 0, "x", {"Geslacht", TVergelijking::Gelijk, "V"}, "V", "Geslacht = 'V'"},
        {"Personeel ID",
         3,
         "100",
         {"Sofinummer", TVergelijking::GroterOfGelijk, "100"},
         "100",
         "Sofinummer >= '100'"},
        {"Naam", 1, "N", {"Naam", TVergelijking::Groter, "N"}, "N", "Naam > 'N'"},
        {"Afdeling",
         2,
         "O'Neil",
         {"Afdeling", TVergelijking::Kleiner, "O'Neil"},
         "O'Neil",
         "Afdeling < 'O''Neil'"},
        {" Label ", 4, "x", {"Label", TVergelijking::KleinerOfGelijk, "x"}, "x", "Label <= 'x'"},
        {"Voornaam",
         -1,
         "Jan",
         {"Voornaam", TVergelijking::Gelijk, "Jan"},
         "Jan",
         "Voornaam = 'Jan'"},
    };
    for (const auto& g : gevallen) {
        QString tekst = QString::fromUtf8(g.tekst);
        const TWerknemerSelectie s =
            MaakWerknemerSelectie(QString::fromUtf8(g.veld), g.vergelijking, tekst);
        EXPECT_EQ(s, g.verwacht) << g.veld << " " << g.tekst;
        EXPECT_EQ(tekst, QString::fromUtf8(g.tekstNa));
        EXPECT_EQ(SelectieTekst(s), QString::fromUtf8(g.leesbaar));
    }
}

// Names outside the accepted list are refused with data::Error, including an empty name and a text
// holding a whole condition.
TEST(Werknemerselectie, WithoutTheDataSetOnlyTheListedFieldsCanBeChosen) {
    for (const char* veld : {"Werknemernummer", "Naam = 'x' or Naam", "", "Aantekeningen"}) {
        QString tekst = QStringLiteral("1");
        EXPECT_THROW(MaakWerknemerSelectie(QString::fromUtf8(veld), 0, tekst), data::Error) << veld;
    }
}

} // namespace
