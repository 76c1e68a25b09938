/*
 * Tests the DBGrid of the BoundForm fixture through its item model. The grid's current row and the
 * data set cursor follow each other, and typing in cells edits and posts the record. A key hook
 * may block typing. As the assertions show, column 0 is a read-only record number, column 1 the
 * name and column 2 the department with a pick list. The cell helper reads text through
 * DisplayRole, and type sends each key to whatever widget has focus.
 */
#include "BoundForm.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>

namespace {

class Grid : public BoundForm {
protected:
    QAbstractItemModel& model() { return *grid->model(); }
    // Keys go where the user's would: into the cell once the first one opened it.
    void type(const QString& text) {
        for (const QChar c : text) {
            // Characters are sent as Latin-1 key codes, one click each, which suits the plain
            // letters the tests type.
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        }
    }
    QString cell(int row, int column) {
        return model().data(model().index(row, column), Qt::DisplayRole).toString();
    }
};

TEST_F(Grid, CurrentRowAndCursorFollowEachOther) {
    // Grid row 2 is record 3, because recNo counts from 1.
    grid->setCurrentIndex(model().index(2, 1));
    EXPECT_EQ(employees.recNo(), 3);
    EXPECT_EQ(name->text(), QStringLiteral("Smit"));

    employees.last();
    EXPECT_EQ(grid->currentIndex().row(), 3);
    // Moving the cursor from the data side changes only the row, so column 1 stays selected.
    EXPECT_EQ(grid->currentIndex().column(), 1); // the column stays

    // The filter keeps the two female rows. The grid shows them as rows 0 and 1, and the cursor
    // moves to the first of them.
    employees.setFilter(QStringLiteral("GESLACHT = 'V'"));
    employees.setFiltered(true);
    EXPECT_EQ(model().rowCount(), 2);
    EXPECT_EQ(cell(0, 1), QStringLiteral("de Vries"));
    EXPECT_EQ(grid->currentIndex().row(), 0); // filtering goes to the first row
    employees.next();
    EXPECT_EQ(grid->currentIndex().row(), 1);
    EXPECT_EQ(cell(1, 1), QString::fromUtf8("Émile"));
}

TEST_F(Grid, ShowsTheColumnsAsTheFormNamesThem) {
    ASSERT_EQ(model().columnCount(), 3);
    EXPECT_EQ(model().headerData(0, Qt::Horizontal).toString(), QStringLiteral("Nr"));
    EXPECT_EQ(model().headerData(2, Qt::Horizontal).toString(), QStringLiteral("AFDELING"));
    EXPECT_EQ(grid->columnWidth(0), 40);
    EXPECT_EQ(grid->columnWidth(1), 120);
    EXPECT_GT(grid->columnWidth(2), 40);
    EXPECT_EQ(cell(1, 0), QStringLiteral("2"));
    // The number column is right-aligned through TextAlignmentRole.
    EXPECT_EQ(model().data(model().index(1, 0), Qt::TextAlignmentRole).value<Qt::Alignment>() &
                  Qt::AlignHorizontal_Mask,
              Qt::AlignRight);

    EXPECT_FALSE(model().flags(model().index(0, 0)) & Qt::ItemIsEditable); // read-only column
    EXPECT_TRUE(model().flags(model().index(0, 1)) & Qt::ItemIsEditable);
    // setReadOnly on the grid alone removes the editable flag even from a writable column.
    grid->setReadOnly(true);
    EXPECT_FALSE(model().flags(model().index(0, 1)) & Qt::ItemIsEditable);
}

TEST_F(Grid, TypingInACellEditsTheRecordAndMovingOnPostsIt) {
    grid->setCurrentIndex(model().index(0, 1));
    focus(grid);
    // The first letter on a closed cell opens the editor and enters Edit. The typed text replaces
    // "Jansen" rather than being appended to it.
    type(QStringLiteral("Bakker"));
    EXPECT_EQ(employees.state(), data::DataSetState::Edit);
    auto* cellEdit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(cellEdit, nullptr); // the cell is open
    EXPECT_TRUE(grid->isAncestorOf(cellEdit));
    QTest::keyClick(cellEdit, Qt::Key_Return);
    QApplication::processEvents(); // the cell closes after the key
    EXPECT_EQ(field("NAAM").asString(), QStringLiteral("Bakker"));
    EXPECT_EQ(name->text(), QStringLiteral("Bakker")); // the other controls follow

    // Down moves to record 2, which posts the edit, and changeCount rises to 1.
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(employees.state(), data::DataSetState::Browse);
    EXPECT_EQ(employees.recNo(), 2);
    EXPECT_EQ(cell(0, 1), QStringLiteral("Bakker"));
    EXPECT_EQ(employees.changeCount(), 1);
}

TEST_F(Grid, PostWritesACellThatIsStillOpenAndEscCancels) {
    grid->setCurrentIndex(model().index(1, 1));
    focus(grid);
    type(QStringLiteral("Visser"));
    // Post takes the text from the still-open cell editor before posting.
    press(Nav::Post);
    EXPECT_EQ(field("NAAM").asString(), QStringLiteral("Visser"));

    employees.edit();
    field("NAAM").setAsString(QStringLiteral("Mulder"));
    EXPECT_EQ(cell(1, 1), QStringLiteral("Mulder")); // the edits show before the post
    focus(grid);
    // Esc on the grid cancels the data set edit, and the cell shows "Visser" again.
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_EQ(employees.state(), data::DataSetState::Browse);
    EXPECT_EQ(cell(1, 1), QStringLiteral("Visser"));
}

TEST_F(Grid, APickListColumnOffersItsValues) {
    const QModelIndex index = model().index(0, 2);
    grid->setCurrentIndex(index);
    // edit opens the pick-list editor, a combo box under the viewport, listing Balie and Keuken
    // with the record's value selected.
    grid->edit(index);
    auto* combo = grid->viewport()->findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(1), QStringLiteral("Keuken"));
    EXPECT_EQ(combo->currentText(), QStringLiteral("Balie"));
    combo->setCurrentIndex(1);
    QTest::keyClick(combo, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(field("AFDELING").asString(), QStringLiteral("Keuken"));
}

TEST_F(Grid, ARecordBeingInsertedShowsWhereTheCursorStood) {
    employees.setRecNo(2);
    // Inserting at record 2 puts the empty new row at grid row 1 and shifts de Vries down to row
    // 2, so the model has 5 rows.
    employees.insert();
    ASSERT_EQ(model().rowCount(), 5);
    EXPECT_EQ(grid->currentIndex().row(), 1);
    EXPECT_EQ(cell(1, 1), QString());
    EXPECT_EQ(cell(2, 1), QStringLiteral("de Vries"));
    field("NAAM").setAsString(QStringLiteral("Nieuw"));
    EXPECT_EQ(cell(1, 1), QStringLiteral("Nieuw"));

    // cancel drops the new row; the cursor stays on row 1, which is de Vries again.
    employees.cancel();
    EXPECT_EQ(model().rowCount(), 4);
    EXPECT_EQ(grid->currentIndex().row(), 1);
    EXPECT_EQ(cell(1, 1), QStringLiteral("de Vries"));
}

TEST_F(Grid, ADoubleClickMakesTheRowCurrentAndSaysSo) {
    QSignalSpy doubleClicked(grid, &widgets::DBGrid::doubleClickedRecord);
    const QRect rect = grid->visualRect(model().index(2, 1));
    // The single click makes row 2 current. The double click then emits doubleClickedRecord once
    // and does not enter Edit.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
    EXPECT_EQ(doubleClicked.count(), 1);
    EXPECT_EQ(employees.recNo(), 3);
    EXPECT_EQ(employees.state(), data::DataSetState::Browse);
}

TEST_F(Grid, TheKeyPressHookMaySwallowKeys) {
    // Names change only through the form, departments also by typing.
    grid->setKeyPressHook([this](const QKeyEvent&) {
        return grid->selectedField() == employees.findField(QStringLiteral("NAAM"));
    });
    grid->setCurrentIndex(model().index(0, 1));
    focus(grid);
    type(QStringLiteral("X"));
    EXPECT_EQ(employees.state(), data::DataSetState::Browse);

    grid->setCurrentIndex(model().index(0, 2));
    // On the AFDELING column the hook returns false, so typing opens the cell and edits the
    // record.
    type(QStringLiteral("Kantine"));
    EXPECT_EQ(employees.state(), data::DataSetState::Edit);
    press(Nav::Post);
    EXPECT_EQ(field("AFDELING").asString(), QStringLiteral("Kantine"));
    EXPECT_EQ(field("NAAM").asString(), QStringLiteral("Jansen"));

    grid->setCurrentIndex(model().index(0, 1));
    QTest::keyClick(grid, Qt::Key_F2); // opens the cell: no character
    type(QStringLiteral("Y"));         // swallowed in the open cell as well
    auto* cellEdit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(cellEdit, nullptr);
    EXPECT_EQ(cellEdit->text(), QStringLiteral("Jansen"));
}

} // namespace
