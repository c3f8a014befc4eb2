#pragma once
// Pointer interaction on the painted window: hit tests against the painted geometry, hover,
// selection, the swap hint, moving and resizing the borderless window, the wheel.
namespace korvane {

class Launcher;

// 1 when the rectangles (ax, ay, aw, ah) and (bx, by, bw, bh) overlap or touch.
int point_in_rect(double ax, double ay, double aw, double ah, double bx, double by, double bw, double bh);
void find_border_zone(Launcher& app, int x, int y);
void start_move_or_resize(Launcher& app, int x, int y);
void hide_swap_hint(Launcher& app);

}  // namespace korvane
