/*
 * Builds the "设置热键" form and wires its handlers. Key presses in the edit box become a
 * HotkeyCombination, with keypad keys mapped to their main-keyboard codes. The latest text is kept
 * in a shared string that both handlers capture. The button writes that string to the settings
 * file and reports the outcome in a box.
 */
#include "system/hotkey_form.h"

#include <memory>

#include "settings/save_failure.h"
#include "system/hotkey.h"

namespace korvane {

namespace {

namespace ui = hotkey_form;

constexpr int vk_shift = 16, vk_control = 17, vk_menu = 18;
constexpr int vk_numpad0 = 96, vk_numpad9 = 105, vk_subtract = 109, vk_decimal = 110, vk_divide = 111;
constexpr int vk_0 = 48, vk_oem_minus = 189, vk_oem_period = 190, vk_oem_2 = 191;

int main_keyboard_code(int key_code) {
    // Keypad 7 (103) becomes 55, the main keyboard's 7, so both keys store the same text.
    if (key_code >= vk_numpad0 && key_code <= vk_numpad9) return key_code - vk_numpad0 + vk_0;
    switch (key_code) {
    case vk_subtract:
        return vk_oem_minus;
    case vk_decimal:
        return vk_oem_period;
    case vk_divide:
        return vk_oem_2;
    default:
        return key_code;
    }
}

} // namespace

HotkeyCombination captured_hotkey(const KeyPress& key) {
    int modifiers = 0;
    // A modifier key pressed alone is not counted as held: Ctrl by itself gives 0+17.
    if (key.ctrl && key.key_code != vk_control) modifiers += 1;
    if (key.shift && key.key_code != vk_shift) modifiers += 2;
    if (key.alt && key.key_code != vk_menu) modifiers += 4;
    // Win is never added, so a captured combination uses only the bits 1, 2 and 4.
    return {modifiers, main_keyboard_code(key.key_code)};
}

std::string captured_hotkey_text(const KeyPress& key) {
    return hotkey_text_of(captured_hotkey(key));
}

Form make_hotkey_form() {
    Form form;
    form.title = ui::title;
    form.width = ui::width;
    form.height = ui::height;
    form.add(ControlKind::label, ui::prompt, {8, 8, 288, 16}, ui::prompt);
    form.add(ControlKind::label, ui::caption, {56, 44, 24, 16}, ui::caption);
    form.add(ControlKind::edit, ui::box, {96, 40, 72, 24}, "*");
    form.add(ControlKind::button, ui::store, {184, 40, 72, 24}, ui::store);
    form.add(ControlKind::label, ui::file_hint, {24, 72, 264, 24}, ui::file_hint);
    form.add(ControlKind::label, ui::values, {24, 104, 248, 24}, ui::values);
    return form;
}

Form open_hotkey_form(SettingsFile& settings, Dialogs& dialogs) {
    Form form = make_hotkey_form();
    // The box shows the combination in words ("Ctrl+Alt+K"); the button stores its text
    // ("5+75"), or the box's first text when no key was pressed.
    auto captured = std::make_shared<std::string>(form.find(ui::box)->text);
    form.on_key[ui::box] = [captured](Form& f, const KeyPress& key) {
        *captured = captured_hotkey_text(key);
        f.find(ui::box)->text = hotkey_in_words(captured_hotkey(key));
    };
    // settings and dialogs are captured by reference, so both must outlive the returned form.
    form.on_click[ui::store] = [&settings, &dialogs, captured](Form&) {
        if (settings.write(settings_keys::hotkey, *captured))
            dialogs.message_box(ui::stored, Buttons::ok, default_box_title);
        else
            dialogs.message_box(save_failure_message(ui::unsaved, ui::unsaved_then), Buttons::ok,
                                default_box_title);
    };
    return form;
}

} // namespace korvane
