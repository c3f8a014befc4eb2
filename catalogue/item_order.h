#pragma once
// Reordering the items of the open category. The order of the items is the order of their
// sections in the category file, so every move cuts a section's text out of the file and
// pastes it elsewhere, and writes the whole file back at once.
#include <string>
#include <string_view>

#include "catalogue/catalogue.h"

namespace korvane {

namespace item_order_text {
inline constexpr const char* write_failed = "移动失败！请重试";
inline constexpr const char* unexpected_form = "移动失败：类别文件的内容与预期不符，未做更改。";
// Holds the place of the first unit while the second takes its place; never written.
inline constexpr const char* swap_marker = "#ZUB#交换项目#ZUB#";
// After the item's name, when the category it is to join has an item of that name.
inline constexpr const char* name_conflict_suffix = " 项目名称冲突！请重试。";
} // namespace item_order_text

// The text between the first occurrence of opening and the first occurrence of closing after
// it, or "" when either is missing. "#引号" in opening and closing stands for a double quote.
std::string text_between(std::string_view text, std::string_view opening, std::string_view closing);

// The four moves of the selected item: one place up or down, to the top, to the end.
void move_item_up(CatalogueContext& c);
void move_item_down(CatalogueContext& c);
void move_item_first(CatalogueContext& c);
void move_item_last(CatalogueContext& c);

// Moves the item `name` so that it stands right before the item `before`, or last when
// `before` is empty, and selects it at its new place. An item dropped where it stands
// changes nothing.
void move_item_before(CatalogueContext& c, const std::string& name, const std::string& before);

// Moves the item `name` of the open category to the end of the category `category`: its
// section, keys and all, leaves one file for the other (its icon file stays where it is).
// When that category has an item of the same name, or either file is not as expected, the
// user is told and neither file changes; when the second write fails, the first is undone.
void move_item_to_category(CatalogueContext& c, const std::string& name, const std::string& category);

// Exchanges the selected item with the one named by drag_item_name in the category file and
// reloads the items.
void swap_items(CatalogueContext& c);

} // namespace korvane
