#include "settings/settings_file.h"

#include "core/ini.h"

namespace korvane {

std::string profile_read(const Files& files, const std::string& path, const std::string& section,
                         const std::string& key) {
    auto text = files.read_all(path, max_ini_file_bytes);
    return text ? ini::read_value(*text, section, key) : std::string();
}

bool profile_write(Files& files, const std::string& path, const std::string& section, const std::string& key,
                   const std::string& value) {
    auto text = files.read_all(path, max_ini_file_bytes);
    // A file that exists but cannot be read is left alone rather than replaced by one key.
    if (!text && files.exists(path)) return false;
    std::string updated = ini::write_value(text.value_or(""), section, key, value);
    // The file holds that value already: there is nothing to write (the start stores the
    // category it opens, which is nearly always the one stored).
    if (text && updated == *text) return true;
    return files.write_all(path, updated);
}

} // namespace korvane
