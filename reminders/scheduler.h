#pragma once
// The reminders room: the records, the timer that looks at them once a minute, and the
// announcement of the records that are due (a sound and a balloon on the tray icon).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/interval_timer.h"
#include "platform/sound.h"
#include "reminders/records.h"
#include "settings/options.h"
#include "system/tray.h"

namespace korvane {

inline constexpr int reminder_tick_ms = 950;
inline constexpr const char* reminder_balloon_title = "Korvane 计划提醒";
// Reminder files are read up to this size; a larger file is taken as damaged and left alone.
inline constexpr std::uint64_t max_reminder_file_bytes = 16u << 20;
// Reminders missed while the computer slept are announced for at most this many minutes back.
inline constexpr long long missed_reminder_minutes = 24 * 60;

struct Reminders {
    std::vector<ReminderRecord> records;
    int last_checked_minute = -1; // the minute of the hour last examined
    // The last tick: its local time and the system's uptime then. The two advance together
    // while time passes (also through sleep); a clock set forward moves only the first.
    LocalTime last_tick_time;
    std::uint32_t last_tick_uptime = 0;
    bool ticked = false;
    IntervalTimer timer;
};

struct ReminderContext {
    Reminders& reminders;
    const Options& options; // the reminder sound chosen
    Files& files;
    Clock& clock;
    Sound& sound;
    TrayContext& tray;
    std::string path; // the data folder + "timedata.s"
};

// Reads the records and starts the timer; the minute running now counts as examined.
void load_reminders(ReminderContext& c);
// Writes the records as the whole file, replaced only once the new one is complete. False
// when it could not be written (the records in memory stay as they are).
bool save_reminders(ReminderContext& c);
// True once per new minute of the hour.
bool minute_changed(Reminders& reminders, const LocalTime& now);
// The timer's tick: in a new minute, every due record is announced in order. When the time
// passed since the last tick skipped whole minutes (the computer slept or hung), the records
// due in those minutes are announced first, once each, with the time they were due.
void check_reminders(ReminderContext& c);

} // namespace korvane
