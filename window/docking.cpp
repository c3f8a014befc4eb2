// The launcher lives at a screen edge: docked, all but a thin strip of it is off the screen,
// and it slides out when the pointer comes near. The 100 ms poll does the docking and the two
// automatic hides; the size rules and the rounded region follow every size change.
#include "window/docking.h"

#include "catalogue/items.h"
#include "core/launcher.h"
#include "launch/launching.h"
#include "window/painting.h"
#include "window/pointer.h"

namespace korvane {

namespace {

constexpr int side_strip = 2;              // a window docked at a side keeps two pixels on screen
constexpr int top_strip = 4;               // at the top edge it keeps four
constexpr int near_distance = 20;          // the pointer this close to the window brings it out
constexpr int background_hide_ticks = 300; // 30 s of 100 ms ticks away from the pointer
constexpr int hotkey_hide_ticks = 100;     // 10 s after the pointer left a hotkey-shown window
constexpr int min_width = 200, min_width_after = 240;
constexpr int min_height = 160;
constexpr int width_step = 4;
constexpr int corner_size = 4;
constexpr unsigned relayout_delay_ms = 100;

int screen_width(const Launcher& app) {
    return app.host.system.screen_size().width;
}

// Moves only when a coordinate actually changes: the poll asks for the same place ten times a
// second, and every real move costs a geometry save.
void move_window(Launcher& app, int left, int top) {
    Rect r = app.host.window.bounds();
    if (r.x == left && r.y == top) return;
    r.x = left;
    r.y = top;
    app.host.window.set_bounds(r);
}

bool pointer_near(const Rect& r, Point p) {
    return r.x - near_distance <= p.x && p.x <= r.x + r.width + near_distance && r.y - near_distance <= p.y &&
           p.y <= r.y + r.height + near_distance;
}

bool pointer_inside(Point p, int x, int y, int w, int h) {
    return point_in_rect(p.x, p.y, 0, 0, x, y, w, h) == 1;
}

void bring_out(Launcher& app, const Rect& r) {
    const int sw = screen_width(app);
    if (r.x <= side_strip)
        move_window(app, 0, r.y);
    else if (r.x >= sw - side_strip)
        move_window(app, sw - r.width, r.y);
    else if (r.y <= top_strip)
        move_window(app, r.x, 0);
}

// Takes the window off the screen at the edge it touches, keeping top_visible pixels on screen
// at the top edge. A window at no edge stays where it is.
void slide_in(Launcher& app, const Rect& r, int top_visible = top_strip) {
    const int sw = screen_width(app);
    if (r.x <= 0)
        move_window(app, side_strip - r.width, r.y);
    else if (r.x + r.width >= sw)
        move_window(app, sw - side_strip, r.y);
    else if (r.y <= 0)
        move_window(app, r.x, top_visible - r.height);
}

void on_pointer_near(Launcher& app, const Rect& r) {
    LauncherState& s = app.state;
    bring_out(app, r);
    if (s.window_shown == 1) {
        s.window_shown = 0;
        s.poll_ticks = 0;
    }
    if (s.hotkey_shown == 1) s.pointer_visited = 1;
}

void on_pointer_away(Launcher& app, const Rect& r) {
    LauncherState& s = app.state;
    if (s.pointer_visited == 1 && s.hotkey_shown == 1) {
        s.hide_countdown_on = 1;
    } else {
        // while a dialog is up the window stays out of the way
        bool show = s.dialog_active != 1;
        app.host.window.set_topmost(show);
        app.host.window.set_visible(show);
    }
    slide_in(app, r);
    if (app.menus.checked(MenuName::settings, menu_text::auto_hide) &&
        ++s.poll_ticks > background_hide_ticks) {
        s.poll_ticks = 0;
        app.host.window.set_visible(false);
    }
}

void dock_by_pointer(Launcher& app, Point pointer) {
    Rect r = app.host.window.bounds();
    if (pointer_near(r, pointer))
        on_pointer_near(app, r);
    else if (app.state.window_shown == 0)
        on_pointer_away(app, r);
    // a window just brought out stays out until the pointer has come near it once
}

void run_hotkey_countdown(Launcher& app) {
    LauncherState& s = app.state;
    if (s.hide_countdown_on != 1 || ++s.poll_ticks <= hotkey_hide_ticks) return;
    s.poll_ticks = 0;
    s.hide_countdown_on = 0;
    s.pointer_visited = 0;
    app.host.window.set_visible(false);
    s.hotkey_shown = 0;
}

// The surface's place is added to the window's, and so are the sizes: the hint survives a
// pointer that leaves the window only a little.
void hide_swap_hint_when_pointer_left(Launcher& app, Point pointer) {
    Rect w = app.host.window.bounds();
    Rect s = app.host.window.surface_bounds();
    if (!pointer_inside(pointer, w.x + s.x, w.y + s.y, w.width + s.width, w.height + s.height))
        hide_swap_hint(app);
}

// The folder preview list "列表框1" closes when the pointer leaves it. Unlike the hint's, the
// rectangle is the list's own: with the window's size added, the list would stay open while
// the pointer wanders far beyond it.
void close_preview_when_pointer_left(Launcher& app, Point pointer) {
    if (!app.host.window.preview_list_visible()) return;
    Rect w = app.host.window.bounds();
    Rect list = app.host.window.preview_list_bounds();
    if (!pointer_inside(pointer, w.x + list.x, w.y + list.y, list.width, list.height)) close_preview(app);
}

Answer ask_message_box(Launcher& app, const std::string& text, Buttons buttons, const std::string& title) {
    return app.host.dialogs.message_box(text, buttons, title);
}

// Runs a box with the launcher out of the way; auto-hiding keeps away meanwhile.
template <typename Box> auto with_window_out_of_the_way(Launcher& app, Box box) {
    app.state.dialog_active = 1;
    hide_to_edge(app);
    auto result = box();
    app.state.dialog_active = 0;
    show_from_edge(app);
    return result;
}

} // namespace

void hide_to_edge(Launcher& app) {
    app.host.system.dispatch_pending_messages();
    // Hidden at the top edge, the window leaves two pixels there, as at the sides.
    slide_in(app, app.host.window.bounds(), side_strip);
    app.host.window.set_topmost(false);
    app.host.window.set_visible(false);
    app.host.system.dispatch_pending_messages();
}

void show_from_edge(Launcher& app) {
    app.host.system.dispatch_pending_messages();
    app.state.window_shown = 1;
    Rect r = app.host.window.bounds();
    const int sw = screen_width(app);
    if (r.x <= 0)
        move_window(app, 0, r.y);
    else if (r.x == sw - side_strip)
        move_window(app, sw - r.width, r.y);
    else if (r.y <= 0)
        move_window(app, r.x, 0);
    app.host.window.set_visible(true);
    app.host.window.set_topmost(true);
    app.host.system.dispatch_pending_messages();
}

void poll_tick(Launcher& app) {
    Point pointer = app.host.system.pointer_position();
    if (app.host.window.is_visible()) dock_by_pointer(app, pointer);
    run_hotkey_countdown(app);
    hide_swap_hint_when_pointer_left(app, pointer);
    close_preview_when_pointer_left(app, pointer);
}

void round_window_corners(Launcher& app, int corner_width, int corner_height) {
    app.host.window.round_corners(corner_width, corner_height);
}

void on_main_window_size_changed(Launcher& app) {
    LauncherState& s = app.state;
    Rect r = app.host.window.bounds();
    Rect wanted = r;
    if (wanted.width < min_width) wanted.width = min_width_after;
    if (wanted.height < min_height) wanted.height = min_height;
    wanted.width -= wanted.width % width_step;
    // Too small a size is undone at once; the correction raises a size event of its own.
    if (!(wanted == r)) app.host.window.set_bounds(wanted);

    Rect now = app.host.window.bounds();
    app.host.window.set_surface_bounds({0, 0, now.width, now.height});
    round_window_corners(app, corner_size, corner_size);
    if (s.resizing == 1) {
        // A border drag sends a stream of size events: lay out and paint once, after the last.
        int n = ++s.size_change_count;
        app.host.timers.run_after(relayout_delay_ms, [&app, n] {
            LauncherState& st = app.state;
            if (st.size_change_count != n) return;
            st.size_change_count = 0;
            relayout_items(app);
            app.host.system.dispatch_pending_messages();
            paint_launcher(app, st.selected_item);
        });
    }
    schedule_geometry_save(app);
}

void on_main_window_position_changed(Launcher& app) {
    schedule_geometry_save(app);
}

Answer modal_message_box(Launcher& app, const std::string& text, Buttons buttons, const std::string& title) {
    return with_window_out_of_the_way(app, [&] { return ask_message_box(app, text, buttons, title); });
}

std::optional<std::string> modal_input_box(Launcher& app, const std::string& prompt, const std::string& title,
                                           const std::string& initial_text) {
    return with_window_out_of_the_way(
        app, [&] { return app.host.dialogs.input_box(prompt, title, initial_text); });
}

std::string modal_open_file(Launcher& app, const std::string& initial_folder, const std::string& title,
                            const std::string& filter) {
    return with_window_out_of_the_way(
        app, [&] { return app.host.dialogs.open_file(initial_folder, title, filter); });
}

std::string modal_choose_folder(Launcher& app, const std::string& prompt) {
    return with_window_out_of_the_way(app, [&] { return app.host.dialogs.choose_folder(prompt); });
}

} // namespace korvane
