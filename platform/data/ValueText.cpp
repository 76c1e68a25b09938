/*
 * Converts field values between their stored numbers or day serials and the program's fixed Dutch
 * text forms, independent of the system locale.
 */
#include "ValueText.h"

#include "fb/DateTimeSerial.h"

#include <QRegularExpression>

#include <cmath>

namespace data::text {

QString formatFloat(double value) {
    QString s = QString::number(value, 'g', 15);
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

QString formatDate(double serial) {
    return fb::serialToDate(serial).toString(QStringLiteral("dd-MM-yyyy"));
}

QString formatTime(double serial) {
    const QTime t = fb::serialToTime(serial);
    return t.toString(t.second() != 0 ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm"));
}

QString formatDateTime(double serial) {
    const QString date = formatDate(serial);
    // Midnight counts as no time, so a time stamp at 00:00 shows only its date.
    if (fb::serialToTime(serial) == QTime(0, 0)) {
        return date;
    }
    return date + QLatin1Char(' ') + formatTime(serial);
}

std::optional<qint64> parseInteger(const QString& text) {
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

std::optional<double> parseFloat(const QString& text) {
    QString t = text.trimmed();
    // Only a single comma with no point is read as the decimal sign: "32,8" gives 32.8, while
    // "1.234,5" is left as is and fails to parse.
    if (t.count(QLatin1Char(',')) == 1 && !t.contains(QLatin1Char('.'))) {
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    }
    bool ok = false;
    const double v = t.toDouble(&ok); // QString::toDouble uses the C locale
    // Infinity and NaN are refused, so only finite numbers are returned.
    return ok && std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

namespace {

std::optional<QTime> timeOf(const QString& text) {
    static const QRegularExpression re(QStringLiteral(R"(^(\d{1,2}):(\d{2})(?::(\d{2}))?$)"));
    const auto m = re.match(text);
    if (!m.hasMatch()) {
        return std::nullopt;
    }
    const QTime t(m.captured(1).toInt(), m.captured(2).toInt(),
                  m.captured(3).isEmpty() ? 0 : m.captured(3).toInt());
    // QTime refuses an hour above 23 or minutes or seconds above 59, so "24:00" gives nothing.
    return t.isValid() ? std::optional<QTime>(t) : std::nullopt;
}

} // namespace

std::optional<double> parseDate(const QString& text) {
    static const QRegularExpression re(
        QStringLiteral(R"(^(\d{1,2})-(\d{1,2})-(\d{4})(?:\s+(\S+))?$)"));
    const auto m = re.match(text.trimmed());
    if (!m.hasMatch()) {
        return std::nullopt;
    }
    const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    // QDate refuses dates that do not exist, such as 31-02-2000. A time part that does not parse
    // makes the whole text fail.
    if (!d.isValid()) {
        return std::nullopt;
    }
    double serial = fb::dateToSerial(d);
    if (!m.captured(4).isEmpty()) {
        const auto t = timeOf(m.captured(4));
        if (!t) {
            return std::nullopt;
        }
        serial = fb::makeSerial(static_cast<int>(serial), fb::timeToSerial(*t));
    }
    return serial;
}

std::optional<double> parseTime(const QString& text) {
    const auto t = timeOf(text.trimmed());
    return t ? std::optional<double>(fb::timeToSerial(*t)) : std::nullopt;
}

} // namespace data::text
