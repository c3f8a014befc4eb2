#pragma once
// Every rectangle of the window, computed here once: the top-bar buttons, the tab column and
// its tabs, the items area and each item's place with scrolling. Painting draws at these
// places and the pointer's hit tests look there, so both always agree. Every measure below is
// given at 96 DPI and laid out scaled by the window's DisplayScale (rounded to nearest, as
// DisplayScale::scaled says); the catalogue's cells and tab column are in the window's pixels
// already.
#include "appearance/display_scale.h"
#include "appearance/metrics.h"
#include "catalogue/catalogue.h"
#include "catalogue/items.h"
#include "core/values.h"
#include "window/window_room.h"

namespace korvane {

struct Corners {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// A zone for the hit tests: its left and top, and how far it reaches right and down from
// them. For most zones the reach is a width and a height; a top-bar button's zone reaches as
// far as its painted right and bottom edges measure from the surface's corner, so that it
// runs on to the right, and the buttons are tested from the right.
struct Zone {
    int x = 0, y = 0, reach_x = 0, reach_y = 0;
};

// A top-bar button's painted highlight on a surface surface_width pixels wide; empty for a
// number that names no button.
Corners top_bar_button(const DisplayScale& scale, TopBarButton button, int surface_width);
// A top-bar button's zone: its painted highlight rectangle, whose right edge is passed as the
// width. With the buttons tested from the right, each one's effective zone ends where the
// zone of the button right of it begins.
Zone top_bar_zone(const DisplayScale& scale, TopBarButton button, int surface_width);

// Where a top-bar button's glyph ("×", "－", "设置", "显示", "类别") is drawn.
Point top_bar_glyph_origin(const DisplayScale& scale, TopBarButton button, int surface_width);
// Where the title (or a search text, or a drop's count) starts, and how wide it may be before
// the buttons.
Point top_bar_title_origin(const DisplayScale& scale);
int top_bar_title_room(const DisplayScale& scale, int surface_width);
// The top bar's height in the window's pixels: items and tabs start below it.
int top_bar_bottom(const DisplayScale& scale);

// The right edge of the tab column's coloured strip.
int tab_column_right(const DisplayScale& scale, const Catalogue& catalogue);
// Where a tab is painted.
Corners tab_painted(const DisplayScale& scale, const Tab& tab);
// Where a tab's name is drawn: centred in the tab column's width, below the tab's top.
Point tab_name_origin(const DisplayScale& scale, const Catalogue& catalogue, const Tab& tab, int name_width);
// How wide a tab's name may be drawn: the tab column's width, which leaves 4 pixels of the
// painted tab on either side. A name of the width the column was made for always fits (in
// bold too); a longer one (beyond max_tab_name_width) is shortened with "…".
int tab_name_room(const Catalogue& catalogue);
// Where a left click selects the tab.
Zone tab_click_zone(const DisplayScale& scale, const Tab& tab);
// Where a right click opens the category menu: the whole tab column beside the tab, and up
// into the top bar, so that the menu opens wherever the column is clicked.
Zone tab_menu_zone(const DisplayScale& scale, const Tab& tab);
// Where a right click opens the item menu.
Zone items_area_zone(const DisplayScale& scale, const Catalogue& catalogue, int surface_width,
                     int surface_height);

// The grid's area as painted: right of the tab column and below the top bar, inside the right
// and bottom borders.
Rect grid_area(const DisplayScale& scale, const Catalogue& catalogue, int surface_width, int surface_height);
// The hint of an empty category: how wide its lines may be, and where line `line` (0-based) of
// `lines`, `width` pixels wide and each line_height high, starts so that the lines stand
// centred in the grid's area, one under the other.
inline constexpr int empty_hint_line_height = 18; // at 96 DPI, as every measure here
int empty_hint_room(const DisplayScale& scale, const Rect& area);
Point empty_hint_line_origin(const DisplayScale& scale, const Rect& area, int width, int line, int lines);

// Where item i (1-based) is painted: false when its row or column is scrolled away,
// otherwise the origin (ox, oy) from which its frame, icon and label are placed.
bool item_origin(const DisplayScale& scale, const Catalogue& catalogue, const PointerState& pointer,
                 bool vertical, int i, int& ox, int& oy);
// The parts of an item drawn from its origin: the icon, the label right of it, the selection
// frame around the cell, the square standing in for a picture still to come, and the marker of
// a missing target on the icon's lower right quarter. icon_size is the chosen size, at 96 DPI;
// the icon is drawn at item_icon_size (catalogue/items.h).
Point item_icon_origin(const DisplayScale& scale, int ox, int oy);
Point item_label_origin(const DisplayScale& scale, int ox, int oy, int icon_size);
Corners selection_frame_corners(const DisplayScale& scale, int ox, int oy, const ItemCell& cell);
Corners picture_placeholder_corners(const DisplayScale& scale, int ox, int oy, int icon_size);
Corners missing_marker_corners(const DisplayScale& scale, int ox, int oy, int icon_size);
// Whether anything of an item at (ox, oy) can fall on a surface of the given size. Items
// scrolled out at the start are skipped before this; the rest start right of the tab column
// and below the top bar, so only items past the right or bottom edge are out of sight.
bool item_on_surface(const DisplayScale& scale, int icon_size, int ox, int oy, int surface_width,
                     int surface_height);
// Whether the item at 1-based index i shows on the surface with the current scrolling.
bool item_in_sight(const DisplayScale& scale, const Catalogue& catalogue, const PointerState& pointer,
                   bool vertical, int icon_size, int i, int surface_width, int surface_height);
// The place of item i as a zone, when it is painted at all.
bool item_zone(const DisplayScale& scale, const Catalogue& catalogue, const PointerState& pointer,
               bool vertical, int i, Zone& zone);

// The mark of a dragged item's landing place right before item `before` (1-based; one past the
// last item marks the end): a bar across the reading direction at the leading edge of that
// item's cell, or at the trailing edge of the last one. All zero when that edge is scrolled away.
Corners insertion_mark(const DisplayScale& scale, const Catalogue& catalogue, const PointerState& pointer,
                       bool vertical, int before);
inline constexpr int insertion_mark_thickness = 3; // at 96 DPI

// Arrow keys: the selection (1-based) moves by one cell of the grid's items and stays at the
// grid's ends; with none, the first item is selected. The selection afterwards; -1 for an
// empty grid.
enum class GridStep { left, right, up, down };
int step_in_grid(const Catalogue& grid, int selected, GridStep step, bool vertical);

// How far the wheel may scroll: the number of lines the items fill, plus one.
int scroll_limit(const Catalogue& catalogue, bool vertical);

// The chosen columns and the window's width. Columns fit a window by the rule "自动横排"
// counts them with: the tab column, the items area's margin, then whole cells.
// The width a window needs for `columns` cells of `cell_width` beside a tab column that wide.
int width_for_columns(const DisplayScale& scale, int items_left, int cell_width, int columns);
// How many whole cells fit in a window that wide; at least one.
int columns_that_fit(const DisplayScale& scale, int window_width, int items_left, int cell_width);
// The window's place and size with room for the width needed: wider when it is narrower
// (never narrower), but no wider than the work area; a window that would then reach past the
// work area's right edge moves left as far as it must (a window hidden past the left edge
// stays there: it comes out at that edge as before).
Rect widened_for_columns(const Rect& window, int needed_width, const Rect& work_area);

} // namespace korvane
