#pragma once
// The settings file "data.s" and every other INI file of the launcher, read and written with
// the semantics of the profile functions: every read goes to the file, a failed write is
// silent unless the caller looks at the result (or, for a command that stores several keys,
// at the count of refused writes).
#include <cstdint>
#include <string>

#include "platform/files.h"

namespace korvane {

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
} // namespace settings_keys

// Settings and category files are small; one beyond this is not ours and reads as empty.
inline constexpr std::uint64_t max_ini_file_bytes = 64u << 20;

// Profile-function reads and writes on any INI file.
std::string profile_read(const Files& files, const std::string& path, const std::string& section,
                         const std::string& key);
[[nodiscard]] bool profile_write(Files& files, const std::string& path, const std::string& section,
                                 const std::string& key, const std::string& value);

// One INI file of the launcher by its path.
class SettingsFile {
  public:
    SettingsFile(Files& files, std::string path) : files_(files), path_(std::move(path)) {}

    const std::string& path() const { return path_; }
    std::string read(const std::string& section, const std::string& key) const {
        return profile_read(files_, path_, section, key);
    }
    // False when the file could not be written; it then stays as it was. Like the profile
    // functions this says nothing: the commands the user gives tell of it, at once from the
    // result or once for several keys from refused_writes(), which counts every refusal (so
    // the result may be let go).
    bool write(const std::string& section, const std::string& key, const std::string& value) {
        if (profile_write(files_, path_, section, key, value)) return true;
        ++refused_writes_;
        return false;
    }
    // A key of the "类别数据" section, where nearly every setting lives.
    std::string read(const std::string& key) const { return read(settings_keys::category_section, key); }
    bool write(const std::string& key, const std::string& value) {
        return write(settings_keys::category_section, key, value);
    }
    // How many writes have failed so far: a command that stores several keys compares it before
    // and after, and tells the user once.
    int refused_writes() const { return refused_writes_; }

  private:
    Files& files_;
    std::string path_;
    int refused_writes_ = 0;
};

} // namespace korvane
