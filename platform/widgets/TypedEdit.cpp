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
    TypedValidator(bool whole, double min, double max, QObject* parent)
        : QValidator(parent)
        , whole_(whole)
        , min_(min)
        , max_(max) {}

    State validate(QString& input, int&) const override {
        static const QRegularExpression number(QStringLiteral("^-?\\d*(,\\d*)?$"));
        static const QRegularExpression integer(QStringLiteral("^-?\\d*$"));
        const QString t = input.trimmed();
        if (!(whole_ ? integer : number).match(t).hasMatch()) {
            return Invalid;
        }
        const bool ranged = min_ <= max_;
        if (t.startsWith(u'-') && ranged && min_ >= 0) {
            return Invalid;
        }
        QString c = t;
        c.replace(u',', u'.');
        bool ok = false;
        const double value = c.toDouble(&ok);
        if (!ok) {
            return Intermediate; // empty, "-", ","
        }
        if (ranged && value > max_ && value >= 0) {
            return Invalid;
        }
        if (ranged && value < min_) {
            return Intermediate;
        }
        return Acceptable;
    }

private:
    bool whole_;
    double min_;
    double max_;
};

} // namespace

TypedEdit::TypedEdit(QWidget* parent)
    : QLineEdit(parent) {}

void TypedEdit::setValueType(ValueType type) {
    type_ = type;
    updateValidator();
}

void TypedEdit::setRange(double min, double max) {
    min_ = min;
    max_ = max;
    updateValidator();
}

void TypedEdit::setEditMask(const QString& mask) {
    setInputMask(mask);
}

QString TypedEdit::value() const {
    return text().trimmed();
}

void TypedEdit::setValue(const QString& text) {
    setText(text);
}

void TypedEdit::updateValidator() {
    const QValidator* old = validator();
    setValidator(type_ == ValueType::String
                     ? nullptr
                     : new TypedValidator(type_ == ValueType::Integer, min_, max_, this));
    delete old;
}

} // namespace widgets
