#pragma once
// The open category file as text. Moving, renaming and deleting items work on the file's
// text rather than through the profile functions: they read it whole, cut or rename whole
// lines and write it back at once.
#include <optional>
#include <string>

#include "catalogue/catalogue.h"

namespace korvane {

// The category file as text; nothing when it cannot be read or holds a zero byte, since the
// bytes after that byte would be lost on writing the text back.
std::optional<std::string> read_category_text(const CatalogueContext& c);
// The same for the category file at path.
std::optional<std::string> read_category_text(const CatalogueContext& c, const std::string& path);

// 1-based position of the header "[name]" standing on a line of its own, or -1. A header
// text that appears inside a value, or glued to the end of a longer name, is not a header.
int header_position(const std::string& file, const std::string& header);

// The file text with every header line "[from]" (on a line of its own, ended by "\r\n")
// turned into "[to]"; every other byte stays. renamed counts the lines changed.
std::string rename_header_lines(const std::string& file, const std::string& from, const std::string& to,
                                int& renamed);

// The name of the item at selected_item; nothing when it names no item.
std::optional<std::string> selected_item_name(const CatalogueContext& c);

} // namespace korvane
