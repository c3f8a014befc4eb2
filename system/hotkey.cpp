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

// A key by its virtual-key code, as printed on the keyboard.
std::string key_name(int code) {
    if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z'))
        return std::string(1, static_cast<char>(code));
    if (code >= 112 && code <= 135) return "F" + std::to_string(code - 111);
    if (code >= 96 && code <= 105) return "Num" + std::to_string(code - 96);
    static const std::pair<int, const char*> names[] = {
        {8, "Backspace"},    {9, "Tab"},     {13, "Enter"},  {19, "Pause"},    {20, "CapsLock"},
        {27, "Esc"},         {32, "Space"},  {33, "PageUp"}, {34, "PageDown"}, {35, "End"},
        {36, "Home"},        {37, "Left"},   {38, "Up"},     {39, "Right"},    {40, "Down"},
        {44, "PrintScreen"}, {45, "Insert"}, {46, "Delete"}, {106, "Num*"},    {107, "Num+"},
        {109, "Num-"},       {110, "Num."},  {111, "Num/"},  {144, "NumLock"}, {145, "ScrollLock"},
        {186, ";"},          {187, "="},     {188, ","},     {189, "-"},       {190, "."},
        {191, "/"},          {192, "`"},     {219, "["},     {220, "\\"},      {221, "]"},
        {222, "'"}};
    for (const auto& [c, name] : names)
        if (c == code) return name;
    return "键码" + std::to_string(code);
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
    const HotkeyCombination combo{to_int(parts[0]), to_int(parts[1])};
    if (combo.modifiers < 0 || combo.modifiers > 15 || combo.key_code < 1 || combo.key_code > 254)
        return false;
    out = combo;
    return true;
}

std::string hotkey_text_of(const HotkeyCombination& combo) {
    return std::to_string(combo.modifiers) + "+" + std::to_string(combo.key_code);
}

std::string hotkey_in_words(const HotkeyCombination& combo) {
    static const std::pair<int, const char*> modifiers[] = {
        {1, "Ctrl"}, {2, "Shift"}, {4, "Alt"}, {8, "Win"}};
    std::string words;
    for (const auto& [bit, name] : modifiers)
        if (combo.modifiers & bit) words += std::string(name) + "+";
    return words + key_name(combo.key_code);
}

std::optional<HotkeyCombination> free_common_hotkey(Window& window) {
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

void register_global_hotkey(SystemContext& c) {
    const std::string stored = c.settings.read(settings_keys::hotkey);
    HotkeyCombination parsed;
    std::optional<HotkeyCombination> combo;
    if (parse_hotkey_text(stored, parsed)) combo = parsed;
    if (combo) c.hotkey.registered = c.window.register_hotkey(combo->modifiers, combo->key_code);
    if (c.hotkey.registered != 0) return;
    const std::string message = registration_failure_text(stored, combo, free_common_hotkey(c.window));
    c.window.set_visible(false);
    c.dialogs.message_box(message);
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
