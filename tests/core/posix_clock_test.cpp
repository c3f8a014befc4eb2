/*
 * Checks PosixClock's local time against a weekday counted without the C library, and checks that
 * its millisecond uptime grows by roughly the length of a short sleep.
 */
#include "platform/posix/posix_clock.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

// Day of the week counted independently of the C library: 1 Sunday ... 7 Saturday.
int weekday_of(int year, int month, int day) {
    static const int month_offsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // January and February count with the previous year; for 2024-03-03 the sum is
    // 2024+506-20+5+2+3 = 2520, and 2520 % 7 = 0 gives 1.
    if (month < 3) year -= 1;
    return (year + year / 4 - year / 100 + year / 400 + month_offsets[month - 1] + day) % 7 + 1;
}

TEST(PosixClock, WeekdayCountsFromSunday) {
    ASSERT_EQ(weekday_of(2024, 3, 3), 1); // a Sunday
    ASSERT_EQ(weekday_of(2024, 3, 9), 7); // a Saturday

    PosixClock clock;
    LocalTime t = clock.now();
    EXPECT_EQ(t.weekday, weekday_of(t.year, t.month, t.day));
    EXPECT_GE(t.year, 2020);
    EXPECT_TRUE(t.month >= 1 && t.month <= 12 && t.day >= 1 && t.day <= 31);
}

TEST(PosixClock, UptimeAdvancesInMilliseconds) {
    PosixClock clock;
    std::uint32_t before = clock.uptime_ms();
    timespec pause{0, 30 * 1000 * 1000};
    nanosleep(&pause, nullptr);
    std::uint32_t elapsed = clock.uptime_ms() - before;
    EXPECT_GE(elapsed, 25u);
    EXPECT_LT(elapsed, 5000u);
}

} // namespace
} // namespace korvane
