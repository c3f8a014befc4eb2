#pragma once
// Pointer interaction on the painted window: hit tests against the painted geometry, hover,
// selection, the swap hint, moving and resizing the borderless window, the wheel.
#include <string>

#include "window/layout.h"

namespace korvane {

class Launcher;

// The border zones under the pointer, numbered as resize_edge holds them.
enum BorderZone : int {
    no_border = 0,
    right_border = 1,
    left_border = 2,
    top_border = 3,
    bottom_border = 4,
    bottom_right_border = 5
};

namespace pointer_text {
inline constexpr const char* exit_question = "是否要退出程序？";
inline constexpr const char* select_item_first = "先选择项目！";
inline constexpr const char* swap_with = "交换：";
} // namespace pointer_text

// 1 when the rectangles (ax, ay, aw, ah) and (bx, by, bw, bh) overlap or touch.
int point_in_rect(double ax, double ay, double aw, double ah, double bx, double by, double bw, double bh);

// The top-bar button whose zone holds the surface point, no_button when none; W is the
// surface's width.
int top_bar_button_at(int x, int y, int surface_width);
// The first item drawn at the surface point (1-based), -1 when none.
int item_at(const Launcher& app, int x, int y);

void find_border_zone(Launcher& app, int x, int y);     // window coordinates
void start_move_or_resize(Launcher& app, int x, int y); // window coordinates
void hide_swap_hint(Launcher& app);

} // namespace korvane
