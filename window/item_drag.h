#pragma once
// Dragging an item with the left button: to another place in the grid (a mark shows where it
// will land), or onto a tab, which moves it into that category. A press that never moves past
// the system's drag distance is a click. Esc, a lost capture or a hide ends a drag without a
// move. Files dropped from the shell onto a tab go into that tab's category.
#include <string>

#include "core/values.h"
#include "window/window_room.h"

namespace korvane {

// Where the dragged item would land with the pointer at (x, y), surface coordinates: a tab
// other than the open category's, or a place in the grid that is not where the item stands.
DropSpot drop_spot_at(const WindowContext& c, int x, int y);

// A left press at (x, y): when it is on an item of the open category (no search typed), the
// press is held here (the surface captures the pointer) and true is returned; the window then
// does not move with it.
bool begin_item_press(WindowContext& c, int x, int y);
// The pointer moved: true when an item press or drag took the move.
bool item_drag_moved(WindowContext& c, int x, int y);
// The left button came up at (x, y). A drag ends with its move; true then. A press that did
// not become a drag ends with false, and is a click at its press position.
bool finish_item_drag(WindowContext& c, int x, int y);
// Ends a press or a drag without moving anything; true when there was one.
bool cancel_item_drag(WindowContext& c);

// The name of the category whose tab lies at the surface point, other than the open one; ""
// when none does.
std::string category_under(const WindowContext& c, Point at);
// Opens the category of that name, as a click on its tab does.
void open_category_named(WindowContext& c, const std::string& name);

} // namespace korvane
