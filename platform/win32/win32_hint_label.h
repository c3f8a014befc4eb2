#pragma once
// The label "标签1" of the main window: a static child that floats above the drawing surface,
// made when the launcher first shows the swap hint in it.
#include <windows.h>

#include <optional>
#include <string>

#include "platform/hint_label.h"
#include "platform/win32/dpi.h"
#include "platform/win32/handles.h"

namespace korvane::win32 {

class Win32HintLabel : public HintLabel {
  public:
    static constexpr int design_height = 13; // at 96 DPI

    explicit Win32HintLabel(HINSTANCE instance) : instance_(instance) {}
    Win32HintLabel(const Win32HintLabel&) = delete;
    Win32HintLabel& operator=(const Win32HintLabel&) = delete;

    // The label will be a child of `parent` and go with it; false without a parent. Until then
    // it shows nothing. The control itself is made with the first hint: a static control
    // under the program's Common Controls 6 manifest is comctl32's, and made at start it
    // would load comctl32 before the first frame.
    bool create(HWND parent);
    HWND hwnd() const { return label_; } // null until the first hint

    void show_hint(const std::string& text, const Rect& r) override;
    void hide_hint() override;
    bool hint_visible() const override;
    int hint_design_height() const override { return design_height; }

  private:
    bool make_label();
    // The label's font for the window's DPI, made again when the DPI changed.

    HINSTANCE instance_;
    HWND parent_ = nullptr;
    HWND label_ = nullptr;
    std::optional<std::string> text_; // the text the label shows, once it has one
    ControlFont font_;                // at the window's DPI
};

} // namespace korvane::win32
