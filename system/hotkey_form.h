#pragma once
// The window "设置热键": a key combination pressed in its edit box shows as the stored text
// "modifiers+key", and its button stores that text for the next start.
#include <string>

#include "platform/dialogs.h"
#include "platform/forms.h"
#include "settings/settings_file.h"
#include "system/hotkey_combination.h"

namespace korvane {

namespace hotkey_form {
inline constexpr const char* title = "设置热键";
inline constexpr const char* prompt = "请在编辑框中按下需要修改的按键，重启软件后生效！";
inline constexpr const char* caption = "热键";
inline constexpr const char* box = "编辑框1";
inline constexpr const char* store = "设置热键";
inline constexpr const char* file_hint = "也可以通过修改目录下的配置文件进行修改热键。";
inline constexpr const char* values = "常用键值： Ctrl=1 Shift=2 Alt=4 Win键=8";
inline constexpr const char* stored = "ok!";
// The settings file refused the text (save_failure_message).
inline constexpr const char* unsaved = "热键没有写入文件 data.s";
inline constexpr const char* unsaved_then = "下次启动仍使用原来的热键。";
inline constexpr int width = 324, height = 165;
} // namespace hotkey_form

// The text a key press gives: Ctrl 1 + Shift 2 + Alt 4 as held (a modifier key pressed does
// not count itself), "+", the key code with the keypad's digits, minus, point and slash
// taken as the main keyboard's.
std::string captured_hotkey_text(const KeyPress& key);
// The same combination.
HotkeyCombination captured_hotkey(const KeyPress& key);

// The window's controls, without handlers.
Form make_hotkey_form();
// The window as it opens: each key press replaces the box's text, the button stores it
// unchecked and says "ok!", or that it could not be stored.
Form open_hotkey_form(SettingsFile& settings, Dialogs& dialogs);

} // namespace korvane
