#include "reminders/reminder_window.h"

#include <algorithm>
#include <cstddef>
#include <optional>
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

// The record a row of the list shows; none for no row.
std::optional<std::size_t> record_of_row(const Reminders& r, int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= r.listed.size()) return std::nullopt;
    const std::size_t record = r.listed[static_cast<std::size_t>(row)];
    if (record >= r.records.size()) return std::nullopt;
    return record;
}

std::optional<std::size_t> selected_record(ReminderContext& c, Form& form) {
    return record_of_row(c.reminders, control(form, ui::list).selection);
}

// The list rebuilt in the order of the next time each record is due, with `select`'s row
// selected (none: no row); "修改提醒" is there to use while a loaded record is.
void fill_reminder_list(ReminderContext& c, Form& form, std::optional<std::size_t> select = std::nullopt) {
    Reminders& r = c.reminders;
    FormControl& list = control(form, ui::list);
    list.cells.clear();
    list.dimmed.clear();
    r.listed.clear();
    list.selection = -1;
    for (const ui::ListRow& row : ui::list_rows(r.records, c.clock.now())) {
        const ReminderRecord& record = r.records[row.record];
        if (select == row.record) list.selection = static_cast<int>(list.cells.size());
        list.cells.push_back({record.pattern, record.weekdays, record.message});
        list.dimmed.push_back(!row.due_again);
        r.listed.push_back(row.record);
    }
    if (r.loaded && *r.loaded >= r.records.size()) r.loaded.reset();
    control(form, ui::modify).enabled = r.loaded.has_value();
}

// Stores the records; a failure is told, and the records stay in memory all the same.
bool store(ReminderContext& c) {
    if (save_reminders(c)) return true;
    c.dialogs.message_box(ui::save_failed, Buttons::ok, default_box_title);
    return false;
}

// Whether the record reads back from the file as it is; one that would not is refused with
// a message.
bool storable(ReminderContext& c, const ReminderRecord& record) {
    if (reminder_storable(record)) return true;
    c.dialogs.message_box(ui::unstorable, Buttons::ok, default_box_title);
    return false;
}

// Whether the records in memory are those of the file, read again when they were not; told
// when they still are not.
bool file_read(ReminderContext& c) {
    if (reread_unread_reminders(c)) return true;
    c.dialogs.message_box(ui::file_unread, Buttons::ok, default_box_title);
    return false;
}

// Appends the record and stores it; its row is selected, wherever the list has it. Nothing is
// added while the file's own records are unknown.
void append(ReminderContext& c, Form& form, ReminderRecord record) {
    if (!storable(c, record) || !file_read(c)) return;
    c.reminders.records.push_back(std::move(record));
    store(c);
    fill_reminder_list(c, form, c.reminders.records.size() - 1);
}

// After records were taken out: stored, and then read again from the file as it now is; when
// the file could not be written, the records in memory are kept. `kept` tells for each record
// before the removal whether it stayed; the loaded record goes along with its place, or is
// forgotten when it went.
void store_after_removal(ReminderContext& c, Form& form, const std::vector<bool>& kept) {
    Reminders& r = c.reminders;
    if (r.loaded) {
        if (*r.loaded < kept.size() && kept[*r.loaded])
            r.loaded = static_cast<std::size_t>(std::count(kept.begin(), kept.begin() + *r.loaded, true));
        else
            r.loaded.reset();
    }
    if (store(c))
        load_reminders(c);
    else
        restart_reminder_timer(c);
    fill_reminder_list(c, form);
}

// --- the handlers -------------------------------------------------------------------------------

// The record the boxes describe, as "添加提醒" and "修改提醒" take it: none, after telling why,
// when the message is empty. The workday and rest-day boxes tick their weekdays, which stay
// ticked.
std::optional<ReminderRecord> record_in_boxes(ReminderContext& c, Form& form) {
    const std::string message = box_text(form, ui::message);
    if (message.empty()) {
        c.dialogs.message_box(ui::empty_message, Buttons::ok, default_box_title);
        return std::nullopt;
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
    return ReminderRecord{std::move(pattern), std::move(weekdays), message};
}

void add_reminder(ReminderContext& c, Form& form) {
    if (std::optional<ReminderRecord> record = record_in_boxes(c, form)) append(c, form, std::move(*record));
}

// The loaded record replaced by the boxes' one, at its place in the file; its row stays
// selected, wherever the list now has it.
void modify_reminder(ReminderContext& c, Form& form) {
    Reminders& r = c.reminders;
    if (!r.loaded || *r.loaded >= r.records.size()) return; // the button is disabled then
    std::optional<ReminderRecord> record = record_in_boxes(c, form);
    if (!record || !storable(c, *record)) return;
    r.records[*r.loaded] = std::move(*record);
    store(c);
    fill_reminder_list(c, form, *r.loaded);
}

void add_temporary_reminder(ReminderContext& c, Form& form) {
    std::string pattern;
    for (const ui::TimeField& f : ui::time_fields)
        pattern += box_text(form, f.box) + f.unit;
    append(c, form, {std::move(pattern), std::string(), ui::temporary_message});
}

void add_timed_reminder(ReminderContext& c, Form& form, long long minutes) {
    write_moment(form, add_minutes(c.clock.now(), minutes));
    add_temporary_reminder(c, form);
}

void remove_selected(ReminderContext& c, Form& form) {
    const std::optional<std::size_t> record = selected_record(c, form);
    if (!record) return;
    std::vector<ReminderRecord>& records = c.reminders.records;
    std::vector<bool> kept(records.size(), true);
    kept[*record] = false;
    c.reminders.timer.set_interval(0);
    records.erase(records.begin() + static_cast<std::ptrdiff_t>(*record));
    store_after_removal(c, form, kept);
}

// A one-off record whose time lies at least one whole minute back; a pattern with a repeat
// word never expires, one without a time always has.
bool expired(const ReminderRecord& record, const LocalTime& now) {
    if (text::find(record.pattern, "每") > 0) return false;
    const LocalTime due = pattern_time(record.pattern).value_or(no_time);
    return minutes_between(due, now) > 0;
}

void remove_expired(ReminderContext& c, Form& form) {
    const LocalTime now = c.clock.now();
    std::vector<ReminderRecord>& records = c.reminders.records;
    std::vector<bool> kept;
    for (const ReminderRecord& r : records)
        kept.push_back(!expired(r, now));
    c.reminders.timer.set_interval(0);
    records.erase(std::remove_if(records.begin(), records.end(),
                                 [&now](const ReminderRecord& r) { return expired(r, now); }),
                  records.end());
    store_after_removal(c, form, kept);
}

// A row activated: its record loaded into the boxes (nothing is stored), for "修改提醒" to
// replace.
void load_row(ReminderContext& c, Form& form) {
    const std::optional<std::size_t> index = selected_record(c, form);
    if (!index) return;
    const ReminderRecord record = c.reminders.records[*index];
    const LocalTime now = c.clock.now();
    for (const ui::TimeField& f : ui::time_fields) {
        const bool every = text::find(record.pattern, f.repeat) > 0;
        control(form, f.every).checked = every;
        control(form, f.box).enabled = !every;
    }
    write_moment(form, pattern_time(expand_pattern(record.pattern, now)).value_or(no_time));
    for (const std::string& number : text::split(record.weekdays, " "))
        for (const ui::WeekdayBox& d : ui::weekday_boxes)
            if (number == std::to_string(d.number)) control(form, d.box).checked = true;
    control(form, ui::message).text = record.message;
    c.reminders.loaded = index;
    control(form, ui::modify).enabled = true;
}

// A new minute: the list in the order of now, the selected record's row still selected.
void refresh_list(ReminderContext& c, Form& form) {
    fill_reminder_list(c, form, selected_record(c, form));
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
    c.reminders.loaded.reset();
    fill_reminder_list(c, form);
    const int sound = c.reminders.sound <= 0 ? 1 : c.reminders.sound;
    if (sound <= reminder_sound_count) control(form, ui::sound_buttons[sound - 1]).checked = true;
    form.focus = ui::countdown;
}

void attach_handlers(ReminderContext& c, Form& form) {
    form.on_click[ui::add] = [&c](Form& f) { add_reminder(c, f); };
    form.on_click[ui::modify] = [&c](Form& f) { modify_reminder(c, f); };
    form.on_click[ui::remove] = [&c](Form& f) { remove_selected(c, f); };
    form.on_click[ui::remove_expired] = [&c](Form& f) { remove_expired(c, f); };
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
        c.reminders.on_new_minute = nullptr;
        c.reminders.loaded.reset();
    };
}

} // namespace

std::vector<reminder_window::ListRow> reminder_window::list_rows(const std::vector<ReminderRecord>& records,
                                                                 const LocalTime& now) {
    struct Keyed {
        ListRow row;
        std::optional<LocalTime> time; // the next due, or the time named at now
    };
    std::vector<Keyed> keyed;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const std::optional<LocalTime> next = next_due(records[i], now);
        keyed.push_back(
            {{i, next.has_value()}, next ? next : pattern_time(expand_pattern(records[i].pattern, now))});
    }
    const LocalTime origin = no_time;
    auto minutes = [&origin](const LocalTime& t) { return minutes_between(origin, t); };
    std::stable_sort(keyed.begin(), keyed.end(), [&minutes](const Keyed& a, const Keyed& b) {
        if (a.row.due_again != b.row.due_again) return a.row.due_again;
        if (a.time.has_value() != b.time.has_value()) return a.time.has_value();
        if (!a.time) return false;
        const long long ma = minutes(*a.time), mb = minutes(*b.time);
        return a.row.due_again ? ma < mb : ma > mb;
    });
    std::vector<ListRow> rows;
    for (const Keyed& k : keyed)
        rows.push_back(k.row);
    return rows;
}

Form make_reminder_form() {
    Form form;
    form.title = ui::title;
    form.width = ui::width;
    form.height = ui::height;
    FormControl& list = form.add(ControlKind::list_view, ui::list, {8, 8, 392, 192});
    list.columns = {{"计划时间", 160, true}, {"计划特征", 75}, {"计划提醒内容", 150}};
    form.add(ControlKind::button, ui::remove, {408, 8, 96, 24}, "删除提醒");
    form.add(ControlKind::button, ui::remove_expired, {408, 40, 96, 24}, "删除过期提醒");
    for (int n = 1; n <= reminder_sound_count; ++n)
        form.add(ControlKind::radio_button, ui::sound_buttons[n - 1], {416, 80 + 16 * (n - 1), 96, 16},
                 "提醒铃声" + std::to_string(n));
    add_time_group(form);
    form.add(ControlKind::button, ui::add, {408, 216, 104, 26}, "添加提醒");
    form.add(ControlKind::button, ui::modify, {408, 246, 104, 26}, "修改提醒").enabled = false;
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
    reread_unread_reminders(c); // the other program may have let it go
    r.window = make_reminder_form();
    attach_handlers(c, r.window);
    fill_on_opening(c, r.window);
    r.window_open = true;
    r.on_new_minute = [&c] { c.forms.update(c.reminders.window, [&c](Form& f) { refresh_list(c, f); }); };
    c.forms.show(r.window);
    if (r.file_unread) c.dialogs.message_box(ui::file_unread, Buttons::ok, default_box_title);
}

void close_reminder_window(ReminderContext& c) {
    if (!c.reminders.window_open) return;
    c.reminders.closing_with_launcher = true;
    c.forms.close(c.reminders.window);
    c.reminders.closing_with_launcher = false;
}

} // namespace korvane
