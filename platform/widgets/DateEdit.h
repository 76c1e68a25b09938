#pragma once

#include <QDate>
#include <QLineEdit>

namespace widgets {

// A date edit with an explicit empty state: its text is a date or nothing at all, so "no
// date" never shows as some date. While it has the focus the date is typed as "dd-mm-yyyy"
// (digits and "-"); Up and Down step a day (from today when empty); Alt+Down, F4 or the
// button opens a calendar. Without the focus it shows its display format: short
// "dd-mm-yyyy" or long "dinsdag 1 januari 2008" (Dutch names whatever the machine's locale).
//
// The value is a day serial that keeps the time of day it was given, 0 when empty. Text that
// is being typed and is not yet a date leaves the value as it was; leaving the edit with
// such text puts the value's text back.
class DateEdit : public QLineEdit {
    Q_OBJECT
public:
    enum class Format { Short, Long };

    explicit DateEdit(QWidget* parent = nullptr);

    bool isEmpty() const { return serial_ == 0.0; }
    QDate date() const; // null when empty
    double dateTime() const { return serial_; }
    // Show a value; a null date or 0 is empty. A value set this way is no change by the user.
    void setDate(const QDate& date);
    void setDateTime(double serial);
    void setDisplayFormat(Format format);
    Format displayFormat() const { return format_; }
    // Whether the text shows the value or is a date or empty, not something half typed.
    bool hasValidText() const;
    // The calendar, as Alt+Down opens it.
    void showCalendar();

    // Wide enough for every date of a year in the display format, with the calendar button:
    // a long date never loses the start of its weekday.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // The user changed the text: typing, stepping or choosing from the calendar.
    void changed();
    // A key went down in the edit (for the owner's key handling).
    void keyDown(int key, Qt::KeyboardModifiers modifiers);

protected:
    // Asked before every change by the user; false refuses it (read-only by default).
    virtual bool mayChange();
    // After a change by the user; emits changed().
    virtual void change();
    // A key went down; emits keyDown().
    virtual void keyDownEvent(QKeyEvent* event);

    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // Shows the value: its edit form while the edit has the focus, else the display format.
    void showValue();

private:
    void textTyped(const QString& text);
    void pick(double serial);

    // The widest date's text in the display format, and the edit's width for it.
    int dateWidth() const;
    int widthForDates() const;

    double serial_ = 0.0;
    Format format_ = Format::Short;
    bool typed_ = false;        // the text is the user's, not the value's
    mutable QString widestKey_; // the font and format dateWidth_ was measured for
    mutable int dateWidth_ = 0;
};

} // namespace widgets
