#include "catalogue/item_editing.h"

#include <optional>
#include <vector>

#include "catalogue/category_text.h"
#include "catalogue/items.h"
#include "core/ini.h"
#include "core/launcher.h"
#include "core/paths.h"
#include "core/settings_store.h"
#include "core/text.h"
#include "intake/adding.h"
#include "window/docking.h"

namespace korvane {

namespace {

constexpr const char* no_command_line = "null";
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

RenameOutcome rename_in_category_file(Launcher& app, const std::string& name, const std::string& new_name) {
    if (!is_storable_item_name(new_name)) return RenameOutcome::name_refused;
    std::optional<std::string> file = read_category_text(app);
    if (!file) return RenameOutcome::write_failed;
    if (names_another_item(*file, name, new_name)) return RenameOutcome::name_taken;
    int renamed = 0;
    const std::string changed = rename_header_lines(*file, name, new_name, renamed);
    if (renamed == 0) return RenameOutcome::header_not_found;
    return app.host.files.write_all(app.state.category_path, changed) ? RenameOutcome::done
                                                                      : RenameOutcome::write_failed;
}

void tell_rename_outcome(Launcher& app, RenameOutcome outcome) {
    namespace t = item_editing_text;
    switch (outcome) {
    case RenameOutcome::done:
        return;
    case RenameOutcome::name_refused:
        modal_message_box(app, t::name_refused);
        return;
    case RenameOutcome::name_taken:
        modal_message_box(app, t::name_taken);
        return;
    case RenameOutcome::header_not_found:
        modal_message_box(app, t::rename_unexpected);
        return;
    case RenameOutcome::write_failed:
        modal_message_box(app, t::rename_failed);
        return;
    }
}

std::string item_command_line(const Launcher& app, const std::string& name) {
    std::string arguments = category_read(app, name, item_keys::arguments);
    return arguments == no_command_line ? "" : arguments;
}

} // namespace

void rename_item(Launcher& app) {
    const auto name = selected_item_name(app);
    if (!name) {
        reload_items(app);
        return;
    }
    const auto typed = modal_input_box(app, item_editing_text::rename_prompt, "", *name);
    if (!typed) {
        reload_items(app);
        return;
    }
    const std::string new_name = trimmed(*typed);
    if (new_name == *name) return; // nothing changes, nothing to show again
    const RenameOutcome outcome = rename_in_category_file(app, *name, new_name);
    // A Ctrl click still swaps with the last offered partner, under its new name.
    if (outcome == RenameOutcome::done && app.state.drag_item_name == *name) app.state.drag_item_name = new_name;
    tell_rename_outcome(app, outcome);
    reload_items(app);
}

void edit_item_command_line(Launcher& app) {
    const auto name = selected_item_name(app);
    if (!name) return;
    std::string command_line = category_read(app, *name, item_keys::arguments);
    // Folders, pictures and documents start without parameters: they have no such key.
    if (command_line.empty()) {
        modal_message_box(app, item_editing_text::command_line_fixed);
        return;
    }
    if (command_line == no_command_line) command_line.clear();
    const auto typed = modal_input_box(app, *name + item_editing_text::command_line_prompt_suffix,
                                       item_editing_text::command_line_title, command_line);
    // Read again when the item starts: nothing to reload.
    if (typed) category_write(app, *name, item_keys::arguments, ini::value_to_store(*typed));
}

void change_item_icon(Launcher& app) {
    const auto name = selected_item_name(app);
    if (!name) return;
    IconRemake how;
    how.target = resolve_stored_path(app, category_read(app, *name, item_keys::target));
    // The chooser opens in the target's folder; the stored form with "##APP##" names no folder.
    const std::string chosen =
        modal_open_file(app, directory_of(how.target), item_editing_text::icon_dialog_title,
                        item_editing_text::icon_dialog_filter);
    if (chosen.empty()) return;
    // The remake goes through a shortcut to the target as adding would read it: the chosen
    // file as the shortcut's icon, and the item's command line, which would otherwise be lost.
    // The new icon lands in the item's own section even when adding the target would name
    // the item differently; the remembered icon location is emptied afterwards.
    how.arguments = item_command_line(app, *name);
    how.icon_location = chosen + ",0";
    how.forget_icon_location = true;
    remake_item_icon(app, *name, how);
    reload_items(app);
}

void delete_selected_item(Launcher& app) {
    const auto name = selected_item_name(app);
    if (name) {
        if (!delete_item(app, *name))
            modal_message_box(app, item_editing_text::delete_failed);
        else if (app.state.drag_item_name == *name)
            app.state.drag_item_name.clear(); // a deleted item can no longer be the partner of a swap
    }
    reload_items(app);
}

} // namespace korvane
