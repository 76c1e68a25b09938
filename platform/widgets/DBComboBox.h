#pragma once

#include "DataControl.h"

#include <QComboBox>
#include <QStringList>

namespace widgets {

// A field edited as free text with a list to choose from, or chosen from a list only.
// Typing or choosing puts the data set into edit state (refused when it cannot be changed);
// leaving the control or saving the record writes the text; Esc drops the change. In the
// list-only style a field value that is not in the list shows as no choice.
class DBComboBox : public DataControl<QComboBox> {
    Q_OBJECT
public:
    enum class Style { DropDown, DropDownList };

    explicit DBComboBox(QWidget* parent = nullptr);

    void setStyle(Style style);
    Style style() const { return style_; }
    // The list; kept in the program's text order when sorted is on.
    void setItems(const QStringList& items);
    QStringList items() const;
    void setSorted(bool sorted);
    bool isSorted() const { return sorted_; }
    // Whether the list drops down as soon as the user types (free-text style).
    void setAutoDropDown(bool autoDropDown);
    bool autoDropDown() const { return autoDropDown_; }
    // The text that would be written into the field.
    QString comboText() const;

    void showPopup() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void showReadOnly() override;

private:
    void showField();
    void setComboText(const QString& text);
    void userChanged(const QString& text);
    void typed();

    Style style_ = Style::DropDown;
    bool sorted_ = false;
    bool autoDropDown_ = false;
    bool showing_ = false; // the control changes because the field is shown
};

} // namespace widgets
