#include "window/pointer.h"

#include "core/launcher.h"

namespace korvane {

int point_in_rect(double, double, double, double, double, double, double, double) { return 0; }
void find_border_zone(Launcher&, int, int) {}
void start_move_or_resize(Launcher&, int, int) {}
void hide_swap_hint(Launcher&) {}

void Launcher::on_surface_pointer_moved(int, int, int) {}
void Launcher::on_surface_left_down(int, int, int) {}
void Launcher::on_surface_left_up(int, int, int) {}
void Launcher::on_surface_right_down(int, int, int) {}
void Launcher::on_surface_wheel(int, int) {}
void Launcher::on_surface_double_click(int, int, int) {}
void Launcher::on_surface_focus_lost() {}
void Launcher::on_window_pointer_moved(int, int) {}
void Launcher::on_window_left_down(int, int) {}
void Launcher::on_window_left_up(int, int) {}

}  // namespace korvane
