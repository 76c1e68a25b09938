/*
 * Edits a multi-line text the way the one-line edit does, but textChanged also fires when the
 * control sets its own text, so showing_ marks those changes and userEdited ignores them. A change
 * not yet in edit state goes through beginEdit; a refusal shows the field again. Losing the focus
 * writes through commitOnFocusOut.
 */
#include "DBMemo.h"

#include "data/Field.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace widgets {

DBMemo::DBMemo(QWidget* parent)
    : DataControl<QPlainTextEdit>(parent) {
    setTabChangesFocus(true);
    // Unlike QLineEdit's textEdited, textChanged also fires for setPlainText, hence the showing_
    // guard around every setPlainText.
    connect(this, &QPlainTextEdit::textChanged, this, &DBMemo::userEdited);
    followField([this] { showField(); }, [this] { link_.field()->setAsString(toPlainText()); });
}

void DBMemo::showField() {
    const data::Field* f = link_.field();
    const QString text = f != nullptr ? f->asString() : QString();
    // Setting equal text is skipped because setPlainText would move the cursor and clear the undo
    // history.
    if (text != toPlainText()) {
        showing_ = true;
        setPlainText(text);
        showing_ = false;
    }
}

void DBMemo::showReadOnly() {
    const bool readOnly = !link_.canModify();
    QPlainTextEdit::setReadOnly(readOnly);
    paintReadOnly(*this, QPalette::Base, readOnlyColor_, readOnly);
}

void DBMemo::userEdited() {
    if (showing_) {
        return;
    }
    if (!link_.isEditing()) {
        const QString typed = toPlainText();
        if (!beginEdit()) {
            showField();
            return;
        }
        if (toPlainText() != typed) {
            showing_ = true;
            setPlainText(typed);
            showing_ = false;
        }
    }
    link_.setModified();
}

void DBMemo::keyPressEvent(QKeyEvent* event) {
    if (dropChangeOnEsc(event)) {
        selectAll();
        return;
    }
    // Return and Enter type a line break, which isEditingKey does not count as a printable
    // character, so they are checked here.
    const bool newLine = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!QPlainTextEdit::isReadOnly() && (isEditingKey(*event) || newLine) && !beginEdit()) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void DBMemo::focusOutEvent(QFocusEvent* event) {
    QPlainTextEdit::focusOutEvent(event);
    commitOnFocusOut(event);
}

} // namespace widgets
