/*
 * Takes a time typed whole on top of an HH:mm QTimeEdit. A reset (a mouse press in the inner line
 * edit, the focus, Ctrl+A or Home) makes the next digit jump to the hours and start collecting
 * keys in typed_. Each longer text is checked with canBecomeTime(). A text that cannot become a
 * time restores before_ and swallows further characters until some other key comes. Every key that
 * is not swallowed still reaches QTimeEdit.
 */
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

bool TimeEdit::canBecomeTime(const QString& typed) {
    qsizetype i = 0;
    const auto digit = [&](qsizetype at) {
        return at < typed.size() && typed[at].isDigit();
    };
    if (!digit(0)) {
        return typed.isEmpty();
    }
    int hours = typed[0].digitValue();
    i = 1;
    // A first digit of 0, 1 or 2 may take a second one, so "0830" reads hours 08 and minutes "30",
    // while "830" takes 8 as the whole hour at once.
    if (hours <= 2 && digit(1)) {
        hours = hours * 10 + typed[1].digitValue();
        i = 2;
    }
    if (hours > 23) {
        return false;
    }
    // Any single non-digit after the hours counts as the separator, so "8.30" and "8:30" both
    // leave minutes "30".
    if (i < typed.size() && !typed[i].isDigit()) {
        ++i; // the separator
    }
    const QString minutes = typed.mid(i);
    if (minutes.size() > 2) {
        return false;
    }
    for (const QChar c : minutes) {
        if (!c.isDigit()) {
            return false;
        }
    }
    // A single minute digit can still grow, so "8:7" passes, while "8:75" fails on 75.
    return minutes.size() < 2 || minutes.toInt() <= 59;
}

void TimeEdit::startAfresh() {
    fresh_ = true;
    typed_.clear();
    passingOver_ = false;
}

bool TimeEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonPress) {
        startAfresh();
    }
    return QTimeEdit::eventFilter(watched, event);
}

void TimeEdit::focusInEvent(QFocusEvent* event) {
    startAfresh();
    QTimeEdit::focusInEvent(event);
}

void TimeEdit::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    const bool character = text.size() == 1 && text.front().isPrint() && !text.front().isSpace();
    const int key = event->key();
    const bool modifier =
        key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta;
    // After a refusal, characters and bare modifier presses are eaten until a key of another kind
    // arrives.
    if (passingOver_ && (character || modifier)) {
        event->accept();
        return;
    }
    passingOver_ = false;
    // Only a digit starts a new time. Its key still reaches QTimeEdit below and types into the
    // selected hours.
    if (fresh_ && character && text.front().isDigit()) {
        setCurrentSection(HourSection);
        setSelectedSection(HourSection);
        fresh_ = false;
        typed_ = text;
        before_ = time();
    } else if (!typed_.isEmpty() && character) {
        typed_ += text;
        if (!canBecomeTime(typed_)) {
            const QString refused = typed_;
            setTime(before_);
            fresh_ = true;
            typed_.clear();
            passingOver_ = true;
            event->accept();
            Q_EMIT timeRefused(refused);
            return;
        }
    } else if (event->matches(QKeySequence::SelectAll) || event->key() == Qt::Key_Home) {
        startAfresh();
    } else if (!character && !modifier) {
        // Any other key ends the time typed whole (Backspace, Enter); a moving or stepping
        // key also makes the next digit go where it leaves the cursor. A character the time
        // cannot take changes nothing.
        typed_.clear();
        if (text.isEmpty()) {
            fresh_ = false;
        }
    }
    QTimeEdit::keyPressEvent(event);
}

} // namespace widgets
