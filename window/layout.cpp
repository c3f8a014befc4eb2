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
    return static_cast<int>(value);
}

} // namespace

Corners top_bar_button(TopBarButton button, int surface_width) {
    const int w = surface_width;
    switch (button) {
    case TopBarButton::close:
        return {w - 24, 0, w, 25};
    case TopBarButton::hide:
        return {w - 48, 0, w - 24, 25};
    case TopBarButton::settings:
        return {w - 80, 0, w - 54, 25};
    case TopBarButton::display:
        return {w - 108, 0, w - 82, 25};
    case TopBarButton::category:
        return {w - 136, 0, w - 110, 25};
    default:
        return {};
    }
}

Point top_bar_glyph_origin(TopBarButton button, int surface_width) {
    constexpr int glyph_y = 6;
    switch (button) {
    case TopBarButton::close:
        return {surface_width - 18, glyph_y};
    case TopBarButton::hide:
        return {surface_width - 42, glyph_y};
    case TopBarButton::settings:
        return {surface_width - 80, glyph_y};
    case TopBarButton::display:
        return {surface_width - 108, glyph_y};
    case TopBarButton::category:
        return {surface_width - 136, glyph_y};
    default:
        return {};
    }
}

int top_bar_title_room(int surface_width) {
    constexpr int gap = 6; // between the title and the leftmost button
    return top_bar_button(TopBarButton::category, surface_width).left - top_bar_title_origin.x - gap;
}

Zone top_bar_zone(TopBarButton button, int surface_width) {
    const Corners c = top_bar_button(button, surface_width);
    return {c.left, c.top, c.right, c.bottom};
}

int tab_column_right(const Catalogue& catalogue) {
    return catalogue.items_left + items_area_margin;
}

Corners tab_painted(const Tab& tab) {
    const Rect& t = tab.cell;
    return {t.x + 2, t.y + top_bar_height, t.x + t.width + 10, t.y + t.height + top_bar_height};
}

Point tab_name_origin(const Catalogue& catalogue, const Tab& tab, int name_width) {
    return {truncated(tab.cell.x + (catalogue.items_left - name_width) / 2.0 + 6), tab.cell.y + 28};
}

int tab_name_room(const Catalogue& catalogue) {
    return catalogue.items_left;
}

Zone tab_click_zone(const Tab& tab) {
    const Rect& t = tab.cell;
    return {t.x + 2, t.y + top_bar_height, t.width, t.height};
}

Zone tab_menu_zone(const Tab& tab) {
    const Rect& t = tab.cell;
    return {2, t.y, t.width + 10, t.height + top_bar_height};
}

Zone items_area_zone(const Catalogue& catalogue, int surface_width, int surface_height) {
    return {tab_column_right(catalogue), top_bar_height,
            surface_width - items_area_margin + catalogue.items_left, surface_height - top_bar_height};
}

Rect grid_area(const Catalogue& catalogue, int surface_width, int surface_height) {
    constexpr int border = 2; // the right and bottom lines
    const int left = tab_column_right(catalogue);
    return {left, top_bar_height, std::max(0, surface_width - border - left),
            std::max(0, surface_height - border - top_bar_height)};
}

int empty_hint_room(const Rect& area) {
    constexpr int side_gap = 8;
    return std::max(0, area.width - 2 * side_gap);
}

Point empty_hint_line_origin(const Rect& area, int width, int line, int lines) {
    const int block = lines * empty_hint_line_height;
    return {truncated(area.x + (area.width - width) / 2.0),
            truncated(area.y + (area.height - block) / 2.0) + line * empty_hint_line_height};
}

bool item_origin(const Catalogue& catalogue, const PointerState& pointer, bool vertical, int i, int& ox,
                 int& oy) {
    const ItemCell& c = catalogue.items[static_cast<size_t>(i - 1)].cell;
    const long long scrolled = std::llabs(static_cast<long long>(pointer.scroll_offset));
    // Rows (or columns) scrolled out of the grid's start are not drawn at all.
    if (i <= scrolled * (vertical ? catalogue.row_count : catalogue.column_count)) return false;
    long long x = static_cast<long long>(catalogue.items_left) + c.x + items_area_margin;
    long long y = static_cast<long long>(c.y) + top_bar_height;
    if (vertical)
        x -= scrolled * c.width;
    else
        y -= scrolled * c.height;
    ox = clamp_to_int(x);
    oy = clamp_to_int(y);
    return true;
}

Point item_icon_origin(int ox, int oy) {
    return {ox + 4, oy + 4};
}

Point item_label_origin(int ox, int oy, int icon_size) {
    return {ox + icon_size + 6, truncated(oy + icon_size / 2.0 - 2)};
}

// A cell is as wide as the label length asks, which may reach the int limit.
Corners selection_frame_corners(int ox, int oy, const ItemCell& cell) {
    return {ox + 1, oy, clamp_to_int(static_cast<long long>(ox) + cell.width),
            clamp_to_int(static_cast<long long>(oy) + cell.height)};
}

Corners picture_placeholder_corners(int ox, int oy, int icon_size) {
    const int inset = icon_size / 8;
    const Point icon = item_icon_origin(ox, oy);
    return {icon.x + inset, icon.y + inset, icon.x + icon_size - inset, icon.y + icon_size - inset};
}

Corners missing_marker_corners(int ox, int oy, int icon_size) {
    const Point icon = item_icon_origin(ox, oy);
    const double half_icon = icon_size / 2.0;
    return {truncated(icon.x + half_icon), truncated(icon.y + half_icon), icon.x + icon_size,
            icon.y + icon_size};
}

bool item_on_surface(int icon_size, int ox, int oy, int surface_width, int surface_height) {
    // In 64 bits: a cell far out (a huge label length stored by hand) lies near the int limit.
    const long long x = ox, y = oy;
    const long long label_y = truncate_toward_zero(oy + icon_size / 2.0 - 2);
    const long long left = std::min({x + 1, x + 4, x + icon_size + 6});
    const long long top = std::min({y, y + 4, label_y});
    return left < surface_width && top < surface_height;
}

bool item_in_sight(const Catalogue& catalogue, const PointerState& pointer, bool vertical, int icon_size,
                   int i, int surface_width, int surface_height) {
    int ox = 0, oy = 0;
    return item_origin(catalogue, pointer, vertical, i, ox, oy) &&
           item_on_surface(icon_size, ox, oy, surface_width, surface_height);
}

bool item_zone(const Catalogue& catalogue, const PointerState& pointer, bool vertical, int i, Zone& zone) {
    int ox = 0, oy = 0;
    if (!item_origin(catalogue, pointer, vertical, i, ox, oy)) return false;
    const ItemCell& c = catalogue.items[static_cast<size_t>(i - 1)].cell;
    zone = {ox, oy, c.width, c.height};
    return true;
}

Corners insertion_mark(const Catalogue& catalogue, const PointerState& pointer, bool vertical, int before) {
    const int count = static_cast<int>(catalogue.items.size());
    if (before < 1 || before > count + 1 || count == 0) return {};
    const bool at_end = before > count;
    Zone z;
    if (!item_zone(catalogue, pointer, vertical, at_end ? count : before, z)) return {};
    constexpr int inset = 2, half = insertion_mark_thickness / 2;
    if (vertical) {
        const long long y = at_end ? static_cast<long long>(z.y) + z.reach_y : z.y;
        return {z.x + inset, clamp_to_int(y - half),
                clamp_to_int(static_cast<long long>(z.x) + z.reach_x - inset),
                clamp_to_int(y - half + insertion_mark_thickness)};
    }
    const long long x = at_end ? static_cast<long long>(z.x) + z.reach_x : z.x;
    return {clamp_to_int(x - half), z.y + inset, clamp_to_int(x - half + insertion_mark_thickness),
            clamp_to_int(static_cast<long long>(z.y) + z.reach_y - inset)};
}

int step_in_grid(const Catalogue& grid, int selected, GridStep step, bool vertical) {
    const int count = static_cast<int>(grid.items.size());
    if (count == 0) return -1;
    if (selected < 1 || selected > count) return 1;
    // Along a line the selection moves by one; across lines by a line's length.
    const int line = vertical ? grid.row_count : grid.column_count;
    const bool along = vertical ? (step == GridStep::up || step == GridStep::down)
                                : (step == GridStep::left || step == GridStep::right);
    const bool forward = step == GridStep::right || step == GridStep::down;
    const int distance = along ? 1 : std::max(1, line);
    const int to = selected + (forward ? distance : -distance);
    return to >= 1 && to <= count ? to : selected;
}

int scroll_limit(const Catalogue& catalogue, bool vertical) {
    int per_line = vertical ? catalogue.row_count : catalogue.column_count;
    // Before the first layout there is no line length; one item per line keeps the division sane.
    if (per_line < 1) per_line = 1;
    return static_cast<int>(std::trunc(static_cast<double>(catalogue.items.size()) / per_line + 1));
}

int width_for_columns(int items_left, int cell_width, int columns) {
    return clamp_to_int(static_cast<long long>(items_left) + items_area_margin +
                        static_cast<long long>(cell_width) * std::max(1, columns));
}

int columns_that_fit(int window_width, int items_left, int cell_width) {
    if (cell_width < 1) return 1;
    const long long room = static_cast<long long>(window_width) - items_left - items_area_margin;
    return static_cast<int>(std::max(1LL, room / cell_width));
}

Rect widened_for_columns(const Rect& window, int needed_width, const Rect& work_area) {
    Rect r = window;
    const int width = std::min(needed_width, work_area.width);
    if (width <= r.width) return r;
    r.width = width;
    const long long right = static_cast<long long>(work_area.x) + work_area.width;
    if (r.x >= work_area.x && r.x + static_cast<long long>(width) > right)
        r.x = std::max(work_area.x, clamp_to_int(right - width));
    return r;
}

} // namespace korvane
