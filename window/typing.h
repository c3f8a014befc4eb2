#pragma once
// The keyboard on the window: typing searches every category, the arrows move the selection
// (Home and End to the first and last item), Enter starts the selected item as a double click
// does, Backspace takes back a character and Esc ends the search (and, with none, hides the
// window as the hide button does). With no search typed the whole grid answers to keys as
// well: Ctrl+Tab and Ctrl+PageDown open the next category (with Shift, or PageUp, the one
// before), the context-menu key and Shift+F10 pop the item menu up at the selected item, F2
// renames it, Delete deletes it after asking, Alt+Up and Alt+Down move it. A key held down
// starts, asks or pops up once.
#include <string>

#include "platform/main_window.h"
#include "window/window_room.h"

namespace korvane {

// Text typed on the surface, or committed by an input method (GBK).
void on_surface_text(WindowContext& c, const std::string& text);
void on_surface_key(WindowContext& c, SurfaceKey key, int keys = 0, bool repeated = false);

// A click on the grid of items found: the item at the 1-based position is selected, or with
// -1 the selection goes.
void select_found(WindowContext& c, int found);
// Starts the selected item found, from its own category file.
void open_found_item(WindowContext& c);
// A search ends when the window goes out of sight: hidden, or docked at its edge.
void end_search_when_hidden(WindowContext& c);

} // namespace korvane
