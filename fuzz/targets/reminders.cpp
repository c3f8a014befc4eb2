// The reminder file (reminders/records.h) on any text: the fields parse_reminder_file reads
// never hold a separator, the file text of the records it read gives them back (all of those
// the format can hold), and every pattern expanded at a moment holds no repeat word any more
// and reads, when it names a time at all, as a real minute; the next minute a record is due
// is due, and none before it is. The moment comes from the end of the input, the file text is
// the rest.
#include <fuzzer/FuzzedDataProvider.h>

#include "core/datetime.h"
#include "core/text.h"
#include "fuzz/checks.h"
#include "reminders/records.h"

using namespace korvane;

namespace {

bool storable(const ReminderRecord& record) {
    return parse_reminder_file(reminder_file_text({record})) == std::vector<ReminderRecord>{record};
}

void check_fields(const ReminderRecord& record) {
    for (const std::string* field : {&record.pattern, &record.weekdays, &record.message}) {
        FUZZ_CHECK(text::find(*field, reminder_field_end) == -1);
        FUZZ_CHECK(text::find(*field, reminder_record_end) == -1);
    }
}

void check_pattern(const std::string& pattern, const LocalTime& moment, const LocalTime& other) {
    const std::string expanded = expand_pattern(pattern, moment);
    FUZZ_CHECK(expand_pattern(expanded, other) == expanded);
    const std::optional<LocalTime> t = pattern_time(expanded);
    if (!t) return;
    FUZZ_CHECK(t->year >= 100 && t->year <= 9999 && is_valid_date(t->year, t->month, t->day));
    FUZZ_CHECK(t->hour >= 0 && t->hour <= 23 && t->minute >= 0 && t->minute <= 59 && t->second == 0);
    FUZZ_CHECK(t->weekday == weekday_of(t->year, t->month, t->day));
}

// The next due minute lies after the moment's minute and is due; no minute before it within
// the next hour is.
void check_next_due(const ReminderRecord& record, const LocalTime& moment) {
    LocalTime minute = moment;
    minute.second = 0;
    const std::optional<LocalTime> next = next_due(record, moment);
    if (next) {
        FUZZ_CHECK(reminder_due(record, *next));
        FUZZ_CHECK(next->second == 0 && next->weekday == weekday_of(next->year, next->month, next->day));
        FUZZ_CHECK(minutes_between(minute, *next) >= 1);
    }
    for (int m = 1; m <= 60; ++m) {
        minute = add_minutes(minute, 1);
        if (next && minutes_between(minute, *next) <= 0) break;
        FUZZ_CHECK(!reminder_due(record, minute));
    }
}

LocalTime moment_from(FuzzedDataProvider& in) {
    LocalTime t;
    t.year = in.ConsumeIntegralInRange(1, 9999);
    t.month = in.ConsumeIntegralInRange(1, 12);
    t.day = in.ConsumeIntegralInRange(1, days_in_month(t.year, t.month));
    t.hour = in.ConsumeIntegralInRange(0, 23);
    t.minute = in.ConsumeIntegralInRange(0, 59);
    t.weekday = weekday_of(t.year, t.month, t.day);
    return t;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const LocalTime moment = moment_from(in);
    const LocalTime other = moment_from(in);
    const std::string file = in.ConsumeRemainingBytesAsString();

    const std::vector<ReminderRecord> records = parse_reminder_file(file);
    std::vector<ReminderRecord> kept;
    for (const ReminderRecord& record : records) {
        check_fields(record);
        if (storable(record)) kept.push_back(record);
    }
    FUZZ_CHECK(parse_reminder_file(reminder_file_text(kept)) == kept);

    for (std::size_t i = 0; i < records.size() && i < 8; ++i) {
        check_pattern(records[i].pattern, moment, other);
        reminder_due(records[i], moment);
        check_next_due(records[i], moment);
    }
    return 0;
}
