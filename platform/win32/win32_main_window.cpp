#include "platform/win32/win32_main_window.h"

#include <optional>

#include <windowsx.h>

#include "platform/win32/dpi.h"
#include "platform/win32/gbk.h"
#include "platform/win32/handles.h"
#include "platform/win32/program_resources.h"
#include "platform/win32/win32_menus.h"
#include "platform/win32/win32_system.h"

namespace korvane::win32 {

namespace {

constexpr int first_hotkey_id = 33001;
constexpr int probe_hotkey_id = 0xBFFF; // the last id an application may use
constexpr int tray_menu_offset = 5;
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

// Ctrl 1, Shift 2, Alt 4, as the launcher counts the keys held during a pointer event.
int key_state(WPARAM wp) {
    int keys = 0;
    if (wp & MK_CONTROL) keys |= key_ctrl;
    if (wp & MK_SHIFT) keys |= key_shift;
    if (GetKeyState(VK_MENU) < 0) keys |= key_alt;
    return keys;
}

template <typename Work> LRESULT guarded(Work work, LRESULT on_failure) noexcept {
    try {
        return work();
    } catch (...) {
        return on_failure; // nothing may unwind into the system's dispatching code
    }
}

} // namespace

Win32MainWindow::Win32MainWindow(HINSTANCE instance, ImageLoader& images)
    : instance_(instance), images_(images), hint_(instance), tip_(instance),
      preview_(instance, {[this](const std::string& entry) {
                              if (events_) events_->on_preview_entry_opened(entry);
                          },
                          [this] {
                              if (events_) events_->on_preview_focus_lost();
                          }}),
      drops_([this](int count, int index, const DroppedFile& file) {
          if (events_) events_->on_file_dropped(count, index, file);
      }),
      signal_(class_name,
              [this] {
                  if (events_) events_->on_called_again();
              }),
      panel_(instance, [this] {
          if (events_) events_->on_panel_button();
      }) {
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
    first_shown_ = true;
    if (focus_when_shown_) SetFocus(surface_);
    focus_when_shown_ = false;
}

LRESULT CALLBACK Win32MainWindow::window_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) noexcept {
    if (msg == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lp);
        auto* self = static_cast<Win32MainWindow*>(create->lpCreateParams);
        self->hwnd_ = hwnd;
        self->signal_.set_window(hwnd);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Win32MainWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
    if (msg == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        self->hwnd_ = nullptr;
        self->surface_ = nullptr;
        self->signal_.set_window(nullptr);
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
    return guarded([&] { return self->handle(msg, wp, lp); }, 0);
}

LRESULT Win32MainWindow::handle(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == Win32Tray::callback_message) {
        if (LOWORD(lp) == WM_LBUTTONDBLCLK) events_->on_tray_event(TrayEvent::left_double_click);
        if (LOWORD(lp) == WM_RBUTTONUP) events_->on_tray_event(TrayEvent::right_button_up);
        return 0;
    }
    if (msg == tray_.taskbar_created_message() && msg != 0) {
        events_->on_tray_event(TrayEvent::taskbar_created);
        return 0;
    }
    if (auto reply = signal_.receive(msg, wp)) return *reply;
    switch (msg) {
    case WM_CREATE:
        on_create();
        return 0;
    case WM_ERASEBKGND:
        return 1; // the surface covers everything; erasing would only flicker
    case WM_SIZE:
        on_size(LOWORD(lp), HIWORD(lp));
        return 0;
    case WM_MOVE:
        if (created_) events_->on_moved();
        return 0;
    case WM_SETFOCUS:
        // The window's keys belong to its surface: the focus given back after a box (or by a
        // click on the bare border) goes on to it, so that the keyboard works on without a click.
        if (surface_) SetFocus(surface_);
        return 0;
    case WM_DISPLAYCHANGE:
        note_display_change();
        if (created_) events_->on_display_changed();
        return DefWindowProcW(hwnd_, msg, wp, lp);
    case WM_SETTINGCHANGE:
        if (wp == SPI_SETWORKAREA) {
            note_display_change();
            if (created_) events_->on_display_changed();
        }
        return DefWindowProcW(hwnd_, msg, wp, lp);
    case WM_DPICHANGED:
        if (created_) {
            const RECT* r = reinterpret_cast<const RECT*>(lp);
            events_->on_dpi_changed(LOWORD(wp), {r->left, r->top, r->right - r->left, r->bottom - r->top});
        }
        return 0;
    case WM_CLOSE:
        events_->on_close_request();
        return 0;
    case WM_DESTROY:
        events_->on_destroying();
        tray_.remove(); // no icon outlives its window
        PostQuitMessage(0);
        return 0;
    case WM_HOTKEY:
        for (int id : hotkey_ids_)
            if (static_cast<WPARAM>(id) == wp) events_->on_hotkey(id);
        return 0;
    case WM_MOUSEMOVE:
        begin_pointer_move();
        events_->on_window_pointer_moved(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
        end_pointer_move();
        return 0;
    case WM_LBUTTONDOWN:
        events_->on_window_left_down(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
        return 0;
    case WM_LBUTTONUP:
        events_->on_window_left_up(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
        return 0;
    case WM_SETCURSOR:
        if (LOWORD(lp) == HTCLIENT) return TRUE; // the pointer handlers choose the cursor
        return DefWindowProcW(hwnd_, msg, wp, lp);
    case WM_COMMAND:
        if (preview_.notice(wp, lp)) return 0;
        return DefWindowProcW(hwnd_, msg, wp, lp);
    default:
        return DefWindowProcW(hwnd_, msg, wp, lp);
    }
}

void Win32MainWindow::on_create() {
    RECT rc{};
    GetClientRect(hwnd_, &rc);
    // The surface is drawn on outside WM_PAINT, whenever a frame is done: clipping its siblings
    // keeps those frames off the hint and the preview list lying above it.
    surface_ = CreateWindowExW(0, surface_class_name, L"画板2", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0,
                               rc.right, rc.bottom, hwnd_, nullptr, instance_, this);
    // The swap hint floats above the surface, hidden until Ctrl is held over an item; the
    // preview list waits hidden above it until a folder's files are shown.
    hint_.create(hwnd_);
    preview_.create(hwnd_);
    tip_.attach(hwnd_, surface_); // the tooltip itself is made with the first tip
    events_->on_created();
}

void Win32MainWindow::on_size(int width, int height) {
    if (surface_) MoveWindow(surface_, 0, 0, width, height, FALSE);
    if (created_) events_->on_sized();
}

namespace {

// The keys the surface hands on; an input method's own keys (VK_PROCESSKEY, the Enter that
// confirms a composition among them) are not among them.
std::optional<SurfaceKey> surface_key(WPARAM virtual_key) {
    switch (virtual_key) {
    case VK_LEFT:
        return SurfaceKey::left;
    case VK_RIGHT:
        return SurfaceKey::right;
    case VK_UP:
        return SurfaceKey::up;
    case VK_DOWN:
        return SurfaceKey::down;
    case VK_RETURN:
        return SurfaceKey::enter;
    case VK_BACK:
        return SurfaceKey::backspace;
    case VK_ESCAPE:
        return SurfaceKey::escape;
    case VK_HOME:
        return SurfaceKey::home;
    case VK_END:
        return SurfaceKey::end;
    case VK_TAB:
        return SurfaceKey::tab;
    case VK_PRIOR:
        return SurfaceKey::page_up;
    case VK_NEXT:
        return SurfaceKey::page_down;
    case VK_DELETE:
        return SurfaceKey::del;
    case VK_F2:
        return SurfaceKey::f2;
    case VK_F10:
        return SurfaceKey::f10;
    case VK_APPS:
        return SurfaceKey::apps;
    default:
        return std::nullopt;
    }
}

// Ctrl, Shift and Alt as they are held while the key message is handled.
int held_modifiers() {
    int keys = 0;
    if (GetKeyState(VK_CONTROL) < 0) keys |= key_ctrl;
    if (GetKeyState(VK_SHIFT) < 0) keys |= key_shift;
    if (GetKeyState(VK_MENU) < 0) keys |= key_alt;
    return keys;
}

// Bit 30 of a key message: the key was down before, and the system repeats it.
bool repeated_key(LPARAM lp) {
    return (lp & (LPARAM{1} << 30)) != 0;
}

// A typed character as GBK text; nothing for control characters (Enter, Backspace, Esc and
// Ctrl combinations come as keys), for halves of a surrogate pair and for characters GBK
// cannot hold.
std::optional<std::string> typed_text(wchar_t unit) {
    if (unit < 0x20 || unit == 0x7F || (unit >= 0xD800 && unit <= 0xDFFF)) return std::nullopt;
    std::string text = to_gbk(std::wstring_view(&unit, 1));
    if (text.empty() || (text == "?" && unit != L'?')) return std::nullopt;
    return text;
}

} // namespace

LRESULT CALLBACK Win32MainWindow::surface_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) noexcept {
    if (msg == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lp);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<Win32MainWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (msg == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        // The surface takes its drop reception with it: none stays on a handle that a later
        // window may get.
        if (self && self->drops_.window() == hwnd) self->drops_.remove();
    }
    if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
    return guarded([&] { return self->handle_surface(hwnd, msg, wp, lp); }, 0);
}

LRESULT Win32MainWindow::handle_surface(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    int x = GET_X_LPARAM(lp), y = GET_Y_LPARAM(lp);
    switch (msg) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        surface_canvas_.draw_on(dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_SETCURSOR:
        if (LOWORD(lp) == HTCLIENT) return TRUE; // the pointer handlers choose the cursor
        return DefWindowProcW(hwnd, msg, wp, lp);
    case WM_MOUSEMOVE:
        if (!tracking_leave_) {
            TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd, 0};
            tracking_leave_ = TrackMouseEvent(&track) != FALSE;
        }
        begin_pointer_move();
        events_->on_surface_pointer_moved(x, y, key_state(wp));
        end_pointer_move();
        return 0;
    case WM_MOUSELEAVE:
        tracking_leave_ = false;
        events_->on_surface_pointer_left();
        return 0;
    case WM_LBUTTONDOWN:
        SetFocus(hwnd);
        events_->on_surface_left_down(x, y, key_state(wp));
        return 0;
    case WM_LBUTTONUP:
        events_->on_surface_left_up(x, y, key_state(wp));
        return 0;
    case WM_RBUTTONDOWN:
        events_->on_surface_right_down(x, y, key_state(wp));
        return 0;
    case WM_LBUTTONDBLCLK:
        events_->on_surface_double_click(x, y, key_state(wp));
        return 0;
    case WM_MOUSEWHEEL:
        // whole notches, truncated toward zero; up is positive
        events_->on_surface_wheel(GET_WHEEL_DELTA_WPARAM(wp) / WHEEL_DELTA,
                                  key_state(GET_KEYSTATE_WPARAM(wp)));
        return 0;
    case WM_KILLFOCUS:
        events_->on_surface_focus_lost();
        return 0;
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lp) != hwnd) events_->on_surface_capture_lost();
        return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // With Alt held, or for F10, keys come as system keys: Alt+F4 and the rest of them go on
        // to the system.
        if (auto key = surface_key(wp)) {
            events_->on_surface_key(*key, held_modifiers(), repeated_key(lp));
            return 0;
        }
        return DefWindowProcW(hwnd, msg, wp, lp);
    case WM_KEYUP:
    case WM_SYSKEYUP:
        // The context-menu key and Shift+F10 have popped the item menu up already: the system
        // would otherwise send a WM_CONTEXTMENU as they come up (and F10 would enter menu mode).
        if (wp == VK_APPS || wp == VK_F10) return 0;
        return DefWindowProcW(hwnd, msg, wp, lp);
    case WM_DROPFILES:
        // The drop ends here, in every case: the reception gives its memory back.
        drops_.receive(hwnd, reinterpret_cast<HDROP>(wp));
        return 0;
    case WM_CHAR:
        // Typed characters and, through the default handling of an input method's messages,
        // the text it commits, one UTF-16 unit at a time.
        if (auto text = typed_text(static_cast<wchar_t>(wp))) events_->on_surface_text(*text);
        return 0;
    default:
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

void Win32MainWindow::paint_surface() {
    if (!surface_) return;
    // Draw the finished frame in one block, now: no erase, no partial frame.
    if (WindowDc dc(surface_); dc) surface_canvas_.draw_on(dc.get());
    ValidateRect(surface_, nullptr);
}

void Win32MainWindow::set_caption(const std::string& text) {
    SetWindowTextW(hwnd_, to_wide(text).c_str());
}

std::string Win32MainWindow::caption() const {
    int n = GetWindowTextLengthW(hwnd_);
    std::wstring text(static_cast<size_t>(n) + 1, L'\0');
    n = GetWindowTextW(hwnd_, text.data(), n + 1);
    text.resize(static_cast<size_t>(n));
    return to_gbk(text);
}

int Win32MainWindow::dpi() const {
    return window_dpi(hwnd_);
}

Rect Win32MainWindow::bounds() const {
    RECT r{};
    GetWindowRect(hwnd_, &r);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

void Win32MainWindow::set_bounds(const Rect& r) {
    SetWindowPos(hwnd_, nullptr, r.x, r.y, r.width, r.height, SWP_NOZORDER | SWP_NOACTIVATE);
}

bool Win32MainWindow::is_visible() const {
    return IsWindowVisible(hwnd_) != FALSE;
}

// The docking poll asks for the same visibility and z-order ten times a second: a window that
// is so already is left alone, which keeps the idle launcher from working the window manager.
void Win32MainWindow::set_visible(bool visible) {
    if (is_visible() == visible) return;
    ShowWindow(hwnd_, visible ? SW_SHOW : SW_HIDE);
}

void Win32MainWindow::set_topmost(bool on) {
    const bool topmost = (GetWindowLongPtrW(hwnd_, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    if (topmost == on) return;
    SetWindowPos(hwnd_, on ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void Win32MainWindow::restore_normal() {
    if (IsIconic(hwnd_) || IsZoomed(hwnd_)) ShowWindow(hwnd_, SW_RESTORE);
}

Rect Win32MainWindow::surface_bounds() const {
    RECT r{};
    GetWindowRect(surface_, &r);
    MapWindowPoints(HWND_DESKTOP, hwnd_, reinterpret_cast<POINT*>(&r), 2);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

void Win32MainWindow::set_surface_bounds(const Rect& r) {
    if (!surface_ || surface_bounds() == r) return;
    MoveWindow(surface_, r.x, r.y, r.width, r.height, FALSE);
}

// Before the window first shows, focusing it would activate a window not yet shown (under Wine
// a round of activation messages that holds up the first frame); its showing gives the focus.
void Win32MainWindow::capture_pointer(bool on) {
    if (!surface_) return;
    if (on)
        SetCapture(surface_);
    else if (GetCapture() == surface_)
        ReleaseCapture();
}

void Win32MainWindow::focus_surface() {
    if (!surface_) return;
    if (!first_shown_) {
        focus_when_shown_ = true;
        return;
    }
    SetFocus(surface_);
}

// The pointer handlers set a size cursor only over the border zones and leave the cursor
// alone elsewhere; a move that set none gets the arrow back, as a window's class cursor would
// come back. Setting it only when it differs keeps the cursor from flickering.
void Win32MainWindow::begin_pointer_move() {
    cursor_set_in_move_ = false;
}

void Win32MainWindow::end_pointer_move() {
    if (cursor_set_in_move_) return;
    HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    if (GetCursor() != arrow) SetCursor(arrow);
}

void Win32MainWindow::set_cursor(CursorShape shape) {
    cursor_set_in_move_ = true;
    LPCWSTR id = IDC_ARROW;
    switch (shape) {
    case CursorShape::size_we:
        id = IDC_SIZEWE;
        break;
    case CursorShape::size_ns:
        id = IDC_SIZENS;
        break;
    case CursorShape::size_nwse:
        id = IDC_SIZENWSE;
        break;
    case CursorShape::arrow:
        break;
    }
    HCURSOR cursor = LoadCursorW(nullptr, id);
    if (GetCursor() != cursor) SetCursor(cursor);
}

void Win32MainWindow::start_system_drag(DragZone zone) {
    WPARAM hit = HTCAPTION;
    switch (zone) {
    case DragZone::right:
        hit = HTRIGHT;
        break;
    case DragZone::left:
        hit = HTLEFT;
        break;
    case DragZone::top:
        hit = HTTOP;
        break;
    case DragZone::bottom:
        hit = HTBOTTOM;
        break;
    case DragZone::bottom_right:
        hit = HTBOTTOMRIGHT;
        break;
    case DragZone::move:
        break;
    }
    // A right press runs the left-press handling too; with the left button up there is
    // nothing to drag, and the system's loop would wait for a release that never comes.
    if (GetKeyState(VK_LBUTTON) >= 0) return;
    // The press belongs to the surface; handing it to the frame starts the system's own
    // move or size loop, which returns when the button is released.
    POINT p{};
    GetCursorPos(&p);
    ReleaseCapture();
    SendMessageW(hwnd_, WM_NCLBUTTONDOWN, hit, MAKELPARAM(p.x, p.y));
}

int Win32MainWindow::popup_menu(const Menu& menu) {
    POINT p{};
    GetCursorPos(&p);
    return popup_menu_at(menu, {p.x, p.y});
}

int Win32MainWindow::popup_menu_at(const Menu& menu, Point screen) {
    // A popup menu of a window that is not in the foreground would not close when the user
    // clicks elsewhere.
    SetForegroundWindow(hwnd_);
    int chosen = track_popup(hwnd_, menu, screen.x, screen.y);
    PostMessageW(hwnd_, WM_NULL, 0, 0);
    return chosen;
}

void Win32MainWindow::round_corners(int corner_width, int corner_height) {
    RECT rc{};
    GetClientRect(hwnd_, &rc);
    OwnedRegion region(CreateRoundRectRgn(0, 0, rc.right, rc.bottom, corner_width, corner_height));
    // On success the region belongs to the window.
    if (region && SetWindowRgn(hwnd_, region.get(), TRUE)) region.release();
}

void Win32MainWindow::add_drop_shadow() {
    ULONG_PTR style = GetClassLongPtrW(hwnd_, GCL_STYLE);
    SetClassLongPtrW(hwnd_, GCL_STYLE, static_cast<LONG_PTR>(style | CS_DROPSHADOW));
}

bool Win32MainWindow::hotkey_free(int modifier_value, int key_code) {
    if (!RegisterHotKey(hwnd_, probe_hotkey_id, system_modifiers(modifier_value),
                        static_cast<UINT>(key_code)))
        return false;
    UnregisterHotKey(hwnd_, probe_hotkey_id);
    return true;
}

void Win32MainWindow::bring_to_front() {
    SetForegroundWindow(hwnd_);
    BringWindowToTop(hwnd_);
}

// The notification-area idiom: the window in the foreground so that the menu closes on a
// click elsewhere, and a posted null message after it so that it closes at once.
int Win32MainWindow::popup_tray_menu(const Menu& menu) {
    POINT p{};
    GetCursorPos(&p);
    SetForegroundWindow(hwnd_);
    int chosen = track_popup(hwnd_, menu, p.x - tray_menu_offset, p.y - tray_menu_offset, TPM_RIGHTALIGN);
    PostMessageW(hwnd_, WM_NULL, 0, 0);
    return chosen;
}

bool Win32MainWindow::add_tray_icon(const std::string& icon_file, const std::string& tip) {
    return tray_.add(hwnd_, icon_file, tip);
}

std::string Win32MainWindow::program_icon_file(int side) {
    return icon_file_of_group(GetModuleHandleW(nullptr), KORVANE_APPLICATION_ICON, side);
}

bool Win32MainWindow::remove_tray_icon() {
    return tray_.remove();
}

bool Win32MainWindow::show_balloon(const std::string& title, const std::string& text) {
    return tray_.show_balloon(title, text);
}

void Win32MainWindow::show_panel(const InsetPanelLayout& layout, const std::string& caption,
                                 const std::string& button_text, const Canvas& picture) {
    panel_.show(hwnd_, layout, caption, button_text, picture);
}

void Win32MainWindow::hide_panel() {
    panel_.hide();
}

bool Win32MainWindow::panel_visible() const {
    return panel_.visible();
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

bool Win32MainWindow::install_drop_target() {
    return surface_ && drops_.install(surface_);
}

} // namespace korvane::win32
