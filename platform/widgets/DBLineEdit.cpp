/*
 * Binds a one-line edit to its field through the link callbacks set up in the constructor: the
 * link calls showField when the field's data changes and the write lambda when the record is
 * written. Key presses and textEdited both go through beginEdit before any change counts; a
 * refusal either swallows the key or shows the field again, undoing the change. Focus in shows the
 * edit text unless the user has unwritten changes, and focus out commits through commitOnExit and
 * then shows the display text again.
 */
#include "DBLineEdit.h"

#include "FieldText.h"
#include "data/Field.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace widgets {
namespace {

constexpr int kNoLimit = 32767; // QLineEdit's own default

} // namespace

DBLineEdit::DBLineEdit(QWidget* parent)
    : DataControl<QLineEdit>(parent) {
    // textEdited fires only for the user's changes, never for setText, so showField's own setText
    // never marks the link modified.
    connect(this, &QLineEdit::textEdited, this, &DBLineEdit::userEdited);
    followField([this] { showField(); }, [this] { link_.field()->setAsString(text()); });
}

void DBLineEdit::showField() {
    const data::Field* f = link_.field();
    if (f == nullptr) {
        setMaxLength(kNoLimit);
        setText(QString());
        return;
    }
    // The edit text and left alignment are used only while the control has the focus and could
    // change the field; a read-only control keeps the display text even with the focus.
    const bool editing = hasFocus() && link_.canModify();
    // For example a String field of size 30 limits the text to 30 characters; a size of 0 or any
    // other type gets no limit.
    setMaxLength(f->dataType() == data::FieldType::String && f->size() > 0 ? f->size() : kNoLimit);
    setAlignment((isNumberField(*f) && !editing ? Qt::AlignRight : Qt::AlignLeft) |
                 Qt::AlignVCenter);
    setText(editing ? widgets::editText(*f) : widgets::displayText(*f));
}

void DBLineEdit::showReadOnly() {
    const bool readOnly = !link_.canModify();
    QLineEdit::setReadOnly(readOnly);
    paintReadOnly(*this, QPalette::Base, readOnlyColor_, readOnly);
}

// Changes that come without a key stroke (pasting with the mouse, dropping text).
void DBLineEdit::userEdited() {
    if (!link_.isEditing()) {
        const QString typed = text();
        if (!beginEdit()) {
            // The refused change is thrown away by showing the field's value again.
            showField();
            return;
        }
        if (text() != typed) {
            setText(typed); // the data set started a new record and showed it
        }
    }
    link_.setModified();
}

void DBLineEdit::keyPressEvent(QKeyEvent* event) {
    if (dropChangeOnEsc(event)) {
        selectAll();
        return;
    }
    // When beginEdit is refused the key is accepted without being passed on, so the text stays
    // unchanged.
    if (!QLineEdit::isReadOnly() && isEditingKey(*event) && !beginEdit()) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DBLineEdit::focusInEvent(QFocusEvent* event) {
    if (!link_.isModified()) {
        showField(); // the edit text, before the edit selects it
    }
    QLineEdit::focusInEvent(event);
}

void DBLineEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (!leavesControl(*event)) {
        return;
    }
    // A failed write has already taken the focus back through commitOnExit; the text stays as
    // typed and is selected for correcting.
    if (!commitOnExit()) {
        selectAll();
        return;
    }
    // Shown again after writing, now with the display text since the control no longer has the
    // focus.
    showField();
}

} // namespace widgets
