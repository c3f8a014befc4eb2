#pragma once
// Drawing the whole launcher window: every frame is built on the back canvas and copied to the
// visible surface in one block. Drawing reads what the rooms hold and changes nothing but the
// canvases and the composite; frame.h makes a frame ready before it is drawn.
#include <string>
#include <vector>

#include "window/window_room.h"

namespace korvane {

namespace painting_text {
// In the grid of an open category without items (and no search typed).
inline constexpr const char* empty_category_hint = "把文件拖到这里，它们就成为这个类别的项目";
} // namespace painting_text

// Whether the grid shows the hint of an empty category: a category is open, it has no items,
// and no search is typed (the search shows its own result).
bool shows_empty_category_hint(const WindowContext& w);
// The hint's lines in `room` pixels: the whole text when it fits, else cut after its comma
// when both halves fit, else as many characters a line as fit (at least one).
std::vector<std::string> empty_hint_lines(Canvas& canvas, const std::string& text, int room);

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
