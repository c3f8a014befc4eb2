/*
 * A tracking tooltip for one owner window, which the launcher alone places and shows. create makes
 * the tooltip window and registers one tool on first use, and makes it again if the old window is
 * gone. show_tip then matches font and wrap width to the owner's DPI, sets the text and turns the
 * surface's client point into a screen position below the pointer. Once the tip is shown,
 * keep_on_screen pulls it back inside the monitor's work area. The tooltip keeps a pointer into
 * text_, so text_ must outlive the tool and be rewritten only through TTM_UPDATETIPTEXTW.
 */
#include "platform/win32/win32_tip_window.h"

#include <commctrl.h>

#include "platform/win32/dpi.h"
#include "platform/win32/gbk.h"

namespace korvane::win32 {

namespace {

// The one tool of the tooltip; every message names it by this id and the owner window.
constexpr UINT_PTR tool_id = 1;

// Without a manifest the launcher gets the older comctl32, which refuses the newest size.
TTTOOLINFOW tool_info(HWND owner, std::wstring* text) {
    TTTOOLINFOW info{};
    info.cbSize = TTTOOLINFOW_V2_SIZE;
    info.uFlags = TTF_TRACK | TTF_ABSOLUTE;
    info.hwnd = owner;
    info.uId = tool_id;
    info.lpszText = text ? text->data() : nullptr;
    return info;
}

// A tooltip breaks lines at "\r\n".
std::wstring tip_lines(const std::string& text) {
    // Each "\n" becomes "\r\n" and every "\r" is dropped, so "a\r\nb" and "a\nb" both give
    // "a\r\nb", and a lone "\r" disappears.
    std::wstring wide = to_wide(text), out;
    for (wchar_t c : wide) {
        if (c == L'\n') out += L'\r';
        if (c != L'\r') out += c;
    }
    return out;
}

} // namespace

Win32TipWindow::~Win32TipWindow() {
    if (tip_ && IsWindow(tip_)) DestroyWindow(tip_);
}

bool Win32TipWindow::create() {
    if (tip_ && IsWindow(tip_)) return true;
    // A handle whose window was destroyed elsewhere is dropped, so the tooltip is made again.
    tip_ = nullptr;
    if (!owner_ || !IsWindow(owner_)) return false;
    INITCOMMONCONTROLSEX classes{sizeof classes, ICC_WIN95_CLASSES};
    if (!InitCommonControlsEx(&classes)) return false;
    tip_ = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, TOOLTIPS_CLASSW, nullptr,
                           WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT, owner_, nullptr, instance_, nullptr);
    if (!tip_) return false;
    // The tool must get some text at registration, and it is kept in text_ because the tooltip
    // points into it.
    text_ = L" ";
    TTTOOLINFOW info = tool_info(owner_, &text_);
    if (!SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info))) {
        DestroyWindow(tip_);
        tip_ = nullptr;
        return false;
    }
    // This DPI never matches a real one, so the next fit_to_dpi sets the wrap width and the font.
    scale_ = DisplayScale{0};
    return true;
}

void Win32TipWindow::fit_to_dpi() {
    const DisplayScale scale = window_scale(owner_);
    if (scale.dpi == scale_.dpi) return;
    scale_ = scale;
    SendMessageW(tip_, TTM_SETMAXTIPWIDTH, 0, scale_.scaled(max_width));
    // The tip's own font is the system's status font, made for the system's DPI.
    const int system = system_dpi();
    OwnedFont font;
    // A font is also made back at the system's DPI once an own font exists, so the tip leaves a
    // scaled size. For example, a status font of height -12 at 96 DPI becomes MulDiv(-12, 144, 96)
    // = -18 on a 144 DPI monitor.
    if (scale_.dpi != system || font_) {
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof metrics;
        if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
            metrics.lfStatusFont.lfHeight = MulDiv(metrics.lfStatusFont.lfHeight, scale_.dpi, system);
            metrics.lfStatusFont.lfWidth = 0;
            font.reset(CreateFontIndirectW(&metrics.lfStatusFont));
        }
    }
    if (!font) return; // the tip keeps the font it has
    SendMessageW(tip_, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), FALSE);
    font_ = std::move(font); // the old one only now that the tip lets go of it
}

void Win32TipWindow::show_tip(const std::string& text, const Point& at) {
    if (!surface_ || !create()) return;
    fit_to_dpi();
    text_ = tip_lines(text);
    TTTOOLINFOW info = tool_info(owner_, &text_);
    SendMessageW(tip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
    POINT place{at.x, at.y + scale_.scaled(below_pointer)};
    ClientToScreen(surface_, &place);
    SendMessageW(tip_, TTM_TRACKPOSITION, 0, MAKELPARAM(place.x, place.y));
    SendMessageW(tip_, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&info));
    SetWindowPos(tip_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    shown_ = true;
    // The tip's size is known only after its text is set and tracking is on, so it is moved after
    // that.
    keep_on_screen(place);
}

// A tip near the screen's right or bottom edge moves in, the bottom one above the pointer.
void Win32TipWindow::keep_on_screen(POINT place) {
    RECT tip{};
    if (!GetWindowRect(tip_, &tip)) return;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromPoint(place, MONITOR_DEFAULTTONEAREST), &monitor)) return;
    const RECT& work = monitor.rcWork;
    const LONG width = tip.right - tip.left, height = tip.bottom - tip.top;
    POINT moved = place;
    if (moved.x + width > work.right) moved.x = work.right - width;
    if (moved.x < work.left) moved.x = work.left;
    if (moved.y + height > work.bottom)
        moved.y = place.y - scale_.scaled(below_pointer) - height - scale_.scaled(4);
    if (moved.y < work.top) moved.y = work.top;
    if (moved.x != place.x || moved.y != place.y)
        SendMessageW(tip_, TTM_TRACKPOSITION, 0, MAKELPARAM(moved.x, moved.y));
}

void Win32TipWindow::hide_tip() {
    if (!shown_) return;
    // shown_ is cleared first, so tip_visible reports false even when the window is already gone.
    shown_ = false;
    if (!tip_ || !IsWindow(tip_)) return;
    TTTOOLINFOW info = tool_info(owner_, nullptr);
    SendMessageW(tip_, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&info));
}

bool Win32TipWindow::tip_visible() const {
    return shown_ && tip_ && IsWindowVisible(tip_);
}

} // namespace korvane::win32
