// Start-up and shutdown of the launcher: what happens from the window's creation until the
// message loop runs, and the orderly exit.
#include <algorithm>
#include <cstdlib>

#include "appearance/color_scheme.h"
#include "catalogue/categories.h"
#include "catalogue/items.h"
#include "core/launcher.h"
#include "core/numbers.h"
#include "core/settings_store.h"
#include "core/text.h"
#include "intake/adding.h"
#include "window/docking.h"
#include "window/painting.h"

namespace korvane {

namespace {

namespace keys = settings_keys;

// Used for both dimensions of the rounded window corners.
constexpr int corner_size = 4;
constexpr unsigned geometry_save_delay_ms = 1000;
constexpr unsigned startup_relayout_delay_ms = 100;
constexpr int poll_interval_ms = 100;
constexpr int default_hotkey_modifiers = 8;   // the Windows key
constexpr int default_hotkey_key_code = 192;  // the grave-accent key
constexpr const char* hotkey_failed_text = "注册热键失败！";
constexpr const char* lock_file_name = "zub.s";
constexpr const char* autostart_key = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr const char* autostart_value = "Korvane";

std::string run_directory(const Launcher& app) { return app.host.system.run_directory(); }

// Compares the name's ending with the extension, ignoring ASCII case. The extension must be given
// in lower case: "ICON.PNG" matches ".png".
bool has_extension(const std::string& name, const std::string& lower_extension) {
    std::string lower = text::to_lower(name);
    return lower.size() >= lower_extension.size() &&
           lower.compare(lower.size() - lower_extension.size(), lower_extension.size(), lower_extension) == 0;
}

// Depth-first search for one extension; names from subfolders are cached without their folder.
void preload_matching(Launcher& app, const std::string& directory, const std::string& extension) {
    std::vector<DirEntry> entries = app.host.files.list_directory(directory);
    // Sorting by lower-cased name fixes the order in which icons enter the cache. For duplicate
    // names in different folders, the first one added is the one lookups return.
    std::sort(entries.begin(), entries.end(), [](const DirEntry& a, const DirEntry& b) {
        return text::to_lower(a.name) < text::to_lower(b.name);
    });
    for (const DirEntry& e : entries) {
        if (e.is_directory) {
            // Skips "." and "..", and every other folder whose name starts with a dot.
            if (e.name.empty() || e.name[0] == '.') continue;
            preload_matching(app, directory + e.name + "\\", extension);
            // a long scan must not freeze the window
            app.host.system.dispatch_pending_messages();
        } else if (has_extension(e.name, extension)) {
            icon_cache_add(app, directory, e.name);
        }
    }
}

}  // namespace

Launcher::Launcher(Host h) : host(h) { create_state_objects(*this); }
Launcher::~Launcher() = default;

void Launcher::on_created() { on_main_window_created(*this); }
void Launcher::on_moved() { on_main_window_position_changed(*this); }
void Launcher::on_sized() { on_main_window_size_changed(*this); }
void Launcher::on_close_request() { exit_program(*this); }
void Launcher::on_destroying() { save_window_geometry(*this); }
void Launcher::on_hotkey(int) {}

void create_state_objects(Launcher& app) {
    app.state.reminder_timer.attach(app.host.timers);
    app.state.poll_timer.attach(app.host.timers);
}

// Expects "modifiers+keycode", for example "8+192". Text with any other number of "+" pieces
// returns false and leaves out unchanged.
bool parse_hotkey_text(const std::string& text, HotkeyCombination& out) {
    if (text.empty()) {
        out = {default_hotkey_modifiers, default_hotkey_key_code};
        return true;
    }
    std::vector<std::string> parts = text::split(text, "+");
    if (parts.size() != 2) return false;
    out = {to_int(parts[0]), to_int(parts[1])};
    return true;
}

// An existing lock file counts as held by another instance when it cannot be opened exclusively.
bool take_single_instance_lock(Launcher& app) {
    std::string path = run_directory(app) + "\\data\\" + lock_file_name;
    Files& files = app.host.files;
    if (files.exists(path)) {
        app.lock = files.open_exclusive(path);
        return app.lock != nullptr;
    }
    // First start: the lock file is made and held. The data folder is made first when it is
    // missing, or a second instance started meanwhile would find no lock and run as well.
    files.make_directory(run_directory(app) + "\\data");
    files.write_all(path, std::string(1, '\0'));
    app.lock = files.open_exclusive(path);
    app.first_start = true;
    return true;
}

// data_dir ends in a backslash because the icon preload appends names to it directly.
void set_data_paths(Launcher& app) {
    std::string run = run_directory(app);
    app.state.data_dir = run + "\\data\\";
    app.state.settings_path = run + "\\data\\data.s";
    app.state.reminder_path = run + "\\data\\timedata.s";
    app.state.icon_size = default_icon_size;
}

// Each key is applied to freshly read bounds, so values set by earlier keys stay.
void restore_window_geometry(Launcher& app) {
    const char* geometry_keys[] = {keys::left, keys::top, keys::width, keys::height};
    for (int i = 0; i < 4; ++i) {
        std::string v = settings_read(app, keys::window_section, geometry_keys[i]);
        if (v.empty()) continue;  // the designed value stays
        Rect r = app.host.window.bounds();
        int n = to_int(v);
        if (i == 0) r.x = n;
        else if (i == 1) r.y = n;
        else if (i == 2) r.width = n;
        else r.height = n;
        app.host.window.set_bounds(r);
    }
}

// hotkey_registered nonzero means the registration succeeded. The window is hidden while the
// failure message is shown and made visible again afterwards.
void register_global_hotkey(Launcher& app) {
    HotkeyCombination combo;
    std::string text = settings_read(app, keys::category_section, keys::hotkey);
    if (parse_hotkey_text(text, combo))
        app.state.hotkey_registered = app.host.window.register_hotkey(combo.modifiers, combo.key_code);
    if (app.state.hotkey_registered != 0) return;
    app.host.window.set_visible(false);
    app.host.dialogs.message_box(hotkey_failed_text);
    app.host.window.set_visible(true);
}

void preload_icon_cache(Launcher& app) {
    preload_matching(app, app.state.data_dir, ".ico");
    preload_matching(app, app.state.data_dir, ".png");
}

void make_canvases(Launcher& app) {
    Rect r = app.host.window.bounds();
    app.state.back_canvas = app.host.window.make_canvas();
    app.state.scratch_canvas = app.host.window.make_canvas();
    app.state.back_canvas->resize(r.width, r.height);
    app.state.scratch_canvas->resize(r.width, r.height);
}

// The autostart item is checked only when the stored Run value equals the running executable's
// full path exactly. It is never unchecked here.
void check_autostart(Launcher& app) {
    auto stored = app.host.registry.read_text(RegistryRoot::local_machine, autostart_key, autostart_value);
    std::string own_path = run_directory(app) + "\\" + app.host.system.executable_name();
    if (stored && *stored == own_path) app.menus.set_checked(MenuName::settings, menu_text::autostart, true);
}

// The order matters. The lock is taken before anything is written to the data folder. Paths are
// set before geometry and settings are read, since settings_read uses settings_path. Icons are
// preloaded before the settings and categories load. The canvases are made after the restored
// geometry, so they match the window's size.
void on_main_window_created(Launcher& app) {
    LauncherState& s = app.state;
    s.window_title = default_window_title;
    if (!take_single_instance_lock(app)) app.host.system.exit_process(0);
    app.host.window.set_caption(s.window_title);
    app.host.files.make_directory(run_directory(app) + "\\data");  // it may exist already
    set_data_paths(app);
    restore_window_geometry(app);
    register_global_hotkey(app);
    preload_icon_cache(app);
    round_window_corners(app, corner_size, corner_size);
    app.host.window.add_drop_shadow();
    make_canvases(app);
    s.loading = 0;
    s.painting = 0;
    s.label_length = default_label_length;
    s.hover_item = -1;
    load_settings(app);
    // Opening the last category painted the window; with none to open nothing has yet, and the
    // window is to show a finished frame from its first appearance all the same.
    if (s.current_category_name.empty()) paint_launcher(app, -1);
    s.window_shown = 0;
    s.dialog_active = 0;
    repair_drop_target(app);  // files dropped on the surface become items from now on
    // Both callbacks capture app by reference, so the Launcher must outlive its timers.
    s.poll_timer.start(poll_interval_ms, [&app] { poll_tick(app); });
    // A single relayout and repaint runs 100 ms after creation.
    app.host.timers.run_after(startup_relayout_delay_ms, [&app] {
        relayout_items(app);
        paint_launcher(app, -1);
    });
}

void save_window_geometry(Launcher& app) {
    // Resetting the counter means any save still waiting on a timer finds a different count and
    // does nothing.
    app.state.geometry_change_count = 0;
    Rect r = app.host.window.bounds();
    settings_write(app, keys::window_section, keys::left, to_text(r.x));
    settings_write(app, keys::window_section, keys::top, to_text(r.y));
    settings_write(app, keys::window_section, keys::width, to_text(r.width));
    settings_write(app, keys::window_section, keys::height, to_text(r.height));
}

// Debounces saving: only the timer whose captured count is still current saves. Moves at 0, 300
// and 600 ms give counts 1, 2 and 3. The timers firing at 1000 and 1300 ms see 3 and skip, and the
// one at 1600 ms saves.
void schedule_geometry_save(Launcher& app) {
    int n = ++app.state.geometry_change_count;
    app.host.timers.run_after(geometry_save_delay_ms, [&app, n] {
        if (app.state.geometry_change_count == n) save_window_geometry(app);
    });
}

// Pending messages are handled both before and after destroy, so the destroying handler, and with
// it save_window_geometry, runs before the process exits.
void exit_program(Launcher& app) {
    app.host.system.dispatch_pending_messages();
    app.host.window.destroy();  // its destroying event saves the geometry
    app.host.system.dispatch_pending_messages();
    app.host.system.exit_process(0);
    std::abort();  // not reached: the process has ended
}

}  // namespace korvane
