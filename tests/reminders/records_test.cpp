#include "reminders/records.h"

#include <gtest/gtest.h>

#include "core/datetime.h"

using namespace korvane;

namespace {

using Records = std::vector<ReminderRecord>;

LocalTime at(int year, int month, int day, int hour, int minute, int second = 0) {
    LocalTime t{year, month, day, hour, minute, second, 0};
    t.weekday = weekday_of(year, month, day);
    return t;
}

TEST(ReminderFile, RecordsAreReadAndWrittenInTheStoredFormat) {
    const Records records = {{"每年每月每日8时30分", "2 3 4 5 6 ", "开会"},
                             {"每年每月每日7时0分", "", "起床"},
                             {"2024年5月20日8时30分", "", ""}};
    const std::string text = reminder_file_text(records);
    EXPECT_EQ(text, "每年每月每日8时30分#$#2 3 4 5 6 #$#开会#$##*#"
                    "每年每月每日7时0分#$##$#起床#$##*#"
                    "2024年5月20日8时30分#$##$##$##*#");
    EXPECT_EQ(parse_reminder_file(text), records);
    EXPECT_EQ(reminder_file_text({}), "");
}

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

TEST(ReminderPattern, RepeatWordsExpandToTheMomentAndTheTimeIsChecked) {
    const LocalTime now = at(2024, 2, 29, 8, 5);
    EXPECT_EQ(expand_pattern("每年每月每日每时每分", now), "2024年2月29日8时5分");
    EXPECT_EQ(expand_pattern("每年12月25日9时0分", now), "2024年12月25日9时0分");
    EXPECT_EQ(expand_pattern("2024年5月20日8时30分", now), "2024年5月20日8时30分");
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
        if (t && c.has_time) {
            EXPECT_EQ(t->hour, c.hour) << c.text;
            EXPECT_EQ(t->minute, c.minute) << c.text;
        }
    }
}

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

} // namespace
