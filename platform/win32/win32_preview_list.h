#pragma once
// The folder preview list "列表框1" of the main window: a list box child that waits hidden
// above the drawing surface until a folder's files are shown in it.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/preview_list.h"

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

    // Makes the list, hidden, on top of `parent`'s children; false when it could not be made.
    // The list is a child of `parent` and goes with it; `parent` hands it the list's
    // notifications (notice). Until then the list shows nothing.
    bool create(HWND parent);
    HWND hwnd() const { return list_; }

    // For the parent's WM_COMMAND: true when the command is a notification of this list, which
    // it has then handled.
    bool notice(WPARAM wp, LPARAM lp);

    void show_preview_list(const std::vector<std::string>& entries, const Rect& r) override;
    void hide_preview_list() override;
    bool preview_list_visible() const override;
    Rect preview_list_bounds() const override;

  private:
    void open_selected_entry();

    HINSTANCE instance_;
    Events events_;
    HWND list_ = nullptr;
    bool hiding_ = false; // the launcher hides the list: the focus it loses then is not reported
};

} // namespace korvane::win32
