#pragma once
// Painting the whole launcher window: every frame is built on the back canvas and copied
// to the visible surface in one block.
#include <string>
#include <vector>

namespace korvane {

class Launcher;

// Repaints the window; `selected` (1-based) gets the selection frame, -1 none.
void paint_launcher(Launcher& app, int selected);
void paint_plain(Launcher& app, int selected);
// A label shortened to label_length bytes, ending in "..." when it was cut.
std::string fit_label(const std::string& text, int label_length);

}  // namespace korvane
