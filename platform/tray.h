#pragma once
// The launcher's icon in the notification area. Texts are GBK and cut by the caller to the
// limits below; the system layer cuts what still exceeds them, never inside a character.
#include <string>

namespace korvane {

inline constexpr int tray_tip_limit = 127;          // bytes, without the terminating NUL
inline constexpr int tray_balloon_title_limit = 63; // bytes
inline constexpr int tray_balloon_text_limit = 255; // bytes

// What the icon reports to the launcher (MainWindowEvents::on_tray_event). Pointer actions on
// the icon other than these two are not reported.
enum class TrayEvent {
    left_double_click,
    right_button_up,
    taskbar_created, // the shell came back: the icon is gone and is to be added again
};

class TrayIcon {
  public:
    virtual ~TrayIcon() = default;
    // Puts the icon (an .ico file's bytes; its first image is used, made tray_icon_side()
    // pixels) with its tip into the notification area. False when the shell refused it.
    virtual bool add_tray_icon(const std::string& icon_file, const std::string& tip) = 0;
    // The side of the icon in the notification area: the system's small-icon size at the
    // window's DPI (16 pixels at 96 DPI, 24 at 144).
    virtual int tray_icon_side() const = 0;
    // The program's own application icon for `side` pixels, as an icon file of one image: the
    // image of that size, else the smallest larger one, else the largest; empty when the
    // program carries no icon.
    virtual std::string program_icon_file(int side) = 0;
    // Takes the icon out; false when there was none.
    virtual bool remove_tray_icon() = 0;
    // A balloon on the icon, without a balloon icon, for three seconds.
    virtual bool show_balloon(const std::string& title, const std::string& text) = 0;
};

} // namespace korvane
