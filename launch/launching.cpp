#include "launch/launching.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "catalogue/items.h"
#include "core/launcher.h"
#include "core/paths.h"
#include "core/settings_store.h"
#include "core/text.h"
#include "intake/shortcuts.h"
#include "window/docking.h"

namespace korvane {

namespace {

constexpr const char* none_stored = "null";
constexpr unsigned explorer_idle_wait_ms = 1000;
constexpr double preview_pixels_per_byte = 6.2;
constexpr int preview_max_width = 300;
constexpr int preview_min_width = 120;
constexpr int preview_pointer_above_top = 25; // the pointer lands on the list's first rows
constexpr int preview_row_height = 16;
constexpr int preview_border = 4;

// What starting an item needs from its section, with "##APP##" resolved and "null" read as
// nothing.
struct ItemLaunch {
    std::string name;
    std::string target;
    std::string arguments;
    std::string icon_source;
};

std::string stored_or_none(const std::string& value) {
    return value == none_stored ? "" : value;
}

std::optional<ItemLaunch> item_launch(const Launcher& app, int index) {
    const LauncherState& s = app.state;
    if (index < 1 || index > static_cast<int>(s.item_names.size())) return std::nullopt;
    ItemLaunch item;
    item.name = s.item_names[static_cast<size_t>(index - 1)];
    item.target = resolve_stored_path(app, category_read(app, item.name, item_keys::target));
    item.arguments = stored_or_none(category_read(app, item.name, item_keys::arguments));
    item.icon_source =
        resolve_stored_path(app, stored_or_none(category_read(app, item.name, item_keys::icon_source)));
    return item;
}

void tell_missing_target(Launcher& app, const std::string& name, const std::string& target) {
    modal_message_box(app, name + launch_text::missing_target + target, Buttons::ok,
                      launch_text::missing_title);
}

// Explorer named by its full path in the Windows folder (the system folder's parent): a bare
// "Explorer" would be looked for in the launcher's own folder first.
std::string explorer_program(const Launcher& app) {
    std::string system = app.host.shell.system_directory();
    std::string windows = system.empty() ? std::string() : directory_of(system.substr(0, system.size() - 1));
    return windows.empty() ? "Explorer" : "\"" + windows + "\\explorer.exe\"";
}

// Explorer's command line with the target quoted: unquoted, a path holding a comma or a
// space would be read as several arguments, or as further switches. A path cannot hold a
// double quote; a target that does is no file and is not handed on.
std::optional<std::string> explorer_select_command(const Launcher& app, const std::string& target) {
    if (target.find('"') != std::string::npos) return std::nullopt;
    return explorer_program(app) + " /select, \"" + target + "\"";
}

// Where the preview list stands, in window coordinates: centred on the pointer, its top a
// little above it, moved sideways as far as needed to stay inside the window (a list cut off
// at the window's edge hides the ends of the names). As tall as its entries, as far as the
// window below the list's top allows, but never less than one row.
Rect preview_list_rect(const Launcher& app, int width, int entry_count) {
    const Point pointer = app.host.system.pointer_position();
    const Rect window = app.host.window.bounds();
    const int centred = pointer.x - window.x - width / 2;
    const int left = std::max(0, std::min(centred, window.width - width));
    const int top = pointer.y - window.y - preview_pointer_above_top;
    const int wanted = std::max(entry_count, 1) * preview_row_height + preview_border;
    const int room = window.height - top;
    const int height = std::max(std::min(wanted, room), preview_row_height + preview_border);
    return {left, top, width, height};
}

} // namespace

void open_item(Launcher& app, int index) {
    auto item = item_launch(app, index);
    if (!item) return;
    // The shell may take its time over a target (a network path, a program that is slow to
    // start), so the start runs on a worker and the launcher stays responsive meanwhile.
    app.host.shell.open_in_background(
        item->target, item->arguments,
        [&app, name = item->name, target = item->target] { tell_missing_target(app, name, target); });
}

void open_selected_item(Launcher& app) {
    open_item(app, app.state.selected_item);
}

void run_item_simulated(Launcher& app) {
    auto item = item_launch(app, app.state.selected_item);
    if (!item) return;
    const std::string shortcut = app.host.system.temp_directory() + launch_text::simulated_shortcut;
    // Nothing is opened unless this shortcut was just written: an older file of that name
    // could point anywhere.
    if (write_shortcut(app, shortcut, item->target, item->arguments, item->icon_source))
        app.host.shell.open(shortcut, "");
    app.host.files.remove_file(shortcut);
}

void open_item_location(Launcher& app) {
    auto item = item_launch(app, app.state.selected_item);
    if (!item) return;
    const auto command = explorer_select_command(app, item->target);
    if (command && !item->target.empty() && app.host.files.exists(item->target))
        app.host.shell.start_program(*command, explorer_idle_wait_ms);
    else
        tell_missing_target(app, item->name, item->target);
}

void preview_item_contents(Launcher& app) {
    LauncherState& s = app.state;
    if (s.selected_item < 1 || s.selected_item > static_cast<int>(s.item_names.size())) return;
    if (s.preview_directory.empty()) return;
    std::vector<std::string> names;
    int longest = 0;
    for (const DirEntry& entry : app.host.files.list_directory(s.preview_directory)) {
        if (entry.is_directory) continue;
        longest = std::max(longest, text::length(entry.name));
        names.push_back(entry.name);
    }
    const int width = preview_list_width(longest);
    app.host.window.show_preview_list(names, preview_list_rect(app, width, static_cast<int>(names.size())));
}

void open_preview_entry(Launcher& app, const std::string& entry) {
    LauncherState& s = app.state;
    if (s.preview_directory.empty()) return;
    // Only a file of the listed folder is opened: the text comes from the list, which holds
    // bare file names; no entry selected gives nothing to open.
    if (!is_plain_file_name(entry)) return;
    app.host.shell.open(s.preview_directory + entry, "");
    close_preview(app);
    s.preview_directory.clear();
}

void close_preview(Launcher& app) {
    app.host.window.hide_preview_list();
    app.menus.set_visible(MenuName::item, menu_text::preview_contents, false);
    app.host.window.focus_surface();
}

int preview_list_width(int longest_name_bytes) {
    const double wanted = longest_name_bytes * preview_pixels_per_byte;
    const int width =
        wanted > preview_max_width ? preview_max_width : static_cast<int>(std::trunc(wanted)) + 2;
    return std::max(width, preview_min_width);
}

void Launcher::on_preview_entry_opened(const std::string& entry) {
    open_preview_entry(*this, entry);
}
void Launcher::on_preview_focus_lost() {
    close_preview(*this);
}

} // namespace korvane
