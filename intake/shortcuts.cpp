#include "intake/shortcuts.h"

#include "catalogue/categories.h"
#include "catalogue/items.h"
#include "core/ini.h"
#include "core/paths.h"
#include "core/text.h"

namespace korvane {

namespace {

constexpr const char* link_extension = ".lnk";

// What a shortcut of an item holds, read from its section: the target and the icon source
// with "##APP##" resolved, "null" meaning none.
struct ItemLink {
    std::string target, arguments, icon_location;
};

ItemLink item_link(const IntakeContext& c, const ini::IniDocument& file, const std::string& name) {
    return {c.folder.resolve(file.value(name, item_keys::target)),
            none_for_null(file.value(name, item_keys::arguments)),
            c.folder.resolve(none_for_null(file.value(name, item_keys::icon_source)))};
}

ini::IniDocument read_open_category(const IntakeContext& c) {
    const std::string& path = c.catalogue.category_path;
    auto text = path.empty() ? std::nullopt : c.files.read_all(path, max_ini_file_bytes);
    return ini::IniDocument(text.value_or(""));
}

// An item's name as the name of a file in the chosen folder: characters a file name cannot
// hold become "_", so that a name such as "..\x" never reaches outside the folder.
std::string link_file_name(const std::string& item_name) {
    std::string name;
    for (const std::string& c : text::split_characters(item_name)) {
        bool forbidden =
            c.size() == 1 && (static_cast<unsigned char>(c[0]) < 0x20 ||
                              std::string_view("\\/:*?\"<>|").find(c[0]) != std::string_view::npos);
        name += forbidden ? "_" : c;
    }
    name += link_extension;
    return is_plain_file_name(name) ? name : std::string();
}

bool write_item_link(IntakeContext& c, const std::string& folder, const std::string& name,
                     const ItemLink& link) {
    std::string file_name = link_file_name(name);
    if (file_name.empty()) return false;
    return write_shortcut(c.files, c.shell, folder + "\\" + file_name, link.target, link.arguments,
                          link.icon_location);
}

// A chosen folder may come with its "\" (a drive's root does).
std::string without_trailing_separator(std::string folder) {
    // Only a real separator goes: a final 0x5C byte may be the second half of a character.
    if (!folder.empty() && file_name_of(folder).empty()) folder.pop_back();
    return folder;
}

} // namespace

bool write_shortcut(Files& files, Shell& shell, std::string file, const std::string& target,
                    const std::string& arguments, const std::string& icon_location) {
    if (!text::equals_nocase(text::right(file, 4), link_extension)) file += link_extension;
    if (files.exists(file)) files.remove_file(file);
    std::string folder = directory_of(target);
    if (folder.empty() && file_name_of(target) == target) return false; // no "\": nothing to point at
    ShortcutSpec spec{target, folder + "\\", arguments, icon_location};
    return shell.write_shortcut(file, spec);
}

void make_item_shortcut(IntakeContext& c) {
    const Catalogue& s = c.catalogue;
    if (!item_at_index(s, s.selected_item)) return;
    std::string folder = without_trailing_separator(c.boxes.choose_folder(shortcut_text::choose_folder));
    if (folder.empty()) return;
    // Asked again: the items may have been loaded anew while the chooser was up.
    const Item* item = item_at_index(s, s.selected_item);
    if (!item) return;
    const std::string name = item->name;
    write_item_link(c, folder, name, item_link(c, read_open_category(c), name));
}

void make_category_shortcuts(IntakeContext& c) {
    std::string folder = without_trailing_separator(c.boxes.choose_folder(shortcut_text::choose_folder));
    if (folder.empty()) return;
    std::string category = selected_category_name(c.catalogue);
    std::string target_folder = folder + "\\" + category;
    if (category.empty() || !is_plain_file_name(category) || c.files.exists(target_folder) ||
        !c.files.make_directory(target_folder)) {
        // Names the folder that could not be made, the one the user is asked to look for.
        c.boxes.message_box(target_folder + shortcut_text::folder_failed);
        return;
    }
    const ini::IniDocument file = read_open_category(c);
    for (const std::string& name : file.section_names())
        if (!name.empty()) write_item_link(c, target_folder, name, item_link(c, file, name));
}

} // namespace korvane
