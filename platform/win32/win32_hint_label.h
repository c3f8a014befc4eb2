#pragma once
// The label "标签1" of the main window: a static child that floats above the drawing surface,
// hidden until the launcher shows the swap hint in it.
#include <windows.h>

#include <optional>
#include <string>

#include "platform/hint_label.h"

namespace korvane::win32 {

class Win32HintLabel : public HintLabel {
  public:
    static constexpr int design_height = 13;

    explicit Win32HintLabel(HINSTANCE instance) : instance_(instance) {}
    Win32HintLabel(const Win32HintLabel&) = delete;
    Win32HintLabel& operator=(const Win32HintLabel&) = delete;

    // Makes the label, hidden, on top of `parent`'s children; false when it could not be made.
    // The label is a child of `parent` and goes with it. Until then it shows nothing.
    bool create(HWND parent);
    HWND hwnd() const { return label_; }

    void show_hint(const std::string& text, const Rect& r) override;
    void hide_hint() override;
    bool hint_visible() const override;
    int hint_design_height() const override { return design_height; }

  private:
    HINSTANCE instance_;
    HWND label_ = nullptr;
    std::optional<std::string> text_; // the text the label shows, once it has one
};

} // namespace korvane::win32
