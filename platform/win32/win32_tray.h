#pragma once
// The notification-area icon of one window, kept as one wide notification record between
// calls. The window hands the icon's messages (callback_message and the shell's
// "TaskbarCreated") to the launcher itself.
#include <windows.h>

#include <shellapi.h>

#include <string>

#include "platform/win32/handles.h"

namespace korvane::win32 {

class Win32Tray {
  public:
    // The message the shell sends the window for the pointer on its icon.
    static constexpr UINT callback_message = WM_APP + 1;

    Win32Tray();
    Win32Tray(const Win32Tray&) = delete;
    Win32Tray& operator=(const Win32Tray&) = delete;
    ~Win32Tray();

    // The message the shell broadcasts when the taskbar was made again.
    UINT taskbar_created_message() const { return taskbar_created_; }

    // The icon is made at the small-icon size of the window's DPI (icon_side).
    bool add(HWND window, const std::string& icon_file, const std::string& tip);
    bool remove();
    bool show_balloon(const std::string& title, const std::string& text);

  private:
    UINT taskbar_created_ = 0;
    NOTIFYICONDATAW data_{};
    OwnedIcon icon_;
    bool added_ = false;
};

// The side of a notification-area icon at a DPI: the system's small-icon size.
int tray_icon_side_for(int dpi);

// An icon handle made from the first image of an .ico file, `side` pixels square (the system
// shrinks or stretches the image; 0: the image's own size); empty when the file is broken.
HICON icon_from_ico_file(const std::string& file, int side = 0);

// The image for `side` pixels of an icon group in a module's resources, as an icon file of
// that one image: the image of that size, else the smallest larger one, else the largest;
// empty when the group is missing.
std::string icon_file_of_group(HMODULE module, WORD group_id, int side);

} // namespace korvane::win32
