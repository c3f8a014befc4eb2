#include "catalogue/items.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/ini.h"
#include "core/launcher.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/settings_store.h"
#include "core/sounds.h"
#include "core/text.h"
#include "intake/adding.h"
#include "window/docking.h"
#include "window/painting.h"

namespace korvane {

namespace {

void load_items(Launcher& app, bool with_sound);

constexpr int default_column_count = 2;
constexpr int default_row_count = 10;
constexpr int top_bar_height = 26;
constexpr int items_area_margin = 12;

int clamp_to_int(long long v) {
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

// Where the cells of the open category go: their size and the arrangement the menu chose.
struct Grid {
    CellSize size;
    bool vertical = false;
    int columns = 1, rows = 1;
    Rect cell(int position) const { return item_cell(size, position, vertical, columns, rows); }
};

Grid current_grid(const Launcher& app) {
    const LauncherState& s = app.state;
    return {item_cell_size(s.icon_size, s.label_length),
            app.menus.checked(MenuName::display, menu_text::auto_vertical), s.column_count, s.row_count};
}

// Loading and painting take turns: a load waits for nothing, it gives way to a paint in
// progress. Messages dispatched here may run other handlers in between.
bool begin_loading(Launcher& app) {
    LauncherState& s = app.state;
    if (s.painting == 1) {
        s.loading = 0;
        return false;
    }
    app.host.system.dispatch_pending_messages();
    if (s.painting == 1) {
        s.loading = 0;
        return false;
    }
    s.loading = 1;
    app.host.system.dispatch_pending_messages();
    return true;
}

void apply_grid_defaults(LauncherState& s) {
    if (s.column_count < 1) s.column_count = default_column_count;
    if (s.row_count < 1) s.row_count = default_row_count;
}

// The open category file, read once: every question the loading asks about its items is
// answered from this one snapshot rather than by reading the file again per item and key.
ini::IniDocument read_category_file(const Launcher& app) {
    const std::string& path = app.state.category_path;
    if (path.empty()) return ini::IniDocument("");
    auto text = app.host.files.read_all(path, max_ini_file_bytes);
    return ini::IniDocument(text ? *text : std::string());
}

// The item's icon file, when its stored name is a file of the data folder. A name that reaches
// outside the folder counts as missing: such a file is never read or deleted.
bool icon_file_exists(const Launcher& app, const std::string& icon_name) {
    if (!is_plain_file_name(icon_name)) return false;
    std::string path = app.state.data_dir + icon_name;
    return app.host.files.exists(path) && !app.host.files.is_directory(path);
}

bool target_exists(const Launcher& app, const std::string& target) {
    return !target.empty() && app.host.files.exists(target);
}

// An item whose icon file is gone while its target is still there is given a new icon by
// adding it again from a temporary shortcut to the target, with its icon source and its
// command line. True when the item was written (the reload then runs once more to show it);
// otherwise the item stays hidden and the next reload tries again.
bool repair_missing_icon(Launcher& app, const ini::IniDocument& file, const std::string& name,
                         const std::string& target) {
    IconRemake how;
    how.target = target;
    std::string icon_source = file.value(name, item_keys::icon_source);
    if (icon_source != "null") how.icon_location = resolve_stored_path(app, icon_source);
    std::string arguments = file.value(name, item_keys::arguments);
    if (arguments != "null") how.arguments = arguments;
    return remake_item_icon(app, name, how);
}

// The item's file and its icon are both gone: the user decides whether the item goes too.
void ask_to_delete_vanished_item(Launcher& app, const std::string& name) {
    Answer answer =
        modal_message_box(app, name + item_text::vanished_suffix, Buttons::yes_no, item_text::vanished_title);
    if (answer == Answer::yes) delete_item(app, name);
}

// The items as one reload finds them, put into the state only when complete: a handler that
// runs while a question is up never sees half a list.
struct LoadedItems {
    std::vector<std::string> names;
    std::vector<ItemCell> cells;
    std::vector<int> target_exists;
    std::vector<std::shared_ptr<Image>> images;
};

// An icon file is decoded once per process and icon size: items that share it share the
// picture, and a reload or a reopened category takes the pictures already made.
class IconImages {
  public:
    explicit IconImages(Launcher& app) : app_(app) {}
    std::shared_ptr<Image> get(const std::string& icon_name) {
        const int side = app_.state.icon_size;
        std::string key = text::to_lower(icon_name) + "@" + std::to_string(side);
        auto& decoded = app_.state.icon_images;
        auto it = decoded.find(key);
        if (it != decoded.end()) return it->second;
        std::string bytes = icon_bytes_lookup(app_, icon_name);
        if (bytes.empty()) return nullptr;  // not cached yet: a later reload may find the file
        std::shared_ptr<Image> image = app_.host.window.images().load_image(bytes, side);
        decoded.emplace(std::move(key), image);
        return image;
    }

  private:
    Launcher& app_;
};

} // namespace

CellSize item_cell_size(int icon_size, int label_length) {
    return {clamp_to_int(static_cast<long long>(icon_size) + static_cast<long long>(label_length) * 7 + 6),
            clamp_to_int(static_cast<long long>(icon_size) + 8)};
}

Rect item_cell(CellSize size, int position, bool vertical, int column_count, int row_count) {
    const int columns = std::max(1, column_count), rows = std::max(1, row_count);
    const int column = vertical ? position / rows : position % columns;
    const int row = vertical ? position % rows : position / columns;
    return {clamp_to_int(static_cast<long long>(size.width) * column),
            clamp_to_int(static_cast<long long>(size.height) * row), size.width, size.height};
}

std::string resolve_stored_path(const Launcher& app, const std::string& stored) {
    return text::replace_all(stored, run_directory_marker, app.host.system.run_directory() + "\\");
}

void reload_items(Launcher& app) {
    load_items(app, true);
}

void reload_items_quietly(Launcher& app) {
    load_items(app, false);
}

namespace {

void load_items(Launcher& app, bool with_sound) {
    if (!begin_loading(app)) return;
    LauncherState& s = app.state;
    const ini::IniDocument file = read_category_file(app);
    const std::vector<std::string> sections = file.section_names();
    apply_grid_defaults(s);
    const Grid grid = current_grid(app);

    LoadedItems items;
    IconImages images(app);
    bool repaired = false;
    for (size_t i = 0; i < sections.size(); ++i) {
        const std::string& name = sections[i];
        if (name.empty()) continue;
        std::string target = resolve_stored_path(app, file.value(name, item_keys::target));
        std::string icon = file.value(name, item_keys::icon_hash);
        if (icon_file_exists(app, icon)) {
            items.names.push_back(name);
            items.cells.push_back(grid.cell(static_cast<int>(i)));
            items.images.push_back(images.get(icon));
            items.target_exists.push_back(target_exists(app, target) ? 1 : 0);
        } else if (target_exists(app, target)) {
            repaired = repair_missing_icon(app, file, name, target) || repaired;
        } else {
            ask_to_delete_vanished_item(app, name); // its grid place stays empty either way
        }
    }

    s.item_names = std::move(items.names);
    s.item_cells = std::move(items.cells);
    s.item_target_exists = std::move(items.target_exists);
    s.item_images = std::move(items.images); // the pictures of the last load go here
    s.loading = 0;
    paint_launcher(app, -1);
    // One more pass shows the items made again. Only one: an icon that could not be written
    // must not make the reload run forever.
    if (repaired && s.repair_reloads == 0) {
        ++s.repair_reloads;
        load_items(app, false);
        --s.repair_reloads;
    }
    if (with_sound && !app.menus.checked(MenuName::settings, menu_text::sound_off))
        app.host.sound.play_wave(reload_sound_wave());
    app.host.window.focus_surface();
}

} // namespace

void relayout_items(Launcher& app) {
    LauncherState& s = app.state;
    if (s.painting == 1) return;
    const Rect window = app.host.window.bounds();
    if (app.menus.checked(MenuName::display, menu_text::auto_horizontal)) {
        double cell_width = item_cell_size(s.icon_size, s.label_length).width;
        int n = truncate_toward_zero(
            (window.width - (static_cast<double>(s.items_left) + items_area_margin)) / cell_width);
        if (n == s.column_count) return;
        s.column_count = n <= 0 ? 1 : n;
        layout_items(app);
    } else if (app.menus.checked(MenuName::display, menu_text::auto_vertical)) {
        double cell_height = item_cell_size(s.icon_size, s.label_length).height;
        int n = truncate_toward_zero((window.height - static_cast<double>(top_bar_height)) / cell_height);
        if (n == s.row_count) return;
        s.row_count = n <= 0 ? default_row_count : n;
        layout_items(app);
    }
}

void layout_items(Launcher& app) {
    if (!begin_loading(app)) return;
    LauncherState& s = app.state;
    const ini::IniDocument file = read_category_file(app);
    const std::vector<std::string> sections = file.section_names();
    apply_grid_defaults(s);
    const Grid grid = current_grid(app);

    s.item_names.clear();
    s.item_cells.clear();
    for (size_t i = 0; i < sections.size(); ++i) {
        const std::string& name = sections[i];
        if (name.empty() || !icon_file_exists(app, file.value(name, item_keys::icon_hash))) continue;
        s.item_names.push_back(name);
        s.item_cells.push_back(grid.cell(static_cast<int>(i)));
    }
    s.loading = 0;
}

bool delete_item(Launcher& app, const std::string& name) {
    const LauncherState& s = app.state;
    if (s.category_path.empty()) return false;
    std::string icon = category_read(app, name, item_keys::icon_hash);
    // The icon file goes even when the section cannot be written; the next reload makes a new
    // one. Only a file of the data folder is ever deleted.
    if (is_plain_file_name(icon)) app.host.files.remove_file(s.data_dir + icon);
    auto file = app.host.files.read_all(s.category_path, max_ini_file_bytes);
    if (!file) return false;
    // Every section of that name goes: a file with two of them would otherwise keep showing it.
    std::string text = std::move(*file);
    for (std::string rest = ini::erase_section(text, name); rest != text;
         rest = ini::erase_section(text, name))
        text = std::move(rest);
    return app.host.files.write_all(s.category_path, text);
}

} // namespace korvane
