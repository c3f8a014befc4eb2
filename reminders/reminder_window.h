#pragma once
// The window "计划任务-添加提醒": the list of reminders, soonest due first, the ones never due
// again greyed after them; the boxes that make a new one (a number or an every-unit tick for
// each of year, month, day, hour and minute, the weekdays, the message) or change the one a
// double click loaded; the buttons that set a one-off reminder some minutes from now, and the
// choice of the reminder sound. It stays open beside the launcher, which goes on working;
// every change is stored at once, the records kept in the file in the order they were added.
#include <cstddef>
#include <vector>

#include "platform/forms.h"
#include "reminders/scheduler.h"
#include "reminders/sounds.h"

namespace korvane {

namespace reminder_window {
inline constexpr const char* title = "计划任务-添加提醒";
inline constexpr int width = 527, height = 481;

inline constexpr const char* list = "超级列表框1";
inline constexpr const char* add = "按钮1";
inline constexpr const char* modify = "按钮8";
inline constexpr const char* remove = "按钮2";
inline constexpr const char* remove_expired = "按钮3";
inline constexpr const char* in_5_minutes = "按钮4";
inline constexpr const char* in_10_minutes = "按钮5";
inline constexpr const char* in_30_minutes = "按钮6";
inline constexpr const char* delayed = "按钮7";
inline constexpr const char* time_group = "分组框1";
inline constexpr const char* message = "编辑框6";
inline constexpr const char* countdown = "编辑框7";
inline constexpr const char* workdays = "选择框13";
inline constexpr const char* rest_days = "选择框14";

// Year, month, day, hour and minute: the number box, its every-unit box, the unit and the
// repeat word.
struct TimeField {
    const char* box;
    const char* every;
    const char* unit;
    const char* repeat;
};
inline constexpr TimeField time_fields[5] = {
    {"编辑框1", "选择框1", "年", "每年"}, {"编辑框2", "选择框2", "月", "每月"},
    {"编辑框3", "选择框3", "日", "每日"}, {"编辑框4", "选择框4", "时", "每时"},
    {"编辑框5", "选择框5", "分", "每分"},
};

// Monday to Sunday: the box, its text and its number in a record's weekdays.
struct WeekdayBox {
    const char* box;
    const char* text;
    int number;
};
inline constexpr WeekdayBox weekday_boxes[7] = {
    {"选择框6", "星期一", 2},  {"选择框7", "星期二", 3},  {"选择框8", "星期三", 4},  {"选择框9", "星期四", 5},
    {"选择框10", "星期五", 6}, {"选择框11", "星期六", 7}, {"选择框12", "星期日", 1},
};

// Sound n is chosen with radio button n.
inline constexpr const char* sound_buttons[reminder_sound_count] = {
    "单选框1", "单选框2", "单选框3", "单选框4", "单选框5", "单选框6", "单选框7",
};

inline constexpr const char* empty_message = "提醒内容为空！";
inline constexpr const char* temporary_message = "临时提醒！";
inline constexpr const char* countdown_initial = "20";
inline constexpr const char* unstorable = "这条提醒无法保存：提醒内容和时间里不能有“#$#”“#*#”这样的分隔符，"
                                          "内容开头或结尾的“#”也会被当成分隔符的一部分。\r\n请修改后再添加。";
inline constexpr const char* save_failed = "提醒没有写入文件 timedata.s（磁盘已满，或文件只读、被占用）。\r\n"
                                           "列表里的提醒在程序运行期间照常提醒，下次保存成功时一并写入。";
// The reminder file is there but cannot be read: its reminders are not in the list, and
// nothing is added or written over them until it can be read.
inline constexpr const char* file_unread = "提醒文件 timedata.s 无法读取（被其他程序占用，或文件过大），"
                                           "列表里没有其中的提醒。\r\n"
                                           "为了不覆盖这些提醒，能读取这个文件之前不能添加提醒。";
// The sound chosen, refused by the settings file as the user closes the window
// (save_failure_message).
inline constexpr const char* sound_unsaved = "提醒铃声没有写入文件 data.s";
inline constexpr const char* sound_unsaved_then =
    "选中的铃声在程序运行期间照常使用，下次启动时恢复原来的铃声。";

// A row of the window's list: the record it shows, and whether it is due again.
struct ListRow {
    std::size_t record;
    bool due_again;
};
// The list's rows at `now`: the records due again by the next minute each is due (next_due),
// soonest first; after them those never due again, the latest time their pattern names at
// `now` first and those naming none last. Records alike keep their order in the file.
std::vector<ListRow> list_rows(const std::vector<ReminderRecord>& records, const LocalTime& now);
} // namespace reminder_window

// The window's controls at their places, without handlers or contents.
Form make_reminder_form();

// Opens the window, or brings it to the front when it is open already.
void open_reminder_window(ReminderContext& c);
// Closes the window when it is open, storing the sound chosen in it; for the launcher as it
// ends, so a refused write is not told.
void close_reminder_window(ReminderContext& c);

} // namespace korvane
