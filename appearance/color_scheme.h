#pragma once
// The window's colours: the top bar's colour derived from the background colour.
#include "platform/canvas.h"

namespace korvane {

class Launcher;

void apply_color_scheme(Launcher& app);
Color derive_theme_color(Color back_color);

}  // namespace korvane
