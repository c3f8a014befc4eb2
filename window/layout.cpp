/*
 * Turns the DisplayScale, the surface size, the catalogue's cells and the scroll offset into the
 * corners, points and hit-test zones that painting and the pointer code share. Measures written
 * here are at 96 DPI and go through DisplayScale::scaled. Sums that can pass the int range are
 * done in long long and narrowed with clamp_to_int. item_origin settles where an item goes after
 * scrolling, and the icon, label, frame, sight and zone functions all start from it. The last
 * functions serve arrow keys, the wheel's limit and widening the window to hold a number of
 * columns.
 */
#include "window/layout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/numbers.h"

namespace korvane {

namespace {

// Places are worked out in reals (half an icon, half a tab's spare width) and cut toward zero
// at the end, as the hit tests expect them.
int truncated(double value) {
    // A plain cast cuts toward zero, so 20.5 gives 20 and -2.5 gives -2, not -3.
    return static_cast<int>(value);
}

} // namespace

// The buttons are measured from the surface's right edge.
Corners top_bar_button(const DisplayScale& scale, TopBarButton button, int surface_width) {
    // At scale 1 on a 400-pixel surface, close is {376, 0, 400, 25} and category is {264, 0, 290,
    // 25}. Any other value gives all-zero corners.
    const int w = surface_width, bottom = scale.scaled(25);
    const auto from_right = [&](int left, int right) {
        return Corners{w - scale.scaled(left), 0, w - scale.scaled(right), bottom};
    };
    switch (button) {
    case TopBarButton::close:
        return from_right(24, 0);
    case TopBarButton::hide:
        return from_right(48, 24);
    case TopBarButton::settings:
        return from_right(80, 54);
    case TopBarButton::display:
        return from_right(108, 82);
    case TopBarButton::category:
        return from_right(136, 110);
    default:
        return {};
    }
}

// The three menu glyphs start at their button's left edge (80, 108, 136). Close and hide start 6
// pixels inside theirs (18 inside 24, 42 inside 48).
Point top_bar_glyph_origin(const DisplayScale& scale, TopBarButton button, int surface_width) {
    const int glyph_y = scale.scaled(6);
    const auto from_right = [&](int x) { return Point{surface_width - scale.scaled(x), glyph_y}; };
    switch (button) {
    case TopBarButton::close:
        return from_right(18);
    case TopBarButton::hide:
        return from_right(42);
    case TopBarButton::settings:
        return from_right(80);
    case TopBarButton::display:
        return from_right(108);
    case TopBarButton::category:
        return from_right(136);
    default:
        return {};
    }
}

Point top_bar_title_origin(const DisplayScale& scale) {
    return {scale.scaled(9), scale.scaled(2)};
}

// At scale 1 on a 400-pixel surface: 264 (the category button's left) - 9 - 6 = 249 pixels.
int top_bar_title_room(const DisplayScale& scale, int surface_width) {
    const int gap = scale.scaled(6); // between the title and the leftmost button
    return top_bar_button(scale, TopBarButton::category, surface_width).left - top_bar_title_origin(scale).x -
           gap;
}

int top_bar_bottom(const DisplayScale& scale) {
    return scale.scaled(top_bar_height);
}

// The button's right and bottom edges are stored unchanged as reach_x and reach_y.
Zone top_bar_zone(const DisplayScale& scale, TopBarButton button, int surface_width) {
    const Corners c = top_bar_button(scale, button, surface_width);
    return {c.left, c.top, c.right, c.bottom};
}

int tab_column_right(const DisplayScale& scale, const Catalogue& catalogue) {
    // Summed in 64 bits, so a huge items_left clamps instead of wrapping.
    return clamp_to_int(static_cast<long long>(catalogue.items_left) + scale.scaled(items_area_margin));
}

Corners tab_painted(const DisplayScale& scale, const Tab& tab) {
    const Rect& t = tab.cell;
    const int top = top_bar_bottom(scale);
    // Tab cells are measured from below the top bar. At scale 1, a cell {0, 0, 80, 40} under a
    // 25-pixel bar paints as {2, 25, 90, 65}: 2 in from the left and 10 past the cell's right.
    return {t.x + scale.scaled(2), t.y + top, t.x + t.width + scale.scaled(10), t.y + t.height + top};
}

Point tab_name_origin(const DisplayScale& scale, const Catalogue& catalogue, const Tab& tab, int name_width) {
    // Centred in the real numbers: items_left 80 and a name 51 wide give 0 + 14.5 + 6 = 20.5, cut
    // to 20. The y is the cell's top plus 28, with no separate top-bar offset as in tab_painted.
    return {truncated(tab.cell.x + (catalogue.items_left - name_width) / 2.0 + scale.scaled(6)),
            tab.cell.y + scale.scaled(28)};
}

int tab_name_room(const Catalogue& catalogue) {
    return catalogue.items_left;
}

Zone tab_click_zone(const DisplayScale& scale, const Tab& tab) {
    const Rect& t = tab.cell;
    // Starts where the painted tab does but is only t.width wide, so it ends 8 scaled pixels short
    // of the painted right edge.
    return {t.x + scale.scaled(2), t.y + top_bar_bottom(scale), t.width, t.height};
}

Zone tab_menu_zone(const DisplayScale& scale, const Tab& tab) {
    const Rect& t = tab.cell;
    // The left is fixed at 2 whatever the tab's x. It starts at the cell's own y and is taller by
    // the top bar's height, so it begins a bar's height above the painted tab.
    return {scale.scaled(2), t.y, t.width + scale.scaled(10), t.height + top_bar_bottom(scale)};
}

Zone items_area_zone(const DisplayScale& scale, const Catalogue& catalogue, int surface_width,
                     int surface_height) {
    const int top = top_bar_bottom(scale);
    // Left and top are the tab column's right and the top bar's bottom. The reach across is summed
    // in 64 bits and clamped.
    return {tab_column_right(scale, catalogue), top,
            clamp_to_int(static_cast<long long>(surface_width) - scale.scaled(items_area_margin) +
                         catalogue.items_left),
            surface_height - top};
}

Rect grid_area(const DisplayScale& scale, const Catalogue& catalogue, int surface_width, int surface_height) {
    const int border = scale.scaled(2); // the right and bottom lines
    const int left = tab_column_right(scale, catalogue), top = top_bar_bottom(scale);
    // Width and height never drop below zero, so a surface smaller than the tab column and borders
    // gives an empty area.
    return {left, top, std::max(0, surface_width - border - left),
            std::max(0, surface_height - border - top)};
}

int empty_hint_room(const DisplayScale& scale, const Rect& area) {
    const int side_gap = scale.scaled(8);
    // 8 scaled pixels are kept free on each side. An area narrower than 16 leaves no room at all.
    return std::max(0, area.width - 2 * side_gap);
}

Point empty_hint_line_origin(const DisplayScale& scale, const Rect& area, int width, int line, int lines) {
    const int line_height = scale.scaled(empty_hint_line_height);
    // Two lines of 18 in an area at y 25 that is 300 high: the block is 36, the first line starts
    // at 25 + 132 = 157, the second at 175.
    const int block = lines * line_height;
    return {truncated(area.x + (area.width - width) / 2.0),
            truncated(area.y + (area.height - block) / 2.0) + line * line_height};
}

bool item_origin(const DisplayScale& scale, const Catalogue& catalogue, const PointerState& pointer,
                 bool vertical, int i, int& ox, int& oy) {
    // i must lie in 1..items.size(). Only the scroll offset's magnitude counts, never its sign.
    const ItemCell& c = catalogue.items[static_cast<size_t>(i - 1)].cell;
    const long long scrolled = std::llabs(static_cast<long long>(pointer.scroll_offset));
    // Rows (or columns) scrolled out of the grid's start are not drawn at all.
    if (i <= scrolled * (vertical ? catalogue.row_count : catalogue.column_count)) return false;
    long long x = static_cast<long long>(catalogue.items_left) + c.x + scale.scaled(items_area_margin);
    long long y = static_cast<long long>(c.y) + top_bar_bottom(scale);
    // The shift uses this item's own cell width or height, times the lines scrolled.
    if (vertical)
        x -= scrolled * c.width;
    else
        y -= scrolled * c.height;
    ox = clamp_to_int(x);
    oy = clamp_to_int(y);
    return true;
}

Point item_icon_origin(const DisplayScale& scale, int ox, int oy) {
    const int inset = scale.scaled(4);
    // The icon starts 4 scaled pixels right of and below the origin.
    return {ox + inset, oy + inset};
}

// Near the int limit (an origin far out) in 64 bits, and clamped.
Point item_label_origin(const DisplayScale& scale, int ox, int oy, int icon_size) {
    const int icon = item_icon_size(scale, icon_size);
    // At scale 1 with a 32-pixel icon, the label starts at ox + 38, with its y at oy + 14.
    return {clamp_to_int(static_cast<long long>(ox) + icon + scale.scaled(6)),
            truncate_toward_zero(oy + icon / 2.0 - scale.scaled(2))};
}

// A cell is as wide as the label length asks, which may reach the int limit.
Corners selection_frame_corners(const DisplayScale& scale, int ox, int oy, const ItemCell& cell) {
    // The frame starts 1 scaled pixel right of the origin, and its top is the origin's y.
    return {ox + scale.scaled(1), oy, clamp_to_int(static_cast<long long>(ox) + cell.width),
            clamp_to_int(static_cast<long long>(oy) + cell.height)};
}

Corners picture_placeholder_corners(const DisplayScale& scale, int ox, int oy, int icon_size) {
    const int icon_pixels = item_icon_size(scale, icon_size);
    // An eighth of the icon on each side: a 32-pixel icon gives a 24-pixel square, 4 in from its
    // edges.
    const int inset = icon_pixels / 8;
    const Point icon = item_icon_origin(scale, ox, oy);
    return {icon.x + inset, icon.y + inset, icon.x + icon_pixels - inset, icon.y + icon_pixels - inset};
}

Corners missing_marker_corners(const DisplayScale& scale, int ox, int oy, int icon_size) {
    const int icon_pixels = item_icon_size(scale, icon_size);
    const Point icon = item_icon_origin(scale, ox, oy);
    const double half_icon = icon_pixels / 2.0;
    // From the icon's centre to its lower right corner. A 32-pixel icon at (84, 29) gives {100,
    // 45, 116, 61}.
    return {truncated(icon.x + half_icon), truncated(icon.y + half_icon), icon.x + icon_pixels,
            icon.y + icon_pixels};
}

bool item_on_surface(const DisplayScale& scale, int icon_size, int ox, int oy, int surface_width,
                     int surface_height) {
    // In 64 bits: a cell far out (a huge label length stored by hand) lies near the int limit.
    const long long x = ox, y = oy;
    const int icon = item_icon_size(scale, icon_size);
    const long long label_y = truncate_toward_zero(oy + icon / 2.0 - scale.scaled(2));
    // The leftmost and topmost of the frame, icon and label starts. Only the right and bottom
    // edges are tested.
    const long long left = std::min({x + scale.scaled(1), x + scale.scaled(4), x + icon + scale.scaled(6)});
    const long long top = std::min({y, y + scale.scaled(4), label_y});
    return left < surface_width && top < surface_height;
}

bool item_in_sight(const DisplayScale& scale, const Catalogue& catalogue, const PointerState& pointer,
                   bool vertical, int icon_size, int i, int surface_width, int surface_height) {
    int ox = 0, oy = 0;
    // Short-circuits, so an item scrolled away never reaches the surface test.
    return item_origin(scale, catalogue, pointer, vertical, i, ox, oy) &&
           item_on_surface(scale, icon_size, ox, oy, surface_width, surface_height);
}

bool item_zone(const DisplayScale& scale, const Catalogue& catalogue, const PointerState& pointer,
               bool vertical, int i, Zone& zone) {
    int ox = 0, oy = 0;
    if (!item_origin(scale, catalogue, pointer, vertical, i, ox, oy)) return false;
    const ItemCell& c = catalogue.items[static_cast<size_t>(i - 1)].cell;
    zone = {ox, oy, c.width, c.height};
    return true;
}

Corners insertion_mark(const DisplayScale& scale, const Catalogue& catalogue, const PointerState& pointer,
                       bool vertical, int before) {
    const int count = static_cast<int>(catalogue.items.size());
    // Out-of-range positions and an empty catalogue give all-zero corners, which the painter skips
    // because right is not past left.
    if (before < 1 || before > count + 1 || count == 0) return {};
    const bool at_end = before > count;
    Zone z;
    if (!item_zone(scale, catalogue, pointer, vertical, at_end ? count : before, z)) return {};
    const int inset = scale.scaled(2), thickness = scale.scaled(insertion_mark_thickness),
              half = thickness / 2;
    if (vertical) {
        const long long y = at_end ? static_cast<long long>(z.y) + z.reach_y : z.y;
        return {z.x + inset, clamp_to_int(y - half),
                clamp_to_int(static_cast<long long>(z.x) + z.reach_x - inset),
                clamp_to_int(y - half + thickness)};
    }
    const long long x = at_end ? static_cast<long long>(z.x) + z.reach_x : z.x;
    return {clamp_to_int(x - half), z.y + inset, clamp_to_int(x - half + thickness),
            clamp_to_int(static_cast<long long>(z.y) + z.reach_y - inset)};
}

int step_in_grid(const Catalogue& grid, int selected, GridStep step, bool vertical) {
    const int count = static_cast<int>(grid.items.size());
    if (count == 0) return -1;
    // A selection outside 1..count, such as 0 for none, becomes the first item.
    if (selected < 1 || selected > count) return 1;
    // Along a line the selection moves by one; across lines by a line's length.
    const int line = vertical ? grid.row_count : grid.column_count;
    const bool along = vertical ? (step == GridStep::up || step == GridStep::down)
                                : (step == GridStep::left || step == GridStep::right);
    const bool forward = step == GridStep::right || step == GridStep::down;
    const int distance = along ? 1 : std::max(1, line);
    const int to = selected + (forward ? distance : -distance);
    // Horizontal with column_count 4: down from 3 gives 7 when there are at least 7 items. A step
    // past either end keeps the selection.
    return to >= 1 && to <= count ? to : selected;
}

int scroll_limit(const Catalogue& catalogue, bool vertical) {
    int per_line = vertical ? catalogue.row_count : catalogue.column_count;
    // Before the first layout there is no line length; one item per line keeps the division sane.
    if (per_line < 1) per_line = 1;
    // 10 items at 4 per line: 10 / 4 + 1 = 3.5, cut to 3. 8 items also give 3.
    return static_cast<int>(std::trunc(static_cast<double>(catalogue.items.size()) / per_line + 1));
}

int width_for_columns(const DisplayScale& scale, int items_left, int cell_width, int columns) {
    return clamp_to_int(static_cast<long long>(items_left) + scale.scaled(items_area_margin) +
                        static_cast<long long>(cell_width) * std::max(1, columns));
}

int columns_that_fit(const DisplayScale& scale, int window_width, int items_left, int cell_width) {
    // A cell width below 1 would divide by zero, so it counts as one column.
    if (cell_width < 1) return 1;
    const long long room =
        static_cast<long long>(window_width) - items_left - scale.scaled(items_area_margin);
    // Whole cells only: 400 pixels of room and 120-pixel cells give 3. A negative room still gives
    // 1.
    return static_cast<int>(std::max(1LL, room / cell_width));
}

Rect widened_for_columns(const Rect& window, int needed_width, const Rect& work_area) {
    Rect r = window;
    const int width = std::min(needed_width, work_area.width);
    // A window already as wide as needed (or as the work area) comes back unchanged.
    if (width <= r.width) return r;
    r.width = width;
    const long long right = static_cast<long long>(work_area.x) + work_area.width;
    // Work area from x 0, 1000 wide; a window at x 800 widened to 300 would end at 1100, so it
    // moves to x 700. It is never moved left of the work area's x.
    if (r.x >= work_area.x && r.x + static_cast<long long>(width) > right)
        r.x = std::max(work_area.x, clamp_to_int(right - width));
    return r;
}

} // namespace korvane
