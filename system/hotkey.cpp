#include "system/hotkey.h"

#include <vector>

#include "core/numbers.h"
#include "core/text.h"
#include "window/docking.h"

namespace korvane {

namespace {

constexpr int default_hotkey_modifiers = 8;  // the Windows key
constexpr int default_hotkey_key_code = 192; // the grave-accent key
constexpr double edge_tolerance = 1e-7;

// Whether the window lies on the screen as far as its left, right and top edges go; a window
// pushed partly off the screen is one that waits docked at its edge. The right edge exactly
// on the screen's right edge is on the screen.
bool on_screen(const Rect& r, int screen_width) {
    const double beyond_right = static_cast<double>(r.x) + r.width - screen_width;
    return r.x >= 0 && beyond_right <= edge_tolerance && r.y >= 0;
}

void centre_on_pointer(SystemContext& c) {
    const Point p = c.system.pointer_position();
    Rect r = c.window.bounds();
    r.x = truncate_toward_zero(p.x - r.width / 2.0);
    r.y = truncate_toward_zero(p.y - r.height / 2.0);
    c.window.set_bounds(r);
}

} // namespace

bool parse_hotkey_text(const std::string& text, HotkeyCombination& out) {
    if (text.empty()) {
        out = {default_hotkey_modifiers, default_hotkey_key_code};
        return true;
    }
    std::vector<std::string> parts = text::split(text, "+");
    if (parts.size() != 2) return false;
    out = {to_int(parts[0]), to_int(parts[1])};
    return true;
}

void register_global_hotkey(SystemContext& c) {
    HotkeyCombination combo;
    if (parse_hotkey_text(c.settings.read(settings_keys::hotkey), combo))
        c.hotkey.registered = c.window.register_hotkey(combo.modifiers, combo.key_code);
    if (c.hotkey.registered != 0) return;
    c.window.set_visible(false);
    c.dialogs.message_box(hotkey_text::registration_failed);
    c.window.set_visible(true);
}

void on_hotkey(SystemContext& c, int id) {
    if (c.hotkey.registered == 0 || id != c.hotkey.registered) return;
    if (c.window.is_visible()) {
        if (on_screen(c.window.bounds(), c.system.screen_size().width))
            hide_to_edge(c.window_room);
        else
            show_from_edge(c.window_room);
        return;
    }
    if (c.options.hotkey_at_pointer) centre_on_pointer(c);
    show_by_hotkey(c.window_room);
}

} // namespace korvane
