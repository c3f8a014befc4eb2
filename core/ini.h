#pragma once
// The launcher's INI engine. It reads and writes the settings and category files with the
// semantics of the Windows profile functions the files were made with: section and key
// names match without regard to ASCII case, a value is everything after the first "=",
// anything missing reads as "", new keys go to the end of their section and new sections
// to the end of the file, lines end with "\r\n", section names come in file order.
#include <string>
#include <string_view>
#include <vector>

namespace korvane::ini {

// One parsed file, for readers that ask many questions of the same text.
class IniDocument {
public:
    explicit IniDocument(std::string_view file_text);
    std::string value(std::string_view section, std::string_view key) const;  // "" when missing
    std::vector<std::string> section_names() const;                           // file order
    // ... implementation details
};

std::string read_value(std::string_view file_text, std::string_view section, std::string_view key);
std::vector<std::string> section_names(std::string_view file_text);
// The file text after writing section/key = value.
std::string write_value(std::string_view file_text, std::string_view section, std::string_view key,
                        std::string_view value);
// The file text without that key, or without that whole section.
std::string erase_key(std::string_view file_text, std::string_view section, std::string_view key);
std::string erase_section(std::string_view file_text, std::string_view section);

}  // namespace korvane::ini
