#pragma once
// The item menu's commands that change the selected item: its name, its command line, its
// icon, whether it starts as administrator, and deleting it.
#include <string>

#include "catalogue/catalogue.h"

namespace korvane {

namespace item_editing_text {
inline constexpr const char* rename_prompt = "新项目名称：";
inline constexpr const char* rename_failed = "改名失败！请重试";
inline constexpr const char* name_refused = "项目名称不能为空，也不能包含 [、] 或 #@#@#！";
inline constexpr const char* name_taken = "已有同名项目，无法改名！";
inline constexpr const char* rename_unexpected = "改名失败：类别文件的内容与预期不符，未做更改。";
inline constexpr const char* command_line_fixed = "该项目不能够修改命令行！";
inline constexpr const char* command_line_prompt_suffix = " 的命令行：";
inline constexpr const char* command_line_title = "修改项目命令行";
inline constexpr const char* delete_failed = "删除失败！请重试";
// A change the category file refused (save_failure_message): what was not saved, then what
// the item keeps.
inline constexpr const char* command_line_unsaved = "命令行没有保存";
inline constexpr const char* command_line_unsaved_then = "项目仍按原来的命令行运行。";
inline constexpr const char* icon_unsaved = "新图标没有保存";
inline constexpr const char* icon_unsaved_then = "项目仍显示原来的图标。";
inline constexpr const char* always_elevated_unsaved = "“总是以管理员身份运行”没有保存";
inline constexpr const char* always_elevated_unsaved_then = "项目仍按原来的方式运行。";
inline constexpr const char* icon_dialog_title = "选择图标文件";
inline constexpr const char* icon_dialog_filter =
    "图像文件(*.bmp;*.jpg;*.jpeg;*.ico)|*.bmp;*.jpg;*.jpeg;*.ico";
} // namespace item_editing_text

void rename_item(CatalogueContext& c);
void edit_item_command_line(CatalogueContext& c);
void change_item_icon(CatalogueContext& c);
void delete_selected_item(CatalogueContext& c);
// "总是以管理员身份运行": switches the selected item's flag and stores it at once.
void toggle_always_elevated(CatalogueContext& c);

} // namespace korvane
