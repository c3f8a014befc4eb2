#include "system/tray.h"

#include <algorithm>
#include <cmath>

#include "core/image/ico.h"
#include "core/image/pixels.h"
#include "core/text.h"
#include "window/screens.h"

namespace korvane {

namespace {

constexpr int icon_side = 16;

// How much of the pixel (x, y) a rounded square covers, antialiased by 4x4 samples.
double rounded_square_coverage(int x, int y, double left, double top, double side, double radius) {
    int inside = 0;
    for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) {
            const double px = x + (sx + 0.5) / 4, py = y + (sy + 0.5) / 4;
            const double cx = std::clamp(px, left + radius, left + side - radius);
            const double cy = std::clamp(py, top + radius, top + side - radius);
            const bool in_square = px >= left && px <= left + side && py >= top && py <= top + side;
            if (in_square && std::hypot(px - cx, py - cy) <= radius) ++inside;
        }
    return inside / 16.0;
}

// The two cells of a row or column: pixels 3 to 6 and 9 to 12.
bool in_cell(int v) {
    return (v >= 3 && v <= 6) || (v >= 9 && v <= 12);
}

// A blue tile in the launcher's own colour with four white cells: the grid of items.
image::Pixels draw_tray_icon() {
    image::Pixels p{icon_side, icon_side, std::vector<std::uint32_t>(icon_side * icon_side, 0)};
    constexpr unsigned blue_r = 0x2C, blue_g = 0x85, blue_b = 0xD2;
    for (int y = 0; y < icon_side; ++y)
        for (int x = 0; x < icon_side; ++x) {
            const double tile = rounded_square_coverage(x, y, 0.5, 0.5, 15.0, 3.5);
            if (tile <= 0) continue;
            const bool cell = in_cell(x) && in_cell(y);
            const unsigned alpha = static_cast<unsigned>(std::lround(tile * 255));
            p.argb[static_cast<std::size_t>(y) * icon_side + x] =
                cell ? image::make_argb(255, 255, 255, alpha)
                     : image::make_argb(blue_r, blue_g, blue_b, alpha);
        }
    return p;
}

} // namespace

const std::string& tray_icon_file() {
    static const std::string file = image::encode_ico32(draw_tray_icon());
    return file;
}

bool repair_tray(TrayContext& c) {
    c.tray.remove_tray_icon(); // there may be none: the shell may have dropped it
    return c.tray.add_tray_icon(tray_icon_file(), text::left_whole(tray_text::tip, tray_tip_limit));
}

bool show_tray_balloon(TrayIcon& tray, const std::string& title, const std::string& text) {
    return tray.show_balloon(text::left_whole(title, tray_balloon_title_limit),
                             text::left_whole(text, tray_balloon_text_limit));
}

void show_window_centred(TrayContext& c) {
    if (c.window.is_visible()) {
        c.window.restore_normal();
        Rect r = c.window.bounds();
        const Rect m = monitor_of(c.system.monitors(), r); // the middle of the monitor it is on
        r.x = m.x + (m.width - r.width) / 2;
        r.y = m.y + (m.height - r.height) / 2;
        c.window.set_bounds(r);
    }
    c.surface.focus_surface();
}

} // namespace korvane
