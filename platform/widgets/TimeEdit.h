#pragma once

#include <QString>
#include <QTime>
#include <QTimeEdit>

namespace widgets {

// A time of day as "HH:mm" that takes a time typed whole, as the time cells of the grids do:
// after a click, the focus, Ctrl+A or Home the first digit starts the time at its hours, so
// "08:30", "8:30", "8.30" and "0830" all give 08:30. The arrow keys step and move as in any
// time edit; a digit typed after them goes where they left the cursor.
//
// A time typed whole that cannot be a time of day ("25:00", "8:75") is refused: the edit goes
// back to the time it held before the typing began, passes over the rest of what is typed
// and emits timeRefused() with the text typed so far, for the owner to say so.
class TimeEdit : public QTimeEdit {
    Q_OBJECT
public:
    explicit TimeEdit(QWidget* parent = nullptr);

    // Whether `typed` can still become a time as this edit takes a time typed whole: hours of
    // one or two digits (a first digit above 2 is the whole hour) up to 23, an optional
    // separator, then minutes of up to two digits up to 59.
    static bool canBecomeTime(const QString& typed);

Q_SIGNALS:
    void timeRefused(const QString& typed);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The next digit starts a new time.
    void startAfresh();

    // Whether the next digit starts a new time.
    bool fresh_ = true;
    // What was typed since the time started at its hours, and the time before that.
    QString typed_;
    QTime before_;
    // The rest of a refused time is being passed over.
    bool passingOver_ = false;
};

} // namespace widgets
