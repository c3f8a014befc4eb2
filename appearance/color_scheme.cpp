#include "appearance/color_scheme.h"

#include "core/launcher.h"

namespace korvane {

void apply_color_scheme(Launcher& app) { app.state.top_bar_color = derive_theme_color(app.state.back_color); }
Color derive_theme_color(Color back_color) { return back_color; }

}  // namespace korvane
