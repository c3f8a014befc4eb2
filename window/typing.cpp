/*
 * Turns keys and typed text into changes of the search text, the selection of the shown grid, the
 * open category and whether the window shows. Each change goes through the search or catalogue
 * operations; then the scroll offset is reset, or moved until the selection shows, and
 * paint_launcher redraws with shown_selection. The category keys are tried first and only when no
 * search is typed; the others act only with no modifier held.
 */
#include "window/typing.h"

#include <algorithm>

#include "catalogue/catalogue.h"
#include "core/sounds.h"
#include "launch/launching.h"
#include "window/frame.h"
#include "window/item_drag.h"
#include "window/layout.h"
#include "window/painting.h"
#include "window/pointer.h"
#include "window/screens.h"

namespace korvane {

namespace {

void repaint(WindowContext& c) {
    paint_launcher(c, shown_selection(c));
}

// A new search text shows its grid from the start.
void scroll_to_start(WindowContext& c) {
    c.pointer.scroll_offset = 0;
    c.pointer.last_scroll_offset = 0;
}

// Scrolls just far enough that the selected item shows.
void scroll_to_selection(WindowContext& c) {
    const Catalogue& grid = shown_grid(c);
    const int selected = shown_selection(c);
    if (selected < 1 || static_cast<std::size_t>(selected) > grid.items.size()) return;
    const bool vertical = c.options.vertical();
    const int per_line = std::max(1, vertical ? grid.row_count : grid.column_count);
    const int line = (selected - 1) / per_line;
    PointerState& p = c.pointer;
    // -scroll_offset is the first line shown, so a line above it becomes the first.
    if (line < -p.scroll_offset) p.scroll_offset = -line;
    const Rect surface = c.surface.surface_bounds();
    // A line below is reached one scroll at a time, until item_in_sight says it fits or it has
    // become the first line.
    while (-p.scroll_offset < line && !item_in_sight(c.scale, grid, p, vertical, c.options.icon_size,
                                                     selected, surface.width, surface.height))
        --p.scroll_offset;
    p.last_scroll_offset = p.scroll_offset;
}

// Declared here because the definition sits in the second unnamed namespace, yet move_selection
// uses it first.
void select_in_shown_grid(WindowContext& c, int to);

void move_selection(WindowContext& c, GridStep step) {
    select_in_shown_grid(c, step_in_grid(shown_grid(c), shown_selection(c), step, c.options.vertical()));
}

void end_search_and_show_category(WindowContext& c) {
    c.search_ops.end();
    scroll_to_start(c);
    repaint(c);
}

// True when less than half of r's width or height lies on m; with no overlap the shown extent is
// negative, so it counts as off. A 400-wide window showing 150 is off, since 300 < 400.
bool mostly_off_screen(const Rect& r, const Rect& m) {
    const int shown_width = std::min(r.x + r.width, m.x + m.width) - std::max(r.x, m.x);
    const int shown_height = std::min(r.y + r.height, m.y + m.height) - std::max(r.y, m.y);
    return shown_width * 2 < r.width || shown_height * 2 < r.height;
}

} // namespace

void on_surface_text(WindowContext& c, const std::string& text) {
    // Text the search leaves unchanged causes no repaint and leaves the swap hint up.
    const std::string before = c.search.text;
    c.search_ops.type(text);
    if (c.search.text == before) return;
    hide_swap_hint(c);
    scroll_to_start(c);
    repaint(c);
}

namespace {

void select_in_shown_grid(WindowContext& c, int to) {
    // Choosing the item already selected skips the scroll and the repaint.
    if (to == shown_selection(c)) return;
    if (searching(c.search))
        c.search_ops.select(to);
    else
        c.catalogue_ops.select_item(to);
    scroll_to_selection(c);
    repaint(c);
}

void select_end(WindowContext& c, bool last) {
    const int count = static_cast<int>(shown_grid(c).items.size());
    // Nothing happens on an empty grid; otherwise Home selects 1 and End selects the count.
    if (count > 0) select_in_shown_grid(c, last ? count : 1);
}

void start_selected(WindowContext& c) {
    if (searching(c.search))
        open_found_item(c);
    else
        c.launch.open_item(c.catalogue.selected_item);
}

// The category a step away from the open one, round from the last to the first.
void open_next_category(WindowContext& c, int step) {
    const int count = static_cast<int>(c.catalogue.tabs.size());
    if (count < 2) return;
    // With 4 tabs, a step of -1 from tab 1 gives (0 - 1 + 4) % 4 + 1 = 4; adding count keeps the
    // left operand non-negative.
    const int open = std::max(1, c.catalogue.selected_tab);
    scroll_to_start(c);
    c.catalogue_ops.select_tab((open - 1 + step + count) % count + 1);
}

// The item menu at the selected item's cell, scrolled into sight; with none selected, at the
// grid's corner, as a right click on the empty grid pops it up.
void pop_up_item_menu_at_selection(WindowContext& c) {
    const int selected = c.catalogue.selected_item;
    const Rect surface = c.surface.surface_bounds();
    const Rect window = c.window.bounds();
    Point at{};
    Zone zone;
    if (selected >= 1) {
        // Scrolled and painted first, so that item_zone reads the cell where it now stands.
        scroll_to_selection(c);
        repaint(c);
        offer_folder_preview(c, selected);
    }
    if (selected >= 1 && item_zone(c.scale, c.catalogue, c.pointer, c.options.vertical(), selected, zone)) {
        at = {zone.x + zone.reach_x / 2, zone.y + zone.reach_y / 2};
    } else {
        const Rect area = grid_area(c.scale, c.catalogue, surface.width, surface.height);
        at = {area.x, area.y};
    }
    // The surface point becomes a screen point by adding the surface's offset in the window and
    // the window's origin.
    c.commands.pop_up_at(PopupMenu::item, {window.x + surface.x + at.x, window.y + surface.y + at.y});
}

// The keys that act on the open category's grid; false for a key that means nothing there.
bool on_category_key(WindowContext& c, SurfaceKey key, int keys, bool repeated) {
    // These match exactly, so Ctrl+Shift+PageDown is none of them and goes back unhandled.
    const bool ctrl = keys == key_ctrl, alt = keys == key_alt, shift = keys == key_shift;
    switch (key) {
    case SurfaceKey::tab:
        if ((keys & ~key_shift) != key_ctrl) return false;
        open_next_category(c, (keys & key_shift) != 0 ? -1 : 1);
        return true;
    case SurfaceKey::page_down:
    case SurfaceKey::page_up:
        if (!ctrl) return false;
        open_next_category(c, key == SurfaceKey::page_down ? 1 : -1);
        return true;
    case SurfaceKey::up:
    case SurfaceKey::down:
        if (!alt) return false;
        // Taken even with no item selected, and then nothing happens.
        if (c.catalogue.selected_item >= 1)
            c.commands.run_item_command(key == SurfaceKey::up ? ItemKeyCommand::move_up
                                                              : ItemKeyCommand::move_down);
        return true;
    case SurfaceKey::apps:
    case SurfaceKey::f10:
        // The context-menu key counts only with no modifier, and F10 only with Shift alone.
        if (key == SurfaceKey::apps ? keys != 0 : !shift) return false;
        if (!repeated) pop_up_item_menu_at_selection(c);
        return true;
    case SurfaceKey::f2:
    case SurfaceKey::del:
        if (keys != 0) return false;
        if (!repeated && c.catalogue.selected_item >= 1)
            c.commands.run_item_command(key == SurfaceKey::f2 ? ItemKeyCommand::rename
                                                              : ItemKeyCommand::delete_asked);
        return true;
    default:
        return false;
    }
}

} // namespace

void on_surface_key(WindowContext& c, SurfaceKey key, int keys, bool repeated) {
    if (key == SurfaceKey::escape && cancel_item_drag(c)) return; // Esc ends a drag, and only that
    // While searching, these keys are skipped, so F2 and Delete reach the switch below and do
    // nothing there.
    if (!searching(c.search) && on_category_key(c, key, keys, repeated)) return;
    if (keys != 0) return; // the keys below mean nothing with Ctrl, Shift or Alt
    switch (key) {
    case SurfaceKey::left:
        move_selection(c, GridStep::left);
        return;
    case SurfaceKey::right:
        move_selection(c, GridStep::right);
        return;
    case SurfaceKey::up:
        move_selection(c, GridStep::up);
        return;
    case SurfaceKey::down:
        move_selection(c, GridStep::down);
        return;
    case SurfaceKey::home:
    case SurfaceKey::end:
        select_end(c, key == SurfaceKey::end);
        return;
    case SurfaceKey::enter:
        if (!repeated) start_selected(c); // held down, it starts once
        return;
    case SurfaceKey::backspace:
        if (!searching(c.search)) return;
        c.search_ops.erase_character();
        scroll_to_start(c);
        repaint(c);
        return;
    case SurfaceKey::escape:
        if (searching(c.search))
            end_search_and_show_category(c);
        else
            hide_window(c);
        return;
    default:
        return;
    }
}

void select_found(WindowContext& c, int found) {
    // A click sound goes with a selection unless sounds are off; -1 repaints only when something
    // was selected.
    if (found != -1) {
        c.search_ops.select(found);
        paint_launcher(c, found);
        if (!c.options.sound_off) c.sound.play_wave(click_sound_wave());
    } else if (c.search.selected != -1) {
        c.search_ops.select(-1);
        paint_launcher(c, no_selection);
    }
}

void open_found_item(WindowContext& c) {
    // When category_of_found gives no category for the selection, nothing starts.
    const SearchCategory* category = category_of_found(c.search, c.search.selected);
    if (category) c.launch.open_item_in(category->path, name_of_found(c.search, c.search.selected));
}

void end_search_when_hidden(WindowContext& c) {
    if (!searching(c.search)) return;
    const Rect r = c.window.bounds();
    // The search lasts only while the window is visible and at least half of it, in each
    // direction, lies on its monitor.
    if (c.window.is_visible() && !mostly_off_screen(r, monitor_of(c.system.monitors(), r))) return;
    end_search_and_show_category(c);
}

} // namespace korvane
