#include "reminders/scheduler.h"

#include <algorithm>

#include "core/datetime.h"
#include "core/numbers.h"
#include "reminders/sounds.h"

namespace korvane {
namespace {

LocalTime minute_of(LocalTime t) {
    t.second = 0;
    return t;
}

void announce(ReminderContext& c, const std::string& message) {
    const std::string_view wave = reminder_sound_for_choice(c.reminders.sound);
    if (!wave.empty()) c.sound.play_wave(wave);
    show_tray_balloon(c.tray, reminder_balloon_title, message);
}

std::string two_digits(int n) {
    return n < 10 ? "0" + std::to_string(n) : std::to_string(n);
}

// The whole minutes after the last tick's minute and before now's that time really passed
// through: the uptime must have advanced as far, or the clock was only set forward.
long long skipped_minutes(const Reminders& r, const LocalTime& now, std::uint32_t uptime) {
    if (!r.ticked) return 0;
    const long long gap = minutes_between(minute_of(r.last_tick_time), minute_of(now)) - 1;
    if (gap < 1) return 0;
    const std::uint32_t passed_ms = uptime - r.last_tick_uptime; // one wrap of the counter is fine
    if (passed_ms < static_cast<std::uint64_t>(gap) * 60000u) return 0;
    return std::min(gap, missed_reminder_minutes);
}

// Each record due in a skipped minute is announced once, at the last minute it was due, in
// the order of those minutes.
void announce_missed(ReminderContext& c, const LocalTime& now, long long skipped) {
    const std::vector<ReminderRecord>& records = c.reminders.records;
    std::vector<std::pair<long long, std::size_t>> due; // minutes before now, record
    std::vector<bool> found(records.size(), false);
    for (long long back = 1; back <= skipped; ++back) {
        const LocalTime moment = add_minutes(minute_of(now), -back);
        for (std::size_t i = 0; i < records.size(); ++i) {
            if (found[i] || !reminder_due(records[i], moment)) continue;
            found[i] = true;
            due.emplace_back(back, i);
        }
    }
    std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [back, i] : due) {
        const LocalTime at = add_minutes(minute_of(now), -back);
        announce(c, records[i].message + "（" + std::to_string(at.month) + "月" + std::to_string(at.day) +
                        "日 " + std::to_string(at.hour) + ":" + two_digits(at.minute) + "）");
    }
}

} // namespace

int stored_reminder_sound(const SettingsFile& settings) {
    const std::string stored = settings.read(settings_keys::reminder_sound);
    return stored.empty() ? 0 : to_int(stored);
}

void load_reminders(ReminderContext& c) {
    const std::optional<std::string> text = c.files.read_all(c.path, max_reminder_file_bytes);
    c.reminders.file_unread = !text && c.files.exists(c.path);
    c.reminders.records = parse_reminder_file(text ? *text : std::string());
    restart_reminder_timer(c);
}

bool reread_unread_reminders(ReminderContext& c) {
    if (c.reminders.file_unread) load_reminders(c);
    return !c.reminders.file_unread;
}

void restart_reminder_timer(ReminderContext& c) {
    Reminders& r = c.reminders;
    const LocalTime now = c.clock.now();
    r.last_checked_minute = now.minute;
    r.last_tick_time = now;
    r.last_tick_uptime = c.clock.uptime_ms();
    r.ticked = true;
    if (r.timer.has_callback())
        r.timer.set_interval(reminder_tick_ms);
    else
        r.timer.start(reminder_tick_ms, [&c] { check_reminders(c); });
}

bool save_reminders(ReminderContext& c) {
    if (c.reminders.file_unread) return false; // its records would be lost
    return c.files.write_all(c.path, reminder_file_text(c.reminders.records));
}

bool minute_changed(Reminders& reminders, const LocalTime& now) {
    if (now.minute == reminders.last_checked_minute) return false;
    reminders.last_checked_minute = now.minute;
    return true;
}

void check_reminders(ReminderContext& c) {
    Reminders& r = c.reminders;
    const LocalTime now = c.clock.now();
    const std::uint32_t uptime = c.clock.uptime_ms();
    const long long skipped = skipped_minutes(r, now, uptime);
    r.last_tick_time = now;
    r.last_tick_uptime = uptime;
    r.ticked = true;
    if (skipped > 0) {
        announce_missed(c, now, skipped);
        r.last_checked_minute = -1; // the minute the computer woke in is a new one too
    }
    if (!minute_changed(r, now)) return;
    for (const ReminderRecord& record : r.records)
        if (reminder_due(record, now)) announce(c, record.message);
    if (r.window_open && r.on_new_minute) r.on_new_minute();
}

} // namespace korvane
