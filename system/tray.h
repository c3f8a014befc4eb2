#pragma once
// The launcher's icon in the notification area: put there at start, put back when the shell
// comes back and on request, and the balloons that announce reminders.
#include <string>

#include "platform/drawing_surface.h"
#include "platform/system_host.h"
#include "platform/tray.h"
#include "platform/window.h"

namespace korvane {

namespace tray_text {
inline constexpr const char* tip = "Korvane：快速启动"; // 17 bytes
} // namespace tray_text

struct TrayContext {
    Window& window;
    DrawingSurface& surface;
    TrayIcon& tray;
    SystemHost& system;
};

// Takes the icon out (when it is there) and puts it in again, its picture the program's own
// application icon at the small-icon size of the window's DPI. False when the shell refused
// it: the launcher runs on without the icon, and a repair tries again.
bool repair_tray(TrayContext& c);

// A balloon on the icon; the title is cut to 63 bytes and the text to 255, on whole
// characters.
bool show_tray_balloon(TrayIcon& tray, const std::string& title, const std::string& text);

// "显示窗口(居中)": the window (shown first by the launcher when it was hidden) is put in the
// middle of the primary screen without a change of size (a minimised or maximised one is
// restored first); the surface gets the keyboard focus.
void show_window_centred(TrayContext& c);

} // namespace korvane
