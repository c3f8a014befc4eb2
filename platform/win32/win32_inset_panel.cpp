/*
 * Makes a panel window, a picture child and a push button on the first show, then lays them out
 * and refills them on each show. Each window finds the panel object through GWLP_USERDATA, which
 * is set only after creation, so earlier messages fall through to DefWindowProcW. The panel's
 * procedure paints a framed caption and turns button clicks into on_button_; the picture's
 * procedure draws the canvas copied by show.
 */
#include "platform/win32/win32_inset_panel.h"

#include <utility>

#include "platform/win32/dpi.h"
#include "platform/win32/gbk.h"

namespace korvane::win32 {

namespace {

constexpr int button_id = 1;
constexpr int caption_left = 8; // at 96 DPI

bool register_class(HINSTANCE instance, const wchar_t* name, WNDPROC proc) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = name;
    // An already registered class counts as success, so a later create registers nothing anew.
    return RegisterClassExW(&wc) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

Win32InsetPanel* panel_of(HWND hwnd) {
    return reinterpret_cast<Win32InsetPanel*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

} // namespace

Win32InsetPanel::Win32InsetPanel(HINSTANCE instance, std::function<void()> on_button)
    : instance_(instance), on_button_(std::move(on_button)) {}

bool Win32InsetPanel::create(HWND parent) {
    // A panel destroyed along with its parent fails IsWindow, and then all three windows are made
    // again.
    if (panel_ && IsWindow(panel_)) return true;
    if (!register_class(instance_, class_name, &Win32InsetPanel::panel_proc) ||
        !register_class(instance_, picture_class_name, &Win32InsetPanel::picture_proc))
        return false;
    // Made hidden: show makes it visible with SWP_SHOWWINDOW once it is laid out.
    panel_ = CreateWindowExW(0, class_name, L"", WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0, 0, 0,
                             parent, nullptr, instance_, nullptr);
    if (!panel_) return false;
    SetWindowLongPtrW(panel_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    picture_ = CreateWindowExW(0, picture_class_name, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, panel_, nullptr,
                               instance_, nullptr);
    if (picture_) SetWindowLongPtrW(picture_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    button_ =
        CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 0, 0, 0,
                        panel_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(button_id)), instance_, nullptr);
    // Resetting the scale makes the next fit_to_dpi give the new button a font, even when the DPI
    // is unchanged.
    scale_ = DisplayScale{0};
    return true;
}

void Win32InsetPanel::fit_to_dpi(HWND parent) {
    const DisplayScale scale = window_scale(parent);
    if (scale.dpi == scale_.dpi) return;
    OwnedFont font = make_control_font(scale.dpi);
    // FALSE asks for no redraw; show invalidates the windows after laying them out.
    if (button_) SendMessageW(button_, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), FALSE);
    font_ = std::move(font); // the old one only now that the button lets go of it
    scale_ = scale;
}

void Win32InsetPanel::show(HWND parent, const InsetPanelLayout& layout, const std::string& caption,
                           const std::string& button_text, const Canvas& picture) {
    if (!create(parent)) return;
    fit_to_dpi(parent);
    caption_ = to_wide(caption);
    // The picture is copied, so the caller's canvas may change afterwards without changing what
    // the panel paints.
    picture.copy_to(picture_canvas_);
    SetWindowTextW(button_, to_wide(button_text).c_str());
    const Rect& p = layout.picture;
    const Rect& b = layout.button;
    MoveWindow(picture_, p.x, p.y, p.width, p.height, FALSE);
    MoveWindow(button_, b.x, b.y, b.width, b.height, FALSE);
    const Rect& f = layout.frame;
    SetWindowPos(panel_, HWND_TOP, f.x, f.y, f.width, f.height, SWP_SHOWWINDOW);
    InvalidateRect(panel_, nullptr, TRUE);
    InvalidateRect(picture_, nullptr, FALSE);
}

void Win32InsetPanel::hide() {
    if (panel_) ShowWindow(panel_, SW_HIDE);
}

bool Win32InsetPanel::visible() const {
    // This reads the panel's own WS_VISIBLE style rather than calling IsWindowVisible, so the
    // panel counts as shown even while its parent is hidden.
    return panel_ && (GetWindowLongPtrW(panel_, GWL_STYLE) & WS_VISIBLE) != 0;
}

// A group box of our own: the face colour, an etched frame, the caption on its top line.
void Win32InsetPanel::paint_frame(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT rc{};
    GetClientRect(hwnd, &rc);
    FillRect(dc, &rc, GetSysColorBrush(COLOR_BTNFACE));
    // The font is selected before the metrics are read, so tmHeight is the caption's height.
    ScopedSelect font(dc, font_.get());
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    RECT frame = rc;
    // Moving the frame down half a text line runs its top edge through the middle of the caption;
    // the opaque face-coloured text background then blanks the edge behind the caption.
    frame.top += tm.tmHeight / 2;
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    SetBkMode(dc, OPAQUE);
    TextOutW(dc, scale_.scaled(caption_left), 0, caption_.c_str(), static_cast<int>(caption_.size()));
    EndPaint(hwnd, &ps);
}

LRESULT CALLBACK Win32InsetPanel::panel_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) noexcept {
    Win32InsetPanel* self = panel_of(hwnd);
    if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
    switch (msg) {
    case WM_ERASEBKGND:
        return 1; // the paint fills everything
    case WM_PAINT:
        self->paint_frame(hwnd);
        return 0;
    case WM_COMMAND:
        // The button's notification reaches the panel, its parent, not the main window; only a
        // click on button_id runs the callback.
        if (LOWORD(wp) == button_id && HIWORD(wp) == BN_CLICKED && self->on_button_) {
            try {
                self->on_button_();
            } catch (...) {
                // nothing may unwind into the system's dispatching code
            }
        }
        return 0;
    default:
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

LRESULT CALLBACK Win32InsetPanel::picture_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) noexcept {
    Win32InsetPanel* self = panel_of(hwnd);
    if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
    switch (msg) {
    case WM_ERASEBKGND:
        // No erase, so the paint draws the canvas straight over the picture without a blank frame
        // in between.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        self->picture_canvas_.draw_on(dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    default:
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

} // namespace korvane::win32
