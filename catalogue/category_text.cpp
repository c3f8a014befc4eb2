#include "catalogue/category_text.h"

#include "core/launcher.h"
#include "core/settings_store.h"
#include "core/text.h"

namespace korvane {

namespace {
constexpr std::string_view line_break = "\r\n";
} // namespace

std::optional<std::string> read_category_text(const Launcher& app) {
    auto bytes = app.host.files.read_all(app.state.category_path, max_ini_file_bytes);
    if (!bytes || bytes->find('\0') != std::string::npos) return std::nullopt;
    return bytes;
}

int header_position(const std::string& file, const std::string& header) {
    const std::string line = header + std::string(line_break);
    if (file.compare(0, line.size(), line) == 0) return 1;
    const int found = text::find(file, std::string(line_break) + line);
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

std::optional<std::string> selected_item_name(const Launcher& app) {
    const LauncherState& s = app.state;
    if (s.selected_item < 1 || s.selected_item > static_cast<int>(s.item_names.size())) return std::nullopt;
    return s.item_names[static_cast<size_t>(s.selected_item - 1)];
}

} // namespace korvane
