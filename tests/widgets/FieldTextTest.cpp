/*
 * Checks the text conversions in widgets. formatNumber and formatDateTime turn values into text
 * from display-format patterns, and displayText and editText apply a field's own format. Output
 * uses a comma as decimal separator, a dot for thousands and Dutch day and month names. Display
 * text may carry grouping and literal text, which edit text drops. A null field displays as an
 * empty string.
 */
#include "widgets/FieldText.h"
#include "MemoryTables.h"

#include <gtest/gtest.h>

namespace {

using memtables::date;

TEST(FieldText, NumbersInDisplayFormats) {
    struct Case {
        const char* pattern;
        double value;
        const char* display;
        const char* edit;
    };
    // In a pattern "." marks the decimal point and "," the grouping, while the output uses them
    // the other way round. For example, 1234567.891 with "#,##0.00" rounds to two places and
    // groups as "1.234.567,89", and its edit form "1234567,89" drops the grouping.
    const Case cases[] = {
        {"0.00", 36, "36,00", "36,00"},
        {"0.00", 7.5 / 60 * 60, "7,50", "7,50"},
        {"#,##0.00", 1234567.891, "1.234.567,89", "1234567,89"},
        {"0.##", 2.5, "2,5", "2,5"},
        {"0.##", 2, "2", "2"},
        {"0.00", -0.001, "0,00", "0,00"}, // no "-0,00"
        {"0.00", -3.25, "-3,25", "-3,25"},
        {"0.00 uur", 8, "8,00 uur", "8,00"},
        {"#.#", 0.5, ",5", ",5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(widgets::formatNumber(c.value, QString::fromUtf8(c.pattern)),
                  QString::fromUtf8(c.display));
        // The third argument asks for edit text: the same number without grouping or literal text
        // such as " uur".
        EXPECT_EQ(widgets::formatNumber(c.value, QString::fromUtf8(c.pattern), true),
                  QString::fromUtf8(c.edit));
    }
}

TEST(FieldText, DatesAndTimesInDisplayFormats) {
    // A serial date plus a serial time of day gives one moment, 1 January 2008 at 08:05, which
    // every pattern below formats.
    const double moment = fb::dateToSerial(QDate(2008, 1, 1)) + fb::timeToSerial(QTime(8, 5));
    struct Case {
        const char* pattern;
        const char* text;
    };
    // "nn", and "mm" right after an hour, give minutes, while elsewhere "mm" is the month. The
    // "d/m/yy" case shows that the separator comes out as "-" whatever the pattern uses.
    const Case cases[] = {
        {"dd-mm-yyyy", "01-01-2008"},
        {"d/m/yy", "1-1-08"},
        {"dddd d mmmm yyyy", "dinsdag 1 januari 2008"},
        {"ddd d mmm", "di 1 jan"},
        {"hh:nn", "08:05"},
        {"HH:mm", "08:05"}, // minutes right after the hour
        {"h:mm 'uur'", "8:05 uur"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(widgets::formatDateTime(moment, QString::fromUtf8(c.pattern)),
                  QString::fromUtf8(c.text));
    }
}

TEST(FieldText, FieldsUseTheirDisplayFormat) {
    auto table = std::make_shared<data::MemoryProvider>(
        std::vector<data::Column>{{QStringLiteral("UREN"), data::FieldType::Float},
                                  {QStringLiteral("DAG"), data::FieldType::Date},
                                  {QStringLiteral("NAAM"), data::FieldType::String, 10}});
    table->addRow({1234.5, date(2008, 3, 1), "Jansen"});
    // The second row is all null, for the check after ds.next().
    table->addRow({{}, {}, {}});
    data::DataSet ds;
    ds.setProvider(table);
    ds.open();
    data::Field& hours = ds.fieldByName(QStringLiteral("UREN"));
    data::Field& day = ds.fieldByName(QStringLiteral("DAG"));
    // Without a display format, UREN shows with a decimal comma and no trailing zero, and DAG as
    // dd-mm-yyyy.
    EXPECT_EQ(widgets::displayText(hours), QStringLiteral("1234,5"));
    EXPECT_EQ(widgets::displayText(day), QStringLiteral("01-03-2008"));

    hours.setDisplayFormat(QStringLiteral("#,##0.00"));
    day.setDisplayFormat(QStringLiteral("d mmmm yyyy"));
    EXPECT_EQ(widgets::displayText(hours), QStringLiteral("1.234,50"));
    EXPECT_EQ(widgets::editText(hours), QStringLiteral("1234,50"));
    EXPECT_EQ(widgets::displayText(day), QStringLiteral("1 maart 2008"));
    // editText of a date ignores the long display format and gives dd-mm-yyyy.
    EXPECT_EQ(widgets::editText(day), QStringLiteral("01-03-2008"));

    ds.next(); // null shows as nothing, whatever the format
    EXPECT_EQ(widgets::displayText(hours), QString());
    EXPECT_EQ(widgets::displayText(day), QString());
}

} // namespace
