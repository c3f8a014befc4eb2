/*
 * Tests the calendar helpers. weekday_of numbers days from Sunday 1 to Saturday 7, and
 * is_valid_date applies the Gregorian leap rule within years 1 to 9999. add_minutes carries
 * overflowing fields and stops at the range ends, and minutes_between truncates toward zero and
 * undoes add_minutes. parse_chinese_date_time reads the 年月日时分 form or its separator variants.
 * Results are compared as text from show, so the weekday is compared as well.
 */
#include "core/datetime.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <optional>
#include <string>

namespace korvane {
namespace {

// Leaves weekday at LocalTime's default; tests comparing through show set it with weekday_of
// first.
LocalTime at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    LocalTime t;
    t.year = year;
    t.month = month;
    t.day = day;
    t.hour = hour;
    t.minute = minute;
    t.second = second;
    return t;
}

std::string show(const LocalTime& t) {
    char buffer[64];
    // %04d pads short years, so year 100 prints as 0100; "w" precedes the weekday number.
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d w%d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second, t.weekday);
    return buffer;
}

TEST(DateTimeCalendar, WeekdaysRunFromSunday1ToSaturday7) {
    const struct {
        int year, month, day, weekday;
    } cases[] = {
        {1970, 1, 1, 5},   {2024, 5, 20, 2},  {2000, 2, 29, 3}, {1900, 1, 1, 2},
        {2024, 12, 25, 4}, {2024, 5, 25, 7},  {2024, 5, 26, 1}, {100, 1, 1, 6},
        {1, 1, 1, 2},      {9999, 12, 31, 6}, {1600, 3, 1, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day));
        // For example, 1970-01-01 was a Thursday, which is 5 in this numbering.
        EXPECT_EQ(weekday_of(c.year, c.month, c.day), c.weekday);
    }
}

TEST(DateTimeCalendar, ValidDatesFollowTheLeapYearRule) {
    EXPECT_TRUE(is_valid_date(2024, 2, 29));
    EXPECT_FALSE(is_valid_date(2023, 2, 29));
    EXPECT_FALSE(is_valid_date(1900, 2, 29)); // divisible by 100
    EXPECT_TRUE(is_valid_date(2000, 2, 29));  // divisible by 400
    EXPECT_FALSE(is_valid_date(2024, 4, 31));
    EXPECT_TRUE(is_valid_date(2024, 12, 31));
    EXPECT_FALSE(is_valid_date(2024, 13, 1));
    EXPECT_FALSE(is_valid_date(2024, 0, 1));
    EXPECT_FALSE(is_valid_date(2024, 1, 0));
    EXPECT_FALSE(is_valid_date(0, 1, 1));
    EXPECT_FALSE(is_valid_date(10000, 1, 1));
}

// 52596000 minutes is 36525 days. 2024-05-20 to 2124-05-20 spans 36524 days, since 2100 is not a
// leap year, so the result lands on 2124-05-21.
TEST(DateTimeAddMinutes, RollsOverDaysMonthsAndYears) {
    const struct {
        LocalTime start;
        long long minutes;
        LocalTime expected;
    } cases[] = {
        {at(2024, 2, 28, 23, 59, 30), 1, at(2024, 2, 29, 0, 0, 30)},
        {at(2023, 2, 28, 23, 59), 1, at(2023, 3, 1, 0, 0)},
        {at(2024, 12, 31, 23, 59), 1, at(2025, 1, 1, 0, 0)},
        {at(2024, 3, 1, 0, 0), -1, at(2024, 2, 29, 23, 59)},
        {at(2025, 1, 1, 0, 0, 59), -1, at(2024, 12, 31, 23, 59, 59)},
        {at(2024, 1, 31, 12, 0), 30 * 1440, at(2024, 3, 1, 12, 0)},
        {at(2024, 5, 20, 8, 30, 15), 52596000, at(2124, 5, 21, 8, 30, 15)},
        {at(2024, 5, 20, 8, 30, 15), -1000000000, at(123, 1, 22, 21, 50, 15)},
        {at(2024, 5, 20, 8, 30), 0, at(2024, 5, 20, 8, 30)},
        // Fields beyond their range carry over.
        {at(2024, 1, 32, 0, 0), 0, at(2024, 2, 1, 0, 0)},
        {at(2024, 13, 1, 0, 0), 0, at(2025, 1, 1, 0, 0)},
        {at(2024, 5, 20, 8, 75), 0, at(2024, 5, 20, 9, 15)},
        // Beyond the years 1 to 9999 the result stops at the limit.
        {at(2024, 5, 20), LLONG_MAX, at(9999, 12, 31, 23, 59, 59)},
        {at(2024, 5, 20), LLONG_MIN, at(1, 1, 1, 0, 0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(show(c.start) + " + " + std::to_string(c.minutes));
        LocalTime expected = c.expected;
        // The expected values from at() carry no weekday, so it is computed here before comparing.
        expected.weekday = weekday_of(expected.year, expected.month, expected.day);
        EXPECT_EQ(show(add_minutes(c.start, c.minutes)), show(expected));
    }
}

// Seconds count toward the difference but partial minutes are dropped toward zero: −90 s gives −1,
// and −59 s gives 0.
TEST(DateTimeMinutesBetween, CountsWholeMinutesTruncatedTowardZero) {
    const struct {
        LocalTime from, to;
        long long expected;
    } cases[] = {
        {at(2024, 5, 20, 8, 30), at(2024, 5, 20, 8, 30), 0},
        {at(2024, 5, 20, 8, 30, 0), at(2024, 5, 20, 8, 30, 59), 0},
        {at(2024, 5, 20, 8, 30, 0), at(2024, 5, 20, 8, 31, 0), 1},
        {at(2024, 5, 20, 8, 30, 59), at(2024, 5, 20, 8, 31, 0), 0},
        {at(2024, 5, 20, 8, 31, 0), at(2024, 5, 20, 8, 30, 0), -1},
        {at(2024, 5, 20, 8, 31, 0), at(2024, 5, 20, 8, 30, 1), 0},   // -59 s
        {at(2024, 5, 20, 8, 31, 30), at(2024, 5, 20, 8, 30, 0), -1}, // -90 s
        {at(2023, 12, 31, 23, 59), at(2024, 1, 1, 0, 1), 2},
        {at(2024, 2, 28), at(2024, 3, 1), 2 * 1440},
        {at(2023, 2, 28), at(2023, 3, 1), 1440},
        {at(100, 1, 1), at(2024, 5, 20, 8, 30), 1012127550},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(show(c.from) + " -> " + show(c.to));
        EXPECT_EQ(minutes_between(c.from, c.to), c.expected);
    }
}

TEST(DateTimeMinutesBetween, UndoesAddMinutes) {
    // The start is a leap day with 42 seconds, so each round trip crosses month or year ends while
    // keeping seconds.
    const LocalTime start = at(2024, 2, 29, 23, 58, 42);
    for (long long minutes : {0LL, 1LL, -1LL, 59LL, 1441LL, -525600LL, 527040LL, 99999999LL}) {
        SCOPED_TRACE(minutes);
        EXPECT_EQ(minutes_between(start, add_minutes(start, minutes)), minutes);
    }
}

TEST(DateTimeParse, ReadsTheReminderTimeForm) {
    std::optional<LocalTime> t = parse_chinese_date_time("2024年5月20日8时30分");
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(show(*t), "2024-05-20 08:30:00 w2");
}

TEST(DateTimeParse, AcceptsOnlyRealTimes) {
    const struct {
        const char* text;
        const char* expected; // nullptr: no time
    } cases[] = {
        {"2024年2月29日8时0分", "2024-02-29 08:00:00 w5"},
        {"2024年2月30日8时0分", nullptr},
        {"2023年2月29日8时0分", nullptr},
        {"1900年2月29日0时0分", nullptr},
        {"2000年2月29日0时0分", "2000-02-29 00:00:00 w3"},
        {"2024年4月31日0时0分", nullptr},
        {"2024年05月09日08时05分", "2024-05-09 08:05:00 w5"},
        // A missing number reads as 0: fine for the hour and minute, fatal for the date.
        {"2024年5月20日8时分", "2024-05-20 08:00:00 w2"},
        {"2024年5月20日时分", "2024-05-20 00:00:00 w2"},
        {"年5月20日8时30分", nullptr},
        {"2024年月20日8时30分", nullptr},
        {"2024年5月日8时30分", nullptr},
        {"", nullptr},
        // Ranges.
        {"99年1月1日0时0分", nullptr},
        {"100年1月1日0时0分", "0100-01-01 00:00:00 w6"},
        {"9999年12月31日23时59分", "9999-12-31 23:59:00 w6"},
        {"2024年13月1日0时0分", nullptr},
        {"2024年0月1日0时0分", nullptr},
        {"2024年5月20日24时0分", nullptr},
        {"2024年5月20日23时60分", nullptr},
        // Digit counts.
        {"20245年1月1日0时0分", nullptr},
        {"2024年123月1日0时0分", nullptr},
        {"2024年1月1日0时100分", nullptr},
        // Separators for the units, a blank for the day.
        {"2024-05-20 08:30", "2024-05-20 08:30:00 w2"},
        {"2024/5/20.8:30:", "2024-05-20 08:30:00 w2"},
        {"2024.5.20", "2024-05-20 00:00:00 w2"},
        {"2024 5月20日0时0分", nullptr}, // a blank stands only for the day
        // Anything else spoils the text.
        {"2024年5月20日8时30分x", nullptr},
        {" 2024年5月20日8时30分", nullptr},
        {"每年5月20日8时30分", nullptr},
        {"2024年5月20日8时30分0", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::optional<LocalTime> t = parse_chinese_date_time(c.text);
        if (c.expected == nullptr) {
            // gtest builds the streamed message only on failure, so *t is read only when a value
            // exists.
            EXPECT_FALSE(t.has_value()) << show(*t);
        } else {
            ASSERT_TRUE(t.has_value());
            EXPECT_EQ(show(*t), c.expected);
        }
    }
}

} // namespace
} // namespace korvane
