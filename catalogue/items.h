#pragma once
// The items of the open category: loading them with their icons, and their cells in the grid.
#include <cstddef>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/item_section.h"

namespace korvane {

namespace item_text {
inline constexpr const char* vanished_suffix = " 项目文件不存在！是否删除项目？";
inline constexpr const char* vanished_title = "读取错误";
} // namespace item_text

// The size every item cell has, in the window's pixels (the icon size and 7 pixels a
// character of the label length are 96-DPI measures, scaled as a whole in 64 bits), and the
// cell of the section at 0-based position p.
struct CellSize {
    int width = 0, height = 0;
};
CellSize item_cell_size(int icon_size, int label_length, const DisplayScale& scale);
// The size an item's icon is drawn at, and decoded at: the chosen size (a 96-DPI measure) at
// the window's scale, never below one pixel. A picture is shrunk once to it from the largest
// image of its icon file, never stretched up from a smaller one.
int item_icon_size(const DisplayScale& scale, int icon_size);
Rect item_cell(CellSize size, int position, bool vertical, int column_count, int row_count);

void reload_items(CatalogueContext& c);
// reload_items without the reload sound, for showing progress in the middle of an operation.
void reload_items_quietly(CatalogueContext& c);
// Gives the item at a 0-based index its picture and looks for its target, when that is still
// to come; true when it was.
bool complete_item_look(CatalogueContext& c, std::size_t index);
// The same for an item held elsewhere (an item of another category that a search shows).
bool complete_look(CatalogueContext& c, Item& item);
// The item gives its picture back; its look is to come again.
void let_go_item_picture(Item& item);
// Whether the cell at a 0-based grid place shows in the window when it is not scrolled: while
// a drop's new items land there, reloading shows them; past it, the count in the top bar shows
// the work.
bool grid_place_in_sight(const CatalogueContext& c, int place);
// The number of items the category of a 1-based tab shows when open: the open category's as
// loaded, another's as its file names them now (read_items_of); 0 for no tab or no file.
int category_item_count(const CatalogueContext& c, int tab);

// The items of several category files as a load would show them: by name in the order of
// their sections, with their icon files and resolved targets, their looks still to come and
// no cells. A section whose icon file is missing is left out (a load repairs it or asks);
// nothing is written and nothing is asked. A file that cannot be read has no items.
std::vector<std::vector<Item>> read_items_of(const CatalogueContext& c,
                                             const std::vector<std::string>& texts);
void relayout_items(CatalogueContext& c);
void layout_items(CatalogueContext& c);
// Deletes the item's icon file and removes its section from the open category file. True when
// the category file was written. It does not reload: its callers do.
[[nodiscard]] bool delete_item(CatalogueContext& c, const std::string& name);

} // namespace korvane
