#pragma once
// The launcher's INI engine. It reads and writes the settings and category files with the
// semantics of the Windows profile functions the files were made with: section and key
// names match without regard to ASCII case, a value is everything after the first "=",
// anything missing reads as "", new keys go to the end of their section and new sections
// to the end of the file, lines end with "\r\n", section names come in file order.
//
// Reading, as the profile functions read:
// - a line ends at "\r\n", "\n" or a lone "\r"; a UTF-8 byte order mark at the start is skipped;
// - spaces and tabs around a line, a section name, a key and a value do not count;
// - "[name]" is a section line (the name runs to the last "]"); any other non-blank line is a
//   key line, ";" lines included: "key=value", or just "key", which reads as "";
// - one pair of enclosing double or single quotes is taken off a value;
// - the first of two sections (or keys) with the same name wins, the later one is never read;
//   keys before the first section line belong to the section named "";
// - a value or the list of section names comes back whole, however long.
// Writing edits the text in place: lines it does not change keep their bytes, line ends
// included; a replaced value keeps the text of its line up to the value. One exception keeps
// a blank line: erasing a key line that stands between a line ended by a lone "\r" and an
// empty line ended by "\n" gives the line before it "\r\n", as the two ends would otherwise
// meet and read as one. And an edit that would leave the text starting with the three bytes
// of a UTF-8 byte order mark (a key whose name begins with them, now first) puts a mark of its
// own before them, so that they still read as part of the line.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace korvane::ini {

// One parsed file, for readers that ask many questions of the same text.
class IniDocument {
  public:
    explicit IniDocument(std::string_view file_text);
    IniDocument(const IniDocument& other);
    IniDocument& operator=(const IniDocument& other);
    IniDocument(IniDocument&&) = default;
    IniDocument& operator=(IniDocument&&) = default;

    std::string value(std::string_view section, std::string_view key) const; // "" when missing
    std::vector<std::string> section_names() const;                          // file order

  private:
    // Names compare without regard to ASCII case; a double-byte character compares exactly.
    struct NameHash {
        std::size_t operator()(std::string_view name) const;
    };
    struct NameEqual {
        bool operator()(std::string_view a, std::string_view b) const;
    };
    struct KeyRef {
        std::uint32_t section;
        std::string_view name;
    };
    struct KeyHash {
        std::size_t operator()(const KeyRef& key) const;
    };
    struct KeyEqual {
        bool operator()(const KeyRef& a, const KeyRef& b) const;
    };

    void index_text();

    // Every view below points into text_, whose buffer stays put when the document moves.
    std::vector<char> text_;
    std::vector<std::string_view> listed_sections_;
    std::unordered_map<std::string_view, std::uint32_t, NameHash, NameEqual> section_index_;
    std::unordered_map<KeyRef, std::string_view, KeyHash, KeyEqual> values_; // ready to return
};

std::string read_value(std::string_view file_text, std::string_view section, std::string_view key);
std::vector<std::string> section_names(std::string_view file_text);
// The file text after writing section/key = value. Only the value's first line is written, so
// a value can never add lines of its own; a section or key name holding a line break is not
// written at all (the text comes back unchanged). Blanks before a value are not written, as
// they would not be read back.
std::string write_value(std::string_view file_text, std::string_view section, std::string_view key,
                        std::string_view value);
// What to write for a value so that reading it gives the value back: reading takes one pair of
// enclosing quotes off, so a value enclosed in quotes gets one more pair.
std::string value_to_store(std::string_view value);
// The file text without that key, or without that whole section.
std::string erase_key(std::string_view file_text, std::string_view section, std::string_view key);
std::string erase_section(std::string_view file_text, std::string_view section);

} // namespace korvane::ini
