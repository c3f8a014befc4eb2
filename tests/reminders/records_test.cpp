/*
 * Tests the reminder file format and the schedule logic. reminder_file_text and
 * parse_reminder_file round-trip records whose fields end in #$# and whose records end in #*#.
 * expand_pattern and pattern_time read a pattern's moment, and reminder_due decides whether a
 * record fires in a given minute. next_due finds the next minute a record fires, and its result is
 * checked against reminder_due, both case by case and by a minute-by-minute scan over three days.
 */
#include "reminders/records.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

#include "core/datetime.h"

using namespace korvane;

namespace {

using Records = std::vector<ReminderRecord>;

// The weekday is filled from weekday_of after the brace initialisation, so weekday rules see the
// real day of the date.
LocalTime at(int year, int month, int day, int hour, int minute, int second = 0) {
    LocalTime t{year, month, day, hour, minute, second, 0};
    t.weekday = weekday_of(year, month, day);
    return t;
}

TEST(ReminderFile, RecordsAreReadAndWrittenInTheStoredFormat) {
    const Records records = {{"每年每月每日8时30分", "2 3 4 5 6 ", "开会"},
                             {"每年每月每日7时0分", "", "起床"},
                             {"2024年5月20日8时30分", "", ""}};
    // Every field, even an empty one, ends in #$#, so a record with an empty weekday field and an
    // empty message ends in #$##$##$##*#.
    const std::string text = reminder_file_text(records);
    EXPECT_EQ(text, "每年每月每日8时30分#$#2 3 4 5 6 #$#开会#$##*#"
                    "每年每月每日7时0分#$##$#起床#$##*#"
                    "2024年5月20日8时30分#$##$##$##*#");
    EXPECT_EQ(parse_reminder_file(text), records);
    // No records give an empty text, with no separators at all.
    EXPECT_EQ(reminder_file_text({}), "");
}

// Parsing never fails. Records with fewer than three fields are skipped, a fourth field is
// dropped, and a last record without its #*# is still read.
TEST(ReminderFile, DamagedAndHandEditedFilesGiveWhatCanBeRead) {
    struct Case {
        const char* what;
        std::string text;
        Records expected;
    } cases[] = {
        {"empty", "", {}},
        {"no final record end", "每年每月每日9时0分#$#1 #$#周日#$#", {{"每年每月每日9时0分", "1 ", "周日"}}},
        {"a message holding the field end is cut there", "a#$##$#x#$#y#$##*#", {{"a", "", "x"}}},
        {"a message holding the record end splits the record; the short half is skipped",
         "a#$##$#x#*#y#$##*#b#$##$#m#$##*#",
         {{"a", "", "x"}, {"b", "", "m"}}},
        {"garbage between records", "garbage#*#b#$##$#m#$##*#", {{"b", "", "m"}}},
        // the separator's bytes inside a double-byte character are not a separator: 0xA3 0x23
        // is one character, so "#$#" starting at its second byte does not count
        {"separators inside a character", std::string("a\xA3#$#b#$#c#$#d#$##*#"), {{"a\xA3#$#b", "c", "d"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parse_reminder_file(c.text), c.expected) << c.what;
}

// Each repeat word is replaced by the matching part of now, so at 2024-02-29 08:05 the all-repeat
// pattern becomes that very minute; fixed parts stay as written.
TEST(ReminderPattern, RepeatWordsExpandToTheMomentAndTheTimeIsChecked) {
    const LocalTime now = at(2024, 2, 29, 8, 5);
    EXPECT_EQ(expand_pattern("每年每月每日每时每分", now), "2024年2月29日8时5分");
    EXPECT_EQ(expand_pattern("每年12月25日9时0分", now), "2024年12月25日9时0分");
    EXPECT_EQ(expand_pattern("2024年5月20日8时30分", now), "2024年5月20日8时30分");
    // pattern_time gives a time only for a real date. 29 February needs a leap year, April has 30
    // days, hours run 0 to 23 and minutes 0 to 59. An empty hour or minute counts as 0. A missing
    // year or year 99 gives none, and - and : are read as units too.
    struct Case {
        const char* text;
        bool has_time;
        int hour, minute;
    } cases[] = {
        {"2024年2月29日8时0分", true, 8, 0},   {"2023年2月29日8时0分", false, 0, 0},
        {"2024年2月30日8时0分", false, 0, 0},  {"2024年4月31日8时0分", false, 0, 0},
        {"2024年5月20日8时分", true, 8, 0},    {"2024年5月20日时分", true, 0, 0},
        {"年5月20日8时0分", false, 0, 0},      {"2024-5-20 8:30", true, 8, 30},
        {"2024年5月20日24时0分", false, 0, 0}, {"2024年5月20日8时60分", false, 0, 0},
        {"99年1月1日0时0分", false, 0, 0},     {"2024年13月1日0时0分", false, 0, 0},
    };
    for (const Case& c : cases) {
        const auto t = pattern_time(c.text);
        EXPECT_EQ(t.has_value(), c.has_time) << c.text;
        // Hour and minute are compared only when a time was both expected and found; a has_value
        // mismatch was already reported above.
        if (t && c.has_time) {
            EXPECT_EQ(t->hour, c.hour) << c.text;
            EXPECT_EQ(t->minute, c.minute) << c.text;
        }
    }
}

// Weekday digits run from 1 for Sunday to 7 for Saturday, so Monday is 2 and "7 1 " is the
// weekend. An empty weekday field allows every day, and a record fires only in the exact minute it
// names, never the one after.
TEST(ReminderDue, PatternsWeekdaysAndLeapYears) {
    const LocalTime monday_0830 = at(2024, 5, 20, 8, 30); // a Monday
    const LocalTime sunday_0900 = at(2024, 5, 19, 9, 0);
    struct Case {
        ReminderRecord record;
        LocalTime now;
        bool due;
    } cases[] = {
        {{"每年每月每日8时30分", "2 3 4 5 6 ", "workdays"}, monday_0830, true},
        {{"每年每月每日8时30分", "7 1 ", "weekend"}, monday_0830, false},
        {{"每年每月每日8时30分", "", "any day"}, monday_0830, true},
        {{"每年每月每日9时0分", "1 ", "Sundays"}, sunday_0900, true},
        {{"每年每月每日9时0分", "1 ", "Sundays"}, at(2024, 5, 20, 9, 0), false},
        {{"每年每月每日每时30分", "", "half past"}, monday_0830, true},
        {{"每年每月每日每时每分", "", "every minute"}, at(2031, 12, 31, 23, 59), true},
        {{"2024年5月20日8时30分", "", "once"}, monday_0830, true},
        {{"2024年5月20日8时30分", "", "once"}, at(2025, 5, 20, 8, 30), false},
        {{"每年2月29日9时0分", "", "leap day"}, at(2024, 2, 29, 9, 0), true},
        {{"每年2月29日9时0分", "", "leap day"}, at(2025, 3, 1, 9, 0), false},
        {{"每年每月每日8时30分", "", "next minute"}, at(2024, 5, 20, 8, 31), false},
        {{"nonsense", "", "no time"}, monday_0830, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(reminder_due(c.record, c.now), c.due) << c.record.message;
}

// The minute a next-due time names, or "none", for readable failures.
std::string minute_text(const std::optional<LocalTime>& t) {
    // A missing result prints as a word, so a missing time and a present one differ plainly in the
    // failure text.
    if (!t) return "none";
    char text[40];
    // Seconds and weekday are printed too, so a next_due with leftover seconds or a stale weekday
    // fails the comparison.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d w%d", t->year, t->month, t->day, t->hour,
                  t->minute, t->second, t->weekday);
    return text;
}

// now is 40 seconds into 8:30, so the running minute counts as already examined. A one-off at 8:30
// gives none, while repeating patterns move on: every hour at :30 gives 9:30, and daily 8:30 gives
// Tuesday. Weekday digits also filter one-offs; "5 " is Thursday, so the Thursday leap day is
// 2052. The last valid minute, 9999-12-31 23:59, is found, but nothing after it.
TEST(ReminderNextDue, TheNextMinuteTheSchedulerAnnouncesTheRecordIn) {
    const LocalTime monday = at(2024, 5, 20, 8, 30, 40); // a Monday, 40 seconds into 8:30
    const std::optional<LocalTime> none;
    struct Case {
        const char* what;
        ReminderRecord record;
        LocalTime now;
        std::optional<LocalTime> next;
    } cases[] = {
        {"one-off to come", {"2024年5月20日9时0分", "", ""}, monday, at(2024, 5, 20, 9, 0)},
        {"one-off in the next minute", {"2024年5月20日8时31分", "", ""}, monday, at(2024, 5, 20, 8, 31)},
        {"one-off of the running minute, examined at its start",
         {"2024年5月20日8时30分", "", ""},
         monday,
         none},
        {"one-off past", {"2024年5月20日8时29分", "", ""}, monday, none},
        {"one-off a year back", {"2023年5月20日9时0分", "", ""}, monday, none},
        {"one-off far ahead", {"9999年12月31日23时59分", "", ""}, monday, at(9999, 12, 31, 23, 59)},
        {"one-off written with other units", {"2024-5-20 9:05", "", ""}, monday, at(2024, 5, 20, 9, 5)},
        {"one-off weekdays that rule out its day", {"2024年5月21日9时0分", "2 ", ""}, monday, none},
        {"one-off weekdays that allow its day",
         {"2024年5月21日9时0分", "3 ", ""},
         monday,
         at(2024, 5, 21, 9, 0)},
        {"every minute", {"每年每月每日每时每分", "", ""}, monday, at(2024, 5, 20, 8, 31)},
        {"every hour at a quarter past", {"每年每月每日每时15分", "", ""}, monday, at(2024, 5, 20, 9, 15)},
        {"every hour at the running minute",
         {"每年每月每日每时30分", "", ""},
         monday,
         at(2024, 5, 20, 9, 30)},
        {"every day, later today", {"每年每月每日9时15分", "", ""}, monday, at(2024, 5, 20, 9, 15)},
        {"every day, today's has come", {"每年每月每日8时30分", "", ""}, monday, at(2024, 5, 21, 8, 30)},
        {"every day, empty minute is 0", {"每年每月每日8时分", "", ""}, monday, at(2024, 5, 21, 8, 0)},
        {"every minute of one hour", {"每年每月每日8时每分", "", ""}, monday, at(2024, 5, 20, 8, 31)},
        {"every minute of one hour, that hour gone",
         {"每年每月每日7时每分", "", ""},
         monday,
         at(2024, 5, 21, 7, 0)},
        {"workdays", {"每年每月每日8时30分", "2 3 4 5 6 ", ""}, monday, at(2024, 5, 21, 8, 30)},
        {"Mondays, today's has come", {"每年每月每日8时30分", "2 ", ""}, monday, at(2024, 5, 27, 8, 30)},
        {"Mondays, later today", {"每年每月每日18时0分", "2 ", ""}, monday, at(2024, 5, 20, 18, 0)},
        {"rest days", {"每年每月每日8时0分", "7 1 ", ""}, monday, at(2024, 5, 25, 8, 0)},
        {"Sundays only", {"每年每月每日8时0分", "1 ", ""}, monday, at(2024, 5, 26, 8, 0)},
        {"no weekday that exists", {"每年每月每日8时0分", "9 ", ""}, monday, none},
        {"the first of every month", {"每年每月1日8时0分", "", ""}, monday, at(2024, 6, 1, 8, 0)},
        {"the 31st skips the short months",
         {"每年每月31日12时0分", "", ""},
         at(2024, 6, 1, 0, 0),
         at(2024, 7, 31, 12, 0)},
        {"every day of one month, ahead", {"每年12月每日9时0分", "", ""}, monday, at(2024, 12, 1, 9, 0)},
        {"every day of one month, within it", {"每年5月每日9时0分", "", ""}, monday, at(2024, 5, 20, 9, 0)},
        {"every day of one month, gone this year",
         {"每年4月每日9时0分", "", ""},
         monday,
         at(2025, 4, 1, 9, 0)},
        {"one day a year, gone this year", {"每年5月1日9时0分", "", ""}, monday, at(2025, 5, 1, 9, 0)},
        {"leap day", {"每年2月29日9时0分", "", ""}, monday, at(2028, 2, 29, 9, 0)},
        {"leap day on a Thursday", {"每年2月29日9时0分", "5 ", ""}, monday, at(2052, 2, 29, 9, 0)},
        {"a month bound to its year, to come",
         {"2024年每月1日8时0分", "", ""},
         at(2024, 11, 5, 8, 0),
         at(2024, 12, 1, 8, 0)},
        {"a month bound to its year, gone", {"2024年每月1日8时0分", "", ""}, at(2024, 12, 5, 8, 0), none},
        {"a year gone", {"2023年每月1日8时0分", "", ""}, monday, none},
        {"New Year, every year",
         {"每年1月1日0时0分", "", ""},
         at(2024, 12, 31, 23, 59, 30),
         at(2025, 1, 1, 0, 0)},
        {"every minute over New Year",
         {"每年每月每日每时每分", "", ""},
         at(2024, 12, 31, 23, 59, 59),
         at(2025, 1, 1, 0, 0)},
        {"every day over the month's end",
         {"每年每月每日0时0分", "", ""},
         at(2024, 2, 28, 12, 0),
         at(2024, 2, 29, 0, 0)},
        {"no such day", {"2024年2月30日8时0分", "", ""}, monday, none},
        {"no such day in any year", {"每年2月30日8时0分", "", ""}, monday, none},
        {"no such hour", {"每年每月每日24时0分", "", ""}, monday, none},
        {"no time", {"", "", ""}, monday, none},
        {"nonsense", {"nonsense", "", ""}, monday, none},
        {"repeat words out of order", {"每分每时每日每月每年", "", ""}, monday, none},
        {"the end of the calendar", {"每年每月每日每时每分", "", ""}, at(9999, 12, 31, 23, 59, 10), none},
    };
    // Every time found is passed back to reminder_due, so next_due can never name a minute the
    // scheduler would not announce.
    for (const Case& c : cases) {
        const std::optional<LocalTime> next = next_due(c.record, c.now);
        EXPECT_EQ(minute_text(next), minute_text(c.next)) << c.what;
        if (next) {
            EXPECT_TRUE(reminder_due(c.record, *next)) << c.what << ": the scheduler agrees";
        }
    }
}

// Every record the scheduler announces within three days, minute by minute, is announced first
// at the minute next_due names, and never before it.
TEST(ReminderNextDue, AgreesWithTheSchedulerMinuteByMinute) {
    // 22:17:05 on 28 February 2024 makes the next day a leap day and the scan cross into March, so
    // hour, day, month and weekday rules all meet an edge within three days.
    const LocalTime start = at(2024, 2, 28, 22, 17, 5);
    const ReminderRecord records[] = {
        {"每年每月每日每时每分", "", ""},
        {"每年每月每日每时5分", "", ""},
        {"每年每月每日23时每分", "", ""},
        {"每年每月每日0时0分", "5 6 ", ""},
        {"每年2月29日7时30分", "", ""},
        {"2024年3月1日12时0分", "", ""},
        {"每年每月1日0时每分", "", ""},
        {"每年3月每日每时0分", "7 ", ""},
        {"每年每月每日22时18分", "1 2 3 4 5 6 7 ", ""},
    };
    for (const ReminderRecord& record : records) {
        const std::optional<LocalTime> next = next_due(record, start);
        LocalTime minute = start;
        std::optional<LocalTime> first;
        // The scan steps whole minutes with seconds zeroed, as the scheduler examines them, and
        // stops at the first minute reminder_due accepts. Three days is 4320 minutes.
        for (int m = 1; m <= 3 * 24 * 60 && !first; ++m) {
            minute = add_minutes(minute, 1);
            minute.second = 0;
            if (reminder_due(record, minute)) first = minute;
        }
        // Every record here fires within the scan, so no first minute is a failure rather than a
        // silent pass.
        ASSERT_TRUE(first) << record.pattern;
        EXPECT_EQ(minute_text(next), minute_text(first)) << record.pattern;
    }
}

} // namespace
