#pragma once
// The monitors the window can be on, as plain rectangles (the whole of each monitor, in
// screen coordinates): which one a window is on, which of its edges are edges of the desktop,
// and where a window whose monitor went away is put back within reach.
#include <optional>
#include <vector>

#include "core/values.h"

namespace korvane {

// The monitor a window is on: the one it overlaps most, or with none overlapped the nearest.
// An empty list stands for one monitor of the screen's size at (0, 0).
Rect monitor_of(const std::vector<Rect>& monitors, const Rect& window);
// Whether some monitor holds the point.
bool on_some_monitor(const std::vector<Rect>& monitors, Point p);
// Whether some pixel of the window lies on a monitor.
bool on_some_monitor_in_part(const std::vector<Rect>& monitors, const Rect& window);

// The left, right and top edges of the monitor a window is on, and whether each is an edge
// the window may dock at: one with no monitor beyond it. An edge shared with another monitor
// is none (the pointer crossing to the other monitor would bring the window out at every
// pass), and the top counts only where no monitor lies above.
struct ScreenEdges {
    int left = 0, right = 0, top = 0;
    bool dock_left = true, dock_right = true, dock_top = true;
};
ScreenEdges screen_edges(const std::vector<Rect>& monitors, const Rect& window);

// Where a window must go so that it can be reached, when at `out` (where it shows, brought out
// of its edge) not even the middle of its top bar (top_bar pixels high) lies on a monitor. A
// window partly on a monitor is held within that monitor; one on none goes to the same edge
// of the nearest monitor at the same height, held within it, and one beside no edge of it to
// the middle of the primary monitor (the one at (0, 0)). Nothing when the window can be
// reached where it is.
std::optional<Point> rescued_origin(const std::vector<Rect>& monitors, const Rect& window, const Rect& out,
                                    int top_bar);

} // namespace korvane
