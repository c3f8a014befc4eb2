#pragma once
// Window geometry: the minimum size, the rounded corners, docking at the screen edges and
// hiding automatically. Also the modal wrap every box and dialog goes through.
#include <optional>
#include <string>

#include "platform/dialogs.h"

namespace korvane {

class Launcher;

void hide_to_edge(Launcher& app);
void show_from_edge(Launcher& app);
void poll_tick(Launcher& app);
void round_window_corners(Launcher& app, int corner_width, int corner_height);
// The main window's size-changed and position-changed handlers.
void on_main_window_size_changed(Launcher& app);
void on_main_window_position_changed(Launcher& app);

// A box shown with the window out of the way: dialog_active is 1 meanwhile.
Answer modal_message_box(Launcher& app, const std::string& text, Buttons buttons = Buttons::ok,
                         const std::string& title = default_box_title);
std::optional<std::string> modal_input_box(Launcher& app, const std::string& prompt, const std::string& title,
                                           const std::string& initial_text);
// The file chooser in the same manner: the chosen path, or "" when the user cancels.
std::string modal_open_file(Launcher& app, const std::string& initial_folder,
                            const std::string& title = default_open_title,
                            const std::string& filter = default_open_filter);
std::string modal_choose_folder(Launcher& app, const std::string& prompt);

}  // namespace korvane
