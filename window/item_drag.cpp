#include "window/item_drag.h"

#include <cstdlib>

#include "catalogue/items.h"
#include "window/frame.h"
#include "window/hover_tips.h"
#include "window/layout.h"
#include "window/pointer.h"

namespace korvane {

namespace {

bool inside(const Zone& z, int x, int y) {
    return x >= z.x && y >= z.y && static_cast<long long>(x) < static_cast<long long>(z.x) + z.reach_x &&
           static_cast<long long>(y) < static_cast<long long>(z.y) + z.reach_y;
}

// Past the last item in reading order: below its row (beside it, in the vertical arrangement)
// or after it on its line.
bool past(const Zone& last, bool vertical, int x, int y) {
    const long long right = static_cast<long long>(last.x) + last.reach_x;
    const long long bottom = static_cast<long long>(last.y) + last.reach_y;
    if (vertical) return x >= right || (x >= last.x && y >= bottom);
    return y >= bottom || (y >= last.y && x >= right);
}

// The place in the grid at (x, y): right before the item under the pointer when it is on that
// item's leading half, right after it on the trailing half, the end past the last item.
int place_at(const WindowContext& c, int x, int y) {
    const Catalogue& s = c.catalogue;
    const bool vertical = c.options.vertical();
    const int count = static_cast<int>(s.items.size());
    for (int i = 1; i <= count; ++i) {
        Zone z;
        if (!item_zone(c.scale, s, c.pointer, vertical, i, z) || !inside(z, x, y)) continue;
        const bool leading = vertical ? y - z.y < z.reach_y / 2 : x - z.x < z.reach_x / 2;
        return leading ? i : i + 1;
    }
    Zone last;
    if (count > 0 && item_zone(c.scale, s, c.pointer, vertical, count, last) && past(last, vertical, x, y))
        return count + 1;
    return 0;
}

bool is_open_tab(const WindowContext& c, int tab) {
    const auto& tabs = c.catalogue.tabs;
    return tab >= 1 && tab <= static_cast<int>(tabs.size()) &&
           tabs[static_cast<size_t>(tab - 1)].name == c.catalogue.current_category_name;
}

void let_go(WindowContext& c) {
    c.pointer.drag = ItemDrag{};
    c.surface.capture_pointer(false); // its capture-lost report finds nothing left to end
}

void repaint(WindowContext& c) {
    paint_launcher(c, c.catalogue.selected_item);
}

std::string item_name(const WindowContext& c, int i) {
    const Item* item = item_at_index(c.catalogue, i);
    return item ? item->name : std::string();
}

bool past_threshold(const WindowContext& c, int x, int y) {
    const ItemDrag& d = c.pointer.drag;
    const Size t = c.system.drag_threshold();
    return std::abs(x - d.press_x) > t.width || std::abs(y - d.press_y) > t.height;
}

void move_dragged_item(WindowContext& c, int item, const DropSpot& spot) {
    const std::string name = item_name(c, item);
    if (name.empty()) return;
    if (spot.tab > 0 && spot.tab <= static_cast<int>(c.catalogue.tabs.size())) {
        c.catalogue_ops.move_item_to_category(name, c.catalogue.tabs[static_cast<size_t>(spot.tab - 1)].name);
    } else if (spot.before > 0) {
        // The item that is to follow it, named before the move changes the places.
        c.catalogue_ops.move_item_before(name, item_name(c, spot.before));
    }
}

} // namespace

DropSpot drop_spot_at(const WindowContext& c, int x, int y) {
    const Catalogue& s = c.catalogue;
    if (const int tab = tab_under(c, x, y)) {
        if (is_open_tab(c, tab)) return {};
        return {0, tab};
    }
    const Rect surface = c.surface.surface_bounds();
    if (!inside(items_area_zone(c.scale, s, surface.width, surface.height), x, y)) return {};
    const int before = place_at(c, x, y);
    const int dragged = c.pointer.drag.item;
    if (before == 0 || before == dragged || before == dragged + 1) return {};
    return {before, 0};
}

bool begin_item_press(WindowContext& c, int x, int y) {
    if (searching(c.search) || c.pointer.resize_edge != BorderZone::none) return false;
    if (tab_under(c, x, y) ||
        top_bar_button_at(c.scale, x, y, c.surface.surface_bounds().width) != TopBarButton::none)
        return false;
    const int item = item_at(c, x, y);
    if (item < 1) return false;
    ItemDrag& d = c.pointer.drag;
    d = ItemDrag{};
    d.phase = ItemDragPhase::pressed;
    d.item = item;
    d.press_x = x;
    d.press_y = y;
    c.surface.capture_pointer(true);
    return true;
}

bool item_drag_moved(WindowContext& c, int x, int y) {
    ItemDrag& d = c.pointer.drag;
    if (d.phase == ItemDragPhase::none) return false;
    // A button that came up where the launcher did not see it (a box took it) ends the drag.
    if (!c.system.pointer_button_held()) {
        cancel_item_drag(c);
        return true;
    }
    if (d.phase == ItemDragPhase::pressed) {
        if (!past_threshold(c, x, y)) return true;
        d.phase = ItemDragPhase::dragging;
        forget_hover(c);
        put_tip_away(c);
        c.catalogue_ops.select_item(d.item);
        d.spot = drop_spot_at(c, x, y);
        repaint(c);
        return true;
    }
    // Only a changed landing place is painted: a move within one place costs nothing.
    const DropSpot spot = drop_spot_at(c, x, y);
    if (spot == d.spot) return true;
    d.spot = spot;
    repaint(c);
    return true;
}

bool finish_item_drag(WindowContext& c, int x, int y) {
    const ItemDrag d = c.pointer.drag;
    if (d.phase == ItemDragPhase::none) return false;
    // Judged against the item dragged, before the drag lets go of it.
    const DropSpot spot = d.phase == ItemDragPhase::dragging ? drop_spot_at(c, x, y) : DropSpot{};
    let_go(c);
    if (d.phase == ItemDragPhase::pressed) return false;
    move_dragged_item(c, d.item, spot);
    repaint(c);
    return true;
}

bool cancel_item_drag(WindowContext& c) {
    const bool dragging = c.pointer.drag.phase == ItemDragPhase::dragging;
    if (c.pointer.drag.phase == ItemDragPhase::none) return false;
    let_go(c);
    if (dragging) repaint(c); // the landing mark goes
    return true;
}

std::string category_under(const WindowContext& c, Point at) {
    const int tab = tab_under(c, at.x, at.y);
    if (tab < 1 || is_open_tab(c, tab)) return {};
    return c.catalogue.tabs[static_cast<size_t>(tab - 1)].name;
}

void open_category_named(WindowContext& c, const std::string& name) {
    const auto& tabs = c.catalogue.tabs;
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        if (tabs[i].name != name) continue;
        c.pointer.scroll_offset = 0;
        c.catalogue_ops.select_tab(static_cast<int>(i) + 1);
        return;
    }
}

} // namespace korvane
