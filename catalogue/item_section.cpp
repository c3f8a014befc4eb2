/*
 * Writes an item's keys into its section while keeping the icon-hash key last. It also cuts a
 * section out of a category file as the run from its header line through that icon-hash line, a
 * cut that works only while the icon-hash key stays last in the section.
 */
#include "catalogue/item_section.h"

#include "catalogue/category_text.h"
#include "core/ini.h"
#include "core/text.h"
#include "settings/settings_file.h"

namespace korvane {

namespace {

constexpr std::string_view line_break = "\r\n";

int byte_length(std::string_view s) {
    return static_cast<int>(s.size());
}

} // namespace

std::string with_item_keys(std::string text, const std::string& section, const ItemKeyList& keys) {
    // The icon key comes off first and is written last, so that keys new to the section land
    // before it.
    std::string icon_hash_value = ini::read_value(text, section, item_keys::icon_hash);
    text = ini::erase_key(text, section, item_keys::icon_hash);
    bool icon_hash_written = false;
    for (const auto& [key, value] : keys) {
        if (key == item_keys::icon_hash) {
            // A hash among the given keys replaces the one read and is written as given, not
            // through value_to_store.
            icon_hash_value = value;
            icon_hash_written = true;
            continue;
        }
        text = ini::write_value(text, section, key, ini::value_to_store(value));
    }
    if (icon_hash_written || !icon_hash_value.empty())
        text = ini::write_value(text, section, item_keys::icon_hash, icon_hash_value);
    return text;
}

bool write_item_keys(Files& files, const std::string& path, const std::string& section,
                     const ItemKeyList& keys) {
    if (path.empty() || section.empty() || keys.empty()) return false;
    auto text = files.read_all(path, max_ini_file_bytes);
    if (!text && files.exists(path)) return false; // unreadable: left alone
    // A file that does not exist yet starts from empty text, so the section is created.
    std::string updated = with_item_keys(text.value_or(""), section, keys);
    if (text && updated == *text) return true; // it holds those values already
    return files.write_all(path, updated);
}

std::optional<std::string> item_section_unit(const std::string& file, const std::string& name) {
    const std::string header = "[" + name + "]";
    const int start = header_position(file, header);
    if (start < 0) return std::nullopt;
    // The leading "\r\n" keeps a longer key that ends in the same name from matching. The unit
    // ends at the first icon-hash line after the header.
    const std::string hash_line = std::string(line_break) + item_keys::icon_hash + "=";
    const int hash_at = text::find(file, hash_line, start + byte_length(header));
    if (hash_at < 0) return std::nullopt;
    const int end = text::find(file, line_break, hash_at + byte_length(hash_line));
    if (end < 0) return std::nullopt;
    std::string unit =
        file.substr(static_cast<size_t>(start - 1), static_cast<size_t>(end - start) + line_break.size());
    const std::string next_header = std::string(line_break) + "[";
    // A header inside the unit means this section has no icon-hash line of its own, and the line
    // found belongs to a later section.
    if (text::find(unit, next_header) >= 0) return std::nullopt;
    return unit;
}

} // namespace korvane
