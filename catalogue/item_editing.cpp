#include "catalogue/item_editing.h"

#include <optional>
#include <vector>

#include "catalogue/category_text.h"
#include "catalogue/items.h"
#include "core/ini.h"
#include "core/paths.h"
#include "core/text.h"
#include "settings/save_failure.h"

namespace korvane {

namespace {

// Separates the category names in the settings; an item name holding it is refused as well.
constexpr const char* list_separator = "#@#@#";

std::string trimmed(const std::string& s) {
    // Spaces and tabs are never the second byte of a double-byte character.
    const size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    const size_t last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

// A name that can head a section: brackets would cut the header short, a line break would
// split it, and blanks around it are not read back (the item would lose its header).
bool is_storable_item_name(const std::string& name) {
    if (name.empty()) return false;
    for (const char* bad : {"[", "]", "\r", "\n", list_separator})
        if (text::find(name, bad) >= 0) return false;
    return true;
}

// True when another section of the file already has this name. Section names are matched
// without regard to case when the file is read, so "Foo" would shadow "foo".
bool names_another_item(const std::string& file, const std::string& current, const std::string& wanted) {
    for (const std::string& section : ini::section_names(file))
        if (section != current && text::equals_nocase(section, wanted)) return true;
    return false;
}

// What a rename did: reported to the user unless it is done.
enum class RenameOutcome { done, name_refused, name_taken, header_not_found, write_failed };

RenameOutcome rename_in_category_file(CatalogueContext& c, const std::string& name,
                                      const std::string& new_name) {
    if (!is_storable_item_name(new_name)) return RenameOutcome::name_refused;
    std::optional<std::string> file = read_category_text(c);
    if (!file) return RenameOutcome::write_failed;
    if (names_another_item(*file, name, new_name)) return RenameOutcome::name_taken;
    int renamed = 0;
    const std::string changed = rename_header_lines(*file, name, new_name, renamed);
    if (renamed == 0) return RenameOutcome::header_not_found;
    return c.files.write_all(c.catalogue.category_path, changed) ? RenameOutcome::done
                                                                 : RenameOutcome::write_failed;
}

void tell_rename_outcome(CatalogueContext& c, RenameOutcome outcome) {
    namespace t = item_editing_text;
    switch (outcome) {
    case RenameOutcome::done:
        return;
    case RenameOutcome::name_refused:
        c.boxes.message_box(t::name_refused);
        return;
    case RenameOutcome::name_taken:
        c.boxes.message_box(t::name_taken);
        return;
    case RenameOutcome::header_not_found:
        c.boxes.message_box(t::rename_unexpected);
        return;
    case RenameOutcome::write_failed:
        c.boxes.message_box(t::rename_failed);
        return;
    }
}

} // namespace

void rename_item(CatalogueContext& c) {
    const auto name = selected_item_name(c);
    if (!name) {
        reload_items(c);
        return;
    }
    const auto typed = c.boxes.input_box(item_editing_text::rename_prompt, "", *name);
    if (!typed) {
        reload_items(c);
        return;
    }
    const std::string new_name = trimmed(*typed);
    if (new_name == *name) return; // nothing changes, nothing to show again
    const RenameOutcome outcome = rename_in_category_file(c, *name, new_name);
    // A Ctrl click still swaps with the last offered partner, under its new name.
    if (outcome == RenameOutcome::done && c.catalogue.drag_item_name == *name)
        c.catalogue.drag_item_name = new_name;
    tell_rename_outcome(c, outcome);
    reload_items(c);
}

void edit_item_command_line(CatalogueContext& c) {
    const auto name = selected_item_name(c);
    if (!name) return;
    std::string command_line = category_read(c, *name, item_keys::arguments);
    // Folders, pictures and documents start without parameters: they have no such key.
    if (command_line.empty()) {
        c.boxes.message_box(item_editing_text::command_line_fixed);
        return;
    }
    if (command_line == stored_none) command_line.clear();
    const auto typed = c.boxes.input_box(*name + item_editing_text::command_line_prompt_suffix,
                                         item_editing_text::command_line_title, command_line);
    // Read again when the item starts: nothing to reload.
    if (typed && !category_write(c, *name, item_keys::arguments, *typed))
        c.boxes.message_box(save_failure_message(item_editing_text::command_line_unsaved,
                                                 item_editing_text::command_line_unsaved_then));
}

void toggle_always_elevated(CatalogueContext& c) {
    const auto name = selected_item_name(c);
    // An item the file no longer holds gets no section of the flag alone.
    if (!name || category_read(c, *name, item_keys::target).empty()) return;
    const bool on = category_read(c, *name, item_keys::always_elevated) == item_flag_on;
    // Read again when the item starts, and for the check mark when the menu comes up.
    if (!category_write(c, *name, item_keys::always_elevated, on ? item_flag_off : item_flag_on))
        c.boxes.message_box(save_failure_message(item_editing_text::always_elevated_unsaved,
                                                 item_editing_text::always_elevated_unsaved_then));
}

void change_item_icon(CatalogueContext& c) {
    const auto name = selected_item_name(c);
    if (!name) return;
    // The chooser opens in the target's folder; the stored form with "##APP##" names no folder.
    const std::string target = c.folder.resolve(category_read(c, *name, item_keys::target));
    const std::string chosen = c.boxes.open_file(directory_of(target), item_editing_text::icon_dialog_title,
                                                 item_editing_text::icon_dialog_filter);
    if (chosen.empty()) return;
    // The icon goes into the item's own section; its name, target and command line stay.
    // A file that gives no icon has been told of by the remaker.
    if (c.remaker.take_chosen_icon(*name, chosen) == ChosenIcon::unsaved)
        c.boxes.message_box(
            save_failure_message(item_editing_text::icon_unsaved, item_editing_text::icon_unsaved_then));
    reload_items(c);
}

void delete_selected_item(CatalogueContext& c) {
    const auto name = selected_item_name(c);
    if (name) {
        if (!delete_item(c, *name))
            c.boxes.message_box(item_editing_text::delete_failed);
        else if (c.catalogue.drag_item_name == *name)
            c.catalogue.drag_item_name.clear(); // a deleted item can no longer be the partner of a swap
    }
    reload_items(c);
}

} // namespace korvane
