#pragma once
// Files dropped from the shell onto a window. The window is subclassed: its procedure is
// replaced by one that turns WM_DROPFILES into one callback per file and hands every other
// message to the procedure it had before. A registry in the process remembers, per window, the
// extended style and the procedure from before, so that a window is never subclassed twice and
// taking the reception off gives the window back exactly as it was.
#include <windows.h>

#include <shellapi.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/drop_target.h"

namespace korvane::win32 {

// One call per dropped file; index runs from 1 to count in the order of the drop.
using DropCallback = std::function<void(int count, int index, const DroppedFile& file)>;

class DropReception {
  public:
    // Accepts files on `window` (WS_EX_ACCEPTFILES) and routes its drops to `callback`, which
    // must outlive the reception. False when the window already has a reception from here, or
    // is no window.
    static bool install(HWND window, const DropCallback* callback);
    // Restores the extended style and the procedure from before install and forgets the
    // window. False when the window has no reception from here.
    static bool remove(HWND window);
    static bool installed(HWND window);
    // The procedure a window with a reception has.
    static LRESULT CALLBACK drop_window_proc(HWND window, UINT msg, WPARAM wp, LPARAM lp) noexcept;
};

// How the launcher names a dropped file, whose path it keeps as GBK text: the long path when
// it converts to GBK and back unchanged, otherwise the system's short path (which must convert
// cleanly) with the long file name, its unconvertible characters replaced. When the file cannot
// be named in GBK at all, the path is empty. Nothing for an empty name.
std::optional<DroppedFile> name_dropped_file(const std::wstring& long_path);

// The files of a drop the launcher can name, in the order of the drop.
std::vector<DroppedFile> dropped_files(HDROP drop);

} // namespace korvane::win32
