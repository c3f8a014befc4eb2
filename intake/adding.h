#pragma once
// Turning dropped files and folders into items of the open category: the name-conflict
// check, the item's section in the category file and its icon file in the data folder.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "intake/intake.h"
#include "platform/main_window.h"

namespace korvane {

namespace intake_text {
inline constexpr const char* name_conflict_suffix = " 项目名称冲突！请重试。";
inline constexpr const char* icon_failed = "获取图标失败：";
inline constexpr const char* no_category = "请先选中一个类别！";
// A dropped file whose name the launcher cannot keep (no GBK form, not even a short one).
inline constexpr const char* unnamable_suffix = " 无法添加：文件名中含有无法保存的字符。";
// Files of a drop that the data folder refused (save_failure_message), said once per drop;
// their number stands between the prefix and the suffix.
inline constexpr const char* unsaved_prefix = "拖入的文件中有 ";
inline constexpr const char* unsaved_suffix = " 个没有添加为项目";
inline constexpr const char* unsaved_then = "类别里原有的项目不受影响。";
// In the top bar while a drop of several files is added: the files handled and their number
// stand after it ("正在添加 37/1000").
inline constexpr const char* adding_progress = "正在添加 ";
} // namespace intake_text

// The text after the last "." of a name; the whole name when it has none.
std::string extension_of(std::string_view name);
// The text before the last "." of a name; the whole name when it has none.
std::string strip_extension(std::string_view name);
// Square brackets cannot stand in a section name: "[" becomes "【" and "]" becomes "】".
std::string replace_brackets(std::string_view name);

// Installs the drop reception on the drawing surface, or installs it again (the repair).
void repair_drop_target(IntakeContext& c);
// One file of a drop: added unless its name is taken. The items go into the category file in
// batches (drop_batch_items items, or what drop_batch_ms gathered, in one write each), in the
// category that was open when the drop began; the window answers between files at least every
// drop_dispatch_ms. Each item's icon file is made in memory and written once, by a worker
// while the next files are read; a batch waits for the icon files of its items before the
// category file names them (an item whose icon file was refused is left out, and counted with
// the drop's refusals). The top bar counts the files at every batch; the items reload at a batch
// while new ones land in sight (at most every drop_reload_ms), and after the last file, when
// files the data folder refused are told of, once for the whole drop.
void on_dropped_file(IntakeContext& c, int count, int index, const DroppedFile& file);
inline constexpr std::size_t drop_batch_items = 100;
inline constexpr std::uint32_t drop_batch_ms = 250;
inline constexpr std::uint32_t drop_dispatch_ms = 20;
inline constexpr std::uint32_t drop_reload_ms = 1000;
// Workers writing the icon files of a drop while the next files are read, and how many icon
// files may wait for them (then the reading waits until a quarter of them are left): a batch
// waits for so many writes at most.
inline constexpr int drop_icon_writers = 2;
inline constexpr std::size_t drop_icon_writes_ahead = 48;
// The name-conflict check against the batch's names, then make_item_from_path, the item added
// to the batch. False when the data folder refused the item's files (nothing of it is to be
// written); a refusal for other reasons is told at once.
bool add_dropped_item(IntakeContext& c, DropBatch& batch, const DroppedFile& file);
// Writes what the drops under way have gathered, before the launcher ends.
void save_dropped_items(IntakeContext& c);
// "正在添加 37/1000" while a drop of several files runs, else "".
std::string drop_progress_text(const Intake& intake);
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

} // namespace korvane
