// Every pointer event on the drawing surface is interpreted here: the window has no controls of
// its own, so the hit tests run against the geometry that painting draws. A left press first
// hands the window to the system's move or size loop; what the press means is decided after
// the button is released, with the position of the press.
#include "window/pointer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "catalogue/categories.h"
#include "catalogue/item_order.h"
#include "catalogue/items.h"
#include "core/launcher.h"
#include "core/settings_store.h"
#include "core/sounds.h"
#include "core/text.h"
#include "launch/launching.h"
#include "window/docking.h"
#include "window/layout.h"
#include "window/painting.h"

namespace korvane {

namespace {

constexpr double touch_tolerance = 1e-7;
constexpr int border_width = 6;        // the resize zones along the edges
constexpr int border_corner_gap = 10;  // the side zones keep this far from the corners
constexpr int hint_char_width = 6;     // the swap hint is sized by bytes, not by measuring

struct Zone {
    int x = 0, y = 0, w = 0, h = 0;
};

bool point_in_zone(int x, int y, const Zone& z) {
    return point_in_rect(x, y, 1, 1, z.x, z.y, z.w, z.h) == 1;
}

// A top-bar button's zone: its painted highlight rectangle, whose right edge is passed as the
// width. With the buttons tested from the right, each one's effective zone ends where the
// zone of the button right of it begins.
Zone top_bar_zone(int button, int surface_width) {
    const Corners c = top_bar_button(button, surface_width);
    return {c.left, c.top, c.right, c.bottom};
}

Zone tab_left_zone(const Rect& t) {
    return {t.x + 2, t.y + top_bar_height, t.width, t.height};
}
// A right click reaches a little further: the whole tab column beside the tab, and up into the
// top bar, so that the category menu opens wherever the column is clicked.
Zone tab_right_zone(const Rect& t) {
    return {2, t.y, t.width + 10, t.height + top_bar_height};
}

Zone items_area_zone(const LauncherState& s, int surface_width, int surface_height) {
    return {s.items_left + items_area_margin, top_bar_height,
            surface_width - items_area_margin + s.items_left, surface_height - top_bar_height};
}

Rect surface_rect(const Launcher& app) {
    return app.host.window.surface_bounds();
}

// Where item i (1-based) is painted, and whether it is painted at all.
bool item_zone(const Launcher& app, int i, Zone& zone) {
    int ox = 0, oy = 0;
    if (!item_origin(app, i, ox, oy)) return false;
    const Rect& c = app.state.item_cells[static_cast<size_t>(i - 1)];
    zone = {ox, oy, c.width, c.height};
    return true;
}

int tab_at(const Launcher& app, int x, int y, Zone (*zone_of)(const Rect&)) {
    const auto& tabs = app.state.tab_cells;
    for (size_t i = 0; i < tabs.size(); ++i)
        if (point_in_zone(x, y, zone_of(tabs[i]))) return static_cast<int>(i) + 1;
    return 0;
}

bool sound_off(const Launcher& app) {
    return app.menus.checked(MenuName::settings, menu_text::sound_off);
}

void play_click_sound(Launcher& app) {
    if (!sound_off(app)) app.host.sound.play_wave(click_sound_wave());
}

void pop_up_and_run(Launcher& app, MenuName menu) {
    Command chosen = app.host.window.popup_menu(app.menus.menu(menu));
    run_command(app, chosen);
}

std::string item_name(const Launcher& app, int i) {
    const auto& names = app.state.item_names;
    return i >= 1 && static_cast<size_t>(i) <= names.size() ? names[static_cast<size_t>(i - 1)]
                                                            : std::string();
}

// --- hover and the swap hint ------------------------------------------------------------------

// Repaints only when the highlighted button changes, so that moving the pointer over the
// window costs nothing.
bool update_hover(Launcher& app, int x, int y) {
    LauncherState& s = app.state;
    int button = top_bar_button_at(x, y, surface_rect(app).width);
    if (button != no_button) {
        if (s.hover_button != button) {
            s.hover_button = button;
            paint_launcher(app, s.selected_item);
        }
        return true;
    }
    if (s.hover_button != no_button) {
        s.hover_button = no_button;
        paint_launcher(app, s.selected_item);
        return true;
    }
    return false;
}

std::string swap_hint_text(Launcher& app) {
    LauncherState& s = app.state;
    if (s.selected_item < 1) return pointer_text::select_item_first;
    // Over empty space the last named partner stays: a Ctrl click there still swaps with it.
    if (s.hover_item == -1) return {};
    if (s.hover_item == s.selected_item) {
        s.drag_item_name.clear();
        return item_name(app, s.hover_item);
    }
    s.drag_item_name = item_name(app, s.hover_item);
    return std::string(pointer_text::swap_with) + s.drag_item_name;
}

void show_swap_hint(Launcher& app, int x, int y) {
    LauncherState& s = app.state;
    s.swap_hint_on = 1;
    s.hover_item = item_at(app, x, y);
    std::string text = swap_hint_text(app);
    Rect surface = surface_rect(app);
    int width = static_cast<int>(text.size()) * hint_char_width;
    int height = app.host.window.hint_design_height();
    // Centred above the pointer, clear of it.
    Rect hint{x + surface.x - width / 2, y + surface.y - height - 2, width, height};
    app.host.window.show_hint(text, hint);
}

// --- presses ------------------------------------------------------------------------------------

void close_or_hide(Launcher& app) {
    if (app.menus.checked(MenuName::settings, menu_text::hide_on_close)) {
        app.host.window.set_visible(false);
        return;
    }
    app.state.dialog_active = 1;
    hide_to_edge(app);
    if (app.host.dialogs.message_box(pointer_text::exit_question, Buttons::yes_no) == Answer::yes)
        exit_program(app);
    app.state.dialog_active = 0;
    show_from_edge(app);
}

void hide_window(Launcher& app) {
    app.host.window.restore_normal();
    app.host.window.set_visible(false);
}

void select_tab(Launcher& app, int tab) {
    LauncherState& s = app.state;
    const size_t n = std::min({s.tab_cells.size(), s.tab_back_colors.size(), s.tab_text_colors.size()});
    for (size_t k = 0; k < n; ++k) {
        s.tab_text_colors[k] = tab_text_color;
        s.tab_back_colors[k] = s.back_color;
    }
    if (static_cast<size_t>(tab) <= n) {
        s.tab_text_colors[static_cast<size_t>(tab - 1)] = selected_tab_text_color;
        s.tab_back_colors[static_cast<size_t>(tab - 1)] = selected_tab_back_color;
    }
    s.selected_tab = tab;
    s.scroll_offset = 0;
    if (static_cast<size_t>(tab) <= s.tab_files.size())
        open_category_by_name(app, s.tab_files[static_cast<size_t>(tab - 1)]);
}

// What a press at (x, y) on the surface means once the button is up again.
void act_on_left_press(Launcher& app, int x, int y) {
    LauncherState& s = app.state;
    switch (top_bar_button_at(x, y, surface_rect(app).width)) {
    case close_button:
        close_or_hide(app);
        return;
    case hide_button:
        hide_window(app);
        return;
    case settings_button:
        pop_up_and_run(app, MenuName::settings);
        return;
    case display_button:
        pop_up_and_run(app, MenuName::display);
        return;
    case category_button:
        pop_up_and_run(app, MenuName::category);
        return;
    default:
        break;
    }
    if (int tab = tab_at(app, x, y, tab_left_zone)) {
        select_tab(app, tab);
        return;
    }
    if (int item = item_at(app, x, y); item != -1) {
        s.selected_item = item;
        paint_launcher(app, item);
        play_click_sound(app);
        return;
    }
    if (s.selected_item != -1) {
        s.selected_item = -1;
        paint_launcher(app, -1);
    }
}

// A right click on a folder item offers to list the folder's contents.
void offer_folder_preview(Launcher& app, int item) {
    std::string target = resolve_stored_path(app, category_read(app, item_name(app, item), item_keys::target));
    if (target.empty() || !app.host.files.is_directory(target)) return;
    app.state.preview_directory = target + "\\";
    app.menus.set_visible(MenuName::item, menu_text::preview_contents, true);
}

int scroll_limit(const Launcher& app) {
    const LauncherState& s = app.state;
    int per_line = vertical_arrangement(app) ? s.row_count : s.column_count;
    // Before the first layout there is no line length; one item per line keeps the division sane.
    if (per_line < 1) per_line = 1;
    return static_cast<int>(std::trunc(static_cast<double>(s.item_cells.size()) / per_line + 1));
}

} // namespace

int point_in_rect(double ax, double ay, double aw, double ah, double bx, double by, double bw, double bh) {
    const double e = touch_tolerance;
    bool overlap = ax <= bx + bw + e && ax + aw >= bx - e && ay + ah >= by - e && ay <= by + bh + e;
    return overlap ? 1 : 0;
}

int top_bar_button_at(int x, int y, int surface_width) {
    for (int button = close_button; button <= category_button; ++button)
        if (point_in_zone(x, y, top_bar_zone(button, surface_width))) return button;
    return no_button;
}

int item_at(const Launcher& app, int x, int y) {
    const int n = static_cast<int>(app.state.item_cells.size());
    for (int i = 1; i <= n; ++i) {
        Zone zone;
        if (item_zone(app, i, zone) && point_in_zone(x, y, zone)) return i;
    }
    return -1;
}

void find_border_zone(Launcher& app, int x, int y) {
    LauncherState& s = app.state;
    Rect r = app.host.window.bounds();
    const int w = r.width, h = r.height;
    const bool beside_corners = border_corner_gap < y && y < h - border_corner_gap;
    int zone = no_border;
    if (w - border_width < x && x < w && beside_corners)
        zone = right_border;
    else if (x < border_width && beside_corners)
        zone = left_border;
    else if (x < w - border_corner_gap && y < border_width)
        zone = top_border;
    else if (x < w - border_corner_gap && h - border_width < y && y < h)
        zone = bottom_border;
    else if (x > w - border_corner_gap && y > h - border_width)
        zone = bottom_right_border;
    s.pointer_x = x;
    s.pointer_y = y;
    s.resize_edge = zone;
    switch (zone) {
    case right_border:
    case left_border:
        app.host.window.set_cursor(CursorShape::size_we);
        break;
    case top_border:
    case bottom_border:
        app.host.window.set_cursor(CursorShape::size_ns);
        break;
    case bottom_right_border:
        app.host.window.set_cursor(CursorShape::size_nwse);
        break;
    default:
        break; // outside the border the cursor is not ours to change
    }
}

void start_move_or_resize(Launcher& app, int x, int y) {
    LauncherState& s = app.state;
    s.pointer_x = x;
    s.pointer_y = y;
    DragZone zone = DragZone::move;
    switch (s.resize_edge) {
    case right_border:
        zone = DragZone::right;
        break;
    case left_border:
        zone = DragZone::left;
        break;
    case top_border:
        zone = DragZone::top;
        break;
    case bottom_border:
        zone = DragZone::bottom;
        break;
    case bottom_right_border:
        zone = DragZone::bottom_right;
        break;
    default:
        break;
    }
    if (zone != DragZone::move) {
        const CursorShape shapes[] = {CursorShape::size_we, CursorShape::size_we, CursorShape::size_ns,
                                      CursorShape::size_ns, CursorShape::size_nwse};
        app.host.window.set_cursor(shapes[s.resize_edge - 1]);
        s.resizing = 1;
    }
    app.host.window.start_system_drag(zone);
}

void hide_swap_hint(Launcher& app) {
    app.host.window.hide_hint();
    app.state.swap_hint_on = 0;
    app.state.drag_item_name.clear();
}

void Launcher::on_surface_pointer_moved(int x, int y, int keys) {
    Rect surface = surface_rect(*this);
    find_border_zone(*this, x + surface.x, y + surface.y);
    if (update_hover(*this, x, y)) return;
    if (keys == key_ctrl)
        show_swap_hint(*this, x, y);
    else
        hide_swap_hint(*this);
}

void Launcher::on_surface_left_down(int x, int y, int keys) {
    if (keys == key_ctrl) {
        state.swap_hint_on = 1;
        swap_items(*this);
        hide_swap_hint(*this);
    } else {
        state.swap_hint_on = 0;
    }
    Rect surface = surface_rect(*this);
    start_move_or_resize(*this, x + surface.x, y + surface.y); // returns when the button is up
    act_on_left_press(*this, x, y);
}

void Launcher::on_surface_left_up(int x, int y, int) {
    Rect surface = surface_rect(*this);
    state.pointer_x = x + surface.x;
    state.pointer_y = y + surface.y;
}

void Launcher::on_surface_right_down(int x, int y, int keys) {
    if (tab_at(*this, x, y, tab_right_zone)) {
        on_surface_left_down(x, y, keys);
        pop_up_and_run(*this, MenuName::category);
        return;
    }
    Rect surface = surface_rect(*this);
    if (!point_in_zone(x, y, items_area_zone(state, surface.width, surface.height))) return;
    on_surface_left_down(x, y, keys);
    if (int item = item_at(*this, x, y); item != -1) offer_folder_preview(*this, item);
    play_click_sound(*this);
    pop_up_and_run(*this, MenuName::item);
}

void Launcher::on_surface_wheel(int notches, int) {
    LauncherState& s = state;
    s.scroll_offset += notches;
    const int limit = scroll_limit(*this);
    if (s.scroll_offset > 0) s.scroll_offset = 0;
    if (std::abs(s.scroll_offset) >= limit) s.scroll_offset = -(limit - 1);
    // A turn clamped to the offset already shown does nothing at all.
    if (s.scroll_offset == s.last_scroll_offset) return;
    s.last_scroll_offset = s.scroll_offset;
    relayout_items(*this);
    host.system.dispatch_pending_messages();
    paint_launcher(*this, s.selected_item);
}

void Launcher::on_surface_double_click(int, int, int) {
    // the first click of the pair has selected the item
    open_item(*this, state.selected_item);
}

void Launcher::on_surface_focus_lost() {
    host.window.hide_hint();
    state.swap_hint_on = 0;
}

void Launcher::on_window_pointer_moved(int x, int y) {
    find_border_zone(*this, x, y);
}

void Launcher::on_window_left_down(int x, int y) {
    start_move_or_resize(*this, x, y);
}

void Launcher::on_window_left_up(int x, int y) {
    state.pointer_x = x;
    state.pointer_y = y;
}

} // namespace korvane
