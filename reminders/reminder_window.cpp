#include "reminders/reminder_window.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/datetime.h"
#include "core/numbers.h"
#include "core/text.h"
#include "settings/save_failure.h"

namespace korvane {

namespace {

namespace ui = reminder_window;

// Where a reminder without a time lies: long before any real one.
constexpr LocalTime no_time{100, 1, 1, 0, 0, 0, 0};

// --- the controls ---------------------------------------------------------------------------------

void add_time_group(Form& form) {
    constexpr Rect group{8, 208, 392, 64};
    form.add(ControlKind::group_box, ui::time_group, group, "时间");
    // The boxes' places inside the frame.
    constexpr int box_x[5] = {8, 104, 176, 248, 312};
    constexpr int box_width[5] = {48, 24, 24, 24, 24};
    for (int i = 0; i < 5; ++i) {
        const ui::TimeField& f = ui::time_fields[i];
        const int x = group.x + box_x[i];
        form.add(ControlKind::edit, f.box, {x, group.y + 16, box_width[i], 20});
        form.add(ControlKind::label, f.unit, {x + box_width[i] + 4, group.y + 18, 16, 16}, f.unit);
        form.add(ControlKind::check_box, f.every, {x, group.y + 40, 44, 16}, f.repeat);
    }
}

FormControl& control(Form& form, const char* name) {
    return *form.find(name);
}

std::string box_text(Form& form, const char* name) {
    return control(form, name).text;
}

void write_moment(Form& form, const LocalTime& t) {
    const int values[5] = {t.year, t.month, t.day, t.hour, t.minute};
    for (int i = 0; i < 5; ++i)
        control(form, ui::time_fields[i].box).text = std::to_string(values[i]);
}

// --- the list and the file ------------------------------------------------------------------------

void fill_reminder_list(ReminderContext& c) {
    FormControl& list = control(c.reminders.window, ui::list);
    list.cells.clear();
    for (const ReminderRecord& r : c.reminders.records)
        list.cells.push_back({r.pattern, r.weekdays, r.message});
    if (list.selection >= static_cast<int>(list.cells.size())) list.selection = -1;
}

// Stores the records; a failure is told, and the records stay in memory all the same.
bool store(ReminderContext& c) {
    if (save_reminders(c)) return true;
    c.dialogs.message_box(ui::save_failed, Buttons::ok, default_box_title);
    return false;
}

// Appends the record and stores it; one that could not be read back from the file is refused.
void append(ReminderContext& c, ReminderRecord record) {
    if (!reminder_storable(record)) {
        c.dialogs.message_box(ui::unstorable, Buttons::ok, default_box_title);
        return;
    }
    c.reminders.records.push_back(std::move(record));
    store(c);
    fill_reminder_list(c);
}

// After records were taken out: stored, and then read again from the file as it now is; when
// the file could not be written, the records in memory are kept.
void store_after_removal(ReminderContext& c) {
    if (store(c))
        load_reminders(c);
    else
        restart_reminder_timer(c);
    fill_reminder_list(c);
}

// --- the handlers -------------------------------------------------------------------------------

void add_reminder(ReminderContext& c, Form& form) {
    const std::string message = box_text(form, ui::message);
    if (message.empty()) {
        c.dialogs.message_box(ui::empty_message, Buttons::ok, default_box_title);
        return;
    }
    std::string pattern;
    for (const ui::TimeField& f : ui::time_fields)
        pattern += control(form, f.every).checked ? std::string(f.repeat) : box_text(form, f.box) + f.unit;
    if (control(form, ui::workdays).checked)
        for (int i = 0; i < 5; ++i)
            control(form, ui::weekday_boxes[i].box).checked = true;
    if (control(form, ui::rest_days).checked)
        for (int i = 5; i < 7; ++i)
            control(form, ui::weekday_boxes[i].box).checked = true;
    std::string weekdays;
    for (const ui::WeekdayBox& d : ui::weekday_boxes)
        if (control(form, d.box).checked) weekdays += std::to_string(d.number) + " ";
    append(c, {std::move(pattern), std::move(weekdays), message});
}

void add_temporary_reminder(ReminderContext& c, Form& form) {
    std::string pattern;
    for (const ui::TimeField& f : ui::time_fields)
        pattern += box_text(form, f.box) + f.unit;
    append(c, {std::move(pattern), std::string(), ui::temporary_message});
}

void add_timed_reminder(ReminderContext& c, Form& form, long long minutes) {
    write_moment(form, add_minutes(c.clock.now(), minutes));
    add_temporary_reminder(c, form);
}

void remove_selected(ReminderContext& c, Form& form) {
    const int row = control(form, ui::list).selection;
    std::vector<ReminderRecord>& records = c.reminders.records;
    if (row < 0 || row >= static_cast<int>(records.size())) return;
    c.reminders.timer.set_interval(0);
    records.erase(records.begin() + row);
    store_after_removal(c);
}

// A one-off record whose time lies at least one whole minute back; a pattern with a repeat
// word never expires, one without a time always has.
bool expired(const ReminderRecord& record, const LocalTime& now) {
    if (text::find(record.pattern, "每") > 0) return false;
    const LocalTime due = pattern_time(record.pattern).value_or(no_time);
    return minutes_between(due, now) > 0;
}

void remove_expired(ReminderContext& c) {
    const LocalTime now = c.clock.now();
    std::vector<ReminderRecord>& records = c.reminders.records;
    c.reminders.timer.set_interval(0);
    records.erase(std::remove_if(records.begin(), records.end(),
                                 [&now](const ReminderRecord& r) { return expired(r, now); }),
                  records.end());
    store_after_removal(c);
}

// A row activated: its record loaded into the boxes (nothing is stored).
void load_row(ReminderContext& c, Form& form) {
    const FormControl& list = control(form, ui::list);
    if (list.selection < 0 || list.selection >= static_cast<int>(list.cells.size())) return;
    const std::vector<std::string> row = list.cells[static_cast<size_t>(list.selection)];
    const LocalTime now = c.clock.now();
    for (const ui::TimeField& f : ui::time_fields) {
        const bool every = text::find(row.at(0), f.repeat) > 0;
        control(form, f.every).checked = every;
        control(form, f.box).enabled = !every;
    }
    write_moment(form, pattern_time(expand_pattern(row.at(0), now)).value_or(no_time));
    for (const std::string& number : text::split(row.at(1), " "))
        for (const ui::WeekdayBox& d : ui::weekday_boxes)
            if (number == std::to_string(d.number)) control(form, d.box).checked = true;
    control(form, ui::message).text = row.at(2);
}

void choose_sound(ReminderContext& c, int n) {
    c.sound.play_wave(reminder_sound_wave(n));
    c.reminders.sound = n;
}

// The sound ticked in the window, stored for the next start; with none ticked nothing is.
// False when the settings file refused it.
bool store_sound_choice(ReminderContext& c, Form& form) {
    for (int n = 1; n <= reminder_sound_count; ++n)
        if (control(form, ui::sound_buttons[n - 1]).checked)
            return c.settings.write(settings_keys::reminder_sound, std::to_string(n));
    return true;
}

// The window as it opens: the date and time of now in the boxes, the records in the list,
// the stored sound ticked, the countdown box ready for typing.
void fill_on_opening(ReminderContext& c, Form& form) {
    write_moment(form, c.clock.now());
    fill_reminder_list(c);
    const int sound = c.reminders.sound <= 0 ? 1 : c.reminders.sound;
    if (sound <= reminder_sound_count) control(form, ui::sound_buttons[sound - 1]).checked = true;
    form.focus = ui::countdown;
}

void attach_handlers(ReminderContext& c, Form& form) {
    form.on_click[ui::add] = [&c](Form& f) { add_reminder(c, f); };
    form.on_click[ui::remove] = [&c](Form& f) { remove_selected(c, f); };
    form.on_click[ui::remove_expired] = [&c](Form&) { remove_expired(c); };
    form.on_click[ui::in_5_minutes] = [&c](Form& f) { add_timed_reminder(c, f, 5); };
    form.on_click[ui::in_10_minutes] = [&c](Form& f) { add_timed_reminder(c, f, 10); };
    form.on_click[ui::in_30_minutes] = [&c](Form& f) { add_timed_reminder(c, f, 30); };
    auto countdown = [&c](Form& f) { add_timed_reminder(c, f, to_int(box_text(f, ui::countdown))); };
    form.on_click[ui::delayed] = countdown;
    form.on_enter[ui::countdown] = countdown;
    for (const ui::TimeField& field : ui::time_fields)
        form.on_change[field.every] = [field](Form& f) {
            control(f, field.box).enabled = !control(f, field.every).checked;
        };
    for (int n = 1; n <= reminder_sound_count; ++n)
        form.on_change[ui::sound_buttons[n - 1]] = [&c, n](Form&) { choose_sound(c, n); };
    form.on_activate[ui::list] = [&c](Form& f) { load_row(c, f); };
    form.on_close = [&c](Form& f) {
        // The sound chosen plays on for this run either way.
        if (!store_sound_choice(c, f) && !c.reminders.closing_with_launcher)
            c.dialogs.message_box(save_failure_message(ui::sound_unsaved, ui::sound_unsaved_then),
                                  Buttons::ok, default_box_title);
        c.reminders.window_open = false;
    };
}

} // namespace

Form make_reminder_form() {
    Form form;
    form.title = ui::title;
    form.width = ui::width;
    form.height = ui::height;
    FormControl& list = form.add(ControlKind::list_view, ui::list, {8, 8, 392, 192});
    list.columns = {{"计划时间", 150}, {"计划特征", 85}, {"计划提醒内容", 150}};
    form.add(ControlKind::button, ui::remove, {408, 8, 96, 24}, "删除提醒");
    form.add(ControlKind::button, ui::remove_expired, {408, 40, 96, 24}, "删除过期提醒");
    for (int n = 1; n <= reminder_sound_count; ++n)
        form.add(ControlKind::radio_button, ui::sound_buttons[n - 1], {416, 80 + 16 * (n - 1), 96, 16},
                 "提醒铃声" + std::to_string(n));
    add_time_group(form);
    form.add(ControlKind::button, ui::add, {408, 216, 104, 56}, "添加提醒");
    for (int i = 0; i < 7; ++i)
        form.add(ControlKind::check_box, ui::weekday_boxes[i].box, {8 + 56 * i, 280, 56, 16},
                 ui::weekday_boxes[i].text);
    form.add(ControlKind::check_box, ui::workdays, {400, 280, 56, 16}, "工作日");
    form.add(ControlKind::check_box, ui::rest_days, {456, 280, 56, 16}, "休息日");
    form.add(ControlKind::label, "标签6", {8, 304, 96, 16}, "提醒内容");
    form.add(ControlKind::edit, ui::message, {8, 320, 504, 96}).multiline = true;
    form.add(ControlKind::button, ui::in_5_minutes, {8, 422, 96, 24}, "5分钟后提醒");
    form.add(ControlKind::button, ui::in_10_minutes, {112, 422, 96, 24}, "10分钟后提醒");
    form.add(ControlKind::button, ui::in_30_minutes, {216, 422, 96, 24}, "30分钟后提醒");
    form.add(ControlKind::label, "标签7", {320, 427, 48, 16}, "倒计时：");
    form.add(ControlKind::edit, ui::countdown, {368, 423, 72, 24}, ui::countdown_initial);
    form.add(ControlKind::button, ui::delayed, {444, 422, 72, 24}, "延迟提醒");
    return form;
}

void open_reminder_window(ReminderContext& c) {
    Reminders& r = c.reminders;
    if (r.window_open && c.forms.bring_to_front(r.window)) return;
    r.window = make_reminder_form();
    attach_handlers(c, r.window);
    fill_on_opening(c, r.window);
    r.window_open = true;
    c.forms.show(r.window);
}

void close_reminder_window(ReminderContext& c) {
    if (!c.reminders.window_open) return;
    c.reminders.closing_with_launcher = true;
    c.forms.close(c.reminders.window);
    c.reminders.closing_with_launcher = false;
}

} // namespace korvane
