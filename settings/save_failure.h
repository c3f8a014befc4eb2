#pragma once
// What the launcher says when a change the user asked for could not be written into the data
// folder: what was not saved and the likely reasons, then what becomes of the change. Each
// command names its own change; the reasons, and the words for a refused choice of the "设置"
// and "显示" menus, are shared here.
#include <string>
#include <string_view>

namespace korvane {

namespace save_failure_text {
inline constexpr const char* reasons = "（磁盘已满，或文件只读、被占用）";
// A menu choice that the settings file refused: it holds for this run all the same.
inline constexpr const char* choice = "设置没有写入文件 data.s";
inline constexpr const char* choice_kept = "这次的更改在程序运行期间照常有效，下次启动时恢复原来的设置。";
} // namespace save_failure_text

// what + the reasons + "。" and a line break + what becomes of the change.
std::string save_failure_message(std::string_view what, std::string_view then);

} // namespace korvane
