#pragma once
// A frame of the window: first made ready (the typing search follows what the last load
// changed, the pictures of the items in sight are decoded), then drawn (painting.h), which
// only draws.
#include "window/window_room.h"

namespace korvane {

// What a frame shows, made before it is drawn. A load under way leaves it to the load's own
// paint.
void prepare_frame(WindowContext& w);

// Repaints the window: the frame made ready and drawn; `selected` (1-based) gets the selection
// frame, no_selection none. While a search is typed, the found items' own selection is drawn.
void paint_launcher(WindowContext& w, int selected);

} // namespace korvane
