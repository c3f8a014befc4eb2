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

bool reminder_on_weekday(const ReminderRecord& record, int weekday) {
    if (record.weekdays.empty()) return true;
    const char day[] = {static_cast<char>('0' + weekday % 10), ' ', '\0'};
    return text::find(record.weekdays, day) >= 1;
}

bool reminder_due(const ReminderRecord& record, const LocalTime& now) {
    if (!reminder_on_weekday(record, now.weekday)) return false;
    thread_local std::string expanded;
    expand_pattern_into(record.pattern, now, expanded);
    const std::optional<LocalTime> t = pattern_time(expanded);
    return t && same_minute(*t, now);
}

namespace {

// What the pattern leaves free and what it fixes, year to minute. A field is free when the
// pattern holds its repeat word; the fixed values are read by expanding the pattern at the
// moment that lets the most fixed parts be real (a leap year, a month of 31 days) and reading
// the result as the scheduler does. None when even that names no real minute: then no moment
// does.
struct PatternFields {
    bool free[5];
    int fixed[5];
};

std::optional<PatternFields> pattern_fields(const std::string& pattern) {
    const LocalTime widest{2000, 1, 1, 0, 0, 0, weekday_of(2000, 1, 1)};
    const std::optional<LocalTime> t = pattern_time(expand_pattern(pattern, widest));
    if (!t) return std::nullopt;
    PatternFields f{};
    for (int k = 0; k < 5; ++k) {
        f.free[k] = text::find(pattern, repeats[k].word) > 0;
        f.fixed[k] = (*t).*(repeats[k].field);
    }
    return f;
}

// The values a field may take, within its range: all of them when free, else the fixed one.
struct Span {
    int first, last;
};
Span span(const PatternFields& f, int k, int first, int last) {
    if (f.free[k]) return {first, last};
    return {std::max(first, f.fixed[k]), std::min(last, f.fixed[k])};
}

// A repeating year comes round in the same weekdays every 400 years (146097 days, whole weeks):
// a record not due within them is never due.
constexpr int calendar_cycle_years = 400;
// Minutes the fields name that reminder_due turns down (only a pattern written in an order the
// window never writes gets any) are skipped up to this many; then the record counts as never due.
constexpr int max_turned_down = 1000;

} // namespace

std::optional<LocalTime> next_due(const ReminderRecord& record, const LocalTime& now) {
    bool some_weekday = false;
    for (int w = 1; w <= 7; ++w)
        some_weekday = some_weekday || reminder_on_weekday(record, w);
    if (!some_weekday) return std::nullopt;
    const std::optional<PatternFields> fields = pattern_fields(record.pattern);
    if (!fields) return std::nullopt;
    const PatternFields& f = *fields;

    LocalTime from = now;
    from.second = 0;
    const LocalTime start = add_minutes(from, 1);
    if (minutes_between(from, start) != 1) return std::nullopt; // the end of the calendar
    int turned_down = 0;
    const Span years =
        span(f, 0, start.year, f.free[0] ? std::min(9999, start.year + calendar_cycle_years) : 9999);
    for (int y = years.first; y <= years.last; ++y) {
        const bool start_year = y == start.year;
        const Span months = span(f, 1, start_year ? start.month : 1, 12);
        for (int mo = months.first; mo <= months.last; ++mo) {
            const bool start_month = start_year && mo == start.month;
            const Span days = span(f, 2, start_month ? start.day : 1, days_in_month(y, mo));
            for (int d = days.first; d <= days.last; ++d) {
                const int weekday = weekday_of(y, mo, d);
                if (!reminder_on_weekday(record, weekday)) continue;
                const bool start_day = start_month && d == start.day;
                const Span hours = span(f, 3, start_day ? start.hour : 0, 23);
                for (int h = hours.first; h <= hours.last; ++h) {
                    const bool start_hour = start_day && h == start.hour;
                    const Span minutes = span(f, 4, start_hour ? start.minute : 0, 59);
                    for (int mi = minutes.first; mi <= minutes.last; ++mi) {
                        const LocalTime candidate{y, mo, d, h, mi, 0, weekday};
                        if (reminder_due(record, candidate)) return candidate;
                        if (++turned_down >= max_turned_down) return std::nullopt;
                    }
                }
            }
        }
    }
    return std::nullopt;
}

} // namespace korvane
