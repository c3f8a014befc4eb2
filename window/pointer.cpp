// Every pointer event on the drawing surface is interpreted here: the window has no controls of
// its own, so the hit tests run against the geometry that painting draws. A left press first
// hands the window to the system's move or size loop; what the press means is decided after
// the button is released, with the position of the press.
#include "window/pointer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "catalogue/categories.h"
#include "catalogue/item_editing.h"
#include "catalogue/item_order.h"
#include "catalogue/items.h"
#include "core/sounds.h"
#include "core/text.h"
#include "launch/launching.h"
#include "platform/main_window.h"
#include "window/docking.h"
#include "window/frame.h"
#include "window/hover_tips.h"
#include "window/item_drag.h"
#include "window/layout.h"
#include "window/painting.h"
#include "window/typing.h"

namespace korvane {

namespace {

constexpr double touch_tolerance = 1e-7;
constexpr int resize_border_width = 6; // the resize zones along the edges
constexpr int resize_corner_gap = 10;  // the side zones keep this far from the corners
constexpr int hint_char_width = 6;     // the swap hint is sized by bytes, not by measuring

bool point_in_zone(int x, int y, const Zone& z) {
    return point_in_rect(x, y, 1, 1, z.x, z.y, z.reach_x, z.reach_y) == 1;
}

Rect surface_rect(const WindowContext& c) {
    return c.surface.surface_bounds();
}

int tab_at(const WindowContext& c, int x, int y, Zone (*zone_of)(const DisplayScale&, const Tab&)) {
    const auto& tabs = c.catalogue.tabs;
    for (size_t i = 0; i < tabs.size(); ++i)
        if (point_in_zone(x, y, zone_of(c.scale, tabs[i]))) return static_cast<int>(i) + 1;
    return 0;
}

void play_click_sound(WindowContext& c) {
    if (!c.options.sound_off) c.sound.play_wave(click_sound_wave());
}

std::string item_name(const WindowContext& c, int i) {
    const Item* item = item_at_index(c.catalogue, i);
    return item ? item->name : std::string();
}

void repaint(WindowContext& c) {
    paint_launcher(c, c.catalogue.selected_item);
}

// --- hover and the swap hint ------------------------------------------------------------------

// Repaints only when the highlighted button changes, so that moving the pointer over the
// window costs nothing.
bool update_hover(WindowContext& c, int x, int y) {
    TopBarButton& hover = c.painter.hover_button;
    TopBarButton button = top_bar_button_at(c.scale, x, y, surface_rect(c).width);
    if (button != TopBarButton::none) {
        if (hover != button) {
            hover = button;
            repaint(c);
        }
        return true;
    }
    if (hover != TopBarButton::none) {
        hover = TopBarButton::none;
        repaint(c);
        return true;
    }
    return false;
}

std::string swap_hint_text(WindowContext& c) {
    const Catalogue& s = c.catalogue;
    const int hover_item = c.pointer.hover_item;
    if (s.selected_item < 1) return pointer_text::select_item_first;
    // Over empty space the last named partner stays: a Ctrl click there still swaps with it.
    if (hover_item == -1) return {};
    if (hover_item == s.selected_item) {
        c.catalogue_ops.set_swap_partner("");
        return item_name(c, hover_item);
    }
    c.catalogue_ops.set_swap_partner(item_name(c, hover_item));
    return std::string(pointer_text::swap_with) + s.drag_item_name;
}

void show_swap_hint(WindowContext& c, int x, int y) {
    c.pointer.swap_hint_on = true;
    c.pointer.hover_item = item_at(c, x, y);
    std::string text = swap_hint_text(c);
    Rect surface = surface_rect(c);
    int width = c.scale.scaled(static_cast<long long>(text.size()) * hint_char_width);
    int height = c.scale.scaled(c.hint.hint_design_height());
    // Centred above the pointer, clear of it.
    Rect hint{x + surface.x - width / 2, y + surface.y - height - c.scale.scaled(2), width, height};
    c.hint.show_hint(text, hint);
}

// --- presses ------------------------------------------------------------------------------------

void close_or_hide(WindowContext& c) {
    if (c.options.hide_on_close) {
        c.window.set_visible(false);
        return;
    }
    ModalScope out_of_the_way(c);
    if (c.dialogs.message_box(pointer_text::exit_question, Buttons::yes_no) == Answer::yes)
        c.commands.exit_program();
}

void select_tab_at(WindowContext& c, int tab) {
    c.pointer.scroll_offset = 0;
    c.catalogue_ops.select_tab(tab);
}

// What a press at (x, y) on the surface means once the button is up again.
void act_on_left_press(WindowContext& c, int x, int y) {
    const Catalogue& s = c.catalogue;
    switch (top_bar_button_at(c.scale, x, y, surface_rect(c).width)) {
    case TopBarButton::close:
        close_or_hide(c);
        return;
    case TopBarButton::hide:
        hide_window(c);
        return;
    case TopBarButton::settings:
        c.commands.pop_up(PopupMenu::settings);
        return;
    case TopBarButton::display:
        c.commands.pop_up(PopupMenu::display);
        return;
    case TopBarButton::category:
        c.commands.pop_up(PopupMenu::category);
        return;
    default:
        break;
    }
    if (int tab = tab_at(c, x, y, tab_click_zone)) {
        select_tab_at(c, tab);
        return;
    }
    if (searching(c.search)) {
        select_found(c, item_at(c, x, y));
        return;
    }
    if (int item = item_at(c, x, y); item != -1) {
        c.catalogue_ops.select_item(item);
        paint_launcher(c, item);
        play_click_sound(c);
        return;
    }
    if (s.selected_item != -1) {
        c.catalogue_ops.select_item(-1);
        paint_launcher(c, no_selection);
    }
}

// The item menu acts on the open category's selected item: a found item of another category
// has its category opened first (as a click on its tab would), and is selected there.
void select_found_in_its_category(WindowContext& c, int found) {
    const SearchCategory* category = category_of_found(c.search, found);
    if (!category) return;
    // Opening the category finds again: the search's records are read afresh meanwhile.
    const std::string category_name = category->name;
    const std::string name = name_of_found(c.search, found);
    const Catalogue& s = c.catalogue;
    if (category_name != s.current_category_name) {
        for (std::size_t t = 0; t < s.tabs.size(); ++t)
            if (s.tabs[t].name == category_name) c.catalogue_ops.select_tab(static_cast<int>(t) + 1);
    }
    if (category_name != s.current_category_name) return; // it could not be opened
    for (std::size_t i = 0; i < s.items.size(); ++i)
        if (s.items[i].name == name) c.catalogue_ops.select_item(static_cast<int>(i) + 1);
}

} // namespace

void offer_folder_preview(WindowContext& c, int item) {
    const std::string target = c.catalogue_ops.item_target(item_name(c, item));
    if (target.empty() || !c.files.is_directory(target)) return;
    c.launch.offer_folder_preview(target);
}

void hide_window(WindowContext& c) {
    c.window.restore_normal();
    c.window.set_visible(false);
    forget_pointer_state(c);
}

void forget_pointer_state(WindowContext& c) {
    forget_tip(c);
    PointerState& s = c.pointer;
    cancel_item_drag(c);
    s.resizing = false;
    s.resize_edge = BorderZone::none;
    forget_hover(c);
}

void forget_hover(WindowContext& c) {
    PointerState& s = c.pointer;
    s.hover_item = -1;
    if (!s.swap_hint_on) return;
    c.hint.hide_hint(); // the partner named last stays, as when the pointer leaves
    s.swap_hint_on = false;
}

int point_in_rect(double ax, double ay, double aw, double ah, double bx, double by, double bw, double bh) {
    const double e = touch_tolerance;
    bool overlap = ax <= bx + bw + e && ax + aw >= bx - e && ay + ah >= by - e && ay <= by + bh + e;
    return overlap ? 1 : 0;
}

TopBarButton top_bar_button_at(const DisplayScale& scale, int x, int y, int surface_width) {
    for (TopBarButton button : top_bar_buttons)
        if (point_in_zone(x, y, top_bar_zone(scale, button, surface_width))) return button;
    return TopBarButton::none;
}

int item_at(const WindowContext& c, int x, int y) {
    const Catalogue& catalogue = shown_grid(c);
    const int n = static_cast<int>(catalogue.items.size());
    for (int i = 1; i <= n; ++i) {
        Zone zone;
        if (item_zone(c.scale, catalogue, c.pointer, c.options.vertical(), i, zone) &&
            point_in_zone(x, y, zone))
            return i;
    }
    return -1;
}

int tab_under(const WindowContext& c, int x, int y) {
    return tab_at(c, x, y, tab_click_zone);
}

void find_border_zone(WindowContext& c, int x, int y) {
    PointerState& s = c.pointer;
    Rect r = c.window.bounds();
    const int w = r.width, h = r.height;
    const int border_width = c.scale.scaled(resize_border_width),
              border_corner_gap = c.scale.scaled(resize_corner_gap);
    const bool beside_corners = border_corner_gap < y && y < h - border_corner_gap;
    BorderZone zone = BorderZone::none;
    if (w - border_width < x && x < w && beside_corners)
        zone = BorderZone::right;
    else if (x < border_width && beside_corners)
        zone = BorderZone::left;
    else if (x < w - border_corner_gap && y < border_width)
        zone = BorderZone::top;
    else if (x < w - border_corner_gap && h - border_width < y && y < h)
        zone = BorderZone::bottom;
    else if (x > w - border_corner_gap && y > h - border_width)
        zone = BorderZone::bottom_right;
    s.pointer_x = x;
    s.pointer_y = y;
    s.resize_edge = zone;
    switch (zone) {
    case BorderZone::right:
    case BorderZone::left:
        c.window.set_cursor(CursorShape::size_we);
        break;
    case BorderZone::top:
    case BorderZone::bottom:
        c.window.set_cursor(CursorShape::size_ns);
        break;
    case BorderZone::bottom_right:
        c.window.set_cursor(CursorShape::size_nwse);
        break;
    default:
        break; // outside the border the cursor is not ours to change
    }
}

void start_move_or_resize(WindowContext& c, int x, int y) {
    PointerState& s = c.pointer;
    s.pointer_x = x;
    s.pointer_y = y;
    DragZone zone = DragZone::move;
    switch (s.resize_edge) {
    case BorderZone::right:
        zone = DragZone::right;
        break;
    case BorderZone::left:
        zone = DragZone::left;
        break;
    case BorderZone::top:
        zone = DragZone::top;
        break;
    case BorderZone::bottom:
        zone = DragZone::bottom;
        break;
    case BorderZone::bottom_right:
        zone = DragZone::bottom_right;
        break;
    default:
        break;
    }
    if (zone != DragZone::move) {
        const CursorShape shapes[] = {CursorShape::size_we, CursorShape::size_we, CursorShape::size_ns,
                                      CursorShape::size_ns, CursorShape::size_nwse};
        c.window.set_cursor(shapes[static_cast<int>(s.resize_edge) - 1]);
        s.resizing = true;
    }
    const Rect before = c.window.bounds();
    c.window.start_system_drag(zone);
    const Rect after = c.window.bounds();
    // Moved by the user: the place is the user's own again, and stored as it is.
    if (after.x != before.x || after.y != before.y) c.docking.kept_place.reset();
}

void hide_swap_hint(WindowContext& c) {
    c.hint.hide_hint();
    c.pointer.swap_hint_on = false;
    c.catalogue_ops.set_swap_partner("");
}

namespace {

// A press that is no item's drag: a Ctrl press swaps, then the system moves or sizes the
// window until the button is up, and the press is acted on.
void press(WindowContext& c, int x, int y, int keys) {
    if (keys == key_ctrl && !searching(c.search)) {
        c.pointer.swap_hint_on = true;
        c.catalogue_ops.swap_items();
        hide_swap_hint(c);
    } else {
        c.pointer.swap_hint_on = false;
    }
    Rect surface = surface_rect(c);
    start_move_or_resize(c, x + surface.x, y + surface.y); // returns when the button is up
    act_on_left_press(c, x, y);
}

} // namespace

void on_surface_pointer_moved(WindowContext& c, int x, int y, int keys) {
    if (item_drag_moved(c, x, y)) return;
    Rect surface = surface_rect(c);
    find_border_zone(c, x + surface.x, y + surface.y);
    follow_pointer_for_tip(c, x, y);
    if (update_hover(c, x, y)) return;
    // Items found in several categories cannot trade places.
    if (keys == key_ctrl && !searching(c.search))
        show_swap_hint(c, x, y);
    else
        hide_swap_hint(c);
}

void on_surface_left_down(WindowContext& c, int x, int y, int keys) {
    // A press on an item may become a drag of the item; a Ctrl press keeps its swap.
    if (keys != key_ctrl && begin_item_press(c, x, y)) {
        c.pointer.swap_hint_on = false;
        return;
    }
    press(c, x, y, keys);
}

void on_surface_left_up(WindowContext& c, int x, int y) {
    Rect surface = surface_rect(c);
    c.pointer.pointer_x = x + surface.x;
    c.pointer.pointer_y = y + surface.y;
    const ItemDrag held = c.pointer.drag;
    if (finish_item_drag(c, x, y)) return;
    if (held.phase == ItemDragPhase::pressed) act_on_left_press(c, held.press_x, held.press_y);
}

void on_surface_right_down(WindowContext& c, int x, int y, int keys) {
    cancel_item_drag(c);
    if (tab_at(c, x, y, tab_menu_zone)) {
        press(c, x, y, keys);
        c.commands.pop_up(PopupMenu::category);
        return;
    }
    Rect surface = surface_rect(c);
    if (!point_in_zone(x, y, items_area_zone(c.scale, c.catalogue, surface.width, surface.height))) return;
    press(c, x, y, keys);
    int item = item_at(c, x, y);
    if (searching(c.search) && item != -1) {
        select_found_in_its_category(c, item);
        item = c.catalogue.selected_item;
    }
    if (item != -1) offer_folder_preview(c, item);
    play_click_sound(c);
    c.commands.pop_up(PopupMenu::item);
}

void on_surface_wheel(WindowContext& c, int notches) {
    PointerState& s = c.pointer;
    s.scroll_offset += notches;
    const int limit = scroll_limit(shown_grid(c), c.options.vertical());
    if (s.scroll_offset > 0) s.scroll_offset = 0;
    if (std::abs(s.scroll_offset) >= limit) s.scroll_offset = -(limit - 1);
    // A turn clamped to the offset already shown does nothing at all.
    if (s.scroll_offset == s.last_scroll_offset) return;
    s.last_scroll_offset = s.scroll_offset;
    c.catalogue_ops.relayout_items();
    repaint(c);
}

void on_surface_double_click(WindowContext& c) {
    // the first click of the pair has selected the item
    if (searching(c.search))
        open_found_item(c);
    else
        c.launch.open_item(c.catalogue.selected_item);
}

void on_surface_focus_lost(WindowContext& c) {
    c.hint.hide_hint();
    c.pointer.swap_hint_on = false;
}

void on_window_pointer_moved(WindowContext& c, int x, int y) {
    find_border_zone(c, x, y);
}

void on_window_left_down(WindowContext& c, int x, int y) {
    start_move_or_resize(c, x, y);
}

void on_window_left_up(WindowContext& c, int x, int y) {
    c.pointer.pointer_x = x;
    c.pointer.pointer_y = y;
}

} // namespace korvane
