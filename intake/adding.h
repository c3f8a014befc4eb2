#pragma once
// Turning dropped files and folders into items of the open category: the name-conflict
// check, the item's section in the category file and its icon file in the data folder.
#include <string>
#include <string_view>

#include "platform/main_window.h"

namespace korvane {

class Launcher;

namespace intake_text {
inline constexpr const char* name_conflict_suffix = " 项目名称冲突！请重试。";
inline constexpr const char* icon_failed = "获取图标失败：";
inline constexpr const char* no_category = "请先选中一个类别！";
} // namespace intake_text

// The text after the last "." of a name; the whole name when it has none.
std::string extension_of(std::string_view name);
// The text before the last "." of a name; the whole name when it has none.
std::string strip_extension(std::string_view name);
// The last element of a path split on "\".
std::string last_path_element(std::string_view path);
// Square brackets cannot stand in a section name: "[" becomes "【" and "]" becomes "】".
std::string replace_brackets(std::string_view name);
// Every occurrence of the run directory and its "\" replaced by "##APP##" (case-sensitive).
std::string to_app_relative(const Launcher& app, const std::string& text);

// Installs the drop reception on the drawing surface, or installs it again (the repair).
void repair_drop_target(Launcher& app);
// One file of a drop: added unless its name is taken; the items reload after the last one.
void on_dropped_file(Launcher& app, int count, int index, const DroppedFile& file);
// The name-conflict check, then add_item_from_path.
void add_dropped_item(Launcher& app, const DroppedFile& file);
// Writes the item for path into the open category file and makes its icon file. file_name
// names the item when the path's own last element is not the name to show (a short path);
// empty means the path's last element.
void add_item_from_path(Launcher& app, const std::string& path, const std::string& file_name = "");

// Makes a new icon for an item whose icon file is gone while its target is still there, by
// adding it again from a temporary shortcut to the target. True when the item was written.
bool readd_item_with_new_icon(Launcher& app, const std::string& name, const std::string& target);

} // namespace korvane
