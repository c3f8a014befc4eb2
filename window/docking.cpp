#include "window/docking.h"

#include "core/launcher.h"

namespace korvane {

void hide_to_edge(Launcher&) {}
void show_from_edge(Launcher&) {}
void poll_tick(Launcher&) {}
void round_window_corners(Launcher& app, int w, int h) { app.host.window.round_corners(w, h); }
void on_main_window_size_changed(Launcher& app) {
    round_window_corners(app, 4, 4);
    schedule_geometry_save(app);
}
void on_main_window_position_changed(Launcher& app) { schedule_geometry_save(app); }

Answer modal_message_box(Launcher& app, const std::string& text, Buttons buttons, const std::string& title) {
    return app.host.dialogs.message_box(text, buttons, title);
}

std::optional<std::string> modal_input_box(Launcher& app, const std::string& prompt, const std::string& title,
                                           const std::string& initial_text) {
    return app.host.dialogs.input_box(prompt, title, initial_text);
}

}  // namespace korvane
