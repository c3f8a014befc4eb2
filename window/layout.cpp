#include "window/layout.h"

#include <climits>
#include <cstdlib>

#include "core/launcher.h"

namespace korvane {

namespace {
int clamped(long long v) {
    return v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : static_cast<int>(v);
}
}  // namespace

Corners top_bar_button(int button, int surface_width) {
    const int w = surface_width;
    switch (button) {
    case close_button: return {w - 24, 0, w, 25};
    case hide_button: return {w - 48, 0, w - 24, 25};
    case settings_button: return {w - 80, 0, w - 54, 25};
    case display_button: return {w - 108, 0, w - 82, 25};
    case category_button: return {w - 136, 0, w - 110, 25};
    default: return {};
    }
}

bool vertical_arrangement(const Launcher& app) {
    return app.menus.checked(MenuName::display, menu_text::auto_vertical);
}

bool item_origin(const Launcher& app, int i, int& ox, int& oy) {
    const LauncherState& s = app.state;
    const ItemCell& c = s.item_cells[static_cast<size_t>(i - 1)];
    const bool vertical = vertical_arrangement(app);
    const long long scrolled = std::llabs(static_cast<long long>(s.scroll_offset));
    // Rows (or columns) scrolled out of the grid's start are not drawn at all.
    if (i <= scrolled * (vertical ? s.row_count : s.column_count)) return false;
    long long x = static_cast<long long>(s.items_left) + c.x + items_area_margin;
    long long y = static_cast<long long>(c.y) + top_bar_height;
    if (vertical)
        x -= scrolled * c.width;
    else
        y -= scrolled * c.height;
    ox = clamped(x);
    oy = clamped(y);
    return true;
}

}  // namespace korvane
