#pragma once

#include "DataControl.h"

#include <QLineEdit>

namespace widgets {

// A one-line edit of a field. It shows the field's display text, and its edit text while it
// has the focus; the first key stroke that changes the text puts the data set into edit
// state (or is refused when the data set cannot be changed); leaving the control or saving
// the record writes the text; Esc drops what was typed. Numbers stand right-aligned while
// the control is not being edited; text fields limit the length to the field's size.
class DBLineEdit : public DataControl<QLineEdit> {
    Q_OBJECT
public:
    explicit DBLineEdit(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void showReadOnly() override;

private:
    void showField();
    void userEdited();
};

} // namespace widgets
