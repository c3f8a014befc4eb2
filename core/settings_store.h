#pragma once
// The settings file and the category files: four access operations with the semantics of
// the profile functions (every read goes to the file, a failed write is silent), the
// settings applied at start, and the in-memory icon cache.
#include <cstdint>
#include <string>

namespace korvane {

class Launcher;
class Files;

namespace settings_keys {
inline constexpr const char* category_section = "类别数据";
inline constexpr const char* window_section = "窗口数据";
inline constexpr const char* hotkey = "热键";
inline constexpr const char* icon_size = "图片大小";
inline constexpr const char* column_count = "横向图标列数";
inline constexpr const char* auto_vertical = "自动竖排";
inline constexpr const char* auto_horizontal = "自动横排";
inline constexpr const char* label_length = "项目显示长度";
inline constexpr const char* sound = "声音";
inline constexpr const char* hide_on_close = "关闭窗口时隐藏";
inline constexpr const char* background_hide = "自动后台隐藏";
inline constexpr const char* hotkey_at_pointer = "热键呼出在鼠标位置";
inline constexpr const char* title = "标题";
inline constexpr const char* reminder_sound = "提醒音";
inline constexpr const char* back_color = "背景颜色";
inline constexpr const char* category_order = "类别";
inline constexpr const char* last_opened = "上次打开";
inline constexpr const char* left = "左边";
inline constexpr const char* top = "顶边";
inline constexpr const char* width = "宽";
inline constexpr const char* height = "高";
}  // namespace settings_keys

// Settings and category files are small; one beyond this is not ours and reads as empty.
inline constexpr std::uint64_t max_ini_file_bytes = 64u << 20;

// Profile-function reads and writes on any INI file.
std::string profile_read(const Files& files, const std::string& path, const std::string& section,
                         const std::string& key);
bool profile_write(Files& files, const std::string& path, const std::string& section, const std::string& key,
                   const std::string& value);

std::string settings_read(const Launcher& app, const std::string& section, const std::string& key);
void settings_write(Launcher& app, const std::string& section, const std::string& key, const std::string& value);
std::string category_read(const Launcher& app, const std::string& section, const std::string& key);
void category_write(Launcher& app, const std::string& section, const std::string& key, const std::string& value);

void icon_cache_add(Launcher& app, const std::string& directory, const std::string& name);
std::string icon_bytes_lookup(Launcher& app, const std::string& name);

void load_settings(Launcher& app);

}  // namespace korvane
