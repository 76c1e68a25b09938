/*
 * Drives the data-aware controls of the BoundForm fixture with simulated keys and clicks, then
 * checks both what they show and what reaches the employees data set. The tests expect the form to
 * open on the first record, Jansen. The four rows listed in FollowTheCurrentRecord are the data
 * the other tests rely on. A control's text moves into its field when focus leaves it or when the
 * navigator's Post is pressed, and the first keystroke already puts the data set in Edit. dialogs
 * collects any message texts, so an empty list means no error was reported.
 */
#include "BoundForm.h"
#include "data/ControlsDisabled.h"
#include "testutils/TestPaths.h"

#include <QAbstractItemView>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <functional>

namespace {

// Empty subclass that gives the gtest suite its own name while reusing all of BoundForm's setup.
class Controls : public BoundForm {};

TEST_F(Controls, FollowTheCurrentRecord) {
    // Expected view of one record. gender is the radio group's item index and female the check box
    // state; the change cases further down show both are bound to GESLACHT.
    struct Row {
        const char* name;
        const char* department;
        const char* birth;
        int gender;
        Qt::CheckState female;
    };
    // Smit's empty strings check how missing values are shown. Émile's lowercase "balie" is not
    // one of the pick list's items, so the combo box must show text that is not in its list.
    const Row rows[] = {
        {"Jansen", "Balie", "01-05-1970", 0, Qt::Unchecked},
        {"de Vries", "Keuken", "14-02-1985", 1, Qt::Checked},
        {"Smit", "", "", 0, Qt::Unchecked}, // no department, no birth date
        {"Émile", "balie", "31-12-1999", 1, Qt::Checked},
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // recNo counts from 1, while the loop index and the grid row count from 0, hence i + 1
        // here and row i below.
        employees.setRecNo(i + 1);
        EXPECT_EQ(name->text(), QString::fromUtf8(rows[i].name));
        EXPECT_EQ(department->currentText(), QString::fromUtf8(rows[i].department));
        EXPECT_EQ(birth->text(), QString::fromUtf8(rows[i].birth));
        // isEmpty must agree with the text: it is true only for Smit, whose birth string is empty.
        EXPECT_EQ(birth->isEmpty(), rows[i].birth[0] == '\0');
        EXPECT_EQ(gender->itemIndex(), rows[i].gender);
        EXPECT_EQ(female->checkState(), rows[i].female);
        EXPECT_EQ(grid->currentIndex().row(), i);
    }
    // After every row has been visited, the pick list still holds only its two items, so a record
    // value such as "balie" is not added to it.
    EXPECT_EQ(department->items(),
              (QStringList{QStringLiteral("Balie"), QStringLiteral("Keuken")}));
}

TEST_F(Controls, TypingEditsTheRecordAndPostStoresTheText) {
    focus(name);
    QTest::keyClick(name, Qt::Key_End);
    QTest::keyClicks(name, QStringLiteral("-Bakker"));
    EXPECT_EQ(employees.state(), data::DataSetState::Edit);
    // Typing enters Edit at once, but the field keeps its old value until the control's text is
    // written.
    EXPECT_EQ(field("NAAM").asString(), QStringLiteral("Jansen")); // still in the control

    press(Nav::Post); // the control keeps the focus; its text goes in first
    EXPECT_TRUE(name->hasFocus());
    EXPECT_EQ(employees.state(), data::DataSetState::Browse);
    EXPECT_EQ(field("NAAM").asString(), QStringLiteral("Jansen-Bakker"));
    // No message means Post raised no error.
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(Controls, LeavingWritesTheFieldAndMovingPostsIt) {
    focus(name);
    QTest::keyClick(name, Qt::Key_End);
    QTest::keyClicks(name, QStringLiteral("-Bakker"));
    // Leaving the control writes its text into the field without posting, so the state stays Edit.
    focus(notes);
    EXPECT_EQ(field("NAAM").asString(), QStringLiteral("Jansen-Bakker"));
    EXPECT_EQ(employees.state(), data::DataSetState::Edit);

    // Moving to another record posts the pending edit implicitly; returning with first() shows the
    // change was kept.
    press(Nav::Next);
    EXPECT_EQ(name->text(), QStringLiteral("de Vries"));
    employees.first();
    EXPECT_EQ(field("NAAM").asString(), QStringLiteral("Jansen-Bakker"));
}

TEST_F(Controls, EscDropsTheTypingAndCancelRevertsTheRecord) {
    focus(name);
    QTest::keyClicks(name, QStringLiteral("zz"));
    // Esc restores the control's text from the field. Since nothing was written, the following
    // Post leaves changeCount at 0.
    QTest::keyClick(name, Qt::Key_Escape);
    EXPECT_EQ(name->text(), QStringLiteral("Jansen"));
    press(Nav::Post);
    EXPECT_EQ(field("NAAM").asString(), QStringLiteral("Jansen"));
    EXPECT_EQ(employees.changeCount(), 0);

    QTest::keyClick(name, Qt::Key_End);
    QTest::keyClicks(name, QStringLiteral("zz"));
    focus(notes); // written into the record
    EXPECT_EQ(field("NAAM").asString(), QStringLiteral("Jansenzz"));
    // Cancel reverts the value that focus loss wrote, refreshes the control's text and returns the
    // state to Browse.
    press(Nav::Cancel);
    EXPECT_EQ(employees.state(), data::DataSetState::Browse);
    EXPECT_EQ(field("NAAM").asString(), QStringLiteral("Jansen"));
    EXPECT_EQ(name->text(), QStringLiteral("Jansen"));
}

TEST_F(Controls, EachKindWritesItsValueWhenTheRecordIsPosted) {
    struct Case {
        const char* what;
        std::function<void()> change;
        const char* field;
        const char* stored;
    };
    // The radio button and check box cases both store "V" in GESLACHT: two controls with different
    // representations of one field.
    const Case cases[] = {
        {"free text in the combo box",
         [&] {
             focus(department);
             // The whole text is selected first, so "Kantoor" replaces "Balie" instead of being
             // appended to it.
             department->lineEdit()->selectAll();
             QTest::keyClicks(department, QStringLiteral("Kantoor"));
         },
         "AFDELING", "Kantoor"},
        {"choice from the list", [&] { QTest::keyClick(department, Qt::Key_Down); }, "AFDELING",
         "Keuken"},
        {"radio button", [&] { gender->button(1)->click(); }, "GESLACHT", "V"},
        {"check box", [&] { female->click(); }, "GESLACHT", "V"},
        {"memo",
         [&] {
             focus(notes);
             QTest::keyClicks(notes, QStringLiteral("Vaste klant"));
         },
         "AANTEKENINGEN", "Vaste klant"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts on Jansen, and cancelUpdates undoes the posted change so the next case
        // sees the original values. For example, Key_Down from "Balie" reaches "Keuken" only
        // because the department was reset.
        employees.first();
        c.change();
        EXPECT_EQ(employees.state(), data::DataSetState::Edit);
        press(Nav::Post);
        EXPECT_EQ(field(c.field).asString(), QString::fromUtf8(c.stored));
        employees.cancelUpdates();
    }
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(Controls, AReadOnlySetMakesEveryControlReadOnly) {
    // The read-only colour is set before the data set turns read-only and is read back through the
    // Base palette role; it is dropped again once the set is writable.
    name->setReadOnlyColor(Qt::yellow);
    employees.setReadOnly(true);

    EXPECT_TRUE(static_cast<QLineEdit*>(name)->isReadOnly());
    EXPECT_EQ(name->palette().color(QPalette::Base), QColor(Qt::yellow));
    focus(name);
    // Each interaction below would enter Edit on a writable set; here they must all leave the
    // values and the state untouched.
    QTest::keyClicks(name, QStringLiteral("x"));
    QTest::keyClick(department, Qt::Key_Down);
    department->showPopup();
    // showPopup is refused, so the list view never becomes visible.
    EXPECT_FALSE(department->view()->isVisible());
    gender->button(1)->click();
    female->click();
    EXPECT_TRUE(static_cast<QPlainTextEdit*>(notes)->isReadOnly());
    QTest::keyClick(birth, Qt::Key_Up);
    EXPECT_FALSE(grid->model()->flags(grid->model()->index(0, 1)) & Qt::ItemIsEditable);

    EXPECT_EQ(name->text(), QStringLiteral("Jansen"));
    EXPECT_EQ(department->currentText(), QStringLiteral("Balie"));
    EXPECT_EQ(gender->itemIndex(), 0);
    EXPECT_EQ(female->checkState(), Qt::Unchecked);
    EXPECT_EQ(birth->text(), QStringLiteral("01-05-1970"));
    EXPECT_EQ(employees.state(), data::DataSetState::Browse);
    EXPECT_TRUE(dialogs.shown().empty());
    // Buttons that change data are disabled, while navigation such as Next stays enabled.
    for (Nav b : {Nav::Insert, Nav::Delete, Nav::Edit, Nav::Post, Nav::Cancel}) {
        EXPECT_FALSE(navigator->button(b)->isEnabled()) << static_cast<int>(b);
    }
    EXPECT_TRUE(navigator->button(Nav::Next)->isEnabled());

    employees.setReadOnly(false);
    EXPECT_FALSE(static_cast<QLineEdit*>(name)->isReadOnly());
    EXPECT_NE(name->palette().color(QPalette::Base), QColor(Qt::yellow));
    EXPECT_TRUE(navigator->button(Nav::Edit)->isEnabled());
}

TEST_F(Controls, StandStillWhileTheirControlsAreDisabled) {
    {
        // While the guard lives, moving the cursor does not refresh the controls, so the name
        // still shows Jansen. Its destructor brings them up to the current record, Émile, and the
        // grid to row 3.
        data::ControlsDisabled guard(&employees);
        employees.last();
        EXPECT_EQ(name->text(), QStringLiteral("Jansen"));
    }
    EXPECT_EQ(name->text(), QString::fromUtf8("Émile"));
    EXPECT_EQ(grid->currentIndex().row(), 3);
}

TEST_F(Controls, AWrongValueIsShownAndKeepsTheFocus) {
    // A number field that gets text: the message of the data layer, the text stays.
    auto hours = std::make_shared<data::MemoryProvider>(
        std::vector<data::Column>{{QStringLiteral("UREN"), data::FieldType::Float}});
    hours->addRow({36.0});
    data::DataSet ds;
    ds.setProvider(hours);
    ds.open();
    // The display format "0.00" with a decimal comma turns 36.0 into "36,00", and a numeric field
    // is right-aligned.
    ds.fieldByName(QStringLiteral("UREN")).setDisplayFormat(QStringLiteral("0.00"));
    widgets::DataSource hoursSource(&ds);
    auto* edit = new widgets::DBLineEdit(&form);
    edit->setDataSource(&hoursSource);
    // The field name is given in lower case yet binds to UREN.
    edit->setDataField(QStringLiteral("uren"));
    form.layout()->addWidget(edit);
    EXPECT_EQ(edit->text(), QStringLiteral("36,00"));
    EXPECT_EQ(edit->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);

    focus(edit);
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("veel"));
    // Leaving with text that is not a number shows the data layer's message, returns focus to the
    // edit and keeps the bad text so it can be corrected.
    focus(name);
    EXPECT_EQ(dialogs.texts(),
              QStringList{QStringLiteral("'veel' is geen geldig getal voor veld UREN.")});
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->text(), QStringLiteral("veel"));

    edit->selectAll();
    // A valid value with a decimal comma is stored as 32.5 and shown again through the format as
    // "32,50".
    QTest::keyClicks(edit, QStringLiteral("32,5"));
    focus(name);
    EXPECT_EQ(ds.fieldByName(QStringLiteral("UREN")).asFloat(), 32.5);
    EXPECT_EQ(edit->text(), QStringLiteral("32,50"));
    // The edit has the form as parent, so it is deleted here so that it does not outlive
    // hoursSource and ds.
    delete edit;
}

TEST_F(Controls, Screenshot) {
    // Record 2, de Vries, is on screen when the form is grabbed; only the grab and the file save
    // are checked.
    employees.setRecNo(2);
    const QString file = testutils::testOutputDir() + QStringLiteral("/widgets-form.png");
    const QPixmap shot = form.grab();
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(file));
    EXPECT_TRUE(QFileInfo::exists(file));
}

} // namespace
