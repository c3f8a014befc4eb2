#pragma once
// The folder preview list "列表框1" of the main window: a list box child above the drawing
// surface, made when a folder's files are first shown in it.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/preview_list.h"
#include "platform/win32/dpi.h"
#include "platform/win32/handles.h"

namespace korvane::win32 {

class Win32PreviewList : public PreviewList {
  public:
    struct Events {
        std::function<void(const std::string& entry)> entry_opened; // double-clicked, GBK
        std::function<void()> focus_lost; // the user moved the focus away, not the launcher
    };

    Win32PreviewList(HINSTANCE instance, Events events);
    Win32PreviewList(const Win32PreviewList&) = delete;
    Win32PreviewList& operator=(const Win32PreviewList&) = delete;

    // The list will be a child of `parent` and go with it; `parent` hands it the list's
    // notifications (notice). False without a parent; until then the list shows nothing. The
    // list box itself is made with the first preview: under the program's Common Controls 6
    // manifest it is comctl32's, and made at start it would load comctl32 before the first
    // frame.
    bool create(HWND parent);
    HWND hwnd() const { return list_; } // null until the first preview

    // For the parent's WM_COMMAND: true when the command is a notification of this list, which
    // it has then handled.
    bool notice(WPARAM wp, LPARAM lp);

    void show_preview_list(const std::vector<std::string>& entries, const Rect& r) override;
    void hide_preview_list() override;
    bool preview_list_visible() const override;
    Rect preview_list_bounds() const override;

  private:
    bool make_list();
    // The list's font for the window's DPI, made again when the DPI changed.
    void open_selected_entry();

    HINSTANCE instance_;
    Events events_;
    HWND parent_ = nullptr;
    HWND list_ = nullptr;
    bool hiding_ = false; // the launcher hides the list: the focus it loses then is not reported
    ControlFont font_;    // at the window's DPI
};

} // namespace korvane::win32
