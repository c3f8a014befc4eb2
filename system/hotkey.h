#pragma once
// The global hotkey: one system-wide key combination that brings the launcher out from
// anywhere and, pressed again, sends it back to its screen edge.
#include <optional>
#include <string>

#include "platform/dialogs.h"
#include "platform/system_host.h"
#include "platform/window.h"
#include "settings/options.h"
#include "settings/settings_file.h"
#include "system/hotkey_combination.h"
#include "window/docking.h"

namespace korvane {

namespace hotkey_text {
inline constexpr const char* registration_failed = "注册热键失败！";
// The explanations after the first line; {keys} is a combination in words, {text} a hotkey text.
inline constexpr const char* maybe_taken = "热键 {keys} 可能已被其他程序占用。";
inline constexpr const char* unreadable =
    "设置中的热键“{text}”无法识别，应为“修饰键值+键码”，例如 8+192（Win+`）。";
inline constexpr const char* free_now =
    "现在可用的组合：{keys}（热键={text}），可在“设置”菜单的“自定义热键”中设置。";
} // namespace hotkey_text

struct Hotkey {
    int registered = 0; // the id the registration returned; 0 when nothing is registered
};

struct HotkeyContext {
    Hotkey& hotkey;
    WindowDocking& docking; // hiding to the edge and showing from it
    const Options& options;
    SettingsFile& settings;
    Window& window;
    SystemHost& system;
    Dialogs& dialogs; // shown plainly: at start the window is not docked yet
};

// The first of a few common combinations that the system would take right now.
std::optional<HotkeyCombination> free_common_hotkey(Window& window);

// What the failure message says: "注册热键失败！", then why (the combination in words and
// that another program may hold it, or that the stored text is unreadable), then a
// combination that is free now, when one is.
std::string registration_failure_text(const std::string& stored_text,
                                      const std::optional<HotkeyCombination>& refused,
                                      const std::optional<HotkeyCombination>& free_one);

// Registers the stored combination once, at start; a combination that cannot be registered
// is told, with the window hidden meanwhile.
void register_global_hotkey(HotkeyContext& c);

// The hotkey was pressed: an on-screen window hides to its edge, a docked one comes out, a
// hidden one comes out (centred on the pointer when the option says so) and hides again
// 10 s after the pointer has visited and left it. Another id than ours does nothing.
void on_hotkey(HotkeyContext& c, int id);

} // namespace korvane
