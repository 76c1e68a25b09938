#pragma once

#include "DataControl.h"

#include <QPlainTextEdit>

namespace widgets {

// A multi-line edit of a text field (a text BLOB or a long text): edits as the one-line edit
// does; Tab moves to the next control, Return starts a new line.
class DBMemo : public DataControl<QPlainTextEdit> {
    Q_OBJECT
public:
    explicit DBMemo(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void showReadOnly() override;

private:
    void showField();
    void userEdited();

    bool showing_ = false; // the text changes because the field is shown
};

} // namespace widgets
