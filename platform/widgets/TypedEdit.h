#pragma once

#include <QLineEdit>

namespace widgets {

// An edit for one value of a chosen type: free text, a number with a decimal comma, or a
// whole number. Typing is limited to what the type can hold (and, with a limit set, to the
// range); an input mask and a maximum length may narrow it further. The text is what the
// caller reads and writes: a masked edit gives its text without the mask's blanks.
class TypedEdit : public QLineEdit {
    Q_OBJECT
public:
    enum class ValueType { String, Number, Integer };

    explicit TypedEdit(QWidget* parent = nullptr);

    ValueType valueType() const { return type_; }
    void setValueType(ValueType type);
    double minValue() const { return min_; }
    double maxValue() const { return max_; }
    // The range typing is kept in; min > max (the default) sets no range.
    void setRange(double min, double max);
    // An input mask in Qt's notation ("00;_" is two digits, "9;_" at most one).
    void setEditMask(const QString& mask);

    // The text without the blanks of a mask, trimmed.
    QString value() const;
    void setValue(const QString& text);

private:
    void updateValidator();

    ValueType type_ = ValueType::String;
    double min_ = 1;
    double max_ = 0;
};

} // namespace widgets
