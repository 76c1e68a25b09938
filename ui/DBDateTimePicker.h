#pragma once

#include "widgets/DataControl.h"
#include "widgets/DataSource.h"
#include "widgets/DateEdit.h"

// The date picker joined to a date field of a data set: it follows the current record,
// puts the data set into edit state when the user changes the date, writes the date into the
// field when the record is saved or the picker is left, and drops the change with Esc. An
// empty field shows an empty picker (date 0), and an empty picker empties the field.
class TDBDateTimePicker : public widgets::DataControl<widgets::DateEdit> {
    Q_OBJECT
    Q_PROPERTY(QString DataField READ dataField WRITE setDataField)
    Q_PROPERTY(widgets::DataSource* DataSource READ dataSource WRITE setDataSource)
    Q_PROPERTY(bool ReadOnly READ isReadOnly WRITE setReadOnly)
public:
    explicit TDBDateTimePicker(QWidget* parent = nullptr);

    using widgets::DateEdit::setDate;
    // Sets the date from code: shows D and, when the field holds another date, writes it
    // (0 empties the field) and marks the change. The data set must be editing for that.
    virtual void setDate(double d);

protected:
    bool mayChange() override;
    void change() override;
    void keyDownEvent(QKeyEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void showReadOnly() override;

private:
    void DataChange();
    void UpdateData();
    void showFieldValue();
};
