#pragma once
// Shortcut files (".lnk") of the launcher's items.
#include <string>

#include "intake/intake.h"

namespace korvane {

namespace shortcut_text {
inline constexpr const char* choose_folder = "请选择保存目录：";
inline constexpr const char* folder_failed = "  目录创建失败！\r\n请检查是否存在重名文件夹";
} // namespace shortcut_text

// Writes one shortcut file: ".lnk" is appended unless the name ends in it (any case), an
// existing file of that name is replaced, the working folder is the target's folder. False
// (nothing written) for a target without a "\" or when the shell refuses.
[[nodiscard]] bool write_shortcut(Files& files, Shell& shell, std::string file, const std::string& target,
                                  const std::string& arguments, const std::string& icon_location);

// "生成快捷方式": a shortcut of the selected item in a folder the user chooses.
void make_item_shortcut(IntakeContext& c);
// "批量生成快捷方式": a folder named after the open category, with a shortcut per item.
void make_category_shortcuts(IntakeContext& c);

} // namespace korvane
