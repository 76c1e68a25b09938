#pragma once

#include "DataControl.h"

#include <QGroupBox>
#include <QStringList>

#include <vector>

class QButtonGroup;
class QGridLayout;
class QRadioButton;

namespace widgets {

// A field chosen from a group of radio buttons. Item i stands for values[i], or for its own
// caption when no values are given (the field's text is compared, so "0", "1", "2" work for
// a number field too). A field value that matches no item checks none. Choosing puts the data
// set into edit state (refused when it cannot be changed); leaving the group or saving the
// record writes the value; Esc drops the choice. The items fill the columns top to bottom.
class DBRadioGroup : public DataControl<QGroupBox> {
    Q_OBJECT
public:
    explicit DBRadioGroup(QWidget* parent = nullptr);

    void setItems(const QStringList& items);
    QStringList items() const { return items_; }
    void setValues(const QStringList& values);
    QStringList values() const { return values_; }
    void setColumns(int columns);
    int columns() const { return columns_; }
    // The checked item, -1 for none.
    int itemIndex() const { return itemIndex_; }
    // The value of the checked item; empty for none.
    QString value() const;
    QRadioButton* button(int index) const;

Q_SIGNALS:
    // The user chose another item.
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showReadOnly() override;

private:
    class Button;

    void rebuild();
    void showField();
    void check(int index);
    bool mayChoose();
    void chosen(int index);
    QString valueOf(int index) const;

    QStringList items_;
    QStringList values_;
    int columns_ = 1;
    int itemIndex_ = -1;
    std::vector<QRadioButton*> buttons_; // owned by the group box
    QGridLayout* grid_;
};

} // namespace widgets
