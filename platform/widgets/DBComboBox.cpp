/*
 * Binds a combo box to a field in one of two styles: free text (editable, with a line edit) or
 * list only. showField puts the field's text into the control through setComboText, which raises
 * showing_ so that the signals it causes are not taken for user changes. A choice from the list
 * arrives through userChanged and typing through typed; both first put the data set into edit
 * state. The text written back to the field is comboText(), through the writer given to
 * followField.
 */
#include "DBComboBox.h"

#include "data/Collation.h"
#include "data/Field.h"

#include <QCompleter>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>

#include <algorithm>

namespace widgets {

DBComboBox::DBComboBox(QWidget* parent)
    : DataControl<QComboBox>(parent) {
    setStyle(Style::DropDown);
    // activated comes only from user action, not from setCurrentIndex, so changes made by showing
    // the field do not arrive here.
    connect(this, &QComboBox::activated, this, [this](int index) { userChanged(itemText(index)); });
    followField([this] { showField(); }, [this] { link_.field()->setAsString(comboText()); });
}

void DBComboBox::setStyle(Style style) {
    style_ = style;
    const bool free = style == Style::DropDown;
    // Nothing to do when editability already matches. Running the rest again would connect typed
    // to the same line edit a second time.
    if (free == isEditable() && (lineEdit() != nullptr) == free) {
        return;
    }
    setEditable(free);
    if (free) {
        setInsertPolicy(QComboBox::NoInsert); // Enter must not add the text to the list
        connect(lineEdit(), &QLineEdit::textEdited, this, &DBComboBox::typed);
        // Switching to editable gives a new line edit, so the drop-down choice is applied to it
        // again.
        setAutoDropDown(autoDropDown_);
    }
    showReadOnly();
    showField();
}

void DBComboBox::setItems(const QStringList& items) {
    QStringList list = items;
    if (sorted_) {
        // stable_sort keeps items that compare equal in the order they were given.
        std::stable_sort(list.begin(), list.end(), [](const QString& a, const QString& b) {
            return data::collation::compare(a, b) < 0;
        });
    }
    // The shown text is kept across clear(), which resets it. In list-only style, a text that is
    // not in the new list then shows as no choice.
    const QString text = comboText();
    showing_ = true;
    clear();
    addItems(list);
    showing_ = false;
    setComboText(text);
}

void DBComboBox::setAutoDropDown(bool autoDropDown) {
    autoDropDown_ = autoDropDown;
    if (lineEdit() == nullptr) {
        return;
    }
    if (!autoDropDown) {
        setCompleter(nullptr); // the text is what the user types, nothing is completed
        return;
    }
    // The whole list drops down while the user types on, the matching item marked; the
    // text changes only when an item is chosen.
    auto* completer = new QCompleter(model(), this);
    completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    setCompleter(completer);
}

QStringList DBComboBox::items() const {
    QStringList list;
    for (int i = 0; i < count(); ++i) {
        list.append(itemText(i));
    }
    return list;
}

void DBComboBox::setSorted(bool sorted) {
    sorted_ = sorted;
    if (sorted) {
        setItems(items());
    }
}

QString DBComboBox::comboText() const {
    if (style_ == Style::DropDown) {
        return currentText();
    }
    // In list-only style the text is that of the chosen item, or empty when nothing is chosen
    // (index -1).
    return currentIndex() >= 0 ? itemText(currentIndex()) : QString();
}

void DBComboBox::setComboText(const QString& text) {
    showing_ = true;
    if (style_ == Style::DropDown) {
        // An exact, case-sensitive match picks the item. A text not in the list gives index -1 and
        // still stands as the edit text: "abc" against ["ABC"] shows "abc" with no item chosen.
        const int index = findText(text, Qt::MatchExactly);
        setCurrentIndex(index);
        setEditText(text);
    } else {
        // For example, "abc" chooses the item "ABC"; a text with no match leaves nothing chosen.
        setCurrentIndex(findText(text, Qt::MatchFixedString)); // without regard to case
    }
    showing_ = false;
}

void DBComboBox::showField() {
    const data::Field* f = link_.field();
    setComboText(f != nullptr ? f->asString() : QString());
}

void DBComboBox::showReadOnly() {
    const bool readOnly = !link_.canModify();
    if (lineEdit() != nullptr) {
        lineEdit()->setReadOnly(readOnly);
        paintReadOnly(*lineEdit(), QPalette::Base, readOnlyColor_, readOnly);
    }
    paintReadOnly(*this, QPalette::Button, readOnlyColor_, readOnly);
}

void DBComboBox::showPopup() {
    if (link_.canModify()) {
        QComboBox::showPopup();
    }
}

// A choice from the list (by mouse, arrow keys or wheel).
void DBComboBox::userChanged(const QString& text) {
    // Changes caused by showing the field are not user choices.
    if (showing_) {
        return;
    }
    // When the edit is refused, the control goes back to the field's value.
    if (!beginEdit()) {
        showField();
        return;
    }
    if (comboText() != text) {
        setComboText(text); // the data set started a new record and showed it
    }
    link_.setModified();
}

// Text typed into the free-text edit.
void DBComboBox::typed() {
    if (showing_) {
        return;
    }
    // Only the first keystroke starts the edit. beginEdit may show the record anew and replace the
    // text, so the typed text is put back afterwards.
    if (!link_.isEditing()) {
        const QString text = lineEdit()->text();
        if (!beginEdit()) {
            showField();
            return;
        }
        if (lineEdit()->text() != text) {
            setComboText(text);
        }
    }
    // Every keystroke marks the record as modified.
    link_.setModified();
}

void DBComboBox::keyPressEvent(QKeyEvent* event) {
    // After Esc has dropped the change, the restored text is selected so that typing replaces it.
    if (dropChangeOnEsc(event)) {
        if (lineEdit() != nullptr) {
            lineEdit()->selectAll();
        }
        return;
    }
    const bool free = style_ == Style::DropDown;
    if (!link_.canModify()) {
        // Keys that would choose another item are refused; Tab, Esc and the like go on.
        const bool moves = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down ||
                           event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown ||
                           event->key() == Qt::Key_Home || event->key() == Qt::Key_End ||
                           (!free && !event->text().isEmpty() && event->text().front().isPrint());
        if (moves) {
            event->accept();
            return;
        }
    } else if (free && isEditingKey(*event) && !beginEdit()) {
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void DBComboBox::wheelEvent(QWheelEvent* event) {
    // Turning the wheel over a control that cannot change is consumed instead of changing the
    // item.
    if (link_.canModify()) {
        QComboBox::wheelEvent(event);
    } else {
        event->accept();
    }
}

void DBComboBox::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    commitOnFocusOut(event);
}

} // namespace widgets
