/*
 * Tests the date picker bound to GEBOORTEDATUM on the BoundForm fixture. Typing or stepping a date
 * edits the record, and Post or focus loss writes it. Esc restores the stored date, and an emptied
 * picker nulls the field. Stored dates are compared as dd-mm-yyyy text. Dates set from code are
 * serial numbers from fb::dateToSerial, with 0.0 meaning no date. The type helper selects the
 * whole text first, so a typed date replaces what was shown.
 */
#include "BoundForm.h"

#include <QSignalSpy>

namespace {

class DBDateTimePicker : public BoundForm {
protected:
    void type(const QString& text) {
        focus(birth);
        birth->selectAll();
        QTest::keyClicks(birth, text);
    }
};

TEST_F(DBDateTimePicker, PickingEditsTheRecordAndPostStoresTheDate) {
    EXPECT_EQ(birth->property("DataField").toString(), QStringLiteral("GEBOORTEDATUM"));
    type(QStringLiteral("02-03-1971"));
    EXPECT_EQ(employees.state(), data::DataSetState::Edit);
    press(Nav::Post);
    EXPECT_EQ(field("GEBOORTEDATUM").asString(), QStringLiteral("02-03-1971"));

    QTest::keyClick(birth, Qt::Key_Up); // a day on
    EXPECT_EQ(employees.state(), data::DataSetState::Edit);
    // Focus loss writes the stepped date: 02-03-1971 plus one day gives 03-03-1971.
    focus(name);
    EXPECT_EQ(field("GEBOORTEDATUM").asString(), QStringLiteral("03-03-1971"));
}

TEST_F(DBDateTimePicker, EscShowsTheStoredDateAndNothingNewIsPosted) {
    type(QStringLiteral("02-03-1971"));
    QTest::keyClick(birth, Qt::Key_Escape);
    EXPECT_EQ(birth->text(), QStringLiteral("01-05-1970"));
    // Esc also clears the link's modified flag, so the following Post writes nothing and
    // changeCount stays 0.
    EXPECT_FALSE(birth->dataLink()->isModified());
    press(Nav::Post);
    EXPECT_EQ(field("GEBOORTEDATUM").asString(), QStringLiteral("01-05-1970"));
    EXPECT_EQ(employees.changeCount(), 0);
}

TEST_F(DBDateTimePicker, AnEmptyFieldShowsEmptyAndAnEmptiedPickerEmptiesTheField) {
    employees.setRecNo(3); // Smit has no birth date
    EXPECT_TRUE(birth->isEmpty());
    EXPECT_EQ(birth->text(), QString());
    // An empty picker reports serial 0.0 as its date.
    EXPECT_EQ(birth->dateTime(), 0.0);

    employees.first();
    focus(birth);
    birth->selectAll();
    // Deleting all the text empties the picker, and Post then stores null rather than a zero date.
    QTest::keyClick(birth, Qt::Key_Delete);
    press(Nav::Post);
    EXPECT_TRUE(field("GEBOORTEDATUM").isNull());
    EXPECT_TRUE(birth->isEmpty());
}

TEST_F(DBDateTimePicker, SettingTheDateFromCodeWritesOnlyAnotherDate) {
    birth->setDisplayFormat(widgets::DateEdit::Format::Long);
    employees.edit();
    birth->setDate(fb::dateToSerial(QDate(1970, 5, 1))); // what the field holds already
    // Setting the value the field already holds marks neither the data set nor the link as
    // modified.
    EXPECT_FALSE(employees.isModified());
    EXPECT_FALSE(birth->dataLink()->isModified());

    birth->setDate(fb::dateToSerial(QDate(1971, 3, 2)));
    EXPECT_EQ(field("GEBOORTEDATUM").asString(), QStringLiteral("02-03-1971"));
    EXPECT_TRUE(birth->dataLink()->isModified());
    press(Nav::Post); // the picker shows "dinsdag 2 maart 1971": still the date to write
    EXPECT_EQ(field("GEBOORTEDATUM").asString(), QStringLiteral("02-03-1971"));
    EXPECT_TRUE(dialogs.shown().empty());

    employees.edit();
    // Serial 0.0 set from code empties the field, just as clearing the text does.
    birth->setDate(0.0);
    EXPECT_TRUE(field("GEBOORTEDATUM").isNull());
    EXPECT_TRUE(birth->isEmpty());
}

TEST_F(DBDateTimePicker, TextThatIsNoDateIsRefusedOnLeaving) {
    type(QStringLiteral("31-02-1971"));
    focus(name);
    // 31-02 is no calendar date. The message appears on leaving, focus and text stay in the
    // picker, and the field keeps 01-05-1970.
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("'31-02-1971' is geen geldige datum.")});
    EXPECT_TRUE(birth->hasFocus());
    EXPECT_EQ(birth->text(), QStringLiteral("31-02-1971"));
    EXPECT_EQ(field("GEBOORTEDATUM").asString(), QStringLiteral("01-05-1970"));
}

TEST_F(DBDateTimePicker, KeyDownReachesTheOwnerOnlyWhileEditing) {
    QSignalSpy keys(birth, &widgets::DateEdit::keyDown);
    focus(birth);
    QTest::keyClick(birth, Qt::Key_Left);
    // Outside Edit the keyDown signal is not emitted; after employees.edit() the same key emits it
    // once.
    EXPECT_EQ(keys.count(), 0);
    employees.edit();
    QTest::keyClick(birth, Qt::Key_Left);
    EXPECT_EQ(keys.count(), 1);
}

TEST_F(DBDateTimePicker, OutlivesItsDataSource) {
    auto* own = new widgets::DataSource(&employees);
    TDBDateTimePicker picker;
    // Here the source is set through the DataSource property rather than setDataSource, and the
    // field name's case differs from GEBOORTEDATUM.
    picker.setProperty("DataSource", QVariant::fromValue(own));
    picker.setDataField(QStringLiteral("GeboorteDatum"));
    EXPECT_EQ(picker.text(), QStringLiteral("01-05-1970"));
    EXPECT_EQ(widgets::dataLinkOf(&picker), picker.dataLink());
    delete own;
    // Deleting the source clears the picker's pointer. Moving the data set afterwards leaves the
    // link with no field.
    EXPECT_EQ(picker.dataSource(), nullptr);
    employees.next(); // nothing is told to the freed source
    EXPECT_EQ(picker.dataLink()->field(), nullptr);
}

TEST_F(DBDateTimePicker, ShowsTheLongFormatWhenNotEditing) {
    birth->setDisplayFormat(widgets::DateEdit::Format::Long);
    EXPECT_EQ(birth->text(), QStringLiteral("vrijdag 1 mei 1970"));
    focus(birth);
    // The long format shows only while the picker has no focus; focusing it switches to the
    // dd-mm-yyyy edit text.
    EXPECT_EQ(birth->text(), QStringLiteral("01-05-1970"));
}

} // namespace
