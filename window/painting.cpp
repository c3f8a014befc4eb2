#include "window/painting.h"

#include "core/launcher.h"

namespace korvane {

void paint_launcher(Launcher& app, int selected) { paint_plain(app, selected); }

void paint_plain(Launcher& app, int) {
    Canvas& back = *app.state.back_canvas;
    Rect r = app.host.window.bounds();
    back.resize(r.width, r.height);
    back.set_background_color(app.state.back_color);
    back.clear();
    back.copy_to(app.host.window.drawing_surface());
}

std::string fit_label(const std::string& text, int) { return text; }

}  // namespace korvane
