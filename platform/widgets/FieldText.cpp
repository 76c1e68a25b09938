/*
 * Turns field values into text for display and for editing. valueText chooses between a number
 * display format (formatNumber), a date-time display format (formatDateTime) and data::text's
 * plain forms; a null value gives empty text. formatNumber reads the first ';' section of its
 * pattern and writes ',' as the decimal mark and '.' between thousands. formatDateTime reads runs
 * of letters case-insensitively and takes day and month names from the tables below.
 */
#include "FieldText.h"

#include "data/Field.h"
#include "data/ValueText.h"
#include "fb/DateTimeSerial.h"

#include <QDate>
#include <QTime>

#include <array>
#include <cmath>

namespace widgets {
namespace {

bool isNumber(data::FieldType type) {
    return type == data::FieldType::Integer || type == data::FieldType::SmallInt ||
           type == data::FieldType::Float;
}

bool isDateTime(data::FieldType type) {
    return type == data::FieldType::Date || type == data::FieldType::Time ||
           type == data::FieldType::Timestamp;
}

// Integer, SmallInt and any type not listed fall back to the value's own string form.
QString plainText(data::FieldType type, const data::Value& value) {
    switch (type) {
    case data::FieldType::Float:
        return data::text::formatFloat(value.toDouble());
    case data::FieldType::Date:
        return data::text::formatDate(value.toDouble());
    case data::FieldType::Time:
        return data::text::formatTime(value.toDouble());
    case data::FieldType::Timestamp:
        return data::text::formatDateTime(value.toDouble());
    default:
        return value.toString();
    }
}

// Quote characters are dropped, and text between them is kept as is, including quotes of the other
// kind. An unclosed quote runs to the end: "'x'y" gives "xy".
QString unquoted(const QString& text) {
    QString result;
    QChar quote;
    for (const QChar c : text) {
        if (!quote.isNull()) {
            if (c == quote) {
                quote = QChar();
            } else {
                result += c;
            }
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else {
            result += c;
        }
    }
    return result;
}

QString groupThousands(const QString& digits) {
    QString result;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // Dots go where the remaining digit count is a multiple of 3: "1234567" (n = 7) gets them
        // before indices 1 and 4, giving "1.234.567".
        if (i > 0 && (n - i) % 3 == 0) {
            result += QLatin1Char('.');
        }
        result += digits[i];
    }
    return result;
}

const std::array<const char*, 12> kLongMonths = {"januari",   "februari", "maart",    "april",
                                                 "mei",       "juni",     "juli",     "augustus",
                                                 "september", "oktober",  "november", "december"};
const std::array<const char*, 12> kShortMonths = {"jan", "feb", "mrt", "apr", "mei", "jun",
                                                  "jul", "aug", "sep", "okt", "nov", "dec"};
// Monday first, as QDate::dayOfWeek counts.
const std::array<const char*, 7> kLongDays = {"maandag", "dinsdag",  "woensdag", "donderdag",
                                              "vrijdag", "zaterdag", "zondag"};
const std::array<const char*, 7> kShortDays = {"ma", "di", "wo", "do", "vr", "za", "zo"};

// rightJustified never truncates: padded(2024, 2) stays "2024".
QString padded(int value, qsizetype width) {
    return QString::number(value).rightJustified(width, QLatin1Char('0'));
}

} // namespace

bool isNumberField(const data::Field& field) {
    return isNumber(field.dataType());
}

QString valueText(const data::Field& field, const data::Value& value, bool display) {
    if (value.isNull()) {
        return {};
    }
    const data::FieldType type = field.dataType();
    const QString format = field.displayFormat();
    // A number format applies to both display and edit text; the edit form drops grouping and
    // literals. Date formats apply to display only.
    if (!format.isEmpty() && isNumber(type)) {
        return formatNumber(value.toDouble(), format, !display);
    }
    if (!format.isEmpty() && display && isDateTime(type)) {
        return formatDateTime(value.toDouble(), format);
    }
    return plainText(type, value);
}

QString displayText(const data::Field& field) {
    return valueText(field, field.value(), true);
}

QString editText(const data::Field& field) {
    return valueText(field, field.value(), false);
}

QString formatNumber(double value, const QString& pattern, bool forEdit) {
    const QString section = pattern.section(QLatin1Char(';'), 0, 0);
    qsizetype first = -1;
    qsizetype last = -1;
    // The digit region starts at the first '0' or '#'; '.' and ',' count only after that. In "EUR
    // #,##0.00" it runs from '#' to the last '0'.
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == QLatin1Char('0') || c == QLatin1Char('#') ||
            (first >= 0 && (c == QLatin1Char('.') || c == QLatin1Char(',')))) {
            first = first < 0 ? i : first;
            last = i;
        }
    }
    // A pattern without digit placeholders gives the plain float text.
    if (first < 0) {
        return data::text::formatFloat(value);
    }
    const QString body = section.mid(first, last - first + 1);
    const qsizetype point = body.indexOf(QLatin1Char('.'));
    const QString intPattern = point < 0 ? body : body.left(point);
    const QString fracPattern = point < 0 ? QString() : body.mid(point + 1);
    // For example, the fraction pattern "00#" allows 2 to 3 decimals.
    const auto minDecimals = fracPattern.count(QLatin1Char('0'));
    const auto maxDecimals = minDecimals + fracPattern.count(QLatin1Char('#'));
    const auto minDigits = intPattern.count(QLatin1Char('0'));

    // The value is rounded to the maximum number of decimals, and trailing zeros are dropped down
    // to the minimum. With 1234.5 and "#,##0.00", fixed is "1234.50", the fraction stays "50", and
    // the result is "1.234,50".
    QString fixed = QString::number(std::fabs(value), 'f', static_cast<int>(maxDecimals));
    QString intDigits = fixed.section(QLatin1Char('.'), 0, 0);
    QString fraction = fixed.section(QLatin1Char('.'), 1, 1);
    while (fraction.size() > minDecimals && fraction.endsWith(QLatin1Char('0'))) {
        fraction.chop(1);
    }
    // A lone "0" with no required integer digit is dropped: 0.5 with "#.##" gives ",5".
    if (intDigits == QLatin1String("0") && minDigits == 0) {
        intDigits.clear();
    }
    intDigits = intDigits.rightJustified(minDigits, QLatin1Char('0'));
    const QString digits = intDigits + fraction;
    // The minus sign is kept only for digits other than zero, so -0.001 with "0.00" gives "0,00".
    const bool zero = digits.count(QLatin1Char('0')) == digits.size();
    QString number =
        !forEdit && intPattern.contains(QLatin1Char(',')) ? groupThousands(intDigits) : intDigits;
    if (!fraction.isEmpty()) {
        number += QLatin1Char(',') + fraction;
    }
    if (value < 0 && !zero) {
        number.prepend(QLatin1Char('-'));
    }
    if (forEdit) {
        return number;
    }
    // The literals before and after the digit region are kept, unquoted.
    return unquoted(section.left(first)) + number + unquoted(section.mid(last + 1));
}

// Letter runs are read case-insensitively, and quoted text is copied as is. "m" or "mm" right
// after an hour run means minutes; elsewhere it means the month.
QString formatDateTime(double serial, const QString& pattern) {
    const QDate date = fb::serialToDate(serial);
    const QTime time = fb::serialToTime(serial);
    QString result;
    bool afterHour = false;
    qsizetype i = 0;
    const auto run = [&](QChar letter) {
        qsizetype n = 0;
        while (i + n < pattern.size() && pattern[i + n].toLower() == letter) {
            ++n;
        }
        return n;
    };
    while (i < pattern.size()) {
        const QChar c = pattern[i];
        const QChar lower = c.toLower();
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // An unclosed quote copies the rest of the pattern.
            const qsizetype end = pattern.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? pattern.size() : end;
            result += pattern.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        // Letters are taken as whole runs; any other character is taken one at a time.
        const qsizetype n = lower.isLetter() ? run(lower) : 1;
        if (lower == QLatin1Char('d')) {
            if (n >= 4) {
                result += QString::fromLatin1(kLongDays[date.dayOfWeek() - 1]);
            } else if (n == 3) {
                result += QString::fromLatin1(kShortDays[date.dayOfWeek() - 1]);
            } else {
                result += padded(date.day(), n);
            }
        } else if (lower == QLatin1Char('m')) {
            if (afterHour && n <= 2) {
                result += padded(time.minute(), n);
            } else if (n >= 4) {
                result += QString::fromLatin1(kLongMonths[date.month() - 1]);
            } else if (n == 3) {
                result += QString::fromLatin1(kShortMonths[date.month() - 1]);
            } else {
                result += padded(date.month(), n);
            }
        } else if (lower == QLatin1Char('y')) {
            // One or two "y" give the year's last two digits; three or more give four digits.
            result += n <= 2 ? padded(date.year() % 100, 2) : padded(date.year(), 4);
        } else if (lower == QLatin1Char('h')) {
            // h, n and s runs are capped at two digits.
            result += padded(time.hour(), std::min<qsizetype>(n, 2));
        } else if (lower == QLatin1Char('n')) {
            result += padded(time.minute(), std::min<qsizetype>(n, 2));
        } else if (lower == QLatin1Char('s')) {
            result += padded(time.second(), std::min<qsizetype>(n, 2));
        } else if (c == QLatin1Char('/')) {
            // A '/' is written as '-'.
            result += QLatin1Char('-');
        } else {
            // Other letter runs and characters are copied unchanged.
            result += pattern.mid(i, n);
        }
        if (lower.isLetter()) {
            // Every letter run resets afterHour, so in "hh:mm" the minutes follow the hour, but in
            // "h d mm" the "mm" is the month.
            afterHour = lower == QLatin1Char('h');
        }
        i += n;
    }
    return result;
}

} // namespace widgets
