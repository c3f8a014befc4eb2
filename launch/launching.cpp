#include "launch/launching.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "catalogue/items.h"
#include "core/paths.h"
#include "core/text.h"
#include "intake/shortcuts.h"

namespace korvane {

namespace {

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

// The item `name` of the category file at `path`.
ItemLaunch item_launch_in(const LaunchContext& c, const std::string& path, const std::string& name) {
    auto read = [&](const char* key) { return profile_read(c.files, path, name, key); };
    ItemLaunch item;
    item.name = name;
    item.target = c.folder.resolve(read(item_keys::target));
    item.arguments = none_for_null(read(item_keys::arguments));
    item.icon_source = c.folder.resolve(none_for_null(read(item_keys::icon_source)));
    return item;
}

std::optional<ItemLaunch> item_launch(const LaunchContext& c, int index) {
    const Item* listed = item_at_index(c.catalogue, index);
    const std::string& path = c.catalogue.category_path;
    if (!listed || path.empty()) return std::nullopt;
    return item_launch_in(c, path, listed->name);
}

void tell_missing_target(LaunchContext& c, const std::string& name, const std::string& target) {
    c.boxes.message_box(name + launch_text::missing_target + target, Buttons::ok, launch_text::missing_title);
}

// Explorer named by its full path in the Windows folder (the system folder's parent): a bare
// "Explorer" would be looked for in the launcher's own folder first.
std::string explorer_program(const LaunchContext& c) {
    std::string system = c.shell.system_directory();
    std::string windows = system.empty() ? std::string() : directory_of(system.substr(0, system.size() - 1));
    return windows.empty() ? "Explorer" : "\"" + windows + "\\explorer.exe\"";
}

// Explorer's command line with the target quoted: unquoted, a path holding a comma or a
// space would be read as several arguments, or as further switches. A path cannot hold a
// double quote; a target that does is no file and is not handed on.
std::optional<std::string> explorer_select_command(const LaunchContext& c, const std::string& target) {
    if (target.find('"') != std::string::npos) return std::nullopt;
    return explorer_program(c) + " /select, \"" + target + "\"";
}

// Where the preview list stands, in window coordinates: centred on the pointer, its top a
// little above it, moved sideways as far as needed to stay inside the window (a list cut off
// at the window's edge hides the ends of the names). As tall as its entries, as far as the
// window below the list's top allows, but never less than one row.
Rect preview_list_rect(const LaunchContext& c, int width, int entry_count) {
    const Point pointer = c.system.pointer_position();
    const Rect window = c.window.bounds();
    const int centred = pointer.x - window.x - width / 2;
    const int left = std::max(0, std::min(centred, window.width - width));
    const int top = pointer.y - window.y - preview_pointer_above_top;
    const int wanted = std::max(entry_count, 1) * preview_row_height + preview_border;
    const int room = window.height - top;
    const int height = std::max(std::min(wanted, room), preview_row_height + preview_border);
    return {left, top, width, height};
}

void start_item(LaunchContext& c, const ItemLaunch& item) {
    // The shell may take its time over a target (a network path, a program that is slow to
    // start), so the start runs on a worker and the launcher stays responsive meanwhile.
    c.shell.open_in_background(item.target, item.arguments, [&c, name = item.name, target = item.target] {
        tell_missing_target(c, name, target);
    });
    c.starts.item_started(item.target);
}

} // namespace

void open_item(LaunchContext& c, int index) {
    if (auto item = item_launch(c, index)) start_item(c, *item);
}

void open_item_in(LaunchContext& c, const std::string& category_path, const std::string& name) {
    if (category_path.empty() || name.empty()) return;
    start_item(c, item_launch_in(c, category_path, name));
}

void open_selected_item(LaunchContext& c) {
    open_item(c, c.catalogue.selected_item);
}

void run_item_simulated(LaunchContext& c) {
    auto item = item_launch(c, c.catalogue.selected_item);
    if (!item) return;
    const std::string shortcut = c.system.temp_directory() + launch_text::simulated_shortcut;
    // Nothing is opened unless this shortcut was just written: an older file of that name
    // could point anywhere.
    if (write_shortcut(c.files, c.shell, shortcut, item->target, item->arguments, item->icon_source))
        c.shell.open(shortcut, "");
    c.files.remove_file(shortcut);
}

void open_item_location(LaunchContext& c) {
    auto item = item_launch(c, c.catalogue.selected_item);
    if (!item) return;
    const auto command = explorer_select_command(c, item->target);
    if (command && !item->target.empty() && c.files.exists(item->target))
        c.shell.start_program(*command, explorer_idle_wait_ms);
    else
        tell_missing_target(c, item->name, item->target);
}

void preview_item_contents(LaunchContext& c) {
    const FolderPreview& s = c.preview;
    if (!item_at_index(c.catalogue, c.catalogue.selected_item)) return;
    if (s.preview_directory.empty()) return;
    std::vector<std::string> names;
    int longest = 0;
    for (const DirEntry& entry : c.files.list_directory(s.preview_directory)) {
        if (entry.is_directory) continue;
        longest = std::max(longest, text::length(entry.name));
        names.push_back(entry.name);
    }
    const int width = preview_list_width(longest);
    c.preview_list.show_preview_list(names, preview_list_rect(c, width, static_cast<int>(names.size())));
}

void offer_folder_preview(LaunchContext& c, const std::string& folder) {
    c.preview.preview_directory = folder + "\\";
    c.preview.preview_offered = true;
}

void open_preview_entry(LaunchContext& c, const std::string& entry) {
    auto& s = c.preview;
    if (s.preview_directory.empty()) return;
    // Only a file of the listed folder is opened: the text comes from the list, which holds
    // bare file names; no entry selected gives nothing to open.
    if (!is_plain_file_name(entry)) return;
    c.shell.open(s.preview_directory + entry, "");
    close_preview(c);
    s.preview_directory.clear();
}

void close_preview(LaunchContext& c) {
    c.preview_list.hide_preview_list();
    c.preview.preview_offered = false;
    c.surface.focus_surface();
}

int preview_list_width(int longest_name_bytes) {
    const double wanted = longest_name_bytes * preview_pixels_per_byte;
    const int width =
        wanted > preview_max_width ? preview_max_width : static_cast<int>(std::trunc(wanted)) + 2;
    return std::max(width, preview_min_width);
}

} // namespace korvane
