#pragma once
// Files dropped from the shell onto one window of ours. The reception makes the window accept
// files; the window's own procedure hands each WM_DROPFILES to the reception, which turns it
// into one callback per file.
#include <windows.h>

#include <shellapi.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/drop_target.h"

namespace korvane::win32 {

// One call per dropped file; index runs from 1 to count in the order of the drop.
using DropCallback = std::function<void(int count, int index, const DroppedFile& file)>;

class DropReception {
  public:
    explicit DropReception(DropCallback callback) : callback_(std::move(callback)) {}
    DropReception(const DropReception&) = delete;
    DropReception& operator=(const DropReception&) = delete;

    // Makes `window` accept files (WS_EX_ACCEPTFILES); its drops count from now on. Installing
    // again is the repair: the window accepts files once more, and a window that had the
    // reception before gives it up first, so it is only ever on one window. False when
    // `window` is no window.
    bool install(HWND window);
    // The window no longer accepts files, and drops that still reach it are let go unread.
    // False when the reception was on no window.
    bool remove();
    HWND window() const { return window_; }

    // For the procedure of the window, on WM_DROPFILES: the drop's memory is given back, then
    // every file the launcher can name reaches the callback, in the order of the drop, when
    // the reception is on that window.
    void receive(HWND window, HDROP drop) noexcept;

  private:
    DropCallback callback_;
    HWND window_ = nullptr;
};

// How the launcher names a dropped file, whose path it keeps as GBK text: the long path when
// it converts to GBK and back unchanged, otherwise the system's short path (which must convert
// cleanly) with the long file name, its unconvertible characters replaced. When the file cannot
// be named in GBK at all, the path is empty. Nothing for an empty name.
std::optional<DroppedFile> name_dropped_file(const std::wstring& long_path);

// The files of a drop the launcher can name, in the order of the drop.
std::vector<DroppedFile> dropped_files(HDROP drop);

} // namespace korvane::win32
