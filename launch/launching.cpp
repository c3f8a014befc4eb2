#include "launch/launching.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "catalogue/item_section.h"
#include "catalogue/items.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/text.h"

namespace korvane {

namespace {

// The list's measures, at 96 DPI.
constexpr double preview_pixels_per_byte = 6.2;
constexpr int preview_max_width = 300;
constexpr int preview_min_width = 120;
constexpr int preview_pointer_above_top = 25; // the pointer lands on the list's first rows
constexpr int preview_row_height = 16;
constexpr int preview_border = 4;
constexpr const char* elevating_verb = "runas";

// What starting an item needs from its section, with "##APP##" resolved and "null" read as
// nothing.
struct ItemLaunch {
    std::string category_path;
    std::string name;
    std::string target;
    std::string arguments;
    std::string icon_source;
    bool always_elevated = false;
};

// The item `name` of the category file at `path`.
ItemLaunch item_launch_in(const LaunchContext& c, const std::string& path, const std::string& name) {
    auto read = [&](const char* key) { return profile_read(c.files, path, name, key); };
    ItemLaunch item;
    item.category_path = path;
    item.name = name;
    item.target = c.folder.resolve(read(item_keys::target));
    item.arguments = none_for_null(read(item_keys::arguments));
    item.icon_source = c.folder.resolve(none_for_null(read(item_keys::icon_source)));
    item.always_elevated = read(item_keys::always_elevated) == item_flag_on;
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

// The plain start: the shell's "open" on the target in its own folder. A folder target gets
// its parent, which Explorer opening the folder does not mind. The shell tells its own
// failures, as when the file is opened in Explorer.
ShellStart plain_start(const ItemLaunch& item) {
    ShellStart start;
    start.file = item.target;
    start.parameters = item.arguments;
    start.working_directory = working_folder_of(item.target);
    start.must_exist = item.target;
    return start;
}

// The start as administrator. A program has the verb "runas"; a document seldom has it, so
// the program that opens it is started elevated with the document as its argument (a type
// with no such program goes to the shell as it is, which says what is wrong). The launcher
// tells the failures itself, once.
ShellStart elevated_start(LaunchContext& c, const ItemLaunch& item) {
    ShellStart start = plain_start(item);
    if (c.files.is_directory(item.target)) return start; // a folder opens as it always does
    start.verb = elevating_verb;
    start.quiet = true;
    if (c.shell.has_verb(item.target, elevating_verb)) return start;
    const std::string program = c.shell.program_for(item.target);
    if (program.empty()) return start;
    start.file = program;
    start.parameters = command_line_argument(item.target);
    return start;
}

void on_start_done(LaunchContext& c, const std::string& underway, const ItemLaunch& item, bool tells_failures,
                   const StartResult& result) {
    c.starts.items.erase(underway);
    switch (result.outcome) {
    case StartOutcome::missing:
        tell_missing_target(c, item.name, item.target);
        return;
    case StartOutcome::failed:
        if (tells_failures)
            c.boxes.message_box(item.name + "\r\n" + result.message, Buttons::ok, launch_text::missing_title);
        return;
    case StartOutcome::started:
    case StartOutcome::cancelled: // the user said no to the prompt: nothing to tell
        return;
    }
}

enum class Elevation { as_stored, always };

void start_item(LaunchContext& c, const ItemLaunch& item, Elevation elevation) {
    // Once per item until the shell has answered: keys held down repeat far faster than an
    // elevation prompt is answered.
    const std::string underway = item.category_path + "\n" + item.name;
    if (!c.starts.items.insert(underway).second) return;
    const bool elevated = elevation == Elevation::always || item.always_elevated;
    const ShellStart start = elevated ? elevated_start(c, item) : plain_start(item);
    // The shell may take its time over a target (a network path, a program that is slow to
    // start, the prompt), so the start runs on a worker and the launcher stays responsive.
    c.shell.start_in_background(start, [&c, underway, item, quiet = start.quiet](const StartResult& result) {
        on_start_done(c, underway, item, quiet, result);
    });
    c.start_log.item_started(item.target);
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
    const DisplayScale& scale = c.scale;
    const int top = pointer.y - window.y - scale.scaled(preview_pointer_above_top);
    const int row = scale.scaled(preview_row_height), border = scale.scaled(preview_border);
    const int wanted = clamp_to_int(static_cast<long long>(std::max(entry_count, 1)) * row + border);
    const int room = window.height - top;
    const int height = std::max(std::min(wanted, room), row + border);
    return {left, top, width, height};
}

} // namespace

void open_item(LaunchContext& c, int index) {
    if (auto item = item_launch(c, index)) start_item(c, *item, Elevation::as_stored);
}

void open_item_in(LaunchContext& c, const std::string& category_path, const std::string& name) {
    if (category_path.empty() || name.empty()) return;
    start_item(c, item_launch_in(c, category_path, name), Elevation::as_stored);
}

void open_selected_item(LaunchContext& c) {
    open_item(c, c.catalogue.selected_item);
}

void open_selected_item_elevated(LaunchContext& c) {
    if (auto item = item_launch(c, c.catalogue.selected_item)) start_item(c, *item, Elevation::always);
}

void run_item_simulated(LaunchContext& c) {
    auto item = item_launch(c, c.catalogue.selected_item);
    if (!item) return;
    const std::string shortcut = c.system.temp_directory() + launch_text::simulated_shortcut;
    // Nothing is opened unless this shortcut was just written: an older file of that name
    // could point anywhere.
    c.files.remove_file(shortcut);
    const std::string folder = working_folder_of(item->target);
    if (folder.empty()) return; // no "\": nothing for a shortcut to point at
    // A working folder that is gone would stop the shortcut from starting at all. A drive's
    // root has its "\" already (a last byte 0x5C may be half of a character, and is not one).
    ShortcutSpec spec{item->target, "", item->arguments, item->icon_source};
    if (c.files.is_directory(folder))
        spec.working_directory = file_name_of(folder).empty() ? folder : folder + "\\";
    if (c.shell.write_shortcut(shortcut, spec)) c.shell.open(shortcut, "");
    c.files.remove_file(shortcut);
}

void open_item_location(LaunchContext& c) {
    auto item = item_launch(c, c.catalogue.selected_item);
    if (!item) return;
    if (item->target.empty() || !c.files.exists(item->target)) {
        tell_missing_target(c, item->name, item->target);
        return;
    }
    c.shell.show_in_folder(item->target);
}

ElevationMenuState elevation_menu_state(const LaunchContext& c) {
    auto item = item_launch(c, c.catalogue.selected_item);
    if (!item) return {};
    return {!c.files.is_directory(item->target), item->always_elevated};
}

std::string working_folder_of(const std::string& target) {
    std::string folder = directory_of(target);
    if (!folder.empty() && folder.back() == ':') folder += "\\";
    return folder;
}

std::string command_line_argument(const std::string& text) {
    std::string quoted = "\"";
    int backslashes = 0;
    // By characters: the second byte of a double-byte character may be 0x5C and is no "\".
    for (const std::string& ch : text::split_characters(text)) {
        if (ch == "\\") {
            ++backslashes;
        } else if (ch == "\"") {
            quoted.append(static_cast<size_t>(backslashes) + 1, '\\');
            backslashes = 0;
        } else {
            backslashes = 0;
        }
        quoted += ch;
    }
    quoted.append(static_cast<size_t>(backslashes), '\\');
    return quoted + "\"";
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
    const int width = c.scale.scaled(preview_list_width(longest));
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
