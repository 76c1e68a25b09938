/*
 * Checks conversions between Qt dates and times, a serial count of days from 1899-12-30 whose
 * fraction is the time of day, and the engine's date and time encodings. Round trips must be
 * exact, including for days before the epoch.
 */
#include "fb/DateTimeSerial.h"

#include <gtest/gtest.h>

namespace {

TEST(DateTimeSerial, DatesCountFromTheEpoch) {
    struct Case {
        QDate date;
        double serial;
    };
    // For example, 2000-01-01 is 36526 days after 1899-12-30. 1899-12-29 gives -1, so days before
    // the epoch count negative.
    const Case cases[] = {{{1899, 12, 30}, 0},    {{1900, 1, 1}, 2},       {{2000, 1, 1}, 36526},
                          {{2000, 2, 29}, 36585}, {{2026, 12, 12}, 46368}, {{1899, 12, 29}, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(fb::dateToSerial(c.date), c.serial) << c.date.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(fb::serialToDate(c.serial), c.date);
        EXPECT_EQ(fb::iscDateToSerial(fb::serialToIscDate(c.serial)), c.serial);
    }
}

TEST(DateTimeSerial, TimesAreExactFractionsOfADay) {
    EXPECT_EQ(fb::timeToSerial(QTime(8, 30)), 510 / 1440.0);
    EXPECT_EQ(fb::iscTimeToSerial(fb::serialToIscTime(510 / 1440.0)), 510 / 1440.0);
    for (int minutes = 0; minutes < 1440; ++minutes) {
        const double serial = minutes / 1440.0;
        // Each whole minute maps to 600,000 engine time units. 08:30 is 510 minutes, so it becomes
        // 306,000,000, and the value converts back to exactly 510/1440.
        ASSERT_EQ(fb::serialToIscTime(serial), static_cast<std::uint32_t>(minutes) * 600'000u);
        ASSERT_EQ(fb::iscTimeToSerial(fb::serialToIscTime(serial)), serial);
    }
    // A time that would round up to midnight stays on its own day.
    EXPECT_EQ(fb::serialToIscTime(0.99999999999), 863'999'999u);
}

TEST(DateTimeSerial, TimeStampsBeforeTheEpochKeepTheirTimeOfDay) {
    // Day -1 at 06:00 is -1.25: the whole part is the day, the fraction (whatever the sign) the
    // time.
    const double serial = fb::makeSerial(-1, 0.25);
    // The serial is the day minus the fraction (-1 - 0.25), not -1 + 0.25 = -0.75, so `serialDay`
    // and `serialTimeOfDay` can take the two parts apart again.
    EXPECT_EQ(serial, -1.25);
    EXPECT_EQ(fb::serialDay(serial), -1);
    EXPECT_EQ(fb::serialTimeOfDay(serial), 0.25);
    EXPECT_EQ(fb::serialToDateTime(serial), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
}

} // namespace
