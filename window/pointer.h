#pragma once
// Pointer interaction on the painted window: hit tests against the painted geometry, hover,
// selection, the swap hint, moving and resizing the borderless window, the wheel.
#include <string>

#include "window/layout.h"
#include "window/window_room.h"

namespace korvane {

namespace pointer_text {
inline constexpr const char* exit_question = "是否要退出程序？";
inline constexpr const char* select_item_first = "先选择项目！";
inline constexpr const char* swap_with = "交换：";
} // namespace pointer_text

// 1 when the rectangles (ax, ay, aw, ah) and (bx, by, bw, bh) overlap or touch.
int point_in_rect(double ax, double ay, double aw, double ah, double bx, double by, double bw, double bh);

// The top-bar button whose zone holds the surface point, TopBarButton::none when none; W is the
// surface's width.
TopBarButton top_bar_button_at(const DisplayScale& scale, int x, int y, int surface_width);
// The first item drawn at the surface point (1-based), -1 when none.
int item_at(const WindowContext& c, int x, int y);
// The tab (1-based) whose click zone holds the surface point, 0 when none.
int tab_under(const WindowContext& c, int x, int y);

void find_border_zone(WindowContext& c, int x, int y);     // window coordinates
void start_move_or_resize(WindowContext& c, int x, int y); // window coordinates
void hide_swap_hint(WindowContext& c);
// The item menu offers to list the contents of a folder item (1-based in the open category).
void offer_folder_preview(WindowContext& c, int item);
// What the hide button does: the window goes out of sight, neither minimised nor maximised.
void hide_window(WindowContext& c);
// The window went out of sight: no press, drag, resize, hover, swap hint or tip outlives it.
void forget_pointer_state(WindowContext& c);
// The hovered item and the swap hint go (an item drag begins).
void forget_hover(WindowContext& c);

// The pointer events of the drawing surface (surface coordinates) and of the bare window
// (window coordinates).
void on_surface_pointer_moved(WindowContext& c, int x, int y, int keys);
void on_surface_left_down(WindowContext& c, int x, int y, int keys);
void on_surface_left_up(WindowContext& c, int x, int y);
void on_surface_right_down(WindowContext& c, int x, int y, int keys);
void on_surface_wheel(WindowContext& c, int notches); // up is positive
void on_surface_double_click(WindowContext& c);
void on_surface_focus_lost(WindowContext& c);
void on_window_pointer_moved(WindowContext& c, int x, int y);
void on_window_left_down(WindowContext& c, int x, int y);
void on_window_left_up(WindowContext& c, int x, int y);

} // namespace korvane
