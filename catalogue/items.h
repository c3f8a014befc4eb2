#pragma once
// The items of the open category: loading them with their icons, and their cells in the grid.
#include <string>

#include "platform/canvas.h"

namespace korvane {

class Launcher;

// Keys of an item's section in its category file.
namespace item_keys {
inline constexpr const char* target = "文件位置";
inline constexpr const char* arguments = "运行参数";
inline constexpr const char* icon_source = "图标位置";
inline constexpr const char* icon_hash = "图标hash";
} // namespace item_keys

// Stands for the run directory and its trailing "\" inside stored paths.
inline constexpr const char* run_directory_marker = "##APP##";

namespace item_text {
inline constexpr const char* vanished_suffix = " 项目文件不存在！是否删除项目？";
inline constexpr const char* vanished_title = "读取错误";
} // namespace item_text

// The size every item cell has, and the cell of the section at 0-based position p.
struct CellSize {
    int width = 0, height = 0;
};
CellSize item_cell_size(int icon_size, int label_length);
Rect item_cell(CellSize size, int position, bool vertical, int column_count, int row_count);

// A stored path with every "##APP##" replaced by the run directory and "\".
std::string resolve_stored_path(const Launcher& app, const std::string& stored);

void reload_items(Launcher& app);
// reload_items without the reload sound, for showing progress in the middle of an operation.
void reload_items_quietly(Launcher& app);
void relayout_items(Launcher& app);
void layout_items(Launcher& app);
// Deletes the item's icon file and removes its section from the open category file. True when
// the category file was written. It does not reload: its callers do.
bool delete_item(Launcher& app, const std::string& name);

} // namespace korvane
