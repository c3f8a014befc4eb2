#include "platform/win32/win32_shell.h"

namespace korvane::win32 {

// Being built.
std::string Win32Shell::icon_group(const std::string&, int) { return {}; }
std::optional<image::Pixels> Win32Shell::icon_by_index(const std::string&, int) { return std::nullopt; }
std::optional<image::Pixels> Win32Shell::thumbnail(const std::string&, int, int) { return std::nullopt; }
std::optional<ShortcutLink> Win32Shell::read_shortcut(const std::string&) { return std::nullopt; }
bool Win32Shell::write_shortcut(const std::string&, const ShortcutSpec&) { return false; }
void Win32Shell::open(const std::string&, const std::string&) {}
void Win32Shell::open_in_background(const std::string&, const std::string&, std::function<void()>) {}
bool Win32Shell::start_program(const std::string&, unsigned) { return false; }
std::string Win32Shell::system_directory() const { return {}; }

} // namespace korvane::win32
