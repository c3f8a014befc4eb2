#include "reminders/records.h"

#include <algorithm>
#include <charconv>
#include <iterator>

#include "core/datetime.h"
#include "core/text.h"

namespace korvane {

std::vector<ReminderRecord> parse_reminder_file(std::string_view text) {
    std::vector<ReminderRecord> records;
    for (const std::string& piece : text::split(text, reminder_record_end)) {
        std::vector<std::string> fields = text::split(piece, reminder_field_end);
        if (fields.size() < 3) continue;
        records.push_back({std::move(fields[0]), std::move(fields[1]), std::move(fields[2])});
    }
    return records;
}

std::string reminder_file_text(const std::vector<ReminderRecord>& records) {
    std::string text;
    for (const ReminderRecord& r : records) {
        text += r.pattern;
        text += reminder_field_end;
        text += r.weekdays;
        text += reminder_field_end;
        text += r.message;
        text += reminder_field_end;
        text += reminder_record_end;
    }
    return text;
}

bool reminder_storable(const ReminderRecord& record) {
    const std::vector<ReminderRecord> read_back = parse_reminder_file(reminder_file_text({record}));
    return read_back.size() == 1 && read_back.front() == record;
}

namespace {

// The five repeat words and the unit each becomes with its number.
struct Repeat {
    std::string_view word, unit;
    int LocalTime::*field;
};
const Repeat repeats[] = {{"每年", "年", &LocalTime::year},
                          {"每月", "月", &LocalTime::month},
                          {"每日", "日", &LocalTime::day},
                          {"每时", "时", &LocalTime::hour},
                          {"每分", "分", &LocalTime::minute}};

void append_number(std::string& out, int n) {
    char digits[12];
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, n);
    out.append(digits, end.ptr);
}

// Replaces the repeat words in one pass over the characters; `out`'s storage is reused, so
// checking many records allocates nothing once it is large enough. The values put in hold
// no repeat word, so one pass gives what replacing each word in turn would.
void expand_pattern_into(std::string_view pattern, const LocalTime& moment, std::string& out) {
    out.clear();
    std::size_t i = 0;
    while (i < pattern.size()) {
        if (!text::is_lead_byte(static_cast<unsigned char>(pattern[i])) || i + 1 >= pattern.size()) {
            out += pattern[i++];
            continue;
        }
        const Repeat* found = std::find_if(std::begin(repeats), std::end(repeats), [&](const Repeat& r) {
            return pattern.compare(i, r.word.size(), r.word) == 0;
        });
        if (found != std::end(repeats)) {
            append_number(out, moment.*(found->field));
            out += found->unit;
            i += found->word.size();
        } else {
            out.append(pattern, i, 2);
            i += 2;
        }
    }
}

bool same_minute(const LocalTime& a, const LocalTime& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour &&
           a.minute == b.minute;
}

} // namespace

std::string expand_pattern(const std::string& pattern, const LocalTime& moment) {
    std::string expanded;
    expand_pattern_into(pattern, moment, expanded);
    return expanded;
}

std::optional<LocalTime> pattern_time(std::string_view expanded) {
    return parse_chinese_date_time(expanded);
}

bool reminder_due(const ReminderRecord& record, const LocalTime& now) {
    if (!record.weekdays.empty()) {
        const char day[] = {static_cast<char>('0' + now.weekday % 10), ' ', '\0'};
        if (text::find(record.weekdays, day) < 1) return false;
    }
    thread_local std::string expanded;
    expand_pattern_into(record.pattern, now, expanded);
    const std::optional<LocalTime> t = pattern_time(expanded);
    return t && same_minute(*t, now);
}

} // namespace korvane
