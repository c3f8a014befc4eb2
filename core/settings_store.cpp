/*
 * Keeps settings and category values in INI files and applies the stored settings at start. Every
 * read loads the whole file, capped at max_ini_file_bytes, and picks one value. Every write loads
 * the file, changes one key and writes the whole text back. Icons are cached in memory:
 * icon_cache_index maps a lower-cased name to a position shared by icon_cache_names and
 * icon_cache_bytes. load_settings runs the apply_ helpers and then the colour, category and
 * autostart steps, in the order shown.
 */
#include "core/settings_store.h"

#include <array>

#include "appearance/color_scheme.h"
#include "catalogue/categories.h"
#include "core/ini.h"
#include "core/launcher.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/text.h"

namespace korvane {

namespace {

namespace keys = settings_keys;

// Settings and category files are small; anything beyond this is not one of ours and is
// read as empty (and never overwritten, see profile_write).
// Cached icons are at most a few hundred kilobytes; a larger file is skipped.
constexpr std::uint64_t max_icon_bytes = 8u << 20;

// "T" checks, "F" unchecks, anything else leaves the item as it is.
void apply_flag(Launcher& app, MenuName menu, const char* item, const std::string& value) {
    if (value == "T") app.menus.set_checked(menu, item, true);
    else if (value == "F") app.menus.set_checked(menu, item, false);
}

// An absent value leaves the default icon size and the display menu as they are.
void apply_icon_size(Launcher& app) {
    std::string v = settings_read(app, keys::category_section, keys::icon_size);
    if (v.empty()) return;
    app.state.icon_size = to_int(v);
    static const std::array<std::pair<int, const char*>, 5> sizes = {{
        {64, menu_text::icon_size_64}, {48, menu_text::icon_size_48}, {32, menu_text::icon_size_32},
        {28, menu_text::icon_size_28}, {20, menu_text::icon_size_20}}};
    // Every size item is cleared first, then the one matching the stored size is checked. A size
    // outside the five, such as 40, is still kept in state, and no item stays checked.
    for (const auto& [size, item] : sizes) app.menus.set_checked(MenuName::display, item, false);
    for (const auto& [size, item] : sizes)
        if (size == app.state.icon_size) app.menus.set_checked(MenuName::display, item, true);
}

// Exactly the group item whose text equals chosen ends up checked, comparing contents rather than
// pointers. If chosen is not in the group, all seven are cleared.
void check_only_column_item(Launcher& app, const char* chosen) {
    static const std::array<const char*, 7> group = {
        menu_text::one_column,   menu_text::two_columns,   menu_text::three_columns, menu_text::four_columns,
        menu_text::custom_column_count, menu_text::auto_horizontal, menu_text::auto_vertical};
    for (const char* item : group) app.menus.set_checked(MenuName::display, item, std::string_view(item) == chosen);
}

// Column counts 1 to 4 pick the fixed item at index n - 1, so 3 selects three_columns. Any larger
// count, such as 7, selects the custom item. A count below 1 is stored, but the menu is not
// touched.
void apply_column_count(Launcher& app) {
    int n = to_int(settings_read(app, keys::category_section, keys::column_count));
    app.state.column_count = n;
    if (n < 1) return;
    static const std::array<const char*, 4> fixed = {menu_text::one_column, menu_text::two_columns,
                                                     menu_text::three_columns, menu_text::four_columns};
    check_only_column_item(app, n <= 4 ? fixed[static_cast<size_t>(n - 1)] : menu_text::custom_column_count);
}

// "T" makes item the only checked column item. Because load_settings runs this after
// apply_column_count, it overrides the column choice. When both auto keys are "T", the horizontal
// call runs last and wins.
void apply_arrangement(Launcher& app, const char* key, const char* item, const char* other) {
    std::string v = settings_read(app, keys::category_section, key);
    if (v == "T") {
        check_only_column_item(app, item);
        app.menus.set_checked(MenuName::display, other, false);
    } else if (v == "F") {
        app.menus.set_checked(MenuName::display, item, false);
    }
}

}  // namespace

// A missing file, an unreadable file, or one larger than the cap all read as "".
std::string profile_read(const Files& files, const std::string& path, const std::string& section,
                         const std::string& key) {
    auto text = files.read_all(path, max_ini_file_bytes);
    return text ? ini::read_value(*text, section, key) : std::string();
}

// A missing file starts from "" and is created holding just this key. The result is false when the
// write fails.
bool profile_write(Files& files, const std::string& path, const std::string& section, const std::string& key,
                   const std::string& value) {
    auto text = files.read_all(path, max_ini_file_bytes);
    // A file that exists but cannot be read is left alone rather than replaced by one key.
    if (!text && files.exists(path)) return false;
    return files.write_all(path, ini::write_value(text.value_or(""), section, key, value));
}

std::string settings_read(const Launcher& app, const std::string& section, const std::string& key) {
    return profile_read(app.host.files, app.state.settings_path, section, key);
}

void settings_write(Launcher& app, const std::string& section, const std::string& key, const std::string& value) {
    profile_write(app.host.files, app.state.settings_path, section, key, value);  // failures are silent
}

// With no category file chosen, reads give "" and writes do nothing.
std::string category_read(const Launcher& app, const std::string& section, const std::string& key) {
    if (app.state.category_path.empty()) return {};
    return profile_read(app.host.files, app.state.category_path, section, key);
}

void category_write(Launcher& app, const std::string& section, const std::string& key, const std::string& value) {
    if (app.state.category_path.empty()) return;
    profile_write(app.host.files, app.state.category_path, section, key, value);  // failures are silent
}

// The name is lower-cased, so later lookups ignore ASCII case. For a duplicate name, emplace keeps
// the old index, while both vectors still grow by one.
void icon_cache_add(Launcher& app, const std::string& directory, const std::string& name) {
    auto bytes = app.host.files.read_all(directory + name, max_icon_bytes);
    if (!bytes) return;  // unreadable or far too large: not an icon of ours
    LauncherState& s = app.state;
    std::string lower = text::to_lower(name);
    s.icon_cache_index.emplace(lower, s.icon_cache_names.size());  // a lookup finds the first
    s.icon_cache_names.push_back(std::move(lower));
    s.icon_cache_bytes.push_back(std::move(*bytes));
}

// Returns a copy of the cached bytes, or "" when the icon is neither cached nor loadable.
std::string icon_bytes_lookup(Launcher& app, const std::string& name) {
    auto find_cached = [&app](const std::string& lower) -> const std::string* {
        auto it = app.state.icon_cache_index.find(lower);
        return it == app.state.icon_cache_index.end() ? nullptr : &app.state.icon_cache_bytes[it->second];
    };
    std::string lower = text::to_lower(name);
    if (const std::string* hit = find_cached(lower)) return *hit;
    // The name comes from a category file: only a plain name inside the data folder is read.
    if (!is_plain_file_name(name)) return {};
    // Misses are looked up only directly inside the data folder, although the start-up preload
    // also reaches its subfolders.
    std::string directory = app.host.system.run_directory() + "\\data\\";
    if (!app.host.files.exists(directory + name)) return {};
    icon_cache_add(app, directory, name);
    // Searched again because icon_cache_add skips a file it cannot read or that exceeds
    // max_icon_bytes.
    const std::string* hit = find_cached(lower);
    return hit ? *hit : std::string();
}

void load_settings(Launcher& app) {
    LauncherState& s = app.state;
    apply_icon_size(app);
    apply_column_count(app);
    apply_arrangement(app, keys::auto_vertical, menu_text::auto_vertical, menu_text::auto_horizontal);
    apply_arrangement(app, keys::auto_horizontal, menu_text::auto_horizontal, menu_text::auto_vertical);

    s.label_length = to_int(settings_read(app, keys::category_section, keys::label_length));
    // A stored 0 falls back to the default label length.
    if (s.label_length == 0) s.label_length = default_label_length;

    apply_flag(app, MenuName::settings, menu_text::sound_off, settings_read(app, keys::category_section, keys::sound));
    apply_flag(app, MenuName::settings, menu_text::hide_on_close,
               settings_read(app, keys::category_section, keys::hide_on_close));
    apply_flag(app, MenuName::settings, menu_text::auto_hide,
               settings_read(app, keys::category_section, keys::background_hide));
    apply_flag(app, MenuName::settings, menu_text::hotkey_at_pointer,
               settings_read(app, keys::category_section, keys::hotkey_at_pointer));

    std::string title = settings_read(app, keys::category_section, keys::title);
    if (!title.empty()) app.host.window.set_caption(title);

    std::string sound = settings_read(app, keys::category_section, keys::reminder_sound);
    // Without a stored value, the reminder sound keeps whatever it held before.
    if (!sound.empty()) s.reminder_sound = to_int(sound);

    std::string color = settings_read(app, keys::category_section, keys::back_color);
    s.back_color = color.empty() ? default_back_color : static_cast<Color>(to_int(color));

    // These three run after every state field above has been set from the file.
    apply_color_scheme(app);
    refresh_categories(app);
    check_autostart(app);
}

}  // namespace korvane
