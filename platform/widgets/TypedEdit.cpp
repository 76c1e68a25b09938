/*
 * Keeps a QLineEdit's typing within a value type. setValueType() and setRange() rebuild a
 * TypedValidator for Number or Integer, or remove it for String. value() reads the text back
 * trimmed, except for unmasked free text.
 */
#include "widgets/TypedEdit.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QValidator>

#include <cmath>

namespace widgets {

namespace {

// Accepts what can become a number of the edit's type within its range.
class TypedValidator final : public QValidator {
public:
    TypedValidator(bool whole, std::optional<double> min, std::optional<double> max,
                   QObject* parent)
        : QValidator(parent)
        , whole_(whole)
        , min_(min)
        , max_(max) {}

    // Rejects what can never fit and lets through what may still fit once more is typed. With a
    // range of 10 to 100, "5" is Intermediate because "50" may follow, and "150" is Invalid. A
    // minus sign is refused outright when the minimum is not negative, and a comma is read as the
    // decimal point.
    State validate(QString& input, int&) const override {
        static const QRegularExpression number(QStringLiteral("^-?\\d*(,\\d*)?$"));
        static const QRegularExpression integer(QStringLiteral("^-?\\d*$"));
        const QString t = input.trimmed();
        if (!(whole_ ? integer : number).match(t).hasMatch()) {
            return Invalid;
        }
        if (t.startsWith(u'-') && min_ && *min_ >= 0) {
            return Invalid;
        }
        QString c = t;
        c.replace(u',', u'.');
        bool ok = false;
        const double value = c.toDouble(&ok);
        if (!ok) {
            return Intermediate; // empty, "-", ","
        }
        if (!std::isfinite(value)) {
            return Invalid;
        }
        if (max_ && value > *max_ && value >= 0) {
            return Invalid;
        }
        if (min_ && value < *min_) {
            return Intermediate;
        }
        return Acceptable;
    }

private:
    bool whole_;
    std::optional<double> min_;
    std::optional<double> max_;
};

} // namespace

TypedEdit::TypedEdit(QWidget* parent)
    : QLineEdit(parent) {}

void TypedEdit::setValueType(ValueType type) {
    type_ = type;
    updateValidator();
}

void TypedEdit::setRange(std::optional<double> min, std::optional<double> max) {
    min_ = min;
    max_ = max;
    updateValidator();
}

void TypedEdit::setEditMask(const QString& mask) {
    setInputMask(mask);
}

QString TypedEdit::value() const {
    if (type_ == ValueType::String && inputMask().isEmpty()) {
        return text();
    }
    return text().trimmed();
}

void TypedEdit::setValue(const QString& text) {
    setText(text);
}

// The old validator is deleted only after the new one is installed, so the edit never points at a
// freed validator.
void TypedEdit::updateValidator() {
    const QValidator* old = validator();
    setValidator(type_ == ValueType::String
                     ? nullptr
                     : new TypedValidator(type_ == ValueType::Integer, min_, max_, this));
    delete old;
}

} // namespace widgets
