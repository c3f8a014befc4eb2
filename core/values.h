#pragma once
// Plain values passed between the launcher and the system: colours, rectangles, points,
// sizes and the fields of a local time.
#include <cstdint>

namespace korvane {

using Color = std::uint32_t; // COLORREF: red in the low byte

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const Rect& a, const Rect& b) {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    }
};

struct Point {
    int x = 0, y = 0;
};
struct Size {
    int width = 0, height = 0;
};

// Fields of a local time. weekday: 1 Sunday ... 7 Saturday.
struct LocalTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    int weekday = 0;
};

} // namespace korvane
