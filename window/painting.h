#pragma once
// Drawing the whole launcher window: every frame is built on the back canvas and copied to the
// visible surface in one block. Drawing reads what the rooms hold and changes nothing but the
// canvases and the composite; frame.h makes a frame ready before it is drawn.
#include <string>
#include <vector>

#include "window/window_room.h"

namespace korvane {

// Draws the frame; `selected` (1-based) gets the selection frame, no_selection none. While a
// search is typed the found items' own selection is drawn instead.
void draw_launcher(WindowContext& w, int selected);
void paint_plain(WindowContext& w, int selected);
// The painter while a background picture is shown: the frame mixed with the picture, then the
// highlights, icons, outlined labels and tab names over it.
void paint_over_background(WindowContext& w, int selected);
// A label shortened to label_length bytes, ending in "..." when it was cut.
std::string fit_label(const std::string& text, int label_length);

} // namespace korvane
