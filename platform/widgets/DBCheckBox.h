#pragma once

#include "DataControl.h"

#include <QCheckBox>

namespace widgets {

// A field shown as checked or unchecked: the field's text is compared with the checked and
// the unchecked values (without regard to case; ";" separates texts that count alike, the
// first is the one written). A value that is neither shows the box greyed. Clicking puts the
// data set into edit state (refused when it cannot be changed); leaving the box or saving
// the record writes the value; Esc drops the click.
class DBCheckBox : public DataControl<QCheckBox> {
    Q_OBJECT
public:
    explicit DBCheckBox(QWidget* parent = nullptr);

    void setValueChecked(const QString& value);
    QString valueChecked() const { return valueChecked_; }
    void setValueUnchecked(const QString& value);
    QString valueUnchecked() const { return valueUnchecked_; }

protected:
    void nextCheckState() override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void showReadOnly() override;

private:
    void showField();
    void writeField();

    QString valueChecked_ = QStringLiteral("True");
    QString valueUnchecked_ = QStringLiteral("False");
};

} // namespace widgets
