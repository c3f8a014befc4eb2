/*
 * Checks the clock's weekday against one counted by hand, and that its uptime advances by a sane
 * amount across a 50 ms sleep.
 */
#include "platform/win32/win32_clock.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace korvane::win32 {
namespace {

// Day of the week counted independently of the system: 1 Sunday ... 7 Saturday.
int weekday_of(int year, int month, int day) {
    static const int month_offsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    if (month < 3) year -= 1;
    // For 2024-03-03 this is 2024+506-20+5+2+3 = 2520; 2520 % 7 = 0, so the result is 1, Sunday.
    return (year + year / 4 - year / 100 + year / 400 + month_offsets[month - 1] + day) % 7 + 1;
}

TEST(Win32Clock, WeekdayCountsFromSundayAndUptimeAdvances) {
    ASSERT_EQ(weekday_of(2024, 3, 3), 1); // a Sunday
    Win32Clock clock;
    LocalTime t = clock.now();
    EXPECT_EQ(t.weekday, weekday_of(t.year, t.month, t.day));

    std::uint32_t before = clock.uptime_ms();
    Sleep(50);
    std::uint32_t elapsed = clock.uptime_ms() - before;
    EXPECT_GE(elapsed, 30u);
    EXPECT_LT(elapsed, 5000u);
}

} // namespace
} // namespace korvane::win32
