#include "system/tray.h"

#include "core/text.h"
#include "window/screens.h"

namespace korvane {

bool repair_tray(TrayContext& c) {
    c.tray.remove_tray_icon(); // there may be none: the shell may have dropped it
    return c.tray.add_tray_icon(c.tray.program_icon_file(c.tray.tray_icon_side()),
                                text::left_whole(tray_text::tip, tray_tip_limit));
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
