#include "core/paths.h"

#include <array>

#include "core/text.h"

namespace korvane {

namespace {

bool is_forbidden_byte(unsigned char c) {
    if (c < 0x20) return true;
    switch (c) {
    case '\\':
    case '/':
    case ':':
    case '*':
    case '?':
    case '"':
    case '<':
    case '>':
    case '|':
        return true;
    default:
        return false;
    }
}

bool is_device_name(std::string_view name) {
    // The stem before the first "." decides: "nul.txt" opens the device just like "nul".
    std::string stem = text::to_lower(name.substr(0, name.find('.')));
    while (!stem.empty() && stem.back() == ' ')
        stem.pop_back();
    static const std::array<const char*, 4> plain = {"con", "prn", "aux", "nul"};
    for (const char* d : plain)
        if (stem == d) return true;
    if (stem.size() == 4 && (stem.compare(0, 3, "com") == 0 || stem.compare(0, 3, "lpt") == 0))
        return stem[3] >= '0' && stem[3] <= '9';
    return false;
}

// Position just after the last "\" that is a character of its own, not a trail byte.
size_t after_last_separator(std::string_view path) {
    size_t after = 0;
    for (size_t i = 0; i < path.size(); ++i) {
        auto c = static_cast<unsigned char>(path[i]);
        if (text::is_lead_byte(c) && i + 1 < path.size()) {
            ++i;
            continue;
        }
        if (c == '\\') after = i + 1;
    }
    return after;
}

} // namespace

namespace {

// The second byte of a GBK character. A lead byte before anything else is no character, and
// the byte after it counts on its own: "\x81:" would reach the system as a ":".
bool is_trail_byte(unsigned char c) {
    return c >= 0x40 && c <= 0xFE && c != 0x7F;
}

} // namespace

bool is_plain_file_name(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (size_t i = 0; i < name.size(); ++i) {
        auto c = static_cast<unsigned char>(name[i]);
        if (text::is_lead_byte(c) && i + 1 < name.size() &&
            is_trail_byte(static_cast<unsigned char>(name[i + 1]))) {
            ++i; // the second byte of a double-byte character may be "\" or "|"
            continue;
        }
        if (is_forbidden_byte(c)) return false;
    }
    // Windows drops trailing dots and spaces, which would make "a." name the file "a".
    char last = name.back();
    if (last == '.' || last == ' ') return false;
    return !is_device_name(name);
}

std::string directory_of(std::string_view path) {
    size_t after = after_last_separator(path);
    return after == 0 ? std::string() : std::string(path.substr(0, after - 1));
}

std::string file_name_of(std::string_view path) {
    return std::string(path.substr(after_last_separator(path)));
}

} // namespace korvane
