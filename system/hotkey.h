#pragma once
// The global hotkey: one system-wide key combination that brings the launcher out from
// anywhere and, pressed again, sends it back to its screen edge.
#include <string>

#include "platform/dialogs.h"
#include "platform/system_host.h"
#include "platform/window.h"
#include "settings/options.h"
#include "settings/settings_file.h"
#include "window/window_room.h"

namespace korvane {

namespace hotkey_text {
inline constexpr const char* registration_failed = "注册热键失败！";
} // namespace hotkey_text

struct Hotkey {
    int registered = 0; // the id the registration returned; 0 when nothing is registered
};

struct SystemContext {
    Hotkey& hotkey;
    WindowContext& window_room; // docking: hiding to the edge and showing from it
    const Options& options;
    SettingsFile& settings;
    Window& window;
    SystemHost& system;
    Dialogs& dialogs; // shown plainly: at start the window is not docked yet
};

// The hotkey text "modifiers+key"; an empty text is the Windows key with the grave-accent
// key (8+192). False for any other form: nothing is registered then.
struct HotkeyCombination {
    int modifiers = 0;
    int key_code = 0;
};
bool parse_hotkey_text(const std::string& text, HotkeyCombination& out);

// Registers the stored combination once, at start; a combination that cannot be registered
// is told, with the window hidden meanwhile.
void register_global_hotkey(SystemContext& c);

// The hotkey was pressed: an on-screen window hides to its edge, a docked one comes out, a
// hidden one comes out (centred on the pointer when the option says so) and hides again
// 10 s after the pointer has visited and left it. Another id than ours does nothing.
void on_hotkey(SystemContext& c, int id);

} // namespace korvane
