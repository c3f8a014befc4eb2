/*
 * Places the window against the monitor rectangles, doing the sums in 64 bits so that x + width
 * cannot overflow an int. monitor_of picks a monitor by overlap, then by distance, and both
 * screen_edges and rescued_origin start from that pick. screen_edges probes one pixel past each
 * edge with on_some_monitor, and rescued_origin clamps the origin with held_within.
 */
#include "window/screens.h"

#include <algorithm>

namespace korvane {

namespace {

// Right and bottom are exclusive: a monitor at x 0 that is 1920 wide ends at 1920, the first pixel
// not on it.
long long right_of(const Rect& r) {
    return static_cast<long long>(r.x) + r.width;
}
long long bottom_of(const Rect& r) {
    return static_cast<long long>(r.y) + r.height;
}

// A gap, or edges that only touch, gives 0 rather than a negative or empty product.
long long overlap(const Rect& a, const Rect& b) {
    const long long w = std::min(right_of(a), right_of(b)) - std::max<long long>(a.x, b.x);
    const long long h = std::min(bottom_of(a), bottom_of(b)) - std::max<long long>(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
}

// Each axis gives its gap, or 0 where the rectangles overlap along it: a ending at 100 and b
// starting at 150 give dx 50.
long long squared_distance(const Rect& a, const Rect& b) {
    const long long dx = std::max({0LL, b.x - right_of(a), a.x - right_of(b)});
    const long long dy = std::max({0LL, b.y - bottom_of(a), a.y - bottom_of(b)});
    return dx * dx + dy * dy;
}

// When high is below low, low wins: a window 300 high on a monitor from 0 to 200 gives high -100,
// so its top is held at 0.
int held_within(long long v, long long low, long long high) {
    return static_cast<int>(std::max(low, std::min(v, std::max(low, high))));
}

} // namespace

Rect monitor_of(const std::vector<Rect>& monitors, const Rect& window) {
    if (monitors.empty()) return {};
    const Rect* best = &monitors.front();
    // -1 lets the first monitor win even with no overlap; a later one wins on larger overlap or,
    // while nothing overlaps, on smaller distance, and ties keep the earlier.
    long long best_overlap = -1, best_distance = 0;
    for (const Rect& m : monitors) {
        const long long o = overlap(m, window), d = squared_distance(m, window);
        if (o > best_overlap || (o == 0 && best_overlap == 0 && d < best_distance)) {
            best = &m;
            best_overlap = o;
            best_distance = d;
        }
    }
    return *best;
}

bool on_some_monitor(const std::vector<Rect>& monitors, Point p) {
    return std::any_of(monitors.begin(), monitors.end(), [p](const Rect& m) {
        return p.x >= m.x && p.x < right_of(m) && p.y >= m.y && p.y < bottom_of(m);
    });
}

bool on_some_monitor_in_part(const std::vector<Rect>& monitors, const Rect& window) {
    return std::any_of(monitors.begin(), monitors.end(),
                       [&](const Rect& m) { return overlap(m, window) > 0; });
}

ScreenEdges screen_edges(const std::vector<Rect>& monitors, const Rect& window) {
    const Rect m = monitor_of(monitors, window);
    ScreenEdges e;
    e.left = m.x;
    e.right = static_cast<int>(right_of(m));
    e.top = m.y;
    // The point one pixel beyond each edge, level with the window's middle held on the monitor.
    const int y = held_within(window.y + window.height / 2, m.y, bottom_of(m) - 1);
    const int x = held_within(window.x + window.width / 2, m.x, right_of(m) - 1);
    // e.right is already one past the last pixel, so it is probed as it is, while left and top are
    // probed at minus one.
    e.dock_left = !on_some_monitor(monitors, {e.left - 1, y});
    e.dock_right = !on_some_monitor(monitors, {e.right, y});
    e.dock_top = !on_some_monitor(monitors, {x, e.top - 1});
    return e;
}

std::optional<Point> rescued_origin(const std::vector<Rect>& monitors, const Rect& window, const Rect& out,
                                    int top_bar) {
    if (monitors.empty()) return std::nullopt;
    // The window can be reached when the middle of its top bar, where it shows, lies on some
    // monitor.
    if (on_some_monitor(monitors, {out.x + out.width / 2, out.y + top_bar / 2})) return std::nullopt;
    const Rect m = monitor_of(monitors, window);
    const int y = held_within(window.y, m.y, bottom_of(m) - window.height);
    const int x = held_within(window.x, m.x, right_of(m) - window.width);
    // Partly on a monitor (its top bar above it): held within it, moved as little as can be.
    if (overlap(m, window) > 0) return Point{x, y};
    // Wholly left of the monitor, its left edge goes to the monitor's left; wholly right, its
    // right edge goes to the monitor's right, at the clamped height in both cases.
    if (right_of(window) <= m.x) return Point{m.x, y};
    if (window.x >= right_of(m)) return Point{static_cast<int>(right_of(m) - window.width), y};
    if (bottom_of(window) <= m.y) return Point{x, m.y};
    // At no edge of it: the middle of the primary monitor.
    Rect primary = monitors.front();
    // The last monitor holding (0, 0) wins, or the first listed when none does; a 400 by 300
    // window on 1920 by 1080 at (0, 0) lands at (760, 390).
    for (const Rect& r : monitors)
        if (r.x <= 0 && right_of(r) > 0 && r.y <= 0 && bottom_of(r) > 0) primary = r;
    return Point{static_cast<int>(primary.x + (primary.width - static_cast<long long>(window.width)) / 2),
                 static_cast<int>(primary.y + (primary.height - static_cast<long long>(window.height)) / 2)};
}

} // namespace korvane
