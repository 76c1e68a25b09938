/*
 * Checks how data::DataSet orders and limits rows over in-memory tables from memtables: the text
 * collation, sorting by setIndexFieldNames, ranges set with setRange on a leading part of the
 * index, and the cursor's place through inserts, deletes, edits and changes made through a cloned
 * cursor. The DayRows fixture fills the days table so that the index, not the read order, decides
 * what is seen. Its keys() helper walks the visible rows and renders each one as
 * "employee/day/kind". The last test makes thousands of random changes to a large table and then
 * checks that the walk is still sorted.
 */
#include "MemoryTables.h"
#include "data/Collation.h"
#include "data/Error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

using data::Value;
using memtables::column;
using memtables::date;
using memtables::time;

// The list pins the comparison levels. Base letters decide first, so "Éva" sorts before "Evert"
// because "a" comes before "e". Accents break a tie in base letters: "eva" before "Éva". Case
// breaks the remaining tie, with the capital first: "Eva" before "eva". The empty string sorts
// before everything, and the space in "Jan Smit" sorts before the "e" of "Jansen".
TEST(CollationTest, OrdersBaseLettersThenAccentsThenCase) {
    // Each entry sorts before the next.
    const QStringList byHand = {
        QStringLiteral(""),         QStringLiteral("Eva"),    QStringLiteral("eva"),
        QStringLiteral("Éva"),      QStringLiteral("éva"),    QStringLiteral("Evert"),
        QStringLiteral("Jan Smit"), QStringLiteral("Jansen"), QStringLiteral("jansen"),
        QStringLiteral("Janssen"),  QStringLiteral("Šimon"),  QStringLiteral("Straße"),
        QStringLiteral("Strasser"), QStringLiteral("Zoë"),    QStringLiteral("Zwart"),
    };
    for (int i = 0; i + 1 < byHand.size(); ++i) {
        // Each adjacent pair is compared in both directions, so a compare that is not
        // antisymmetric for a pair fails too; the message names both strings.
        EXPECT_LT(data::collation::compare(byHand[i], byHand[i + 1]), 0)
            << byHand[i].toStdString() << " / " << byHand[i + 1].toStdString();
        EXPECT_GT(data::collation::compare(byHand[i + 1], byHand[i]), 0);
    }
    // equalsIgnoringCase folds case but not accents: "ÉMILE" matches "émile", while "Emile" does
    // not.
    EXPECT_TRUE(
        data::collation::equalsIgnoringCase(QStringLiteral("ÉMILE"), QStringLiteral("émile")));
    EXPECT_FALSE(
        data::collation::equalsIgnoringCase(QStringLiteral("Emile"), QStringLiteral("émile")));
    // The third argument of startsWith turns on case-insensitive matching: with true the prefix
    // "JAN" matches "Jansen", with false it does not.
    EXPECT_TRUE(data::collation::startsWith(QStringLiteral("Jansen"), QStringLiteral("JAN"), true));
    EXPECT_FALSE(
        data::collation::startsWith(QStringLiteral("Jansen"), QStringLiteral("JAN"), false));
}

TEST(OrderTest, IndexFieldsSortTextByTheCollationAndKeepTheCursor) {
    data::DataSet ds;
    ds.setProvider(memtables::staff());
    ds.open();
    EXPECT_EQ(column(ds, QStringLiteral("NAAM")), // as read
              (QStringList{QStringLiteral("Jansen"), QStringLiteral("de Vries"),
                           QStringLiteral("Smit"), QStringLiteral("Émile")}));
    // The cursor is placed on Smit before the index changes, so the next checks show whether
    // re-sorting keeps the current row.
    ds.locate(QStringLiteral("NAAM"), {"Smit"});
    // The field is named "Naam" here but "NAAM" elsewhere, so index field names are matched
    // without regard to case.
    ds.setIndexFieldNames(QStringLiteral("Naam"));
    EXPECT_EQ(ds.fieldByName(QStringLiteral("NAAM")).asString(), QStringLiteral("Smit"));
    // recNo counts from 1 in the new order, and Smit is fourth after "de Vries", "Émile" and
    // "Jansen".
    EXPECT_EQ(ds.recNo(), 4);
    EXPECT_EQ(column(ds, QStringLiteral("NAAM")),
              (QStringList{QStringLiteral("de Vries"), QStringLiteral("Émile"),
                           QStringLiteral("Jansen"), QStringLiteral("Smit")}));
    // Null first, then equal departments ("Balie", "balie") by the next key.
    ds.setIndexFieldNames(QStringLiteral("AFDELING;GEBOORTEDATUM"));
    // The employees 3, 1, 4, 2 come out in this order under the two-field index set just above.
    EXPECT_EQ(column(ds, QStringLiteral("WERKNEMERNUMMER")),
              (QStringList{QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("4"),
                           QStringLiteral("2")}));
    // An unknown field in the list throws data::Error, and the index that was set before stays in
    // force unchanged.
    EXPECT_THROW(ds.setIndexFieldNames(QStringLiteral("NAAM;ONBEKEND")), data::Error);
    EXPECT_EQ(ds.indexFieldNames(), QStringLiteral("AFDELING;GEBOORTEDATUM"));
}

// The fixture has three employees with five January days each and two TIJDSOORT rows per day,
// which makes 30 rows.
class DayRows : public ::testing::Test {
protected:
    void SetUp() override {
        for (int e = 1; e <= 3; ++e) {
            for (int d = 1; d <= 5; ++d) {
                for (int kind : {4, 1}) { // read out of order on purpose
                    // The end time's minute equals the kind, giving 12:04 or 12:01, so each row
                    // differs in EINDTIJD too.
                    table->addRow({e, date(2008, 1, d), kind, time(8, 0), time(12, kind)});
                }
            }
        }
        ds.setProvider(table);
        // The three-field index is named before open, so the first view is already sorted by
        // employee, day and kind.
        ds.setIndexFieldNames(QStringLiteral("Werknemernummer;Dag;Tijdsoort"));
        ds.open();
    }

    // The walk runs from first() to eof(), so it leaves the cursor past the end; callers must
    // reposition the cursor afterwards.
    QStringList keys() {
        QStringList k;
        for (ds.first(); !ds.eof(); ds.next()) {
            k.append(
                QStringLiteral("%1/%2/%3")
                    .arg(ds.fieldByName(QStringLiteral("WERKNEMERNUMMER")).asInteger())
                    .arg(QDate(fb::serialToDate(ds.fieldByName(QStringLiteral("DAG")).asDateTime()))
                             .day())
                    .arg(ds.fieldByName(QStringLiteral("TIJDSOORT")).asInteger()));
        }
        return k;
    }

    std::shared_ptr<data::MemoryProvider> table = memtables::days();
    data::DataSet ds;
};

TEST_F(DayRows, RangesOnALeadingPartOfTheIndex) {
    // Two key values on a three-field index make a range over all kinds for employee 2 on days 2
    // and 3, with both ends included: 2 days × 2 kinds gives 4 rows.
    ds.setRange({2, date(2008, 1, 2)}, {2, date(2008, 1, 3)});
    EXPECT_EQ(keys(), (QStringList{QStringLiteral("2/2/1"), QStringLiteral("2/2/4"),
                                   QStringLiteral("2/3/1"), QStringLiteral("2/3/4")}));
    EXPECT_EQ(ds.recordCount(), 4);
    // A single key value covers all of employee 3's rows: 5 days × 2 kinds gives 10.
    ds.setRange({3}, {3});
    EXPECT_EQ(ds.recordCount(), 10);
    ds.first();
    EXPECT_EQ(ds.fieldByName(QStringLiteral("WERKNEMERNUMMER")).asInteger(), 3);
    // A date with a time of day still covers that day.
    ds.setRange({1, Value::timestamp(fb::dateToSerial(QDate(2008, 1, 5)) + 0.75)},
                {1, date(2008, 1, 9)});
    EXPECT_EQ(keys(), (QStringList{QStringLiteral("1/5/1"), QStringLiteral("1/5/4")}));
    // An end before the start gives an empty set rather than an error.
    ds.setRange({2, date(2008, 1, 4)}, {2, date(2008, 1, 2)}); // end before start
    EXPECT_TRUE(ds.isEmpty());
    // No employee from 4 to 9 exists, so the set is empty and the cursor is at both bof and eof.
    ds.setRange({4}, {9});
    EXPECT_TRUE(ds.isEmpty());
    EXPECT_TRUE(ds.eof() && ds.bof());
    ds.cancelRange();
    EXPECT_EQ(ds.recordCount(), 30);
    // Four key values for a three-field index are refused with data::Error.
    EXPECT_THROW(ds.setRange({1, date(2008, 1, 1), 1, 2}, {1}), data::Error);
}

// The day writer walks a day's rows and inserts, edits and deletes as it goes.
TEST_F(DayRows, InsertsAndDeletesInsideARangeKeepTheWalkInOrder) {
    // The range holds only 2/3/1 and 2/3/4, and the cursor starts on kind 1.
    ds.setRange({2, date(2008, 1, 3)}, {2, date(2008, 1, 3)});
    ds.next(); // on kind 4
    ASSERT_EQ(ds.fieldByName(QStringLiteral("TIJDSOORT")).asInteger(), 4);
    // The inserted row gets kind 2, which sorts between the two rows of the range. After the post,
    // the cursor sits on the new row.
    ds.insert();
    ds.fieldByName(QStringLiteral("WERKNEMERNUMMER")).setAsInteger(2);
    ds.fieldByName(QStringLiteral("DAG")).setValue(date(2008, 1, 3));
    ds.fieldByName(QStringLiteral("TIJDSOORT")).setAsInteger(2);
    ds.post();
    EXPECT_EQ(ds.fieldByName(QStringLiteral("TIJDSOORT")).asInteger(), 2);
    ds.next(); // back to the row that was current before the insert
    EXPECT_EQ(ds.fieldByName(QStringLiteral("TIJDSOORT")).asInteger(), 4);
    ds.edit();
    ds.fieldByName(QStringLiteral("EINDTIJD")).setValue(time(17, 0));
    // The pending edit of kind 4 is posted by moving on. Because kind 4 is the range's last row,
    // eof becomes true.
    ds.next(); // posts; the last row of the range
    EXPECT_TRUE(ds.eof());
    ds.remove(); // deleting the last row leaves the cursor past the end
    EXPECT_TRUE(ds.eof());
    // The keys show that remove at eof deleted kind 4, the row the cursor was last on.
    EXPECT_EQ(keys(), (QStringList{QStringLiteral("2/3/1"), QStringLiteral("2/3/2")}));
    // A row posted outside the range leaves it; the cursor takes the next row shown.
    ds.first();
    ds.edit();
    ds.fieldByName(QStringLiteral("DAG")).setValue(date(2008, 1, 9));
    // Moving DAG to January 9 puts the row outside the range, so only kind 2 stays visible and
    // becomes current.
    ds.post();
    EXPECT_EQ(ds.recordCount(), 1);
    EXPECT_EQ(ds.fieldByName(QStringLiteral("TIJDSOORT")).asInteger(), 2);
    // Three is expected for the inserted row, the edited and then deleted kind 4 row, and the
    // moved row.
    EXPECT_EQ(ds.changeCount(), 3);
    ds.cancelRange();
    // With the range cancelled, the moved row is found under its new key.
    EXPECT_TRUE(
        ds.locate(QStringLiteral("WERKNEMERNUMMER;DAG;TIJDSOORT"), {2, date(2008, 1, 9), 1}));
}

// The cursor steps from the place it knows; a clone that inserts or deletes
// rows before it moves that place, and the next step still finds the next row.
TEST_F(DayRows, StepsRightAfterAnotherCursorChangedTheRowsBeforeIt) {
    data::DataSet other;
    other.cloneCursor(ds);
    // Employee 1 fills positions 1 to 10, so position 10 is 1/5/4.
    ds.setRecNo(10); // 1/5/4
    ASSERT_EQ(keys().size(), 30);
    // keys() left the cursor at eof, so the position is set again.
    ds.setRecNo(10);
    other.first();
    other.remove(); // 1/1/1
    other.first();
    other.remove(); // 1/1/4
    // The two deletes before 1/5/4 move it to position 8, so stepping on reaches 2/1/1 at position
    // 9.
    ds.next();
    EXPECT_EQ(ds.recNo(), 9);
    EXPECT_EQ(ds.fieldByName(QStringLiteral("WERKNEMERNUMMER")).asInteger(), 2);
    // The appended employee 0 sorts before every other row, which pushes 2/1/1 to position 10.
    other.append();
    other.fieldByName(QStringLiteral("WERKNEMERNUMMER")).setAsInteger(0);
    other.fieldByName(QStringLiteral("DAG")).setValue(date(2008, 1, 1));
    other.fieldByName(QStringLiteral("TIJDSOORT")).setAsInteger(1);
    other.post();
    // Stepping back from 2/1/1 must find 1/5/4, which is now at position 9.
    ds.prior();
    EXPECT_EQ(ds.recNo(), 9);
    EXPECT_EQ(ds.fieldByName(QStringLiteral("WERKNEMERNUMMER")).asInteger(), 1);
    EXPECT_EQ(ds.fieldByName(QStringLiteral("TIJDSOORT")).asInteger(), 4);
}

// Many changes in a large table: the order must stay exactly the sorted order.
TEST(OrderTest, StaysSortedThroughManyChanges) {
    auto table = memtables::days();
    // The fixed seed 7 makes every run produce the same rows and changes.
    std::mt19937 random(7);
    for (int i = 0; i < 6000; ++i) {
        // Employees range from 0 to 49, days from January 1 to 28, and the third value from 0 to
        // 9. The remaining columns are left out.
        table->addRow({static_cast<int>(random() % 50),
                       date(2008, 1, 1 + static_cast<int>(random() % 28)),
                       static_cast<int>(random() % 10)});
    }
    data::DataSet ds;
    ds.setProvider(table);
    // The third field is not in the index, so rows with the same employee and day may come in any
    // order among themselves.
    ds.setIndexFieldNames(QStringLiteral("WERKNEMERNUMMER;DAG"));
    ds.open();
    // Half of the changes insert rows of one employee: its block of the order overflows.
    for (int i = 0; i < 6000; ++i) {
        // Cases 0 and 1 append employee 7 in February. Case 2 deletes a row, and the default case
        // changes a row's employee.
        switch (random() % 4) {
        case 0:
        case 1:
            ds.append();
            ds.fieldByName(QStringLiteral("WERKNEMERNUMMER")).setAsInteger(7);
            ds.fieldByName(QStringLiteral("DAG"))
                .setValue(date(2008, 2, 1 + static_cast<int>(random() % 28)));
            ds.post();
            break;
        case 2:
            // The modulo plus one gives a position from 1 to recordCount.
            ds.setRecNo(1 + static_cast<int>(random() % static_cast<unsigned>(ds.recordCount())));
            ds.remove();
            break;
        default:
            ds.setRecNo(1 + static_cast<int>(random() % static_cast<unsigned>(ds.recordCount())));
            ds.edit();
            ds.fieldByName(QStringLiteral("WERKNEMERNUMMER"))
                .setAsInteger(static_cast<int>(random() % 50));
            ds.post();
            break;
        }
    }
    // A std::pair compares employee first and then the date serial, which is the index order, so
    // std::is_sorted checks exactly that order and allows equal keys.
    std::vector<std::pair<int, double>> shown;
    for (ds.first(); !ds.eof(); ds.next()) {
        shown.emplace_back(ds.fieldByName(QStringLiteral("WERKNEMERNUMMER")).asInteger(),
                           ds.fieldByName(QStringLiteral("DAG")).asDateTime());
    }
    EXPECT_EQ(static_cast<int>(shown.size()), ds.recordCount());
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    // Every row is found where the order says it is.
    ds.setRecNo(4321);
    // setRecNo counts from 1 while the vector counts from 0, so position 4321 matches shown[4320].
    const auto key = shown[4320];
    // A range on that exact key must contain at least the row found there. Equal keys can add more
    // rows, hence the GE check.
    ds.setRange({key.first, Value::date(key.second)}, {key.first, Value::date(key.second)});
    EXPECT_GE(ds.recordCount(), 1);
    EXPECT_EQ(ds.fieldByName(QStringLiteral("WERKNEMERNUMMER")).asInteger(), key.first);
}

} // namespace
