#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cstdint>

namespace fb {

// Date-times travel through the system as a serial: days since 30 December
// 1899 with the time of day in the fraction (1 January 2000 = 36526,
// 08:30 = 510 / 1440). Before the epoch the day part is negative and the
// fraction still counts forward from midnight of that day.

inline constexpr int kSerialToMjd = 15018; // ISC_DATE counts days from 17 November 1858
inline constexpr std::int64_t kIscTimeUnitsPerDay = 864'000'000; // ISC_TIME is 1/10000 s

std::int32_t serialToIscDate(double serial);
double iscDateToSerial(std::int32_t iscDate);
std::uint32_t serialToIscTime(double serial);
double iscTimeToSerial(std::uint32_t iscTime);

// The whole day part and the time-of-day part of a serial.
int serialDay(double serial);
double serialTimeOfDay(double serial);
double makeSerial(int day, double timeOfDay);

double dateToSerial(const QDate& date);
QDate serialToDate(double serial);
double timeToSerial(const QTime& time);
QTime serialToTime(double serial);
double dateTimeToSerial(const QDateTime& dateTime);
QDateTime serialToDateTime(double serial);

} // namespace fb
