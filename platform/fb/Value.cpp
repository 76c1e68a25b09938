#include "Value.h"

#include <cmath>

namespace fb {

Value Value::textBlob(const QString& text) {
    Value v(text);
    v.type_ = ValueType::TextBlob;
    return v;
}

Value Value::bytes(const QByteArray& bytes) {
    Value v;
    v.type_ = ValueType::Bytes;
    v.data_ = bytes;
    return v;
}

bool Value::isNumber() const {
    return type_ == ValueType::Int32 || type_ == ValueType::Int64 || type_ == ValueType::Double;
}

bool Value::isDateTime() const {
    return type_ == ValueType::Date || type_ == ValueType::Time || type_ == ValueType::Timestamp;
}

std::int64_t Value::toInt64() const {
    if (const auto* i = std::get_if<std::int64_t>(&data_)) {
        return *i;
    }
    if (const auto* d = std::get_if<double>(&data_)) {
        return static_cast<std::int64_t>(std::trunc(*d));
    }
    if (const auto* s = std::get_if<QString>(&data_)) {
        return s->trimmed().toLongLong();
    }
    return 0;
}

double Value::toDouble() const {
    if (const auto* i = std::get_if<std::int64_t>(&data_)) {
        return static_cast<double>(*i);
    }
    if (const auto* d = std::get_if<double>(&data_)) {
        return *d;
    }
    if (const auto* s = std::get_if<QString>(&data_)) {
        return s->trimmed().toDouble();
    }
    return 0.0;
}

QString Value::toString() const {
    if (const auto* s = std::get_if<QString>(&data_)) {
        return *s;
    }
    if (const auto* i = std::get_if<std::int64_t>(&data_)) {
        return QString::number(*i);
    }
    if (const auto* d = std::get_if<double>(&data_)) {
        return QString::number(*d, 'g', 17);
    }
    if (const auto* b = std::get_if<QByteArray>(&data_)) {
        return QString::fromLatin1(*b);
    }
    return {};
}

QByteArray Value::toBytes() const {
    if (const auto* b = std::get_if<QByteArray>(&data_)) {
        return *b;
    }
    return toString().toUtf8();
}

} // namespace fb
