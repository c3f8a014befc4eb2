#pragma once
// Starting with Windows: the string value "Korvane" under the machine's Run key, holding the
// program's full path.
#include <string>

#include "platform/dialogs.h"
#include "platform/registry.h"

namespace korvane {

namespace autostart_text {
inline constexpr const char* removed = "已去除开机启动！";
inline constexpr const char* set = "已设置开机启动！";
inline constexpr const char* failed = "错误！（请使用管理员权限运行本程序）";
inline constexpr const char* placeholder = "还没有填充代码！";
} // namespace autostart_text

inline constexpr const char* autostart_key = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr const char* autostart_value = "Korvane";

struct Autostart {
    bool on = false; // the Run value names this program ("设置开机启动" ticked)
};

struct AutostartContext {
    Autostart& autostart;
    Registry& registry;
    Dialogs& dialogs;         // the outcome is told in a plain box
    std::string program_path; // the run directory + "\" + the executable's name
};

// The value written for the program: its path in quotes, so that a path with spaces can never
// start another program ("C:\Program.exe" for "C:\Program Files\...").
std::string autostart_command(const std::string& program_path);
// Whether a stored value names the program: quoted as written now, or unquoted as earlier
// versions wrote it.
bool names_program(const std::string& stored, const std::string& program_path);

// Reads the Run value at start: the check mark shows whether it names this program.
void check_autostart(AutostartContext& c);
// "设置开机启动": removes the value when it is on, writes it when it is off, and tells the
// outcome; on failure the state stays as it was.
void toggle_autostart(AutostartContext& c);

} // namespace korvane
