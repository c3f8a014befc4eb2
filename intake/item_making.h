#pragma once
// Turning a file or folder into an item of the open category: its icon file in the data
// folder and the keys of its section, and the icon of an item made again.
#include <string>
#include <string_view>

#include "catalogue/item_order.h"
#include "intake/intake.h"

namespace korvane {

namespace intake_text {
// The same message as an item dragged into a category that has its name.
inline constexpr const char* name_conflict_suffix = item_order_text::name_conflict_suffix;
inline constexpr const char* icon_failed = "获取图标失败：";
inline constexpr const char* no_category = "请先选中一个类别！";
// A dropped file whose name the launcher cannot keep (no GBK form, not even a short one).
inline constexpr const char* unnamable_suffix = " 无法添加：文件名中含有无法保存的字符。";
} // namespace intake_text

// The text after the last "." of a name; the whole name when it has none.
std::string extension_of(std::string_view name);
// The text before the last "." of a name; the whole name when it has none.
std::string strip_extension(std::string_view name);
// Square brackets cannot stand in a section name: "[" becomes "【" and "]" becomes "】".
std::string replace_brackets(std::string_view name);

// An item's section as adding makes it: the keys in the order they are written, "图标hash"
// always last (moving and deleting items cut sections at that line).
struct ItemKeys {
    std::string section; // empty: nothing to write
    ItemKeyList keys;
    // Not even the launcher's own icon could be written: the data folder takes no files, and
    // nothing is to be written for the item.
    bool icon_unwritable = false;
};

// Makes the icon file for path in the data folder and the keys of its item, telling the user
// when no icon could be had (the generic icon is taken then: every item made has an icon
// file that exists and is not empty; when even that cannot be written, there are no keys).
// file_name names the item when the path's own last element is not the name to show (a short
// path, a temporary shortcut); empty means the path's last element.
ItemKeys make_item_from_path(IntakeContext& c, const std::string& path, const std::string& file_name = "");

// make_item_from_path and write_item_keys (catalogue/item_section.h): the item for path in the open category.
// Returns the section written ("" when nothing was).
std::string add_item_from_path(IntakeContext& c, const std::string& path, const std::string& file_name = "");

// Gives the item `name` a fresh icon file, writing the new keys into its own section (never
// a second item, whatever name adding the target would give it). True when the section was
// written. The previous icon file is left in place.
[[nodiscard]] bool remake_item_icon(IntakeContext& c, const std::string& name, const IconRemake& how);

// Makes the file the user chose the icon of the item `name` of the open category
// (IconRemaker::take_chosen_icon): a file that loads as a picture, as a dropped picture does,
// becomes a thumbnail ".bmp"; an icon file, a program, a library (and any other file that is
// no picture) gives its first icon as adding a shortcut with that icon would. The new icon file
// never replaces a file that exists, and is removed again when the section refuses it. A file
// that gives no icon is told here, by its own name.
ChosenIcon take_chosen_icon(IntakeContext& c, const std::string& name, const std::string& file);

// make_item_from_path for a drop: the icon file is handed to writer when there is one, and
// ticket is its write (0: written already, or nothing to write).
ItemKeys make_item(IntakeContext& c, const std::string& path, const std::string& file_name,
                   IconWriter* writer, IconWriter::Ticket& ticket);

} // namespace korvane
