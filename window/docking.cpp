// The launcher lives at a screen edge: docked, all but a thin strip of it is off the screen,
// and it slides out when the pointer comes near. The 100 ms poll does the docking and the two
// automatic hides; the size rules and the rounded region follow every size change.
#include "window/docking.h"

#include <algorithm>
#include <exception>

#include "catalogue/items.h"
#include "core/numbers.h"
#include "launch/launching.h"
#include "window/frame.h"
#include "window/layout.h"
#include "window/painting.h"
#include "window/pointer.h"
#include "window/screens.h"

namespace korvane {

namespace {

constexpr int side_strip = 2;              // a window docked at a side keeps two pixels on screen
constexpr int top_strip = 4;               // at the top edge it keeps four
constexpr int near_distance = 20;          // the pointer this close to the window brings it out
constexpr int background_hide_ticks = 300; // 30 s of 100 ms ticks away from the pointer
constexpr int hotkey_hide_ticks = 100;     // 10 s after the pointer left a hotkey-shown window
constexpr int min_width = 200, min_width_after = 240;
constexpr int min_height = 160;
constexpr int width_step = 4; // a border drag sizes the window in steps this wide
constexpr unsigned relayout_delay_ms = 100;
constexpr unsigned geometry_save_delay_ms = 1000;

ScreenEdges edges_for(const WindowContext& c, const Rect& r) {
    return screen_edges(c.system.monitors(), r);
}

// Moves only when a coordinate actually changes: the poll asks for the same place ten times a
// second, and every real move costs a geometry save.
void move_window(WindowContext& c, int left, int top) {
    Rect r = c.window.bounds();
    if (r.x == left && r.y == top) return;
    r.x = left;
    r.y = top;
    c.window.set_bounds(r);
}

// In 64 bits: a window hidden far past an edge may lie near the int limit.
bool pointer_near(const DisplayScale& scale, const Rect& r, Point p) {
    const long long near = scale.scaled(near_distance), x = r.x, y = r.y;
    return x - near <= p.x && p.x <= x + r.width + near && y - near <= p.y && p.y <= y + r.height + near;
}

bool pointer_inside(Point p, int x, int y, int w, int h) {
    return point_in_rect(p.x, p.y, 0, 0, x, y, w, h) == 1;
}

void bring_out(WindowContext& c, const Rect& r) {
    const ScreenEdges e = edges_for(c, r);
    const int side = c.scale.scaled(side_strip);
    if (e.dock_left && r.x <= e.left + side)
        move_window(c, e.left, r.y);
    else if (e.dock_right && r.x >= e.right - side)
        move_window(c, e.right - r.width, r.y);
    else if (e.dock_top && r.y <= e.top + c.scale.scaled(top_strip))
        move_window(c, r.x, e.top);
}

// Takes the window off the screen at the edge it touches, keeping top_visible pixels (at 96
// DPI) on screen at the top edge. A window at no edge stays where it is.
void slide_in(WindowContext& c, const Rect& r, int top_visible = top_strip) {
    const ScreenEdges e = edges_for(c, r);
    const int side = c.scale.scaled(side_strip);
    if (e.dock_left && r.x <= e.left)
        move_window(c, e.left + side - r.width, r.y);
    else if (e.dock_right && static_cast<long long>(r.x) + r.width >= e.right)
        move_window(c, e.right - side, r.y);
    else if (e.dock_top && r.y <= e.top)
        move_window(c, r.x, e.top + c.scale.scaled(top_visible) - r.height);
}

// Where the window shows when it comes out of the edge it is docked at.
Rect out_of_edge(const WindowContext& c, Rect r) {
    const ScreenEdges e = edges_for(c, r);
    if (e.dock_left && r.x <= e.left)
        r.x = e.left;
    else if (e.dock_right && r.x == e.right - c.scale.scaled(side_strip))
        r.x = e.right - r.width;
    else if (e.dock_top && r.y <= e.top)
        r.y = e.top;
    return r;
}

void on_pointer_near(WindowContext& c, const Rect& r) {
    Docking& s = c.docking;
    bring_out(c, r);
    if (s.window_shown) {
        s.window_shown = false;
        s.poll_ticks = 0;
    }
    if (s.hotkey_shown) s.pointer_visited = true;
}

void on_pointer_away(WindowContext& c, const Rect& r) {
    Docking& s = c.docking;
    if (s.pointer_visited && s.hotkey_shown) {
        s.hide_countdown_on = true;
    } else {
        // while a dialog is up the window stays out of the way
        bool show = !s.dialog_active;
        c.window.set_topmost(show);
        c.window.set_visible(show);
    }
    slide_in(c, r);
    if (c.options.auto_hide && ++s.poll_ticks > background_hide_ticks) {
        s.poll_ticks = 0;
        c.window.set_visible(false);
        forget_pointer_state(c);
    }
}

void dock_by_pointer(WindowContext& c, Point pointer) {
    Rect r = c.window.bounds();
    if (pointer_near(c.scale, r, pointer))
        on_pointer_near(c, r);
    else if (!c.docking.window_shown)
        on_pointer_away(c, r);
    // a window just brought out stays out until the pointer has come near it once
}

// The countdown after a hotkey show. Once it has run out, the window hides at the first tick
// with the pointer away from it and no button held: never from under the pointer, nor in the
// middle of a drag. Without the pointer (the window not shown) it hides at once.
void run_hotkey_countdown(WindowContext& c, const Point* pointer = nullptr) {
    Docking& s = c.docking;
    if (!s.hide_countdown_on || ++s.poll_ticks <= hotkey_hide_ticks) return;
    if (pointer && (pointer_near(c.scale, c.window.bounds(), *pointer) || c.system.pointer_button_held())) {
        s.poll_ticks = hotkey_hide_ticks; // run out, waiting for the pointer to go
        return;
    }
    s.poll_ticks = 0;
    s.hide_countdown_on = false;
    s.pointer_visited = false;
    c.window.set_visible(false);
    s.hotkey_shown = false;
    forget_pointer_state(c);
}

// The surface's place is added to the window's, and so are the sizes: the hint survives a
// pointer that leaves the window only a little.
void hide_swap_hint_when_pointer_left(WindowContext& c, Point pointer) {
    Rect w = c.window.bounds();
    Rect s = c.surface.surface_bounds();
    if (!pointer_inside(pointer, w.x + s.x, w.y + s.y, w.width + s.width, w.height + s.height))
        hide_swap_hint(c);
}

// The folder preview list "列表框1" closes when the pointer leaves it. Unlike the hint's, the
// rectangle is the list's own: with the window's size added, the list would stay open while
// the pointer wanders far beyond it.
void close_preview_when_pointer_left(WindowContext& c, Point pointer) {
    if (!c.preview_list.preview_list_visible()) return;
    Rect w = c.window.bounds();
    Rect list = c.preview_list.preview_list_bounds();
    if (!pointer_inside(pointer, w.x + list.x, w.y + list.y, list.width, list.height))
        c.launch.close_preview();
}

} // namespace

void hide_to_edge(WindowContext& c) {
    // Hidden at the top edge, the window leaves two pixels there, as at the sides.
    slide_in(c, c.window.bounds(), side_strip);
    c.window.set_topmost(false);
    c.window.set_visible(false);
    forget_pointer_state(c);
}

void show_from_edge(WindowContext& c) {
    c.docking.window_shown = true;
    bring_within_reach(c);
    const Rect out = out_of_edge(c, c.window.bounds());
    move_window(c, out.x, out.y);
    c.window.set_visible(true);
    c.window.set_topmost(true);
}

void bring_within_reach(WindowContext& c) {
    const Rect r = c.window.bounds();
    const std::vector<Rect> monitors = c.system.monitors();
    const Rect out = out_of_edge(c, r);
    auto origin = rescued_origin(monitors, r, out, c.scale.scaled(top_bar_height));
    // Docked at an edge of a monitor that went away, its strip shows nowhere: it comes out at
    // the nearest monitor's edge, where it docks again.
    if (!origin && !on_some_monitor_in_part(monitors, r)) origin = Point{out.x, out.y};
    if (!origin) return;
    // The place stored stays the user's until the user moves the window: when its monitor
    // comes back, the next start puts the window where it was.
    if (!c.docking.kept_place) c.docking.kept_place = Point{r.x, r.y};
    move_window(c, origin->x, origin->y);
}

DockedStrip docked_strip(const WindowContext& c) {
    const Rect r = c.window.bounds();
    const ScreenEdges e = edges_for(c, r);
    const long long x = r.x, y = r.y, right = x + r.width, bottom = y + r.height;
    if (e.dock_left && x < e.left) return {DockedStrip::Edge::left, c.scale.unscaled(right - e.left)};
    if (e.dock_right && right > e.right) return {DockedStrip::Edge::right, c.scale.unscaled(e.right - x)};
    if (e.dock_top && y < e.top) return {DockedStrip::Edge::top, c.scale.unscaled(bottom - e.top)};
    return {};
}

void take_rect_for_new_scale(WindowContext& c, Rect suggested, DockedStrip docked) {
    const ScreenEdges e = edges_for(c, suggested);
    const int shown = c.scale.scaled(docked.shown);
    using Edge = DockedStrip::Edge;
    if (docked.edge == Edge::left)
        suggested.x = clamp_to_int(static_cast<long long>(e.left) + shown - suggested.width);
    else if (docked.edge == Edge::right)
        suggested.x = clamp_to_int(static_cast<long long>(e.right) - shown);
    else if (docked.edge == Edge::top)
        suggested.y = clamp_to_int(static_cast<long long>(e.top) + shown - suggested.height);
    c.docking.exact_size = true; // the size comes from the system, as it is
    c.window.set_bounds(suggested);
    c.docking.exact_size = false;
}

void show_by_hotkey(WindowContext& c) {
    c.docking.hotkey_shown = true;
    show_from_edge(c);
}

// Ten times a second, so it stays cheap: a hidden window with no hint and no preview list
// up has nothing that follows the pointer, and the pointer is not even asked for (under Wine
// asking costs a round trip to the display).
void poll_tick(WindowContext& c) {
    const bool visible = c.window.is_visible();
    if (!visible && !c.pointer.swap_hint_on && !c.preview_list.preview_list_visible()) {
        run_hotkey_countdown(c);
        return;
    }
    Point pointer = c.system.pointer_position();
    if (visible) dock_by_pointer(c, pointer);
    run_hotkey_countdown(c, visible ? &pointer : nullptr);
    hide_swap_hint_when_pointer_left(c, pointer);
    close_preview_when_pointer_left(c, pointer);
}

void round_window_corners(WindowContext& c, int corner_width, int corner_height) {
    c.window.round_corners(c.scale.scaled(corner_width), c.scale.scaled(corner_height));
}

Size held_to_minimum_size(const DisplayScale& scale, Size size) {
    if (size.width < scale.scaled(min_width)) size.width = scale.scaled(min_width_after);
    if (size.height < scale.scaled(min_height)) size.height = scale.scaled(min_height);
    return size;
}

void on_main_window_size_changed(WindowContext& c) {
    Docking& s = c.docking;
    Rect r = c.window.bounds();
    Rect wanted = r;
    const Size held = held_to_minimum_size(c.scale, {r.width, r.height});
    wanted.width = held.width;
    wanted.height = held.height;
    if (!s.exact_size) wanted.width -= wanted.width % c.scale.scaled(width_step);
    // Too small a size is undone at once; the correction raises a size event of its own.
    if (!(wanted == r)) c.window.set_bounds(wanted);

    Rect now = c.window.bounds();
    c.surface.set_surface_bounds({0, 0, now.width, now.height});
    round_window_corners(c, window_corner_size, window_corner_size);
    if (c.pointer.resizing) {
        // A border drag sends a stream of size events: lay out and paint once, after the last.
        int n = ++s.size_change_count;
        c.timers.run_after(relayout_delay_ms, [&c, n] {
            Docking& st = c.docking;
            if (st.size_change_count != n) return;
            st.size_change_count = 0;
            c.catalogue_ops.relayout_items();
            paint_launcher(c, c.catalogue.selected_item);
        });
    }
    schedule_geometry_save(c);
}

void set_window_size_exactly(WindowContext& c, Size size) {
    Rect r = c.window.bounds();
    r.width = size.width;
    r.height = size.height;
    c.docking.exact_size = true;
    c.window.set_bounds(r);
    c.docking.exact_size = false;
    c.catalogue_ops.relayout_items();
    paint_launcher(c, c.catalogue.selected_item);
}

int widen_for_columns(WindowContext& c, int columns) {
    const int cell_width = item_cell_size(c.options.icon_size, c.options.label_length, c.scale).width;
    const int items_left = c.catalogue.items_left;
    const Rect r = c.window.bounds();
    const Rect widened = widened_for_columns(r, width_for_columns(c.scale, items_left, cell_width, columns),
                                             c.system.work_area(r));
    if (!(widened == r)) {
        // Exactly as wide as the columns need: a width rounded down would drop the last one.
        c.docking.exact_size = true;
        c.window.set_bounds(widened);
        c.docking.exact_size = false;
    }
    return std::min(columns, columns_that_fit(c.scale, c.window.bounds().width, items_left, cell_width));
}

void on_main_window_position_changed(WindowContext& c) {
    schedule_geometry_save(c);
}

void save_window_geometry(WindowContext& c) {
    namespace keys = settings_keys;
    c.docking.geometry_change_count = 0;
    Rect r = c.window.bounds();
    if (c.docking.kept_place) {
        r.x = c.docking.kept_place->x;
        r.y = c.docking.kept_place->y;
    }
    if (c.docking.size_to_store) {
        r.width = c.docking.size_to_store->width;
        r.height = c.docking.size_to_store->height;
    }
    c.settings.write(keys::window_section, keys::left, to_text(r.x));
    c.settings.write(keys::window_section, keys::top, to_text(r.y));
    // The size as a 96-DPI measure, the place in screen pixels.
    c.settings.write(keys::window_section, keys::width, to_text(c.scale.unscaled(r.width)));
    c.settings.write(keys::window_section, keys::height, to_text(c.scale.unscaled(r.height)));
}

void schedule_geometry_save(WindowContext& c) {
    int n = ++c.docking.geometry_change_count;
    c.timers.run_after(geometry_save_delay_ms, [&c, n] {
        if (c.docking.geometry_change_count == n) save_window_geometry(c);
    });
}

ModalScope::ModalScope(WindowContext& c)
    : c_(c), exceptions_at_start_(std::uncaught_exceptions()), outermost_(!c.docking.dialog_active) {
    c_.docking.dialog_active = true;
    hide_to_edge(c_);
}

ModalScope::~ModalScope() {
    if (!outermost_ || std::uncaught_exceptions() > exceptions_at_start_) return;
    c_.docking.dialog_active = false;
    show_from_edge(c_);
}

Answer ModalDialogs::message_box(const std::string& text, Buttons buttons, const std::string& title) {
    ModalScope out_of_the_way(c_);
    return c_.dialogs.message_box(text, buttons, title);
}

std::optional<std::string> ModalDialogs::input_box(const std::string& prompt, const std::string& title,
                                                   const std::string& initial_text) {
    ModalScope out_of_the_way(c_);
    return c_.dialogs.input_box(prompt, title, initial_text);
}

std::string ModalDialogs::open_file(const std::string& initial_folder, const std::string& title,
                                    const std::string& filter) {
    ModalScope out_of_the_way(c_);
    return c_.dialogs.open_file(initial_folder, title, filter);
}

std::vector<DroppedFile> ModalDialogs::open_files(const std::string& initial_folder, const std::string& title,
                                                  const std::string& filter) {
    ModalScope out_of_the_way(c_);
    return c_.dialogs.open_files(initial_folder, title, filter);
}

std::string ModalDialogs::choose_folder(const std::string& prompt) {
    ModalScope out_of_the_way(c_);
    return c_.dialogs.choose_folder(prompt);
}

std::optional<Color> ModalDialogs::choose_color(Color initial) {
    ModalScope out_of_the_way(c_);
    return c_.dialogs.choose_color(initial);
}

void ModalForms::show_modal(Form& form) {
    ModalScope out_of_the_way(c_);
    forms_.show_modal(form);
}

} // namespace korvane
