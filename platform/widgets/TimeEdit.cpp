#include "TimeEdit.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace widgets {

TimeEdit::TimeEdit(QWidget* parent)
    : QTimeEdit(parent) {
    setDisplayFormat(QStringLiteral("HH:mm"));
    // The click lands on the edit inside.
    lineEdit()->installEventFilter(this);
}

bool TimeEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonPress) {
        fresh_ = true;
    }
    return QTimeEdit::eventFilter(watched, event);
}

void TimeEdit::focusInEvent(QFocusEvent* event) {
    fresh_ = true;
    QTimeEdit::focusInEvent(event);
}

void TimeEdit::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    if (fresh_ && text.size() == 1 && text.front().isDigit()) {
        setCurrentSection(HourSection);
        setSelectedSection(HourSection);
        fresh_ = false;
    } else if (event->matches(QKeySequence::SelectAll) || event->key() == Qt::Key_Home) {
        fresh_ = true;
    } else if (text.isEmpty() && event->key() != Qt::Key_Shift && event->key() != Qt::Key_Control &&
               event->key() != Qt::Key_Alt && event->key() != Qt::Key_Meta) {
        // A moving or stepping key; a character the time cannot take changes nothing.
        fresh_ = false;
    }
    QTimeEdit::keyPressEvent(event);
}

} // namespace widgets
