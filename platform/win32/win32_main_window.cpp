#include "platform/win32/win32_main_window.h"

#include <windowsx.h>

#include "platform/win32/gbk.h"

namespace korvane::win32 {

namespace {

constexpr int first_hotkey_id = 33001;
constexpr DWORD main_style = WS_POPUP | WS_CLIPCHILDREN | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr DWORD main_ex_style = WS_EX_APPWINDOW;

// The launcher's modifier bits (Ctrl 1, Shift 2, Alt 4, Windows key 8) as system flags.
UINT system_modifiers(int value) {
    UINT flags = 0;
    if (value & 1) flags |= MOD_CONTROL;
    if (value & 2) flags |= MOD_SHIFT;
    if (value & 4) flags |= MOD_ALT;
    if (value & 8) flags |= MOD_WIN;
    return flags;
}

template <typename Work>
LRESULT guarded(Work work, LRESULT on_failure) noexcept {
    try {
        return work();
    } catch (...) {
        return on_failure;  // nothing may unwind into the system's dispatching code
    }
}

}  // namespace

Win32MainWindow::Win32MainWindow(HINSTANCE instance) : instance_(instance) {
    surface_canvas_.resize(designed_width, designed_height);
    surface_canvas_.set_on_changed([this] { paint_surface(); });
}

Win32MainWindow::~Win32MainWindow() {
    if (hwnd_) {
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        DestroyWindow(hwnd_);
    }
}

bool Win32MainWindow::register_classes() {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &Win32MainWindow::window_proc;
    wc.hInstance = instance_;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hIcon = LoadIconW(instance_, MAKEINTRESOURCEW(1));
    wc.lpszClassName = class_name;
    if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;

    WNDCLASSEXW sc{};
    sc.cbSize = sizeof(sc);
    sc.style = CS_DBLCLKS;
    sc.lpfnWndProc = &Win32MainWindow::surface_proc;
    sc.hInstance = instance_;
    sc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    sc.lpszClassName = surface_class_name;
    return RegisterClassExW(&sc) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

bool Win32MainWindow::create(MainWindowEvents& events) {
    events_ = &events;
    if (!register_classes()) return false;
    HWND hwnd = CreateWindowExW(main_ex_style, class_name, L"", main_style, designed_left, designed_top,
                                designed_width, designed_height, nullptr, nullptr, instance_, this);
    if (!hwnd) return false;
    created_ = true;
    return true;
}

void Win32MainWindow::show() {
    ShowWindow(hwnd_, SW_SHOW);
    UpdateWindow(hwnd_);
}

LRESULT CALLBACK Win32MainWindow::window_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) noexcept {
    if (msg == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lp);
        auto* self = static_cast<Win32MainWindow*>(create->lpCreateParams);
        self->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Win32MainWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
    if (msg == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        self->hwnd_ = nullptr;
        self->surface_ = nullptr;
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
    return guarded([&] { return self->handle(msg, wp, lp); }, 0);
}

LRESULT Win32MainWindow::handle(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_CREATE:
        on_create();
        return 0;
    case WM_ERASEBKGND:
        return 1;  // the surface covers everything; erasing would only flicker
    case WM_SIZE:
        on_size(LOWORD(lp), HIWORD(lp));
        return 0;
    case WM_MOVE:
        if (created_) events_->on_moved();
        return 0;
    case WM_CLOSE:
        events_->on_close_request();
        return 0;
    case WM_DESTROY:
        events_->on_destroying();
        PostQuitMessage(0);
        return 0;
    case WM_HOTKEY:
        for (int id : hotkey_ids_)
            if (static_cast<WPARAM>(id) == wp) events_->on_hotkey(id);
        return 0;
    default:
        return DefWindowProcW(hwnd_, msg, wp, lp);
    }
}

void Win32MainWindow::on_create() {
    RECT rc{};
    GetClientRect(hwnd_, &rc);
    surface_ = CreateWindowExW(0, surface_class_name, L"画板2", WS_CHILD | WS_VISIBLE, 0, 0, rc.right,
                               rc.bottom, hwnd_, nullptr, instance_, this);
    events_->on_created();
}

void Win32MainWindow::on_size(int width, int height) {
    if (surface_) MoveWindow(surface_, 0, 0, width, height, FALSE);
    if (created_) events_->on_sized();
}

LRESULT CALLBACK Win32MainWindow::surface_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) noexcept {
    if (msg == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lp);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<Win32MainWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (msg == WM_NCDESTROY) SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
    return guarded(
        [&]() -> LRESULT {
            switch (msg) {
            case WM_ERASEBKGND:
                return 1;
            case WM_PAINT: {
                PAINTSTRUCT ps;
                HDC dc = BeginPaint(hwnd, &ps);
                const GdiCanvas& c = self->surface_canvas_;
                BitBlt(dc, 0, 0, c.width(), c.height(), c.dc(), 0, 0, SRCCOPY);
                EndPaint(hwnd, &ps);
                return 0;
            }
            default:
                return DefWindowProcW(hwnd, msg, wp, lp);
            }
        },
        0);
}

void Win32MainWindow::paint_surface() {
    if (!surface_) return;
    // Draw the finished frame in one block, now: no erase, no partial frame.
    HDC dc = GetDC(surface_);
    if (dc) {
        BitBlt(dc, 0, 0, surface_canvas_.width(), surface_canvas_.height(), surface_canvas_.dc(), 0, 0, SRCCOPY);
        ReleaseDC(surface_, dc);
    }
    ValidateRect(surface_, nullptr);
}

void Win32MainWindow::set_caption(const std::string& text) { SetWindowTextW(hwnd_, to_wide(text).c_str()); }

std::string Win32MainWindow::caption() const {
    int n = GetWindowTextLengthW(hwnd_);
    std::wstring text(static_cast<size_t>(n) + 1, L'\0');
    n = GetWindowTextW(hwnd_, text.data(), n + 1);
    text.resize(static_cast<size_t>(n));
    return to_gbk(text);
}

Rect Win32MainWindow::bounds() const {
    RECT r{};
    GetWindowRect(hwnd_, &r);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

void Win32MainWindow::set_bounds(const Rect& r) {
    SetWindowPos(hwnd_, nullptr, r.x, r.y, r.width, r.height, SWP_NOZORDER | SWP_NOACTIVATE);
}

bool Win32MainWindow::is_visible() const { return IsWindowVisible(hwnd_) != FALSE; }

void Win32MainWindow::set_visible(bool visible) { ShowWindow(hwnd_, visible ? SW_SHOW : SW_HIDE); }

void Win32MainWindow::round_corners(int corner_width, int corner_height) {
    RECT rc{};
    GetClientRect(hwnd_, &rc);
    HRGN region = CreateRoundRectRgn(0, 0, rc.right, rc.bottom, corner_width, corner_height);
    // On success the region belongs to the window.
    if (region && !SetWindowRgn(hwnd_, region, TRUE)) DeleteObject(region);
}

void Win32MainWindow::add_drop_shadow() {
    ULONG_PTR style = GetClassLongPtrW(hwnd_, GCL_STYLE);
    SetClassLongPtrW(hwnd_, GCL_STYLE, static_cast<LONG_PTR>(style | CS_DROPSHADOW));
}

int Win32MainWindow::register_hotkey(int modifier_value, int key_code) {
    int id = first_hotkey_id + static_cast<int>(hotkey_ids_.size());
    if (!RegisterHotKey(hwnd_, id, system_modifiers(modifier_value), static_cast<UINT>(key_code))) return 0;
    hotkey_ids_.push_back(id);
    return id;
}

std::unique_ptr<Canvas> Win32MainWindow::make_canvas() {
    auto canvas = std::make_unique<GdiCanvas>();
    canvas->resize(surface_canvas_.width(), surface_canvas_.height());
    return canvas;
}

void Win32MainWindow::destroy() {
    if (hwnd_) DestroyWindow(hwnd_);
}

}  // namespace korvane::win32
