#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <variant>

namespace fb {

enum class ValueType { Null, Int32, Int64, Double, Text, Date, Time, Timestamp, TextBlob, Bytes };

// One typed value of a parameter or a column. Dates, times and time stamps
// hold the day serial of DateTimeSerial.h.
class Value {
public:
    Value() = default;
    Value(int v)
        : type_(ValueType::Int32)
        , data_(std::int64_t{v}) {}
    Value(long v)
        : type_(ValueType::Int64)
        , data_(std::int64_t{v}) {}
    Value(long long v)
        : type_(ValueType::Int64)
        , data_(std::int64_t{v}) {}
    Value(double v)
        : type_(ValueType::Double)
        , data_(v) {}
    Value(const QString& v)
        : type_(ValueType::Text)
        , data_(v) {}
    Value(const char* v)
        : Value(QString::fromUtf8(v)) {}

    static Value null() { return {}; }
    static Value date(double serial) { return Value(ValueType::Date, serial); }
    static Value time(double serial) { return Value(ValueType::Time, serial); }
    static Value timestamp(double serial) { return Value(ValueType::Timestamp, serial); }
    static Value textBlob(const QString& text);
    static Value bytes(const QByteArray& bytes);

    ValueType type() const { return type_; }
    bool isNull() const { return type_ == ValueType::Null; }
    bool isNumber() const;
    bool isDateTime() const;
    bool isText() const { return type_ == ValueType::Text || type_ == ValueType::TextBlob; }

    // Conversions read null as 0 or empty, text as a number when it is one.
    std::int32_t toInt() const { return static_cast<std::int32_t>(toInt64()); }
    std::int64_t toInt64() const;
    double toDouble() const;
    QString toString() const;
    QByteArray toBytes() const;

    friend bool operator==(const Value& a, const Value& b) = default;

private:
    Value(ValueType type, double v)
        : type_(type)
        , data_(v) {}

    ValueType type_ = ValueType::Null;
    std::variant<std::monostate, std::int64_t, double, QString, QByteArray> data_;
};

} // namespace fb
