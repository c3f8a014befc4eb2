/*
 * Reads the open category file as raw text and finds or renames section headers only as whole
 * lines ended by "\r\n". This lets callers cut the text and write it back byte for byte.
 */
#include "catalogue/category_text.h"

#include "core/text.h"
#include "settings/settings_file.h"

namespace korvane {

namespace {
constexpr std::string_view line_break = "\r\n";
} // namespace

std::optional<std::string> read_category_text(const CatalogueContext& c) {
    return read_category_text(c, c.catalogue.category_path);
}

std::optional<std::string> read_category_text(const CatalogueContext& c, const std::string& path) {
    auto bytes = c.files.read_all(path, max_ini_file_bytes);
    if (!bytes || bytes->find('\0') != std::string::npos) return std::nullopt;
    return bytes;
}

int header_position(const std::string& file, const std::string& header) {
    const std::string line = header + std::string(line_break);
    // A header on the very first line has no "\r\n" before it, so it is checked on its own, at
    // position 1.
    if (file.compare(0, line.size(), line) == 0) return 1;
    const int found = text::find(file, std::string(line_break) + line);
    // Anywhere else the header must sit between two "\r\n". In "[A]\r\nx=1\r\n[B]\r\n" the search
    // for "[B]" finds the break at 9, and 9 + 2 = 11 is where "[B]" starts.
    return found < 0 ? -1 : found + static_cast<int>(line_break.size());
}

std::string rename_header_lines(const std::string& file, const std::string& from, const std::string& to,
                                int& renamed) {
    renamed = 0;
    const std::string old_header = "[" + from + "]";
    const std::string new_header = "[" + to + "]";
    std::string result;
    result.reserve(file.size());
    // Line by line: "\r" and "\n" are never the second byte of a double-byte character, so
    // every line starts on a character boundary.
    size_t start = 0;
    while (start < file.size()) {
        const size_t end = file.find(line_break, start);
        if (end == std::string::npos) {
            result.append(file, start, std::string::npos); // a last line without "\r\n" stays as it is
            break;
        }
        const std::string_view line(file.data() + start, end - start);
        // The line is matched whole and with case. A header that ends the file without "\r\n" is
        // kept by the branch above and not counted.
        if (line == old_header) {
            result += new_header;
            ++renamed;
        } else {
            result += line;
        }
        result += line_break;
        start = end + line_break.size();
    }
    return result;
}

std::optional<std::string> selected_item_name(const CatalogueContext& c) {
    const auto& s = c.catalogue;
    const Item* item = item_at_index(s, s.selected_item);
    if (!item) return std::nullopt;
    return item->name;
}

} // namespace korvane
