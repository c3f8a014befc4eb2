#include "platform/win32/win32_hint_label.h"

#include "platform/win32/dpi.h"
#include "platform/win32/gbk.h"

namespace korvane::win32 {

bool Win32HintLabel::create(HWND parent) {
    parent_ = parent;
    label_ = nullptr;
    text_.reset();
    return parent_ != nullptr;
}

bool Win32HintLabel::make_label() {
    if (label_) return true;
    if (!parent_ || !IsWindow(parent_)) return false;
    label_ = CreateWindowExW(0, L"STATIC", L"热键标签00123456789", WS_CHILD | SS_LEFT | SS_NOPREFIX, 0, 0,
                             120, design_height, parent_, nullptr, instance_, nullptr);
    if (!label_) return false;
    font_.forget();
    return true;
}

// The hint follows every pointer move while Ctrl is held: its text is set only when it changes,
// so that it does not flicker.
void Win32HintLabel::show_hint(const std::string& text, const Rect& r) {
    if (!make_label()) return;
    font_.fit(label_, parent_);
    if (!text_ || *text_ != text) {
        SetWindowTextW(label_, to_wide(text).c_str());
        text_ = text;
    }
    SetWindowPos(label_, HWND_TOP, r.x, r.y, r.width, r.height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void Win32HintLabel::hide_hint() {
    if (label_ && IsWindowVisible(label_)) ShowWindow(label_, SW_HIDE);
}

bool Win32HintLabel::hint_visible() const {
    return label_ && IsWindowVisible(label_);
}

} // namespace korvane::win32
