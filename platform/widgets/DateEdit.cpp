/*
 * Implements a date line edit whose value is a day serial in serial_, with 0 meaning empty, and
 * whose text is either formatted from that value or what the user typed. Typing passes the
 * validator and then textTyped, which changes only the date part and only when the text parses.
 * Stepping keys and the calendar popup go through pick, which keeps the time of day, shows the
 * value and emits changed. showValue switches between edit text and display text and clears
 * typed_; the focus handlers call it. The size hints are widened to the widest date of a year,
 * measured once per font and format.
 */
#include "DateEdit.h"

#include "DataControl.h"
#include "FieldText.h"
#include "Glyphs.h"
#include "data/ValueText.h"
#include "fb/DateTimeSerial.h"
#include "system/Clock.h"

#include <QAction>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <QValidator>

#include <cmath>

namespace widgets {
namespace {

// Patterns in formatDateTime's letters, for the edit text and the long display text.
const QString kEditFormat = QStringLiteral("dd-mm-yyyy");
const QString kLongFormat = QStringLiteral("dddd d mmmm yyyy");

// Accepts a date or nothing; lets through what can still become a date.
class DateValidator : public QValidator {
public:
    using QValidator::QValidator;

    // Empty text and parsable dates are Acceptable. Text matching the partial pattern, such as
    // "12-0", is Intermediate; anything else, such as "12/3" or "123", is Invalid.
    State validate(QString& input, int&) const override {
        if (input.trimmed().isEmpty() || data::text::parseDate(input)) {
            return Acceptable;
        }
        static const QRegularExpression partial(
            QStringLiteral(R"(^\d{0,2}(-\d{0,2}(-\d{0,4})?)?$)"));
        return partial.match(input).hasMatch() ? Intermediate : Invalid;
    }
};

double timeOfDay(double serial) {
    // The fraction is taken as positive: 5.25 gives 0.25, and -3.25 also gives 0.25.
    return std::fabs(serial - std::trunc(serial));
}

} // namespace

DateEdit::DateEdit(QWidget* parent)
    : QLineEdit(parent) {
    setValidator(new DateValidator(this));
    QAction* calendar = addAction(glyphs::calendar(), QLineEdit::TrailingPosition);
    calendar->setToolTip(QStringLiteral("Kalender"));
    connect(calendar, &QAction::triggered, this, &DateEdit::showCalendar);
    connect(this, &QLineEdit::textEdited, this, &DateEdit::textTyped);
}

QDate DateEdit::date() const {
    return isEmpty() ? QDate() : fb::serialToDate(serial_);
}

void DateEdit::setDate(const QDate& date) {
    // A null date becomes 0, the empty value.
    setDateTime(date.isValid() ? fb::dateToSerial(date) : 0.0);
}

void DateEdit::setDateTime(double serial) {
    // NaN and infinite serials are stored as empty.
    serial_ = std::isfinite(serial) ? serial : 0.0;
    showValue();
}

void DateEdit::setDisplayFormat(Format format) {
    format_ = format;
    showValue();
    updateGeometry();
}

int DateEdit::dateWidth() const {
    // The cache key combines the font and the format, so the widest width is measured again when
    // either changes.
    const QString key = font().key() + (format_ == Format::Long ? QStringLiteral("L") : QString());
    if (key != widestKey_) {
        // Every day of a leap year: each weekday with each month and the widest day numbers.
        const QFontMetrics metrics = fontMetrics();
        const QString pattern = format_ == Format::Long ? kLongFormat : kEditFormat;
        const double first = fb::dateToSerial(QDate(2000, 1, 1));
        int widest = 0;
        // Each day of the year from 2000-01-01 is formatted and the widest advance is kept.
        for (int day = 0; day < 366; ++day) {
            widest = qMax(widest, metrics.horizontalAdvance(formatDateTime(first + day, pattern)));
        }
        widestKey_ = key;
        dateWidth_ = widest;
    }
    return dateWidth_;
}

int DateEdit::widthForDates() const {
    // The line edit asks room for 17 "x" besides its margins, frame and button.
    const int besides =
        QLineEdit::sizeHint().width() - fontMetrics().horizontalAdvance(QLatin1Char('x')) * 17;
    return besides + dateWidth() + 1; // + the cursor
}

QSize DateEdit::sizeHint() const {
    QSize size = QLineEdit::sizeHint();
    size.setWidth(qMax(size.width(), widthForDates()));
    return size;
}

QSize DateEdit::minimumSizeHint() const {
    QSize size = QLineEdit::minimumSizeHint();
    size.setWidth(qMax(size.width(), widthForDates()));
    return size;
}

bool DateEdit::hasValidText() const {
    // True when the text came from the value, is empty, or parses as a date.
    return !typed_ || text().trimmed().isEmpty() || data::text::parseDate(text()).has_value();
}

void DateEdit::showValue() {
    // Clearing typed_ lets later focus changes re-format the text.
    typed_ = false;
    if (isEmpty()) {
        setText(QString());
    } else if (hasFocus() || format_ == Format::Short) {
        setText(formatDateTime(serial_, kEditFormat));
    } else {
        setText(formatDateTime(serial_, kLongFormat));
    }
}

bool DateEdit::mayChange() {
    return !isReadOnly();
}

void DateEdit::change() {
    Q_EMIT changed();
}

void DateEdit::keyDownEvent(QKeyEvent* event) {
    Q_EMIT keyDown(event->key(), event->modifiers());
}

void DateEdit::textTyped(const QString& text) {
    typed_ = true;
    // Empty text empties the value; text that does not parse leaves serial_ unchanged, yet
    // changed() is still emitted.
    if (text.trimmed().isEmpty()) {
        serial_ = 0.0;
    } else if (const auto day = data::text::parseDate(text)) {
        serial_ = std::trunc(*day) + timeOfDay(serial_);
    }
    change();
}

// A date stepped to or chosen from the calendar, keeping the time of day.
void DateEdit::pick(double day) {
    // A refusal by mayChange leaves value and text untouched.
    if (!mayChange()) {
        return;
    }
    serial_ = std::trunc(day) + timeOfDay(serial_);
    showValue();
    // Selecting all lets the next typed key replace the shown date.
    selectAll();
    change();
}

void DateEdit::keyPressEvent(QKeyEvent* event) {
    keyDownEvent(event);
    const int key = event->key();
    const bool alt = (event->modifiers() & Qt::AltModifier) != 0;
    if ((key == Qt::Key_Down && alt) || key == Qt::Key_F4) {
        showCalendar();
        event->accept();
        return;
    }
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && !isReadOnly()) {
        // Empty or half-typed text jumps to today instead of stepping. Otherwise the day moves by
        // one: from 100.75, Up gives 101, and pick keeps the .75 to make 101.75.
        const double from = isEmpty() || !hasValidText()
                                ? fb::dateToSerial(sys::today())
                                : std::trunc(serial_) + (key == Qt::Key_Up ? 1 : -1);
        pick(from);
        event->accept();
        return;
    }
    // Editing keys refused only by an override of mayChange are swallowed here; on a read-only
    // edit they go on to QLineEdit.
    if (isEditingKey(*event) && !isReadOnly() && !mayChange()) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DateEdit::focusInEvent(QFocusEvent* event) {
    // Text the user already typed is kept instead of being replaced by the value.
    if (!typed_) {
        showValue(); // the edit form, before the edit selects it
    }
    QLineEdit::focusInEvent(event);
}

void DateEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // The text is re-formatted only when leavesControl judges the focus has left the control.
    if (leavesControl(*event)) {
        showValue(); // the display form; half-typed text gives way to the value
    }
}

void DateEdit::showCalendar() {
    if (isReadOnly()) {
        return;
    }
    auto* popup = new QFrame(this, Qt::Popup);
    // The popup deletes itself on close, so each showCalendar builds a new one.
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setFrameShape(QFrame::Box);
    auto* calendar = new QCalendarWidget(popup);
    calendar->setLocale(QLocale(QLocale::Dutch, QLocale::Netherlands));
    calendar->setGridVisible(true);
    calendar->setSelectedDate(isEmpty() ? sys::today() : date());
    auto* layout = new QVBoxLayout(popup);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(calendar);
    // Clicking and activating both close the popup, then pick the date; the popup as context
    // object ends these connections when it is deleted.
    connect(calendar, &QCalendarWidget::clicked, popup, [this, popup](const QDate& chosen) {
        popup->close();
        pick(fb::dateToSerial(chosen));
    });
    connect(calendar, &QCalendarWidget::activated, popup, [this, popup](const QDate& chosen) {
        popup->close();
        pick(fb::dateToSerial(chosen));
    });
    popup->adjustSize();
    // Placed just below the edit's bottom-left corner.
    popup->move(mapToGlobal(QPoint(0, height())));
    popup->show();
    calendar->setFocus();
}

} // namespace widgets
