/*
 * Converts the serial date-time of DateTimeSerial.h to and from the engine's ISC_DATE and ISC_TIME
 * and Qt's QDate, QTime and QDateTime. Each conversion splits a serial with serialDay and
 * serialTimeOfDay, which truncate toward zero, so -1.25 reads as day -1 at 06:00 rather than day
 * -2.
 */
#include "DateTimeSerial.h"

#include <cmath>

namespace fb {
namespace {

const QDate kEpoch(1899, 12, 30);

} // namespace

int serialDay(double serial) {
    return static_cast<int>(std::trunc(serial));
}

double serialTimeOfDay(double serial) {
    return std::fabs(serial - std::trunc(serial));
}

double makeSerial(int day, double timeOfDay) {
    // A negative day subtracts the fraction so that serialDay and serialTimeOfDay give it back:
    // day -1 at 0.25 becomes -1.25, not -0.75.
    return day >= 0 ? day + timeOfDay : day - timeOfDay;
}

std::int32_t serialToIscDate(double serial) {
    // 36526 (1 January 2000) becomes 51544.
    return serialDay(serial) + kSerialToMjd;
}

double iscDateToSerial(std::int32_t iscDate) {
    return static_cast<double>(iscDate - kSerialToMjd);
}

std::uint32_t serialToIscTime(double serial) {
    auto units = std::llround(serialTimeOfDay(serial) * static_cast<double>(kIscTimeUnitsPerDay));
    if (units >= kIscTimeUnitsPerDay) {
        units = kIscTimeUnitsPerDay - 1; // a fraction that rounds up to midnight stays on its day
    }
    return static_cast<std::uint32_t>(units);
}

double iscTimeToSerial(std::uint32_t iscTime) {
    return static_cast<double>(iscTime) / static_cast<double>(kIscTimeUnitsPerDay);
}

double dateToSerial(const QDate& date) {
    return static_cast<double>(kEpoch.daysTo(date));
}

QDate serialToDate(double serial) {
    return kEpoch.addDays(serialDay(serial));
}

double timeToSerial(const QTime& time) {
    return static_cast<double>(time.msecsSinceStartOfDay()) / 86'400'000.0;
}

QTime serialToTime(double serial) {
    const auto ms = std::llround(serialTimeOfDay(serial) * 86'400'000.0);
    // Clamped like serialToIscTime, so a fraction that rounds to 86'400'000 ms stays at
    // 23:59:59.999 of the same day.
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(std::min<long long>(ms, 86'399'999)));
}

double dateTimeToSerial(const QDateTime& dateTime) {
    return makeSerial(static_cast<int>(dateToSerial(dateTime.date())),
                      timeToSerial(dateTime.time()));
}

QDateTime serialToDateTime(double serial) {
    return QDateTime(serialToDate(serial), serialToTime(serial));
}

} // namespace fb
