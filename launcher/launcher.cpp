// Start-up and shutdown of the launcher, and the window's events handed to the rooms: what
// happens from the window's creation until the message loop runs, and the orderly exit.
#include "launcher/launcher.h"

#include <array>
#include <cstdint>
#include <cstdlib>

#include "catalogue/categories.h"
#include "catalogue/items.h"
#include "core/numbers.h"
#include "core/text.h"
#include "intake/drops.h"
#include "launch/launching.h"
#include "reminders/reminder_window.h"
#include "settings/leftover_files.h"
#include "window/frame.h"
#include "window/hover_tips.h"
#include "window/item_drag.h"
#include "window/painting.h"
#include "window/pointer.h"
#include "window/typing.h"

namespace korvane {

namespace {

namespace keys = settings_keys;

constexpr unsigned startup_relayout_delay_ms = 100;
constexpr int poll_interval_ms = 100;
constexpr unsigned first_start_panel_delay_ms = 100;

MenuName menu_name_of(PopupMenu menu) {
    switch (menu) {
    case PopupMenu::settings:
        return MenuName::settings;
    case PopupMenu::display:
        return MenuName::display;
    case PopupMenu::category:
        return MenuName::category;
    case PopupMenu::item:
        break;
    }
    return MenuName::item;
}

} // namespace

Launcher::Launcher(Host h)
    : host(h), files(host.files), sound(host.sound), folder(host.system.run_directory()),
      settings(files, folder.settings_path()), icons(files, folder.dir()), boxes(window_context),
      forms(window_context, host.forms), usage_scores(usage_context), catalogue_operations(catalogue_context),
      search_operations(search, catalogue_context, usage_scores), launch_operations(launch_context),
      window_docking(window_context), catalogue_context(catalogue_room()), intake_context(intake_room()),
      usage_context(usage_room()), launch_context(launch_room()), window_context(window_room()),
      hotkey_context(hotkey_room()), autostart_context(autostart_room()), tray_context(tray_room()),
      donation_context(donation_room()), background_context(background_room()),
      reminder_context(reminder_room()), backup_context(backup_room()) {
    docking.poll_timer.attach(host.timers);
    reminders.timer.attach(host.timers);
}

// --- the rooms' contexts -----------------------------------------------------------------------

// One field a line, so that the list reads against the context's declaration; the comment names
// the field where the object given is not named alike.
// clang-format off
CatalogueContext Launcher::catalogue_room() {
    return CatalogueContext{
        catalogue,
        gate,
        icons,
        settings,
        folder,
        options,
        colors,
        scale,
        files,
        host.system,
        sound,
        host.window, // window
        host.window, // surface
        boxes,
        forms,
        *this,       // repaint
        *this,       // remaker
        painter,     // measure
    };
}

IntakeContext Launcher::intake_room() {
    return IntakeContext{
        intake,
        catalogue,
        catalogue_operations,
        *this,                  // repaint
        folder,
        files,
        host.shell,
        host.registry,
        host.clock,
        host.system,
        host.dialogs,      // dialogs
        boxes,
        host.window,       // drop_target
    };
}

UsageContext Launcher::usage_room() {
    return UsageContext{
        usage,
        files,
        host.clock,
        host.timers,
        folder,
    };
}

LaunchContext Launcher::launch_room() {
    return LaunchContext{
        folder_preview, // preview
        starts_underway, // starts
        catalogue,
        scale,
        folder,
        files,
        host.shell,
        host.system,
        host.window, // window
        host.window, // surface
        host.window, // preview_list
        boxes,
        *this,       // start_log
    };
}

WindowContext Launcher::window_room() {
    return WindowContext{
        docking,
        painter,
        pointer,
        catalogue,
        catalogue_operations,
        launch_operations,      // launch
        options,
        colors,
        scale,
        background,
        gate,
        settings,
        files,
        host.window,       // window
        host.window,       // surface
        host.window,       // hint
        host.window,       // tip
        host.window,       // preview_list
        host.system,
        host.timers,
        host.dialogs,
        sound,
        *this,             // commands
        intake,
        search,
        search_operations,
    };
}

HotkeyContext Launcher::hotkey_room() {
    return HotkeyContext{
        hotkey,
        window_docking,
        options,
        settings,
        host.window,
        host.system,
        host.dialogs,
    };
}

AutostartContext Launcher::autostart_room() {
    return AutostartContext{
        autostart,
        host.registry,
        host.dialogs,
        folder.run_directory() + "\\" + host.system.executable_name(), // program_path
    };
}

TrayContext Launcher::tray_room() {
    return TrayContext{
        host.window, // window
        host.window, // surface
        host.window, // tray
        host.system,
    };
}

DonationContext Launcher::donation_room() {
    return DonationContext{
        donation,
        window_docking,
        scale,
        host.window,    // window
        host.window,    // surface
        host.window,    // panel
    };
}

BackgroundContext Launcher::background_room() {
    return BackgroundContext{
        background,
        colors,
        files,
        host.window.images(),
        folder.run_directory() + "\\" + background_file_name, // path
    };
}

ReminderContext Launcher::reminder_room() {
    return ReminderContext{
        reminders,
        settings,
        files,
        host.clock,
        sound,
        host.window,                           // tray
        host.dialogs,
        forms,
        folder.dir() + reminder_file_name,     // path
    };
}

BackupContext Launcher::backup_room() {
    return BackupContext{
        backups,
        folder,
        files,
        host.files,   // worker_files
        host.clock,
        host.workers,
        host.window,  // tray
        boxes,
    };
}
// clang-format on

Launcher::~Launcher() {
    close_reminder_window(reminder_context); // before the state its handlers work on goes
}

// --- start-up --------------------------------------------------------------------------------------

bool Launcher::take_single_instance_lock() {
    const std::string path = folder.lock_path();
    if (files.exists(path)) {
        lock = files.open_exclusive(path);
        return lock != nullptr;
    }
    // First start: the lock file is made and held. The data folder is made first when it is
    // missing, or a second instance started meanwhile would find no lock and run as well.
    files.make_directory(folder.path());
    first_start = true;
    if (!files.write_all(path, std::string(1, '\0')) && !files.exists(path)) {
        // No lock can be made here (a read-only folder): the launcher runs without one, and
        // without the lock it leaves what other runs may be writing alone.
        return true;
    }
    lock = files.open_exclusive(path);
    return lock != nullptr;
}

// FNV-1a of the data folder's path without case.
std::uint32_t Launcher::instance_key() const {
    std::uint32_t hash = 2166136261u;
    for (char ch : text::to_lower(folder.path())) {
        hash ^= static_cast<unsigned char>(ch);
        hash *= 16777619u;
    }
    return hash;
}

// Left and top are stored in screen pixels. Width and height, stored or designed, are 96-DPI
// measures: they take the scale of the window where it now stands, which is read here, before
// anything is measured or laid out.
void Launcher::restore_window_geometry() {
    const char* geometry_keys[] = {keys::left, keys::top, keys::width, keys::height};
    Size size{host.window.bounds().width, host.window.bounds().height};
    for (int i = 0; i < 4; ++i) {
        std::string v = settings.read(keys::window_section, geometry_keys[i]);
        if (v.empty()) continue; // the designed value stays
        Rect r = host.window.bounds();
        int n = to_int(v);
        if (i == 0)
            r.x = n;
        else if (i == 1)
            r.y = n;
        else if (i == 2)
            size.width = n;
        else
            size.height = n;
        host.window.set_bounds(r);
    }
    scale = display_scale_for(host.window.dpi());
    const Rect placed = host.window.bounds();
    host.window.set_bounds({placed.x, placed.y, scale.scaled(size.width), scale.scaled(size.height)});
    // The size handler that holds the window to its minimum does not run while it is made.
    Rect r = host.window.bounds();
    const Size held = held_to_minimum_size(scale, {r.width, r.height});
    if (held.width != r.width || held.height != r.height)
        host.window.set_bounds({r.x, r.y, held.width, held.height});
}

void Launcher::make_canvases() {
    Rect r = host.window.bounds();
    painter.back_canvas = host.window.make_canvas();
    painter.scratch_canvas = host.window.make_canvas();
    // Fonts are made for the window's DPI; the tab column is measured with them.
    painter.back_canvas->set_dpi(scale.dpi);
    painter.scratch_canvas->set_dpi(scale.dpi);
    painter.back_canvas->resize(r.width, r.height);
    // The scratch surface takes the window's size only while a background picture is scaled
    // on it, and gives its pixels back afterwards.
}

void Launcher::load_settings() {
    load_options(settings, options);
    reminders.sound = stored_reminder_sound(settings);
    std::string title = settings.read(keys::title);
    if (!title.empty()) host.window.set_caption(title);
    load_color_scheme(settings, colors);
    recolor_tabs(catalogue, colors.back_color);
    choose_column_count(catalogue, stored_column_count(settings));
    refresh_categories(catalogue_context);
    check_autostart(autostart_context);
    sync_menus();
}

void Launcher::on_created() {
    const std::uint32_t key = instance_key();
    if (!take_single_instance_lock()) {
        host.window.call_running_instance(key); // it comes out instead of a second launcher
        host.system.exit_process(0);
    }
    host.window.answer_calls(key);
    host.window.set_caption(default_window_title);
    files.make_directory(folder.path()); // it may exist already
    files.hold_listing(folder.dir());
    sound.hold();
    // Writes cut short by an earlier run; only the holder of the lock may clear them.
    if (lock) remove_leftover_temporaries(files, folder);
    // Before anything reads them: text files a power cut damaged come back from a backup.
    if (lock) restore_damaged_at_start(backup_context);
    restore_window_geometry();
    bring_within_reach(window_context); // its monitor may be gone
    register_global_hotkey(hotkey_context);
    icons.preload();
    round_window_corners(window_context, window_corner_size, window_corner_size);
    host.window.add_drop_shadow();
    make_canvases();
    load_background_image(background_context); // before the first paint, so the picture is in it
    load_settings();
    // A stored column count the stored size cannot hold widens the window now, before it shows
    // (the grid's default count, with none stored, leaves the window as it is). The size
    // handler does not run while the window is being made: its shape and the stored size
    // follow here. The cells move only when fewer columns than chosen fit.
    const int columns_loaded = catalogue.column_count;
    if (stored_column_count(settings) >= 1 && fit_window_to_columns()) {
        round_window_corners(window_context, window_corner_size, window_corner_size);
        schedule_geometry_save(window_context);
        if (catalogue.column_count != columns_loaded) layout_items(catalogue_context);
        paint_launcher(window_context, no_selection);
    }
    // Opening the last category painted the window; with none to open nothing has yet, and the
    // window is to show a finished frame from its first appearance all the same.
    if (catalogue.current_category_name.empty()) paint_launcher(window_context, no_selection);
    // The minute running now counts as examined. While the listing is held, a reminder file
    // that cannot be read is told from a missing one without asking the disk.
    load_reminders(reminder_context);
    // From here on the disk answers, changes by other programs included (and before any drop
    // can set the icon writers to work).
    files.release_listing();
    repair_tray(tray_context);
    // The chime of the load comes right after the window shows.
    host.timers.run_after(0, [this] { sound.release(); });
    // Once the window shows: the backup on a worker, and what came back from one told.
    if (lock) host.timers.run_after(0, [this] { back_up_after_first_frame(backup_context); });
    docking.window_shown = false;
    docking.dialog_active = false;
    repair_drop_target(intake_context); // files dropped on the surface become items from now on
    docking.poll_timer.start(poll_interval_ms, [this] {
        poll_tick(window_context);
        end_search_when_hidden(window_context);
    });
    host.timers.run_after(startup_relayout_delay_ms, [this] {
        relayout_items(catalogue_context);
        paint_launcher(window_context, no_selection);
    });
    if (first_start)
        host.timers.run_after(first_start_panel_delay_ms, [this] { show_donation_panel(donation_context); });
}

// --- menus -------------------------------------------------------------------------------------------

void Launcher::sync_menus() {
    const Options& o = options;
    menus.set_checked(MenuName::settings, menu_text::autostart, autostart.on);
    menus.set_checked(MenuName::settings, menu_text::sound_off, o.sound_off);
    menus.set_checked(MenuName::settings, menu_text::hide_on_close, o.hide_on_close);
    menus.set_checked(MenuName::settings, menu_text::auto_hide, o.auto_hide);
    menus.set_checked(MenuName::settings, menu_text::hotkey_at_pointer, o.hotkey_at_pointer);

    for (const CommandNumber& size : icon_size_items)
        if (MenuItem* item = menus.find(size.command)) item->checked = size.number == o.ticked_icon_size;

    // At most one item of the arrangement group is ticked: an automatic arrangement, or a
    // column item; none after an automatic arrangement was switched off.
    const char* arranged = "";
    if (o.arrangement == Arrangement::auto_horizontal)
        arranged = menu_text::auto_horizontal;
    else if (o.arrangement == Arrangement::auto_vertical)
        arranged = menu_text::auto_vertical;
    else if (o.ticked_columns >= 1 && o.ticked_columns <= custom_columns_ticked)
        arranged = menu_text::column_items[static_cast<size_t>(o.ticked_columns - 1)];
    for (const char* item : menu_text::arrangement_items)
        menus.set_checked(MenuName::display, item, std::string_view(item) == arranged);

    menus.set_visible(MenuName::item, menu_text::preview_contents, folder_preview.preview_offered);
    const ElevationMenuState elevation = elevation_menu_state(launch_context);
    menus.set_enabled(MenuName::item, menu_text::run_item_elevated, elevation.can_elevate);
    menus.set_enabled(MenuName::item, menu_text::always_run_elevated, elevation.can_elevate);
    menus.set_checked(MenuName::item, menu_text::always_run_elevated, elevation.always_elevated);
}

void Launcher::pop_up_menu(MenuName menu) {
    sync_menus();
    const Menu& shown = menus.menu(menu);
    const int chosen =
        menu == MenuName::tray ? host.window.popup_tray_menu(shown) : host.window.popup_menu(shown);
    run_command(MenuModel::command_of(chosen));
}

void Launcher::pop_up_menu_at(MenuName menu, Point screen) {
    sync_menus();
    run_command(MenuModel::command_of(host.window.popup_menu_at(menus.menu(menu), screen)));
}

void Launcher::pop_up(PopupMenu menu) {
    pop_up_menu(menu_name_of(menu));
}

void Launcher::pop_up_at(PopupMenu menu, Point screen) {
    pop_up_menu_at(menu_name_of(menu), screen);
}

// --- calls back from the rooms ------------------------------------------------------------------

void Launcher::repaint(int selected) {
    paint_launcher(window_context, selected);
}

// A start from the grid of items found counts for the text typed as well.
void Launcher::item_started(const std::string& target) {
    record_start(usage_context, target, searching(search) ? find::make_query(search.text).lowered : "");
}

bool Launcher::remake_item_icon(const std::string& name, const IconRemake& how) {
    return korvane::remake_item_icon(intake_context, name, how);
}

ChosenIcon Launcher::take_chosen_icon(const std::string& name, const std::string& file) {
    return korvane::take_chosen_icon(intake_context, name, file);
}

// --- the window's events -----------------------------------------------------------------------

void Launcher::on_moved() {
    on_main_window_position_changed(window_context);
}
void Launcher::on_sized() {
    on_main_window_size_changed(window_context);
}
void Launcher::on_close_request() {
    exit_program();
}
void Launcher::on_destroying() {
    close_reminder_window(reminder_context); // it stores the sound chosen in it
    close_donation_panel(donation_context);  // the size kept is the one to store, not the panel's
    save_window_geometry(window_context);
    save_usage_now(usage_context); // the starts of the last second
}
void Launcher::on_hotkey(int id) {
    if (docking.dialog_active) return; // a box is up: the window stays out of its way until it closes
    korvane::on_hotkey(hotkey_context, id);
}
void Launcher::on_tray_event(TrayEvent event) {
    switch (event) {
    case TrayEvent::taskbar_created:
        repair_tray(tray_context);
        break;
    case TrayEvent::left_double_click:
        run_command(Command::show_window);
        break;
    case TrayEvent::right_button_up:
        pop_up_menu(MenuName::tray);
        break;
    }
}
void Launcher::on_called_again() {
    if (docking.dialog_active) return; // a box is up: it is the thing to answer first
    show_from_edge(window_context);
    host.window.bring_to_front();
}
void Launcher::on_panel_button() {
    close_donation_panel(donation_context);
}

void Launcher::on_surface_pointer_moved(int x, int y, int keys) {
    korvane::on_surface_pointer_moved(window_context, x, y, keys);
}
// The pointer off the surface takes the tip of the item or tab with it; a click, the wheel, a
// key or the focus going puts the tip away before the event is handled (window/hover_tips.h).
void Launcher::on_surface_pointer_left() {
    forget_tip(window_context);
}
void Launcher::on_surface_left_down(int x, int y, int keys) {
    put_tip_away(window_context);
    korvane::on_surface_left_down(window_context, x, y, keys);
}
void Launcher::on_surface_left_up(int x, int y, int) {
    korvane::on_surface_left_up(window_context, x, y);
}
void Launcher::on_surface_right_down(int x, int y, int keys) {
    put_tip_away(window_context);
    korvane::on_surface_right_down(window_context, x, y, keys);
}
void Launcher::on_surface_wheel(int notches, int) {
    put_tip_away(window_context);
    korvane::on_surface_wheel(window_context, notches);
}
void Launcher::on_surface_double_click(int, int, int) {
    korvane::on_surface_double_click(window_context);
}
void Launcher::on_surface_focus_lost() {
    put_tip_away(window_context);
    korvane::on_surface_focus_lost(window_context);
}
void Launcher::on_display_changed() {
    bring_within_reach(window_context);
}
// Everything measured is measured again at the new scale before the window takes its new
// size, and the frame is painted at once: no frame shows at the old scale in the new size.
void Launcher::on_dpi_changed(int dpi, const Rect& suggested) {
    const DockedStrip docked = docked_strip(window_context); // at the old scale
    const DisplayScale before = scale;
    scale = display_scale_for(dpi);
    painter.back_canvas->set_dpi(scale.dpi);
    painter.scratch_canvas->set_dpi(scale.dpi);
    take_rect_for_new_scale(window_context, suggested, docked);
    round_window_corners(window_context, window_corner_size, window_corner_size);
    for (std::size_t i = 0; i < search.grid.items.size(); ++i)
        search_operations.let_go_picture(i); // found items are decoded again at the new size
    rescale_catalogue(catalogue_context);
    rescale_donation_panel(donation_context, before); // up: the window takes the panel's size again
    paint_launcher(window_context, catalogue.selected_item);
}
void Launcher::on_surface_capture_lost() {
    cancel_item_drag(window_context);
}
void Launcher::on_surface_text(const std::string& text) {
    put_tip_away(window_context);
    korvane::on_surface_text(window_context, text);
}
void Launcher::on_surface_key(SurfaceKey key, int keys, bool repeated) {
    if (docking.dialog_active) return; // a key meant for a box never acts on the grid
    put_tip_away(window_context);
    korvane::on_surface_key(window_context, key, keys, repeated);
}
void Launcher::on_window_pointer_moved(int x, int y) {
    korvane::on_window_pointer_moved(window_context, x, y);
}
void Launcher::on_window_left_down(int x, int y) {
    korvane::on_window_left_down(window_context, x, y);
}
void Launcher::on_window_left_up(int x, int y) {
    korvane::on_window_left_up(window_context, x, y);
}

void Launcher::on_file_dropped(int count, int index, const DroppedFile& file) {
    // Files dropped on a tab go into that tab's category, which opens once they are in.
    const std::string into = category_under(window_context, file.at);
    on_dropped_file(intake_context, count, index, file, into);
    if (index >= count && !into.empty() && intake.drops.empty() && !docking.dialog_active)
        open_category_named(window_context, into);
}
void Launcher::on_preview_entry_opened(const std::string& entry) {
    open_preview_entry(launch_context, entry);
}
void Launcher::on_preview_focus_lost() {
    close_preview(launch_context);
}

// --- shutdown ------------------------------------------------------------------------------------

void Launcher::exit_program() {
    save_dropped_items(intake_context); // a drop under way keeps the items it has made
    host.window.remove_tray_icon();
    host.window.destroy(); // its destroying event saves the geometry, before destroy returns
    host.system.exit_process(0);
    std::abort(); // not reached: the process has ended
}

} // namespace korvane
