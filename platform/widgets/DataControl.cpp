/*
 * Helpers shared by every data-aware control: finding a widget's field link, telling keys that
 * change text from others, telling the user leaving a control from another window coming to the
 * front, and painting the read-only background.
 */
#include "DataControl.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>

namespace widgets {

FieldDataLink* dataLinkOf(QWidget* widget) {
    // dynamic_cast because DataAware is a side base, not a QObject; it finds the link of any
    // DataControl whatever its Qt base.
    auto* control = dynamic_cast<DataAware*>(widget);
    return control != nullptr ? control->dataLink() : nullptr;
}

bool isEditingKey(const QKeyEvent& event) {
    // These keys change text although they type no printable character.
    if (event.key() == Qt::Key_Backspace || event.key() == Qt::Key_Delete ||
        event.matches(QKeySequence::Paste) || event.matches(QKeySequence::Cut) ||
        event.matches(QKeySequence::Undo) || event.matches(QKeySequence::Redo) ||
        event.matches(QKeySequence::DeleteEndOfWord) ||
        event.matches(QKeySequence::DeleteStartOfWord) ||
        event.matches(QKeySequence::DeleteEndOfLine) ||
        event.matches(QKeySequence::DeleteCompleteLine)) {
        return true;
    }
    const QString text = event.text();
    // Ctrl with a letter is a command; AltGr (Ctrl+Alt) types characters.
    const Qt::KeyboardModifiers mods = event.modifiers();
    const bool command = (mods & Qt::ControlModifier) && !(mods & Qt::AltModifier);
    // For example Ctrl+A is a command and not an edit, AltGr with Q typing a character counts, and
    // Tab's character is not printable so it does not.
    return !command && !text.isEmpty() && text.front().isPrint();
}

bool leavesControl(const QFocusEvent& event) {
    return event.reason() != Qt::ActiveWindowFocusReason && event.reason() != Qt::PopupFocusReason;
}

void paintReadOnly(QWidget& widget, QPalette::ColorRole role, const QColor& color, bool readOnly) {
    // WA_SetPalette is set once a palette was set, after which the role must be restored even when
    // the colour is cleared.
    if (!color.isValid() && !widget.testAttribute(Qt::WA_SetPalette)) {
        return; // never coloured: keep the palette it inherits
    }
    QPalette palette = widget.palette();
    // The application's palette for this widget gives the colour to return to when not read-only
    // or when no colour is set.
    const QPalette normal = QApplication::palette(&widget);
    palette.setColor(role, readOnly && color.isValid() ? color : normal.color(role));
    widget.setPalette(palette);
}

} // namespace widgets
