#pragma once

#include <QLineEdit>

#include <optional>

namespace widgets {

// An edit for one value of a chosen type: free text, a number with a decimal comma, or a
// whole number. Typing is limited to what the type can hold (and, with a limit set, to the
// range); an input mask and a maximum length may narrow it further. The text is what the
// caller reads and writes: a number or a masked edit gives its text without the mask's blanks
// and without blanks at either end; a free text is given as it stands, so a name read from the
// database and shown here reads back as the same name.
class TypedEdit : public QLineEdit {
    Q_OBJECT
public:
    enum class ValueType { String, Number, Integer };

    explicit TypedEdit(QWidget* parent = nullptr);

    ValueType valueType() const { return type_; }
    void setValueType(ValueType type);
    std::optional<double> minValue() const { return min_; }
    std::optional<double> maxValue() const { return max_; }
    // The range typing is kept in; either end may be left open (the default: no range).
    void setRange(std::optional<double> min, std::optional<double> max);
    // An input mask in Qt's notation ("00;_" is two digits, "9;_" at most one).
    void setEditMask(const QString& mask);

    // The text: a number or a masked text without blanks, a free text as it stands.
    QString value() const;
    void setValue(const QString& text);

private:
    void updateValidator();

    ValueType type_ = ValueType::String;
    std::optional<double> min_;
    std::optional<double> max_;
};

} // namespace widgets
