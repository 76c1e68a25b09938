/*
 * Tests a DataSet opened over an in-memory staff table indexed on WERKNEMERNUMMER. It covers typed
 * field reads, cursor navigation, the edit/insert/post/cancel/delete cycle with its event
 * callbacks, value checks with their messages, read-only refusal, bookmarks, locate, lookup
 * fields, change notifications under ControlsDisabled, record updaters and reads by position. Each
 * test gets a fresh provider and data set from the fixture, so changes made in one test never
 * reach another. Pending changes are counted through changeCount, and each test states exactly
 * which of its operations leave one.
 */
#include "MemoryTables.h"
#include "data/ControlsDisabled.h"
#include "data/Error.h"

#include <gtest/gtest.h>

namespace {

using data::Value;
using memtables::column;
using memtables::date;

class DataSetTest : public ::testing::Test {
protected:
    // The provider and index are set before open, so the rows come up ordered by WERKNEMERNUMMER.
    // The tests rely on this order: recNo 1 to 4 match numbers 1 to 4, for example setRecNo(2)
    // lands on number 2.
    void SetUp() override {
        ds.setProvider(table);
        ds.setIndexFieldNames(QStringLiteral("WERKNEMERNUMMER"));
        ds.open();
    }

    // A new table is built for each test, so edits made through ds cannot reach another test.
    std::shared_ptr<data::MemoryProvider> table = memtables::staff();
    data::DataSet ds;
};

// Row 3 has no birth date and no AFDELING. A null reads as 0.0 for a date, 0 for an integer and an
// empty string for text, while isNull still tells it apart from a real value.
TEST_F(DataSetTest, FieldsReadTypedValuesAndNullAsZeroOrEmpty) {
    // The lowercase field name still finds WERKNEMERNUMMER, so names are matched without regard to
    // case.
    ASSERT_TRUE(ds.locate(QStringLiteral("werknemernummer"), {3}));
    // birth is a reference to the field, not a copy of its value. Read again after first() below,
    // it gives the new row's date.
    data::Field& birth = ds.fieldByName(QStringLiteral("Geboortedatum"));
    EXPECT_TRUE(birth.isNull());
    EXPECT_EQ(birth.asDateTime(), 0.0);
    EXPECT_EQ(birth.asString(), QString());
    EXPECT_EQ(ds.fieldByName(QStringLiteral("AFDELING")).asString(), QString());
    EXPECT_EQ(ds.fieldByName(QStringLiteral("AFDELING")).asInteger(), 0);

    ds.first();
    EXPECT_EQ(ds.fieldByName(QStringLiteral("NAAM")).asString(), QStringLiteral("Jansen"));
    // Dates are shown as dd-MM-yyyy with leading zeros.
    EXPECT_EQ(birth.asString(), QStringLiteral("01-05-1970"));
    // asDateTime returns the day serial made by fb::dateToSerial, so dates compare as plain
    // numbers.
    EXPECT_EQ(birth.asDateTime(), fb::dateToSerial(QDate(1970, 5, 1)));
    EXPECT_EQ(birth.dataType(), data::FieldType::Date);
    // For a string field, size is its declared length.
    EXPECT_EQ(ds.fieldByName(QStringLiteral("NAAM")).size(), 40);
    // An unknown field name throws instead of giving back a null field.
    EXPECT_THROW(ds.fieldByName(QStringLiteral("BESTAATNIET")), data::Error);
}

TEST_F(DataSetTest, NavigationSetsBofAndEofAndRecNo) {
    ds.first();
    EXPECT_TRUE(ds.bof());
    EXPECT_FALSE(ds.eof());
    EXPECT_EQ(ds.recNo(), 1);
    // prior on the first row does not move before it; bof stays true.
    ds.prior();
    EXPECT_TRUE(ds.bof());
    // last() sets eof while the cursor still stands on the last row, just as first() sets bof on
    // the first row.
    ds.last();
    EXPECT_TRUE(ds.eof());
    EXPECT_EQ(ds.recNo(), 4);
    ds.prior();
    EXPECT_FALSE(ds.eof());
    EXPECT_EQ(ds.fieldByName(QStringLiteral("WERKNEMERNUMMER")).asInteger(), 3);
    ds.next();
    ds.next(); // past the last: eof, still on the last row
    EXPECT_TRUE(ds.eof());
    EXPECT_EQ(ds.fieldByName(QStringLiteral("WERKNEMERNUMMER")).asInteger(), 4);
    EXPECT_EQ(ds.recordCount(), 4);
    // setRecNo counts from 1.
    ds.setRecNo(2);
    EXPECT_EQ(ds.fieldByName(QStringLiteral("WERKNEMERNUMMER")).asInteger(), 2);

    // memtables::employees() supplies no rows. An open empty set is at bof and eof together, and
    // recNo is 0.
    data::DataSet empty;
    empty.setProvider(memtables::employees());
    empty.open();
    EXPECT_TRUE(empty.bof());
    EXPECT_TRUE(empty.eof());
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(empty.recNo(), 0);
}

TEST_F(DataSetTest, EditingRunsTheEventsInOrder) {
    QStringList events;
    // The default is filled into the new record before afterInsert runs, so the handler below
    // already reads the default AFDELING.
    ds.fieldByName(QStringLiteral("AFDELING")).setDefaultValue(QStringLiteral("Nieuw"));
    // afterInsert gives the new row number 10, which the post then keeps, as checked after post().
    ds.setAfterInsert([&](data::DataSet& d) {
        events << QStringLiteral("afterInsert ") +
                      d.fieldByName(QStringLiteral("AFDELING")).asString();
        d.fieldByName(QStringLiteral("WERKNEMERNUMMER")).setAsInteger(10);
    });
    // afterEdit runs as edit() begins, so it reports the name still stored, not the one set after
    // it.
    ds.setAfterEdit([&](data::DataSet& d) {
        events << QStringLiteral("afterEdit ") + d.fieldByName(QStringLiteral("NAAM")).asString();
    });
    ds.setBeforePost([&](data::DataSet&) { events << QStringLiteral("beforePost"); });
    ds.setAfterPost([&](data::DataSet&) { events << QStringLiteral("afterPost"); });
    ds.setBeforeDelete([&](data::DataSet&) { events << QStringLiteral("beforeDelete"); });
    ds.setAfterDelete([&](data::DataSet&) { events << QStringLiteral("afterDelete"); });

    ds.first();
    ds.edit();
    EXPECT_EQ(ds.state(), data::DataSetState::Edit);
    ds.fieldByName(QStringLiteral("NAAM")).setAsString(QStringLiteral("Janssen"));
    ds.next(); // moving posts the edit
    EXPECT_EQ(ds.state(), data::DataSetState::Browse);
    // insert() runs afterInsert straight away, before any value is typed.
    ds.insert();
    ds.fieldByName(QStringLiteral("NAAM")).setAsString(QStringLiteral("Nieuw"));
    ds.post();
    EXPECT_EQ(ds.fieldByName(QStringLiteral("WERKNEMERNUMMER")).asInteger(), 10);
    ds.remove(); // a row never applied leaves nothing to send
    // Only the first row's edit is pending: the insert and its removal cancel each other out.
    EXPECT_EQ(ds.changeCount(), 1);

    // The expected order is as follows. edit gives afterEdit, then the post made by next() gives
    // beforePost/afterPost. insert gives afterInsert, then the explicit post gives its pair.
    // remove gives beforeDelete/afterDelete.
    EXPECT_EQ(events, (QStringList{QStringLiteral("afterEdit Jansen"), QStringLiteral("beforePost"),
                                   QStringLiteral("afterPost"), QStringLiteral("afterInsert Nieuw"),
                                   QStringLiteral("beforePost"), QStringLiteral("afterPost"),
                                   QStringLiteral("beforeDelete"), QStringLiteral("afterDelete")}));
    // The posted edit is what the row holds now, even though it has not been applied yet.
    ds.first();
    EXPECT_EQ(ds.fieldByName(QStringLiteral("NAAM")).asString(), QStringLiteral("Janssen"));
}

TEST_F(DataSetTest, CancelAndUntouchedInsertLeaveNothingBehind) {
    ds.locate(QStringLiteral("WERKNEMERNUMMER"), {2});
    ds.insert();
    ds.next(); // an untouched new record is dropped, not posted
    // Still only the four original rows.
    EXPECT_EQ(ds.recordCount(), 4);
    ds.locate(QStringLiteral("WERKNEMERNUMMER"), {2});
    ds.insert();
    ds.fieldByName(QStringLiteral("WERKNEMERNUMMER")).setAsInteger(7);
    // cancel drops the new record and puts the cursor back on the row where insert was called,
    // number 2.
    ds.cancel();
    EXPECT_EQ(ds.recordCount(), 4);
    EXPECT_EQ(ds.fieldByName(QStringLiteral("WERKNEMERNUMMER")).asInteger(), 2);
    ds.edit();
    ds.fieldByName(QStringLiteral("NAAM")).setAsString(QStringLiteral("X"));
    // Cancelling an edit restores the stored name.
    ds.cancel();
    EXPECT_EQ(ds.fieldByName(QStringLiteral("NAAM")).asString(), QStringLiteral("de Vries"));
    // None of these steps leaves a pending change.
    EXPECT_EQ(ds.changeCount(), 0);
}

TEST_F(DataSetTest, ARefusedPostKeepsTheEdit) {
    ds.fieldByName(QStringLiteral("NAAM")).setRequired(true);
    // Throwing from beforePost stops the post. The data set stays in Edit with the typed value
    // kept, so it can be corrected.
    ds.setBeforePost([](data::DataSet& d) {
        if (d.fieldByName(QStringLiteral("NAAM")).asString() == QLatin1String("Fout")) {
            throw data::Error(QStringLiteral("Naam is fout."));
        }
    });
    ds.first();
    ds.edit();
    ds.fieldByName(QStringLiteral("NAAM")).setAsString(QStringLiteral("Fout"));
    EXPECT_THROW(ds.post(), data::Error);
    EXPECT_EQ(ds.state(), data::DataSetState::Edit);
    // clear() makes NAAM null. beforePost lets that through, but the required check refuses it
    // with the message below.
    ds.fieldByName(QStringLiteral("NAAM")).clear();
    try {
        ds.post();
        FAIL() << "posted without a required value";
    } catch (const data::Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Het veld NAAM moet een waarde hebben."));
    }
    EXPECT_EQ(ds.state(), data::DataSetState::Edit);
    // Neither refused post counted as a change.
    EXPECT_EQ(ds.changeCount(), 0);
}

TEST_F(DataSetTest, ValuesThatDoNotFitAreRefusedWithADutchMessage) {
    struct Case {
        const char* field;
        Value value;
        const char* message;
    };
    // The four cases are a two-letter text for the one-character GESLACHT, text that is no number,
    // 3.0e10 (too large for the integer field), and a day that does not exist in February.
    const Case cases[] = {
        {"GESLACHT", "MV", "De tekst voor veld GESLACHT is te lang: 2 tekens, ten hoogste 1."},
        {"WERKNEMERNUMMER", "twaalf", "'twaalf' is geen geldig getal voor veld WERKNEMERNUMMER."},
        {"WERKNEMERNUMMER", 3.0e10, "De waarde 30000000000 past niet in veld WERKNEMERNUMMER."},
        {"GEBOORTEDATUM", "31-02-2000",
         "'31-02-2000' is geen geldige datum voor veld GEBOORTEDATUM."},
    };
    ds.first();
    ds.edit();
    for (const Case& c : cases) {
        data::Field& f = ds.fieldByName(QString::fromUtf8(c.field));
        // before is compared after each refusal, to show that a refused set writes nothing.
        const Value before = f.value();
        try {
            // ADD_FAILURE, unlike FAIL, does not return, so the loop goes on to the remaining
            // cases.
            f.setValue(c.value);
            ADD_FAILURE() << c.field << " took " << c.value.toString().toStdString();
        } catch (const data::Error& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
        }
        EXPECT_EQ(f.value(), before) << c.field;
    }
    // A read-only field refuses a new value even while the data set is in Edit.
    ds.fieldByName(QStringLiteral("NAAM")).setReadOnly(true);
    EXPECT_THROW(ds.fieldByName(QStringLiteral("NAAM")).setAsString(QStringLiteral("X")),
                 data::Error);
    // Text forms the program writes are taken.
    ds.fieldByName(QStringLiteral("GEBOORTEDATUM")).setAsString(QStringLiteral("1-2-2003"));
    // 1-2-2003 is read day first: it is stored as 1 February 2003 and shown with zero padding.
    EXPECT_EQ(ds.fieldByName(QStringLiteral("GEBOORTEDATUM")).asString(),
              QStringLiteral("01-02-2003"));
    // An empty string makes the date null instead of being refused as unparseable.
    ds.fieldByName(QStringLiteral("GEBOORTEDATUM")).setAsString(QString());
    EXPECT_TRUE(ds.fieldByName(QStringLiteral("GEBOORTEDATUM")).isNull());
}

TEST_F(DataSetTest, AReadOnlyDataSetRefusesEveryChange) {
    ds.setReadOnly(true);
    data::DataSet clone;
    // The clone reads the same rows. As the loop checks, it refuses changes with the same message
    // as ds.
    clone.cloneCursor(ds);
    const QString rights = QStringLiteral("U heeft geen rechten om deze gegevens te wijzigen.");
    // Each of the four changing actions must throw the rights message on both data sets.
    for (data::DataSet* d : {&ds, &clone}) {
        for (const auto& action : std::vector<std::function<void()>>{
                 [d] { d->edit(); }, [d] { d->insert(); }, [d] { d->append(); },
                 [d] {
                     d->remove();
                 }}) {
            try {
                action();
                ADD_FAILURE() << "a change went through";
            } catch (const data::Error& e) {
                EXPECT_EQ(e.message(), rights);
            }
        }
    }
    // After all eight refusals the rows and the pending changes are unchanged.
    EXPECT_EQ(ds.recordCount(), 4);
    EXPECT_EQ(ds.changeCount(), 0);
}

TEST_F(DataSetTest, DeleteMovesToTheFollowingRow) {
    ds.locate(QStringLiteral("WERKNEMERNUMMER"), {2});
    // Removing row 2 leaves the cursor on the next row by index, number 3.
    ds.remove();
    EXPECT_EQ(ds.fieldByName(QStringLiteral("WERKNEMERNUMMER")).asInteger(), 3);
    EXPECT_FALSE(ds.eof());
    ds.last();
    ds.remove(); // the last row: the cursor is on the new last row, past the end
    EXPECT_TRUE(ds.eof());
    EXPECT_EQ(ds.fieldByName(QStringLiteral("WERKNEMERNUMMER")).asInteger(), 3);
    // column collects one field's value from every row. Numbers 2 and 4 are gone.
    EXPECT_EQ(column(ds, QStringLiteral("WERKNEMERNUMMER")),
              (QStringList{QStringLiteral("1"), QStringLiteral("3")}));
    // Deleting every row from the first leaves an empty set.
    ds.first();
    // Removing from the first row until the set is empty deletes the two remaining rows.
    while (!ds.isEmpty()) {
        ds.remove();
    }
    EXPECT_TRUE(ds.bof() && ds.eof());
    // Four deletions are pending: the two earlier removes and the two made in the loop.
    EXPECT_EQ(ds.changeCount(), 4);
}

TEST_F(DataSetTest, BookmarksReturnToTheRowAndRefuseAGoneOne) {
    ds.locate(QStringLiteral("WERKNEMERNUMMER"), {3});
    // The bookmark marks row number 3. Going back to it from the first row returns there.
    const data::Bookmark mark = ds.bookmark();
    ds.first();
    ds.gotoBookmark(mark);
    EXPECT_EQ(ds.fieldByName(QStringLiteral("WERKNEMERNUMMER")).asInteger(), 3);

    data::DataSet clone;
    clone.cloneCursor(ds);
    clone.first();
    clone.gotoBookmark(mark); // the same rows
    EXPECT_EQ(clone.fieldByName(QStringLiteral("NAAM")).asString(), QStringLiteral("Smit"));

    // ds is still on row 3, so removing it makes the bookmark invalid, and going to it now throws.
    ds.remove();
    EXPECT_FALSE(ds.bookmarkValid(mark));
    EXPECT_THROW(ds.gotoBookmark(mark), data::Error);
}

TEST_F(DataSetTest, LocateFindsTheFirstMatchAndOtherwiseStays) {
    struct Case {
        const char* fields;
        std::vector<Value> values;
        data::LocateOptions options;
        int expected; // 0: not found
    };
    // As the cases show, the first option flag lets case differ and the second lets the value
    // match a leading part. Neither flag makes an accented letter equal a plain one.
    const Case cases[] = {
        {"WERKNEMERNUMMER", {4}, {}, 4}, // leading index field: binary search
        {"WERKNEMERNUMMER", {9}, {}, 0},
        {"NAAM", {"Smit"}, {}, 3},
        {"NAAM", {"smit"}, {}, 0},
        {"NAAM", {"smit"}, {true, false}, 3},
        {"NAAM", {"Sm"}, {false, true}, 3},
        {"NAAM", {"sm"}, {true, true}, 3},
        {"NAAM", {"émile"}, {true, false}, 4},
        {"NAAM", {"Emile"}, {true, false}, 0}, // an accent is not a case
        {"AFDELING;GESLACHT", {"balie", "V"}, {}, 4},
        {"AFDELING;GESLACHT", {"Balie", "V"}, {}, 0},
        {"AFDELING", {{}}, {}, 3}, // a null key finds the row without a value
        {"GEBOORTEDATUM", {date(1985, 2, 14)}, {}, 2},
        {"WERKNEMERNUMMER", {"2"}, {}, 2}, // converted to the field's type
    };
    for (const Case& c : cases) {
        // Each case starts from row 1. A failed locate must leave the cursor there, which the
        // second EXPECT checks with the fallback value 1.
        ds.locate(QStringLiteral("WERKNEMERNUMMER"), {1});
        const bool found = ds.locate(QString::fromUtf8(c.fields), c.values, c.options);
        EXPECT_EQ(found, c.expected != 0)
            << c.fields << " " << c.values[0].toString().toStdString();
        EXPECT_EQ(ds.fieldByName(QStringLiteral("WERKNEMERNUMMER")).asInteger(),
                  c.expected != 0 ? c.expected : 1)
            << c.fields << " " << c.values[0].toString().toStdString();
    }
    // Two field names with only one value throw instead of returning false.
    EXPECT_THROW(ds.locate(QStringLiteral("NAAM;VOORNAAM"), {"Smit"}), data::Error);
}

TEST_F(DataSetTest, LookupFieldsFollowTheOtherDataSet) {
    // The lookup source holds only two codes. Row 3 has no AFDELING and row 4's lowercase code
    // matches neither, so both read a null lookup value: codes are compared with case.
    auto departments = std::make_shared<data::MemoryProvider>(
        std::vector<data::Column>{{QStringLiteral("CODE"), data::FieldType::String, 40},
                                  {QStringLiteral("OMSCHRIJVING"), data::FieldType::String, 50}});
    departments->addRow({"Balie", "Ontvangst"});
    departments->addRow({"Keuken", "Bereiding"});
    data::DataSet lookupSet;
    lookupSet.setProvider(departments);
    lookupSet.setIndexFieldNames(QStringLiteral("CODE"));
    lookupSet.open();

    data::DataSet staff;
    staff.setProvider(memtables::staff());
    staff.addField(QStringLiteral("WERKNEMERNUMMER"), data::FieldType::Integer);
    staff.addField(QStringLiteral("AFDELING"), data::FieldType::String, 40);
    // For the current row, the lookup field takes AFDELING, finds that value in lookupSet's CODE
    // and reads OMSCHRIJVING from that row.
    data::Field& description = staff.addLookupField(
        QStringLiteral("AFDELINGNAAM"), data::FieldType::String, 50, lookupSet,
        QStringLiteral("AFDELING"), QStringLiteral("CODE"), QStringLiteral("OMSCHRIJVING"));
    staff.setIndexFieldNames(QStringLiteral("WERKNEMERNUMMER"));
    staff.open();

    EXPECT_EQ(column(staff, QStringLiteral("AFDELINGNAAM")),
              (QStringList{QStringLiteral("Ontvangst"), QStringLiteral("Bereiding"), QString(),
                           QString()}));
    // Here OMSCHRIJVING is changed in lookupSet after staff opened. Staff then reads the new text,
    // so lookup values are not fixed at open.
    lookupSet.locate(QStringLiteral("CODE"), {"Keuken"});
    lookupSet.edit();
    lookupSet.fieldByName(QStringLiteral("OMSCHRIJVING")).setAsString(QStringLiteral("Kombuis"));
    lookupSet.post();
    staff.locate(QStringLiteral("WERKNEMERNUMMER"), {2});
    EXPECT_EQ(description.asString(), QStringLiteral("Kombuis"));
    // lookup returns AFDELINGNAAM for the row whose WERKNEMERNUMMER is 1.
    EXPECT_EQ(staff.lookup(QStringLiteral("WERKNEMERNUMMER"), {1}, QStringLiteral("AFDELINGNAAM")),
              Value(QStringLiteral("Ontvangst")));
    staff.edit();
    // A lookup field is derived, so it refuses writes even in Edit.
    EXPECT_THROW(description.setAsString(QStringLiteral("x")), data::Error);
}

TEST_F(DataSetTest, DisabledControlsHearNothingUntilOneRefresh) {
    std::vector<const data::Field*> data;
    int state = 0;
    QObject::connect(&ds, &data::DataSet::dataChange,
                     [&](const data::Field* f) { data.push_back(f); });
    QObject::connect(&ds, &data::DataSet::stateChange, [&] { ++state; });
    {
        // ControlsDisabled guards nest. The listeners stay silent until the outermost guard ends,
        // however many moves and edits happen inside.
        data::ControlsDisabled outer(&ds);
        {
            data::ControlsDisabled inner(&ds);
            ds.first();
            ds.next();
            ds.edit();
            ds.fieldByName(QStringLiteral("NAAM")).setAsString(QStringLiteral("Bulk"));
            ds.post();
        }
        // A guard on a null data set is allowed and has no effect.
        data::ControlsDisabled none(nullptr); // a data set the rights removed
        ds.last();
        EXPECT_TRUE(data.empty());
        EXPECT_EQ(state, 0);
    }
    // When the outer guard ends, everything done inside is reported as one dataChange without a
    // field and one stateChange.
    ASSERT_EQ(data.size(), 1u);
    EXPECT_EQ(data[0], nullptr);
    EXPECT_EQ(state, 1);

    data.clear();
    ds.next(); // at the end: nothing moves, nothing to tell
    EXPECT_TRUE(data.empty());
    ds.first();
    ds.edit();
    ds.fieldByName(QStringLiteral("NAAM")).setAsString(QStringLiteral("Veld"));
    // Of the two notifications since the clear, the second names the field that was set.
    ASSERT_EQ(data.size(), 2u);
    // findField with a lowercase name returns the same Field object that the notification carried.
    EXPECT_EQ(data[1], ds.findField(QStringLiteral("naam")));
}

TEST_F(DataSetTest, EditingAnEmptyDataSetStartsItsFirstRecord) {
    data::DataSet empty;
    empty.setProvider(memtables::employees());
    empty.open();
    // An empty set has no row to edit, so edit() starts a new record and the state becomes Insert.
    empty.edit();
    EXPECT_EQ(empty.state(), data::DataSetState::Insert);
    empty.fieldByName(QStringLiteral("WERKNEMERNUMMER")).setAsInteger(5);
    empty.post();
    EXPECT_EQ(empty.recordCount(), 1);
    // The posted row is reported as Inserted until it is applied.
    EXPECT_EQ(empty.updateStatus(), data::RowStatus::Inserted);
}

TEST_F(DataSetTest, RecordUpdatersWriteBeforeTheRecordIsSaved) {
    data::Field& name = ds.fieldByName(QStringLiteral("NAAM"));
    QString pending = QStringLiteral("Bakker");
    int runs = 0;
    // The updater is registered under the key this, which removeRecordUpdater uses later. It runs
    // when a record in Edit is posted, before the record is saved.
    ds.addRecordUpdater(this, [&] {
        ++runs;
        if (!pending.isEmpty()) {
            name.setAsString(pending);
            pending.clear();
        }
    });
    ds.first();
    ds.updateRecord(); // browsing: nothing to write
    EXPECT_EQ(runs, 0);
    ds.edit();
    // post runs the updater, so the name it writes is saved even though nothing else changed.
    ds.post();
    EXPECT_EQ(name.asString(), QStringLiteral("Bakker"));

    ds.edit();
    pending = QStringLiteral("Visser");
    ds.next(); // a move posts, the updater first: the edit is modified now and kept
    ds.first();
    EXPECT_EQ(name.asString(), QStringLiteral("Visser"));

    ds.edit();
    pending = QStringLiteral("Smid");
    {
        data::ControlsDisabled guard(&ds); // the cursor may be anywhere: nothing is written
        ds.post();
    }
    // The post under the guard skipped the updater, so the name stays as before and pending still
    // holds its value.
    EXPECT_EQ(name.asString(), QStringLiteral("Visser"));

    ds.edit();
    // With the updater removed, post does not call it and pending keeps its value.
    ds.removeRecordUpdater(this);
    ds.post();
    EXPECT_EQ(pending, QStringLiteral("Smid"));

    // A throwing updater stops the post as beforePost does, and the data set stays in Edit.
    ds.addRecordUpdater(this, [] { throw data::Error(QStringLiteral("Ongeldig")); });
    ds.edit();
    EXPECT_THROW(ds.post(), data::Error); // stops the post
    EXPECT_EQ(ds.state(), data::DataSetState::Edit);
    ds.removeRecordUpdater(this);
}

TEST_F(DataSetTest, RowsAreReadByPositionWithoutMovingTheCursor) {
    // With the filter on, only the two rows with GESLACHT 'V' are visible, and positions count
    // those rows only.
    ds.setFilter(QStringLiteral("GESLACHT = 'V'"));
    ds.setFiltered(true);
    ds.last();
    const data::Field& name = ds.fieldByName(QStringLiteral("NAAM"));
    // valueAt counts from 1 over the visible rows. Position 0 and positions past the end read
    // null.
    EXPECT_EQ(ds.valueAt(1, name), Value(QStringLiteral("de Vries")));
    EXPECT_EQ(ds.valueAt(2, name), Value(QString::fromUtf8("Émile")));
    EXPECT_TRUE(ds.valueAt(3, name).isNull());
    EXPECT_TRUE(ds.valueAt(0, name).isNull());
    // Reading by position left the cursor on the last visible row, position 2.
    EXPECT_EQ(ds.recNo(), 2);

    ds.edit();
    ds.fieldByName(QStringLiteral("NAAM")).setAsString(QStringLiteral("Zoë"));
    EXPECT_EQ(ds.valueAt(2, name), Value(QString::fromUtf8("Émile"))); // as stored
    ds.cancel();

    // bookmarkAt gives a bookmark for a position without moving the cursor. A position out of
    // range gives a null bookmark.
    const data::Bookmark first = ds.bookmarkAt(1);
    EXPECT_TRUE(ds.bookmarkAt(3).isNull());
    ds.gotoBookmark(first);
    EXPECT_EQ(name.asString(), QStringLiteral("de Vries"));
}

TEST_F(DataSetTest, ChangingReadOnlyIsAStateChange) {
    int states = 0;
    QObject::connect(&ds, &data::DataSet::stateChange, [&] { ++states; });
    // Setting the same value again raises no second stateChange; only an actual change counts.
    ds.setReadOnly(true);
    ds.setReadOnly(true);
    EXPECT_EQ(states, 1);
    ds.setReadOnly(false);
    EXPECT_EQ(states, 2);
}

} // namespace
