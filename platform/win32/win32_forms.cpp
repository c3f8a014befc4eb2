#include "platform/win32/win32_forms.h"

#include <utility>
#include <vector>

#include "platform/win32/gbk.h"
#include "platform/win32/handles.h"

namespace korvane::win32 {

namespace {

// One form while it is on screen: its window, one real control per form control, and the
// state last put on screen, so that only what a handler changed is sent to the controls.
class FormWindow {
  public:
    explicit FormWindow(Form& form) : form_(form) {}
    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;

    bool create(HINSTANCE instance, HWND owner);
    void run_modal_loop();
    static LRESULT CALLBACK window_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) noexcept;

  private:
    LRESULT handle(UINT msg, WPARAM wp, LPARAM lp);
    void create_controls(HINSTANCE instance);
    void on_command(int index, int code);
    // A key message for a control with a key handler: the handler takes it instead of the
    // control. True when the message was taken.
    bool capture_key(const MSG& msg);
    void pull(size_t i); // the user's input into the form
    void pull_all();
    void push(size_t i); // the form onto the screen
    void push_all();
    void set_rows(HWND list, const std::vector<std::string>& rows);

    Form& form_;
    HWND hwnd_ = nullptr;
    OwnedFont font_;
    std::vector<HWND> controls_;
    std::vector<FormControl> on_screen_;
    bool pushing_ = false; // our own SetWindowText raises EN_CHANGE, which is no user input
    bool closed_ = false;
};

struct ControlClass {
    const wchar_t* name;
    DWORD style;
    DWORD ex_style;
};

ControlClass control_class(ControlKind kind) {
    switch (kind) {
    case ControlKind::button:
        return {L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 0};
    case ControlKind::edit:
        return {L"EDIT", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE};
    case ControlKind::list_box:
        return {L"LISTBOX", LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE};
    case ControlKind::check_box:
        return {L"BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, 0};
    case ControlKind::label:
        break;
    }
    return {L"STATIC", SS_LEFT, 0};
}

bool FormWindow::create(HINSTANCE instance, HWND owner) {
    int left = (GetSystemMetrics(SM_CXSCREEN) - form_.width) / 2;
    int top = (GetSystemMetrics(SM_CYSCREEN) - form_.height) / 2;
    hwnd_ = CreateWindowExW(WS_EX_DLGMODALFRAME, Win32FormHost::class_name, to_wide(form_.title).c_str(),
                            WS_POPUP | WS_CAPTION | WS_SYSMENU, left, top, form_.width, form_.height, owner,
                            nullptr, instance, this);
    if (!hwnd_) return false;
    font_ = make_control_font();
    create_controls(instance);
    ShowWindow(hwnd_, SW_SHOW);
    SetForegroundWindow(hwnd_);
    for (HWND c : controls_)
        if (GetWindowLongW(c, GWL_STYLE) & WS_TABSTOP && IsWindowVisible(c) && IsWindowEnabled(c)) {
            SetFocus(c);
            break;
        }
    return true;
}

void FormWindow::create_controls(HINSTANCE instance) {
    controls_.assign(form_.controls.size(), nullptr);
    on_screen_.assign(form_.controls.size(), FormControl{});
    for (size_t i = 0; i < form_.controls.size(); ++i) {
        const FormControl& c = form_.controls[i];
        ControlClass cls = control_class(c.kind);
        std::wstring text = c.kind == ControlKind::list_box ? std::wstring() : to_wide(c.text);
        HWND h = CreateWindowExW(
            cls.ex_style, cls.name, text.c_str(), WS_CHILD | cls.style, c.rect.x, c.rect.y, c.rect.width,
            c.rect.height, hwnd_,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(Win32FormHost::first_control_id + i)), instance,
            nullptr);
        controls_[i] = h;
        if (!h) continue;
        SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
        // Everything but text differs from the empty record, so the first push sets it all.
        on_screen_[i].kind = c.kind;
        on_screen_[i].text = c.kind == ControlKind::list_box ? std::string() : c.text;
        on_screen_[i].rect = c.rect;
        on_screen_[i].visible = false;
        on_screen_[i].enabled = true;
    }
    push_all();
}

void FormWindow::run_modal_loop() {
    MSG msg;
    while (!closed_) {
        BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) {
            PostQuitMessage(static_cast<int>(msg.wParam)); // the outer loop must see it too
            break;
        }
        if (got == -1) break;
        if (capture_key(msg)) continue;
        // Tab between controls, Escape closes the form.
        if (hwnd_ && IsDialogMessageW(hwnd_, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    if (!closed_ && hwnd_) DestroyWindow(hwnd_);
}

LRESULT CALLBACK FormWindow::window_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) noexcept {
    if (msg == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lp);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        // Messages arrive before CreateWindowExW returns the handle.
        static_cast<FormWindow*>(create->lpCreateParams)->hwnd_ = hwnd;
    }
    auto* self = reinterpret_cast<FormWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (msg == WM_NCDESTROY) SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
    try {
        return self->handle(msg, wp, lp);
    } catch (...) {
        // A handler's failure must not cross into the system; the form closes instead.
        self->closed_ = true;
        DestroyWindow(hwnd);
        return 0;
    }
}

LRESULT FormWindow::handle(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_COMMAND: {
        int id = LOWORD(wp);
        if (id == IDCANCEL) { // Escape
            DestroyWindow(hwnd_);
            return 0;
        }
        int index = id - Win32FormHost::first_control_id;
        if (index >= 0 && static_cast<size_t>(index) < controls_.size() && lp != 0)
            on_command(index, HIWORD(wp));
        return 0;
    }
    case WM_CLOSE:
        DestroyWindow(hwnd_);
        return 0;
    case WM_DESTROY:
        pull_all(); // the last state the user left, for on_close
        closed_ = true;
        return 0;
    default:
        return DefWindowProcW(hwnd_, msg, wp, lp);
    }
}

bool FormWindow::capture_key(const MSG& msg) {
    const UINT m = msg.message;
    if (m != WM_KEYDOWN && m != WM_SYSKEYDOWN && m != WM_KEYUP && m != WM_SYSKEYUP) return false;
    size_t i = 0;
    while (i < controls_.size() && controls_[i] != msg.hwnd)
        ++i;
    if (i == controls_.size() || !form_.on_key.count(form_.controls[i].name)) return false;
    if (m == WM_KEYUP || m == WM_SYSKEYUP) return true; // no menu mode after a lone Alt
    KeyPress key;
    key.key_code = static_cast<int>(msg.wParam);
    key.ctrl = GetKeyState(VK_CONTROL) < 0;
    key.shift = GetKeyState(VK_SHIFT) < 0;
    key.alt = GetKeyState(VK_MENU) < 0;
    const std::string name = form_.controls[i].name;
    pull_all();
    form_.press_key(name, key);
    if (closed_) return true;
    push_all();
    if (form_.close_requested()) DestroyWindow(hwnd_);
    return true;
}

void FormWindow::on_command(int index, int code) {
    if (pushing_) return;
    const size_t i = static_cast<size_t>(index);
    const ControlKind kind = form_.controls[i].kind;
    const std::string name = form_.controls[i].name;
    pull_all();
    if (kind == ControlKind::button && code == BN_CLICKED)
        form_.click(name);
    else if (kind == ControlKind::check_box && code == BN_CLICKED)
        form_.change(name);
    else if (kind == ControlKind::edit && code == EN_CHANGE)
        form_.change(name);
    else if (kind == ControlKind::list_box && code == LBN_SELCHANGE)
        form_.change(name);
    else
        return;
    if (closed_) return;
    push_all();
    if (form_.close_requested()) DestroyWindow(hwnd_);
}

void FormWindow::pull(size_t i) {
    HWND h = controls_[i];
    if (!h) return;
    FormControl& c = form_.controls[i];
    switch (c.kind) {
    case ControlKind::edit: {
        int length = GetWindowTextLengthW(h);
        std::wstring text(static_cast<size_t>(length) + 1, L'\0');
        text.resize(static_cast<size_t>(GetWindowTextW(h, text.data(), length + 1)));
        c.text = to_gbk(text);
        on_screen_[i].text = c.text;
        break;
    }
    case ControlKind::list_box: {
        LRESULT sel = SendMessageW(h, LB_GETCURSEL, 0, 0);
        c.selection = sel == LB_ERR ? -1 : static_cast<int>(sel);
        on_screen_[i].selection = c.selection;
        break;
    }
    case ControlKind::check_box:
        c.checked = SendMessageW(h, BM_GETCHECK, 0, 0) == BST_CHECKED;
        on_screen_[i].checked = c.checked;
        break;
    default:
        break;
    }
}

void FormWindow::pull_all() {
    // A handler may have added controls; those have no window yet and are left alone.
    for (size_t i = 0; i < controls_.size() && i < form_.controls.size(); ++i)
        pull(i);
}

void FormWindow::set_rows(HWND list, const std::vector<std::string>& rows) {
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (const std::string& row : rows)
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(to_wide(row).c_str()));
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

void FormWindow::push(size_t i) {
    HWND h = controls_[i];
    if (!h) return;
    const FormControl& c = form_.controls[i];
    FormControl& shown = on_screen_[i];
    if (!(c.rect == shown.rect)) MoveWindow(h, c.rect.x, c.rect.y, c.rect.width, c.rect.height, TRUE);
    if (c.kind == ControlKind::list_box) {
        bool rows_changed = c.rows != shown.rows;
        if (rows_changed) set_rows(h, c.rows);
        if (rows_changed || c.selection != shown.selection)
            SendMessageW(h, LB_SETCURSEL, static_cast<WPARAM>(c.selection), 0); // -1 clears it
    } else if (c.text != shown.text) {
        SetWindowTextW(h, to_wide(c.text).c_str());
    }
    if (c.kind == ControlKind::check_box && c.checked != shown.checked)
        SendMessageW(h, BM_SETCHECK, c.checked ? BST_CHECKED : BST_UNCHECKED, 0);
    if (c.enabled != shown.enabled) EnableWindow(h, c.enabled);
    if (c.visible != shown.visible) ShowWindow(h, c.visible ? SW_SHOWNA : SW_HIDE);
    shown = c;
}

void FormWindow::push_all() {
    pushing_ = true;
    for (size_t i = 0; i < controls_.size() && i < form_.controls.size(); ++i)
        push(i);
    pushing_ = false;
}

} // namespace

Win32FormHost::Win32FormHost(HINSTANCE instance, std::function<HWND()> owner)
    : instance_(instance), owner_(std::move(owner)) {}

bool Win32FormHost::register_class() {
    WNDCLASSEXW wc{};
    if (GetClassInfoExW(instance_, class_name, &wc)) return true;
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &FormWindow::window_proc;
    wc.hInstance = instance_;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = class_name;
    return RegisterClassExW(&wc) != 0;
}

void Win32FormHost::show_modal(Form& form) {
    HWND owner = owner_ ? owner_() : nullptr;
    if (register_class()) {
        // The launcher's window takes no input while the form is up, as with a dialog box.
        bool disabled_owner = owner && IsWindowEnabled(owner);
        if (disabled_owner) EnableWindow(owner, FALSE);
        {
            FormWindow window(form);
            if (window.create(instance_, owner)) window.run_modal_loop();
        }
        if (disabled_owner) EnableWindow(owner, TRUE);
        if (owner && IsWindowVisible(owner)) SetActiveWindow(owner);
    }
    if (form.on_close) form.on_close(form);
}

} // namespace korvane::win32
