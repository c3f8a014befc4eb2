#pragma once
// Calendar arithmetic on local times, for the reminders. Everything is plain proleptic
// Gregorian arithmetic on the fields, with no time zone and no C library time functions, so
// results are the same on every system. Weekdays are 1 Sunday ... 7 Saturday.
#include <optional>
#include <string_view>

#include "core/values.h"

namespace korvane {

// Divisible by 4 and not by 100, or by 400.
bool is_leap_year(int year);

// Days of the month (29 for February in a leap year); 0 for a month outside 1..12.
int days_in_month(int year, int month);

// A real calendar day of the years 1 to 9999.
bool is_valid_date(int year, int month, int day);

// Weekday of a date, 1 Sunday ... 7 Saturday.
int weekday_of(int year, int month, int day);

// t moved by minutes (negative moves back), carried through hours, days, months and years;
// seconds are kept and the weekday is set. Fields of t out of their range carry over (the
// 32nd of January is the 1st of February). A result before the year 1 or after the year
// 9999 is held at 0001-01-01 00:00:00 or 9999-12-31 23:59:59.
LocalTime add_minutes(const LocalTime& t, long long minutes);

// Whole minutes from `from` to `to`, seconds counted, truncated toward zero: 59 seconds give
// 0, -61 seconds give -1. The weekday fields are ignored.
long long minutes_between(const LocalTime& from, const LocalTime& to);

// Reads a reminder time such as "2024年5月20日8时30分" (GBK): a year of up to 4 digits, "年",
// a month of up to 2 digits, "月", a day of up to 2 digits, "日", an hour of up to 2 digits,
// "时", a minute of up to 2 digits, "分". Each unit may also be written "-", "/", "." or ":",
// and the day's also as a blank, so "2024-5-20 8:30" reads too. A missing number reads as 0,
// and the text may end after any number or unit, the numbers not given reading as 0. Any
// other character fails the whole text. The result has seconds 0 and its weekday set; there
// is none unless the year is 100 to 9999, the month 1 to 12, the day within the month, the
// hour 0 to 23 and the minute 0 to 59 (so an empty year, month or day fails, an empty hour
// or minute is 0).
std::optional<LocalTime> parse_chinese_date_time(std::string_view gbk_text);

} // namespace korvane
