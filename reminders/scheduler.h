#pragma once
// The reminders room: the records, the timer that looks at them once a minute, and the
// announcement of the records that are due (a sound and a balloon on the tray icon).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/interval_timer.h"
#include "platform/sound.h"
#include "reminders/records.h"
#include "settings/settings_file.h"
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
    // The reminder file is there but could not be read (held by another program, or over the
    // size limit). Its records are not known, so nothing is written over it until it is read.
    bool file_unread = false;
    int last_checked_minute = -1; // the minute of the hour last examined
    // The last tick: its local time and the system's uptime then. The two advance together
    // while time passes (also through sleep); a clock set forward moves only the first.
    LocalTime last_tick_time;
    std::uint32_t last_tick_uptime = 0;
    bool ticked = false;
    IntervalTimer timer;
    // The sound announcements play: 0 or less sound 1, 1..7 that sound, more none.
    int sound = 0;
    // The reminder window, while it is open. Closed by the launcher as it ends, the window
    // stores the sound chosen without a word.
    Form window;
    bool window_open = false;
    bool closing_with_launcher = false;
    // The window's list shows the records in the order of the next time each is due: row k
    // shows record listed[k]. The record a double click loaded into the boxes, which
    // "修改提醒" replaces, while it is there.
    std::vector<std::size_t> listed;
    std::optional<std::size_t> loaded;
    // Set by the window while it is open: told at every new minute the timer examines, after
    // the records due in it were announced.
    std::function<void()> on_new_minute;
};

struct ReminderContext {
    Reminders& reminders;
    SettingsFile& settings;
    Files& files;
    Clock& clock;
    Sound& sound;
    TrayIcon& tray; // reminders are announced in balloons on it
    Dialogs& dialogs;
    FormHost& forms;
    std::string path; // the data folder + "timedata.s"
};

// The sound choice as stored under "提醒音"; nothing stored is 0.
int stored_reminder_sound(const SettingsFile& settings);

// Reads the records and starts the timer; the minute running now counts as examined. A file
// that is there but cannot be read gives no records and is marked unread.
void load_reminders(ReminderContext& c);
// Reads the records again when the file was unread at the last reading; true when they are
// known now.
bool reread_unread_reminders(ReminderContext& c);
// Starts the timer again after it was stopped, the records as they are in memory; the minute
// running now counts as examined.
void restart_reminder_timer(ReminderContext& c);
// Writes the records as the whole file, replaced only once the new one is complete. False
// when it could not be written (the records in memory stay as they are), and without a try
// while the file is unread.
[[nodiscard]] bool save_reminders(ReminderContext& c);
// True once per new minute of the hour.
bool minute_changed(Reminders& reminders, const LocalTime& now);
// The timer's tick: in a new minute, every due record is announced in order. When the time
// passed since the last tick skipped whole minutes (the computer slept or hung), the records
// due in those minutes are announced first, once each, with the time they were due.
void check_reminders(ReminderContext& c);

} // namespace korvane
