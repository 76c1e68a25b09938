#pragma once

#include <QTimeEdit>

namespace widgets {

// A time of day as "HH:mm" that takes a time typed whole, as the time cells of the grids do:
// after a click, the focus, Ctrl+A or Home the first digit starts the time at its hours, so
// "08:30", "8:30", "8.30" and "0830" all give 08:30. The arrow keys step and move as in any
// time edit; a digit typed after them goes where they left the cursor.
class TimeEdit : public QTimeEdit {
    Q_OBJECT
public:
    explicit TimeEdit(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Whether the next digit starts a new time.
    bool fresh_ = true;
};

} // namespace widgets
