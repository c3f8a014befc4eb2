#include "intake/shortcuts.h"

#include "catalogue/categories.h"
#include "catalogue/items.h"
#include "core/ini.h"
#include "core/launcher.h"
#include "core/paths.h"
#include "core/settings_store.h"
#include "core/text.h"
#include "window/docking.h"

namespace korvane {

namespace {

constexpr const char* link_extension = ".lnk";

// What a shortcut of an item holds, read from its section: the target and the icon source
// with "##APP##" resolved, "null" meaning none.
struct ItemLink {
    std::string target, arguments, icon_location;
};

std::string none_for_null(std::string value) {
    return value == "null" ? std::string() : value;
}

ItemLink item_link(const Launcher& app, const ini::IniDocument& file, const std::string& name) {
    return {resolve_stored_path(app, file.value(name, item_keys::target)),
            none_for_null(file.value(name, item_keys::arguments)),
            resolve_stored_path(app, none_for_null(file.value(name, item_keys::icon_source)))};
}

ini::IniDocument read_open_category(const Launcher& app) {
    const std::string& path = app.state.category_path;
    auto text = path.empty() ? std::nullopt : app.host.files.read_all(path, max_ini_file_bytes);
    return ini::IniDocument(text.value_or(""));
}

// An item's name as the name of a file in the chosen folder: characters a file name cannot
// hold become "_", so that a name such as "..\x" never reaches outside the folder.
std::string link_file_name(const std::string& item_name) {
    std::string name;
    for (const std::string& c : text::split_characters(item_name)) {
        bool forbidden = c.size() == 1 && (static_cast<unsigned char>(c[0]) < 0x20 ||
                                           std::string_view("\\/:*?\"<>|").find(c[0]) != std::string_view::npos);
        name += forbidden ? "_" : c;
    }
    name += link_extension;
    return is_plain_file_name(name) ? name : std::string();
}

bool write_item_link(Launcher& app, const std::string& folder, const std::string& name, const ItemLink& link) {
    std::string file_name = link_file_name(name);
    if (file_name.empty()) return false;
    return write_shortcut(app, folder + "\\" + file_name, link.target, link.arguments, link.icon_location);
}

// A chosen folder may come with its "\" (a drive's root does).
std::string without_trailing_separator(std::string folder) {
    // Only a real separator goes: a final 0x5C byte may be the second half of a character.
    if (!folder.empty() && file_name_of(folder).empty()) folder.pop_back();
    return folder;
}

} // namespace

bool write_shortcut(Launcher& app, std::string file, const std::string& target, const std::string& arguments,
                    const std::string& icon_location) {
    if (!text::equals_nocase(text::right(file, 4), link_extension)) file += link_extension;
    if (app.host.files.exists(file)) app.host.files.remove_file(file);
    std::string folder = directory_of(target);
    if (folder.empty() && file_name_of(target) == target) return false;  // no "\": nothing to point at
    ShortcutSpec spec{target, folder + "\\", arguments, icon_location};
    return app.host.shell.write_shortcut(file, spec);
}

void make_item_shortcut(Launcher& app) {
    const LauncherState& s = app.state;
    if (s.selected_item < 1 || s.selected_item > static_cast<int>(s.item_names.size())) return;
    std::string folder = without_trailing_separator(modal_choose_folder(app, shortcut_text::choose_folder));
    if (folder.empty()) return;
    const std::string name = app.state.item_names[static_cast<size_t>(app.state.selected_item - 1)];
    write_item_link(app, folder, name, item_link(app, read_open_category(app), name));
}

void make_category_shortcuts(Launcher& app) {
    std::string folder = without_trailing_separator(modal_choose_folder(app, shortcut_text::choose_folder));
    if (folder.empty()) return;
    std::string category = selected_category_name(app);
    std::string target_folder = folder + "\\" + category;
    if (category.empty() || !is_plain_file_name(category) || app.host.files.exists(target_folder) ||
        !app.host.files.make_directory(target_folder)) {
        // Names the folder that could not be made, the one the user is asked to look for.
        modal_message_box(app, target_folder + shortcut_text::folder_failed);
        return;
    }
    const ini::IniDocument file = read_open_category(app);
    for (const std::string& name : file.section_names())
        if (!name.empty()) write_item_link(app, target_folder, name, item_link(app, file, name));
}

} // namespace korvane
