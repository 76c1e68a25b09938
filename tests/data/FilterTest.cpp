/*
 * Checks the text filter of data::DataSet over the four staff rows. The cases cover which employee
 * numbers stay visible for each filter text, the case-insensitive option, and the error raised for
 * a malformed filter. They also cover a callback filter combined with the text, and rows that move
 * in or out of the filter after an edit. Every check reads the visible numbers through column, so
 * results come in WERKNEMERNUMMER order as set up in SetUp.
 */
#include "MemoryTables.h"
#include "data/Error.h"

#include <gtest/gtest.h>

namespace {

using memtables::column;

class FilterTest : public ::testing::Test {
protected:
    // Ordering by number before open makes every expected list an ascending sequence, so the cases
    // can be compared as joined strings such as "2,4".
    void SetUp() override {
        ds.setProvider(memtables::staff());
        ds.setIndexFieldNames(QStringLiteral("WERKNEMERNUMMER"));
        ds.open();
    }

    // Sets the text and switches filtering on, then walks the visible rows. The cursor is left
    // past the last row, so a caller that needs a current row must move it first.
    QStringList numbersWith(const QString& filter) {
        ds.setFilter(filter);
        ds.setFiltered(true);
        return column(ds, QStringLiteral("WERKNEMERNUMMER"));
    }

    data::DataSet ds;
};

TEST_F(FilterTest, FilterTextsAsTheProgramWritesThem) {
    struct Case {
        const char* filter;
        const char* numbers;
    };
    // Each case replaces the previous filter rather than adding to it, as the last case with an
    // empty text shows all four rows again. Example: "Geboortedatum < '1-5-1970'" keeps nothing
    // because Jansen was born on exactly 1 May 1970 and Smit has no date, while the <= case keeps
    // Jansen.
    const Case cases[] = {
        {"Werknemernummer =2", "2"},
        {"Werknemernummer = '3'", "3"}, // a quoted number on a number field
        {"WERKNEMERNUMMER >= 2 and WERKNEMERNUMMER<4", "2,3"},
        {"Geslacht = 'V'", "2,4"},
        {"Naam >= 'N'", "3"}, // by the collation: "de Vries" and "Émile" sort before N
        {"Naam < 'f'", "2,4"},
        {"Afdeling = 'Balie'", "1"},    // exact: "balie" differs
        {"Afdeling <> 'Balie'", "2,4"}, // a row without a department satisfies nothing
        {"Geboortedatum >= '01-01-1980'", "2,4"},
        {"Geboortedatum < '1-5-1970'", ""},
        {"Geboortedatum <= '01-05-1970'", "1"},
        {"(Geslacht = 'M' or Afdeling = 'Keuken') and not Werknemernummer = 3", "1,2"},
        {"'V' = Geslacht", "2,4"},
        {"2 < Werknemernummer", "3,4"},
        {"Voornaam = 'Zoë' or Naam = 'de Vries'", "2,4"},
        {"Werknemernummer = -1", ""},
        {"", "1,2,3,4"},
    };
    for (const Case& c : cases) {
        const QString expected = QString::fromUtf8(c.numbers);
        // The filter text is streamed after the expectation so a failing case names itself.
        EXPECT_EQ(numbersWith(QString::fromUtf8(c.filter)).join(QLatin1Char(',')), expected)
            << c.filter;
    }
}

TEST_F(FilterTest, CaseInsensitiveOption) {
    // With this option 'BALIE' matches both "Balie" and "balie", and 'émile' matches "Émile".
    ds.setFilterOptions({true});
    EXPECT_EQ(numbersWith(QStringLiteral("Afdeling = 'BALIE'")),
              (QStringList{QStringLiteral("1"), QStringLiteral("4")}));
    EXPECT_EQ(numbersWith(QStringLiteral("Naam = 'émile'")), QStringList{QStringLiteral("4")});
}

TEST_F(FilterTest, ABadFilterIsAClearErrorAndTheOldFilterStays) {
    struct Case {
        const char* filter;
        const char* detail;
    };
    const Case cases[] = {
        {"Jaar = 2008", "onbekend veld 'Jaar'"},
        {"Naam = 'Jansen", "tekst zonder afsluitend aanhalingsteken"},
        {"Naam 'Jansen'", "onverwacht 'Jansen' op positie 6"},
        {"Naam =", "onverwacht einde"},
        {"Naam", "vergelijking verwacht na 'Naam'"},
        {"(Naam = 'A'", "')' ontbreekt"},
        {"Naam = 'A' Geslacht = 'M'", "onverwacht 'Geslacht' op positie 12"},
        {"Werknemernummer = 'twee'", "'twee' is geen geldige waarde voor veld Werknemernummer"},
        {"Geboortedatum > '31-13-2000'",
         "'31-13-2000' is geen geldige waarde voor veld Geboortedatum"},
        {"Naam = Voornaam", "een vergelijking heeft een veld en een waarde nodig (positie 1)"},
        {"Naam ! 'A'", "onverwacht teken '!' op positie 6"},
    };
    // A good filter is installed first so the loop can show that each rejected text leaves it, and
    // its rows, in place.
    EXPECT_EQ(numbersWith(QStringLiteral("Geslacht = 'V'")),
              (QStringList{QStringLiteral("2"), QStringLiteral("4")}));
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.filter);
        try {
            // Filtering is already on here. Positions in the details count characters from 1: in
            // "Naam 'Jansen'" the quoted text starts at the sixth character.
            ds.setFilter(text);
            ADD_FAILURE() << "accepted: " << c.filter;
        } catch (const data::Error& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Ongeldig filter \"%1\": %2.")
                                       .arg(text, QString::fromUtf8(c.detail)));
        }
    }
    EXPECT_EQ(ds.filter(), QStringLiteral("Geslacht = 'V'"));
    EXPECT_EQ(column(ds, QStringLiteral("WERKNEMERNUMMER")),
              (QStringList{QStringLiteral("2"), QStringLiteral("4")}));
}

TEST_F(FilterTest, ACallbackFilterJoinsTheTextFilter) {
    // The callback keeps rows whose first name has four characters: Piet, Anna and Kees, but not
    // Zoë.
    ds.setFilterCallback([](data::DataSet& d) {
        return d.fieldByName(QStringLiteral("VOORNAAM")).asString().size() == 4;
    });
    EXPECT_EQ(numbersWith(QString()),
              (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    // With a text filter as well, a row must pass both, and of the four-letter names only numbers
    // 1 and 3 are M.
    EXPECT_EQ(numbersWith(QStringLiteral("Geslacht = 'M'")),
              (QStringList{QStringLiteral("1"), QStringLiteral("3")}));
    // Switching filtering off drops the callback too, bringing back all four rows.
    ds.setFiltered(false);
    EXPECT_EQ(ds.recordCount(), 4);
}

TEST_F(FilterTest, RowsChangedIntoOrOutOfTheFilterFollowIt) {
    // Leaves rows 2 and 4 visible, so first() lands on 2.
    numbersWith(QStringLiteral("Geslacht = 'V'"));
    ds.first();
    ds.edit();
    ds.fieldByName(QStringLiteral("GESLACHT")).setAsString(QStringLiteral("M"));
    // Posting row 2 as M takes it out of the view at once, leaving only row 4, on which the cursor
    // now stands.
    ds.post();
    EXPECT_EQ(ds.recordCount(), 1);
    EXPECT_EQ(ds.fieldByName(QStringLiteral("WERKNEMERNUMMER")).asInteger(), 4);
    ds.append();
    ds.fieldByName(QStringLiteral("WERKNEMERNUMMER")).setAsInteger(9);
    ds.fieldByName(QStringLiteral("GESLACHT")).setAsString(QStringLiteral("V"));
    // The appended row 9 meets the filter and appears in number order after 4.
    ds.post();
    EXPECT_EQ(column(ds, QStringLiteral("WERKNEMERNUMMER")),
              (QStringList{QStringLiteral("4"), QStringLiteral("9")}));
}

} // namespace
