#pragma once
// An item's section in its category file: its keys, their order and the one place that
// writes them. Every key is written before "图标hash", which closes the section: moving an
// item cuts its section at the line of that key, so a key written after it would stay
// behind at the next move. Drops, edits, icons made again at load and any new per-item key
// all write through with_item_keys.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/files.h"

namespace korvane {

// Keys of an item's section, in the order adding writes them (a flag the user sets later is
// written before "图标hash" all the same); "图标hash" is always last.
namespace item_keys {
inline constexpr const char* target = "文件位置";
inline constexpr const char* arguments = "运行参数";
inline constexpr const char* icon_source = "图标位置";
// "T": the item always starts as administrator ("总是以管理员身份运行"); "F", anything else
// or no key: it starts as the launcher does. Written only once the user sets it.
inline constexpr const char* always_elevated = "管理员运行";
inline constexpr const char* icon_hash = "图标hash";
} // namespace item_keys

// The two values of an item's flag key.
inline constexpr const char* item_flag_on = "T";
inline constexpr const char* item_flag_off = "F";

// Keys with their values as they are to read back (the writer quotes what needs it).
using ItemKeyList = std::vector<std::pair<std::string, std::string>>;

// The text with the keys written into the section: keys the section has keep their lines,
// new ones go before "图标hash", which stays the section's last line. An empty value for a
// key the section lacks is written as an empty key.
std::string with_item_keys(std::string text, const std::string& section, const ItemKeyList& keys);

// Writes the keys into the section of the category file at path in one whole-file write.
// A file that exists but cannot be read is left alone. False when nothing was written and
// the file does not already hold those values.
[[nodiscard]] bool write_item_keys(Files& files, const std::string& path, const std::string& section,
                                   const ItemKeyList& keys);

// An item's unit in the file text: from its header line through the line break after its
// "图标hash" value. Nothing when the header, that key line or its line break is missing, or
// when the unit would reach into a following section; cutting such a text would carry other
// items along or cut a line in two.
std::optional<std::string> item_section_unit(const std::string& file, const std::string& name);

} // namespace korvane
