#pragma once
// The inset panel of the main window: a framed child window with a caption, a picture
// painted from a canvas and one push button, lying above the drawing surface.
#include <windows.h>

#include <functional>
#include <string>

#include "core/display_scale.h"
#include "platform/inset_panel.h"
#include "platform/win32/gdi_canvas.h"
#include "platform/win32/handles.h"

namespace korvane::win32 {

class Win32InsetPanel {
  public:
    static constexpr wchar_t class_name[] = L"KorvaneInsetPanel";
    static constexpr wchar_t picture_class_name[] = L"KorvanePicture";

    Win32InsetPanel(HINSTANCE instance, std::function<void()> on_button);
    Win32InsetPanel(const Win32InsetPanel&) = delete;
    Win32InsetPanel& operator=(const Win32InsetPanel&) = delete;

    // The layout is in the window's pixels.
    void show(HWND parent, const InsetPanelLayout& layout, const std::string& caption,
              const std::string& button_text, const Canvas& picture);
    void hide();
    bool visible() const;
    HWND hwnd() const { return panel_; }

  private:
    static LRESULT CALLBACK panel_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) noexcept;
    static LRESULT CALLBACK picture_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) noexcept;
    bool create(HWND parent);
    // The caption's and the button's font for the parent's DPI, made again when it changed.
    void fit_to_dpi(HWND parent);
    void paint_frame(HWND hwnd);

    HINSTANCE instance_;
    std::function<void()> on_button_;
    HWND panel_ = nullptr; // a child of the main window: it goes with it
    HWND picture_ = nullptr;
    HWND button_ = nullptr;
    OwnedFont font_;
    DisplayScale scale_{0}; // the one the font is made for; none yet
    std::wstring caption_;
    GdiCanvas picture_canvas_;
};

} // namespace korvane::win32
