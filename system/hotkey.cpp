/*
 * Registers the stored hotkey at start and reacts to its presses. Registration parses the settings
 * text, asks the window for the combination and keeps the returned id. On failure it builds a
 * message naming why, plus a common combination that is free, and shows it while the window is
 * hidden. Presses count only for that id and choose between hiding to the edge, coming out from it
 * and coming out from hidden.
 */
#include "system/hotkey.h"

#include <algorithm>
#include <vector>

#include "core/numbers.h"
#include "core/text.h"
#include "window/docking.h"
#include "window/screens.h"

namespace korvane {

namespace {

constexpr double edge_tolerance = 1e-7;

// Whether the window lies on its monitor as far as its left, right and top edges go; a window
// pushed partly off the screen is one that waits docked at its edge. The right edge exactly
// on the monitor's right edge is on it.
bool on_screen(const Rect& r, const Rect& monitor) {
    // Summed in double so that x + width cannot overflow int.
    const double beyond_right =
        static_cast<double>(r.x) + r.width - (static_cast<double>(monitor.x) + monitor.width);
    return r.x >= monitor.x && beyond_right <= edge_tolerance && r.y >= monitor.y;
}

void centre_on_pointer(HotkeyContext& c) {
    const Point p = c.system.pointer_position();
    Rect r = c.window.bounds();
    // A pointer at (500, 300) with a 318 × 294 window gives x = 341, y = 153.
    r.x = truncate_toward_zero(p.x - r.width / 2.0);
    r.y = truncate_toward_zero(p.y - r.height / 2.0);
    // Held within the pointer's monitor, never cut by an edge between two monitors.
    const Rect m = monitor_of(c.system.monitors(), {p.x, p.y, 1, 1});
    // max comes last, so a window larger than the monitor starts at its left or top edge.
    r.x = std::max(m.x, std::min(r.x, m.x + m.width - r.width));
    r.y = std::max(m.y, std::min(r.y, m.y + m.height - r.height));
    c.window.set_bounds(r);
}

} // namespace

std::optional<HotkeyCombination> free_common_hotkey(Window& window) {
    // By the bits in hotkey_in_words, 5 is Ctrl+Alt, 3 Ctrl+Shift and 4 Alt; 192 is the
    // grave-accent key. The first one the window reports free wins.
    static const HotkeyCombination common[] = {{5, 'K'}, {5, ' '}, {3, 192}, {4, 192}, {5, 'Q'}};
    for (const HotkeyCombination& combo : common)
        if (window.hotkey_free(combo.modifiers, combo.key_code)) return combo;
    return std::nullopt;
}

std::string registration_failure_text(const std::string& stored_text,
                                      const std::optional<HotkeyCombination>& refused,
                                      const std::optional<HotkeyCombination>& free_one) {
    std::string message = hotkey_text::registration_failed;
    if (refused)
        message += "\n" + text::replace_all(hotkey_text::maybe_taken, "{keys}", hotkey_in_words(*refused));
    else
        message += "\n" + text::replace_all(hotkey_text::unreadable, "{text}", stored_text);
    if (free_one) {
        std::string line = text::replace_all(hotkey_text::free_now, "{keys}", hotkey_in_words(*free_one));
        message += "\n" + text::replace_all(line, "{text}", hotkey_text_of(*free_one));
    }
    return message;
}

void register_global_hotkey(HotkeyContext& c) {
    const std::string stored = c.settings.read(settings_keys::hotkey);
    HotkeyCombination parsed;
    std::optional<HotkeyCombination> combo;
    // An empty setting parses to the default 8+192, so combo stays empty only for a malformed
    // text.
    if (parse_hotkey_text(stored, parsed)) combo = parsed;
    if (combo) c.hotkey.registered = c.window.register_hotkey(combo->modifiers, combo->key_code);
    // registered stays 0 when parsing failed, so that case reaches the message as well.
    if (c.hotkey.registered != 0) return;
    const std::string message = registration_failure_text(stored, combo, free_common_hotkey(c.window));
    c.window.set_visible(false);
    c.dialogs.message_box(message);
    c.window.set_visible(true);
}

void on_hotkey(HotkeyContext& c, int id) {
    if (c.hotkey.registered == 0 || id != c.hotkey.registered) return;
    if (c.window.is_visible()) {
        const Rect r = c.window.bounds();
        if (on_screen(r, monitor_of(c.system.monitors(), r)))
            c.docking.hide_to_edge();
        else
            c.docking.show_from_edge();
        return;
    }
    if (c.options.hotkey_at_pointer) centre_on_pointer(c);
    c.docking.show_by_hotkey();
}

} // namespace korvane
