#pragma once
// The tip of the main window: a tracking tooltip of the system's (TOOLTIPS_CLASS), made on the
// first tip (comctl32 loads only then) and moved and shown by the launcher alone.
#include <windows.h>

#include <string>

#include "core/display_scale.h"
#include "platform/tip_window.h"
#include "platform/win32/handles.h"

namespace korvane::win32 {

class Win32TipWindow : public TipWindow {
  public:
    // At 96 DPI, scaled for the owner's DPI:
    static constexpr int max_width = 480;    // longer lines wrap
    static constexpr int below_pointer = 20; // the tip stands clear of the arrow's tip

    explicit Win32TipWindow(HINSTANCE instance) : instance_(instance) {}
    ~Win32TipWindow() override;
    Win32TipWindow(const Win32TipWindow&) = delete;
    Win32TipWindow& operator=(const Win32TipWindow&) = delete;

    // The window that owns the tip and the surface whose points place it; until then no tip shows.
    void attach(HWND owner, HWND surface) {
        owner_ = owner;
        surface_ = surface;
    }
    HWND hwnd() const { return tip_; }

    void show_tip(const std::string& text, const Point& at) override;
    void hide_tip() override;
    bool tip_visible() const override;

  private:
    bool create();
    // The tip's font and wrapping width for the owner's DPI, made again when it changed.
    void fit_to_dpi();
    void keep_on_screen(POINT at);

    HINSTANCE instance_;
    HWND owner_ = nullptr;
    HWND surface_ = nullptr;
    HWND tip_ = nullptr;
    std::wstring text_; // the tool's text: the tooltip keeps a pointer to it
    bool shown_ = false;
    DisplayScale scale_{0}; // the one the tip is made for; none yet
    // The system's tip font at the owner's DPI, where that is not the system's DPI (a monitor
    // of another scale); the tip's own font there.
    OwnedFont font_;
};

} // namespace korvane::win32
