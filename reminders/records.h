#pragma once
// Scheduled reminders: a time pattern, the weekdays it is limited to and the message, kept in
// the file "timedata.s" of the data folder.
//
// A pattern names year, month, day, hour and minute in this order, each as a number with its
// unit ("2024年", "5月", "20日", "8时", "30分") or as the unit's repeat word ("每年", "每月",
// "每日", "每时", "每分"): 每年每月每日8时30分 is every day at 8:30. Weekdays are empty (any
// day) or numbers each followed by a blank, 1 Sunday ... 7 Saturday: "2 3 4 5 6 " is Monday
// to Friday.
//
// The file holds the records one after the other, each as pattern "#$#" weekdays "#$#"
// message "#$#" "#*#", with no line ends and nothing else.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/values.h"

namespace korvane {

struct ReminderRecord {
    std::string pattern;
    std::string weekdays;
    std::string message;
    friend bool operator==(const ReminderRecord& a, const ReminderRecord& b) {
        return a.pattern == b.pattern && a.weekdays == b.weekdays && a.message == b.message;
    }
};

inline constexpr const char* reminder_file_name = "timedata.s";
inline constexpr const char* reminder_field_end = "#$#";
inline constexpr const char* reminder_record_end = "#*#";

// The records of a reminder file's text, in file order. The separators are never matched
// inside a double-byte character. A piece of fewer than three fields (a damaged or
// hand-edited file) is skipped; fields beyond the third are ignored.
std::vector<ReminderRecord> parse_reminder_file(std::string_view text);
// The file's text for these records.
std::string reminder_file_text(const std::vector<ReminderRecord>& records);
// Whether the record reads back from the file as it is: none of its texts holds a separator,
// and none makes one with the separator written after it (a message ending in "#$", a
// pattern starting with "$#").
bool reminder_storable(const ReminderRecord& record);

// The pattern with each repeat word replaced by the moment's value and unit, years first.
std::string expand_pattern(const std::string& pattern, const LocalTime& moment);
// The moment a fully expanded pattern names (seconds 0), or none when it names no real
// minute of the years 100 to 9999.
std::optional<LocalTime> pattern_time(std::string_view expanded);

// Whether the record may be due on a day of this weekday (1 Sunday ... 7 Saturday): it has
// no weekdays, or this one is among them.
bool reminder_on_weekday(const ReminderRecord& record, int weekday);
// Whether the record is due in the minute of `now`: its pattern, expanded at `now`, names that
// minute, and `now`'s weekday is among its weekdays when it has any.
bool reminder_due(const ReminderRecord& record, const LocalTime& now);

// The next minute after the one `now` lies in for which reminder_due holds (seconds 0, weekday
// set): the next time the scheduler announces the record, the minute running now having been
// examined at its start. None when the record will never be due again: a one-off whose time
// has come, a pattern bound to a year that has passed, one that names no real minute, weekdays
// that rule out every day it could fall on. The pattern's repeat words are the parts free to
// follow the calendar; each minute found is confirmed by reminder_due itself.
std::optional<LocalTime> next_due(const ReminderRecord& record, const LocalTime& now);

} // namespace korvane
