#include "platform/win32/win32_forms.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/dpi.h"
#include "platform/win32/gbk.h"
#include "platform/win32/handles.h"
#include "platform/win32/message_pump.h"

namespace korvane::win32 {

namespace {

// What a list view reports is posted to the form window and handled from there, once the list
// view has finished with the input that caused it: a handler may rebuild the list or close the
// form, which must not happen under the list view's own feet.
constexpr UINT msg_list_selection = WM_APP + 1; // wp: control index
constexpr UINT msg_list_activate = WM_APP + 2;  // wp: control index, lp: row (-1: the current one)

struct ControlClass {
    const wchar_t* name;
    DWORD style;
    DWORD ex_style;
};

ControlClass control_class(const FormControl& c) {
    switch (c.kind) {
    case ControlKind::button:
        return {L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 0};
    case ControlKind::edit:
        if (c.multiline)
            return {L"EDIT", ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_VSCROLL | WS_TABSTOP,
                    WS_EX_CLIENTEDGE};
        return {L"EDIT", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE};
    case ControlKind::list_box:
        return {L"LISTBOX", LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE};
    case ControlKind::check_box:
        return {L"BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, 0};
    case ControlKind::radio_button:
        return {L"BUTTON", BS_AUTORADIOBUTTON | WS_TABSTOP, 0};
    case ControlKind::group_box:
        return {L"BUTTON", BS_GROUPBOX, 0};
    case ControlKind::list_view:
        return {WC_LISTVIEWW, LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_TABSTOP, WS_EX_CLIENTEDGE};
    case ControlKind::label:
        break;
    }
    return {L"STATIC", SS_LEFT, 0};
}

bool has_text(ControlKind kind) {
    return kind != ControlKind::list_box && kind != ControlKind::list_view;
}

// The list view's window class, and the tip's that shows its cut texts, come with comctl32,
// which the launcher loads only when the first form with a list view opens.
void load_list_view_class() {
    static bool loaded = false;
    if (loaded) return;
    INITCOMMONCONTROLSEX classes{sizeof classes, ICC_LISTVIEW_CLASSES | ICC_TAB_CLASSES};
    loaded = InitCommonControlsEx(&classes) != FALSE;
}

// A multi-line edit box breaks lines at "\r\n" only; a lone "\n" of the form's text becomes one.
std::wstring screen_text(const FormControl& c) {
    std::wstring text = to_wide(c.text);
    if (c.kind != ControlKind::edit || !c.multiline) return text;
    std::wstring lines;
    lines.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\n' && (i == 0 || text[i - 1] != L'\r')) lines += L'\r';
        lines += text[i];
    }
    return lines;
}

int list_view_row(HWND list, UINT which) {
    return static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), which));
}

// The row Enter activates: the selected one, else the one with the focus rectangle.
int current_row(HWND list) {
    int row = list_view_row(list, LVNI_SELECTED);
    return row >= 0 ? row : list_view_row(list, LVNI_FOCUSED);
}

void set_columns(HWND list, const DisplayScale& scale, const std::vector<FormColumn>& old_columns,
                 const std::vector<FormColumn>& columns) {
    // Column 0 is rewritten in place: comctl32 may refuse to delete it.
    for (size_t k = old_columns.size(); k > 1; --k)
        SendMessageW(list, LVM_DELETECOLUMN, k - 1, 0);
    for (size_t k = 0; k < columns.size(); ++k) {
        std::wstring title = to_wide(columns[k].title);
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        column.pszText = title.data();
        column.cx = scale.scaled(columns[k].width);
        column.iSubItem = static_cast<int>(k);
        const UINT msg = k == 0 && !old_columns.empty() ? LVM_SETCOLUMNW : LVM_INSERTCOLUMNW;
        SendMessageW(list, msg, k, reinterpret_cast<LPARAM>(&column));
    }
    if (columns.empty() && !old_columns.empty()) SendMessageW(list, LVM_DELETECOLUMN, 0, 0);
}

void set_cells(HWND list, const std::vector<std::vector<std::string>>& cells) {
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
    for (size_t r = 0; r < cells.size(); ++r) {
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = static_cast<int>(r);
        std::wstring text = cells[r].empty() ? std::wstring() : to_wide(cells[r][0]);
        item.pszText = text.data();
        SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        for (size_t k = 1; k < cells[r].size(); ++k) {
            text = to_wide(cells[r][k]);
            item.iSubItem = static_cast<int>(k);
            item.pszText = text.data();
            SendMessageW(list, LVM_SETITEMTEXTW, r, reinterpret_cast<LPARAM>(&item));
        }
    }
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

// Columns that fit their texts widen to the widest one, the heading's included, and never
// become narrower than the form has them nor wider than half the list; the last column then
// takes the width the others leave, so that no column goes out of sight.
void fit_columns(HWND list, const DisplayScale& scale, const std::vector<FormColumn>& columns) {
    if (std::none_of(columns.begin(), columns.end(), [](const FormColumn& c) { return c.fit; })) return;
    RECT client;
    GetClientRect(list, &client);
    const int room = client.right - client.left;
    const int least_last_width = scale.scaled(48);
    int taken = 0;
    for (size_t k = 0; k + 1 < columns.size(); ++k) {
        const int column = static_cast<int>(k);
        if (columns[k].fit) {
            ListView_SetColumnWidth(list, column, LVSCW_AUTOSIZE_USEHEADER);
            const int widest = ListView_GetColumnWidth(list, column);
            ListView_SetColumnWidth(list, column,
                                    std::max(scale.scaled(columns[k].width), std::min(widest, room / 2)));
        }
        taken += ListView_GetColumnWidth(list, column);
    }
    if (columns.size() > 1)
        ListView_SetColumnWidth(list, static_cast<int>(columns.size() - 1),
                                std::max(least_last_width, room - taken));
}

void select_row(HWND list, int row) {
    LVITEMW state{};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
    if (row < 0 || row >= SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)) return;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&state));
    SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
}

// --- the tips of a list view's cut texts ----------------------------------------------------------
// A cell whose text its column cuts shows the whole text in a tip laid over the cell once the
// pointer rests on it, as Windows unfolds a cut label. The tip is a tracking tooltip the form
// moves and fills itself: the list view's own info tips do not tell which column is pointed
// at, and they leave out the other columns.

// Room the list view leaves on each side of a cell's text, at 96 DPI.
constexpr int cell_text_margin = 6;
// A long text wraps in the tip at this width, at 96 DPI.
constexpr int tip_max_width = 480;

struct Cell {
    int row = -1, column = -1;
    friend bool operator==(const Cell& a, const Cell& b) { return a.row == b.row && a.column == b.column; }
};

Cell cell_at(HWND list, POINT client_point) {
    LVHITTESTINFO hit{};
    hit.pt = client_point;
    if (SendMessageW(list, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit)) < 0 || hit.iItem < 0)
        return {};
    return {hit.iItem, hit.iSubItem};
}

// The cell's rectangle in the list view's client coordinates.
RECT cell_rect(HWND list, Cell cell) {
    RECT r{};
    r.top = cell.column;
    r.left = LVIR_BOUNDS;
    SendMessageW(list, LVM_GETSUBITEMRECT, static_cast<WPARAM>(cell.row), reinterpret_cast<LPARAM>(&r));
    // Column 0's bounds are those of the whole row.
    if (cell.column == 0) r.right = r.left + ListView_GetColumnWidth(list, 0);
    return r;
}

TTTOOLINFOW cell_tip_tool(HWND list) {
    TTTOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE; // understood by every comctl32 version
    tool.uFlags = TTF_TRACK | TTF_ABSOLUTE | TTF_TRANSPARENT;
    tool.hwnd = list;
    tool.uId = 1;
    return tool;
}

HWND create_cell_tip(HWND form, HWND list, HINSTANCE instance, const DisplayScale& scale, HFONT font) {
    HWND tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                               WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, form, nullptr, instance, nullptr);
    if (!tip) return nullptr; // the cut texts stay cut
    TTTOOLINFOW tool = cell_tip_tool(list);
    wchar_t none[] = L"";
    tool.lpszText = none;
    SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    SendMessageW(tip, TTM_SETMAXTIPWIDTH, 0, scale.scaled(tip_max_width));
    SendMessageW(tip, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return tip;
}

} // namespace

// One form while it is on screen: its window, one real control per form control, and the
// state last put on screen, so that only what a handler changed is sent to the controls. It
// is held by shared pointers, one of them on the stack of every message it handles, so that
// a handler closing the form never pulls it from under its own feet.
class FormWindow : public std::enable_shared_from_this<FormWindow> {
  public:
    FormWindow(Form& form, Win32FormHost& host, bool modal) : form_(form), host_(host), modal_(modal) {}
    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;

    bool create(HINSTANCE instance, HWND owner);
    void run_modal_loop();
    // The form's keys, before the message is dispatched: true when it was handled here.
    bool translate(MSG& msg);
    bool owns(HWND h) const { return hwnd_ && h && (h == hwnd_ || IsChild(hwnd_, h)); }
    HWND hwnd() const { return hwnd_; }
    Form& form() const { return form_; }
    // Runs a change on the form from outside its handlers, as a handler runs.
    void update(const FormHandler& change);
    static LRESULT CALLBACK window_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) noexcept;

  private:
    LRESULT handle(UINT msg, WPARAM wp, LPARAM lp);
    void create_controls(HINSTANCE instance);
    // The window's outer size for the form at the window's scale.
    SIZE outer_size() const;
    // A control's place on screen.
    Rect screen_rect(const Rect& r) const { return form_rect_on_screen(scale_, r); }
    // Moved to a monitor of another scale (or the scale changed): the controls, their font and
    // the window itself at the new scale, the window in the rectangle the system suggests.
    void on_dpi_changed(int dpi, const RECT& suggested);
    void set_first_focus();
    void move_focus(bool backwards);
    void on_command(size_t i, int code);
    void on_notify(size_t i, const NMHDR& header);
    void on_list_selection(size_t i);
    void on_list_activate(size_t i, int row);
    // A list view's row drawn: the dimmed ones in grey text.
    LRESULT draw_list_row(size_t i, NMLVCUSTOMDRAW& draw) const;
    // The pointer over a list view: the tip of a cut cell text shown or hidden. Never takes
    // the message.
    void track_cell_tip(const MSG& msg);
    void show_cell_tip(size_t i);
    void hide_cell_tip(size_t i);
    // A key message the form handles itself rather than the control: key handlers, Enter in
    // an edit box or list view with a handler, Tab in a multi-line edit box. True when taken.
    bool capture_key(const MSG& msg);
    // Pulls the user's input into the form, runs the handler, and puts what it changed on
    // screen, or closes the window when it asked for that.
    template <class Handler> void run(Handler&& handler) {
        {
            const Handling handling(*this);
            pull_all();
            handler();
            finish();
        }
        run_waiting_updates();
    }
    // A handler running; counted, as one may show a box whose loop runs another.
    struct Handling {
        explicit Handling(FormWindow& w) : window(w) { ++window.handling_; }
        ~Handling() { --window.handling_; }
        Handling(const Handling&) = delete;
        Handling& operator=(const Handling&) = delete;
        FormWindow& window;
    };
    // The changes asked for while a handler ran, once none runs.
    void run_waiting_updates();
    void finish();
    size_t index_of(HWND control) const;
    void pull(size_t i); // the user's input into the form
    void pull_all();
    void push(size_t i); // the form onto the screen
    void push_all();
    void set_rows(HWND list, const std::vector<std::string>& rows);

    Form& form_;
    Win32FormHost& host_;
    const bool modal_;
    HWND hwnd_ = nullptr;
    HWND last_focus_ = nullptr; // given back when the window is activated again
    DisplayScale scale_;        // the window's: the form's 96-DPI measures times DPI / 96
    OwnedFont font_;
    std::vector<HWND> controls_;
    std::vector<FormControl> on_screen_;
    std::vector<bool> selection_posted_; // a list view's selection check is on its way
    struct CellTip {
        HWND window = nullptr; // owned by the form's window, which destroys it
        Cell cell;             // the cell under the pointer
        bool shown = false;
    };
    std::vector<CellTip> tips_;        // by control; list views only
    bool pushing_ = false;             // our own SetWindowText raises EN_CHANGE, which is no user input
    int handling_ = 0;                 // handlers running, nested in boxes they show
    std::vector<FormHandler> waiting_; // changes asked for from outside while a handler ran
    bool closed_ = false;
};

namespace {

constexpr DWORD form_style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD form_ex_style = WS_EX_DLGMODALFRAME;

// A form larger than the screen (a small screen at a large scale) keeps its caption on it.
RECT centred_on_screen(SIZE size) {
    const LONG left = std::max(0L, (GetSystemMetrics(SM_CXSCREEN) - size.cx) / 2);
    const LONG top = std::max(0L, (GetSystemMetrics(SM_CYSCREEN) - size.cy) / 2);
    return {left, top, left + size.cx, top + size.cy};
}

} // namespace

// The form's size is the outer size at 96 DPI: its client area, scaled, and the frame at the
// window's DPI around it.
SIZE FormWindow::outer_size() const {
    const RECT frame_96 = frame_for_dpi(form_style, form_ex_style, standard_dpi);
    const RECT frame = frame_for_dpi(form_style, form_ex_style, scale_.dpi);
    const int client_width = form_.width - (frame_96.right - frame_96.left);
    const int client_height = form_.height - (frame_96.bottom - frame_96.top);
    return {scale_.scaled(client_width) + frame.right - frame.left,
            scale_.scaled(client_height) + frame.bottom - frame.top};
}

bool FormWindow::create(HINSTANCE instance, HWND owner) {
    scale_ = window_scale(owner);
    RECT place = centred_on_screen(outer_size());
    HWND created = CreateWindowExW(form_ex_style, Win32FormHost::class_name, to_wide(form_.title).c_str(),
                                   form_style, place.left, place.top, place.right - place.left,
                                   place.bottom - place.top, owner, nullptr, instance, this);
    if (!created) return false;
    // The form opens in the middle of the primary screen, whose scale may not be the owner's.
    if (const DisplayScale own = window_scale(hwnd_); own.dpi != scale_.dpi) {
        scale_ = own;
        place = centred_on_screen(outer_size());
        SetWindowPos(hwnd_, nullptr, place.left, place.top, place.right - place.left,
                     place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    font_ = make_control_font(scale_.dpi);
    create_controls(instance);
    ShowWindow(hwnd_, SW_SHOW);
    SetForegroundWindow(hwnd_);
    set_first_focus();
    return true;
}

void FormWindow::on_dpi_changed(int dpi, const RECT& suggested) {
    const DisplayScale scale = display_scale_for(dpi);
    if (scale.dpi != scale_.dpi) {
        scale_ = scale;
        OwnedFont font = make_control_font(scale_.dpi);
        for (size_t i = 0; i < controls_.size() && i < on_screen_.size(); ++i) {
            HWND h = controls_[i];
            if (!h) continue;
            const FormControl& shown = on_screen_[i];
            SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), FALSE);
            const Rect r = screen_rect(shown.rect);
            MoveWindow(h, r.x, r.y, r.width, r.height, TRUE);
            if (shown.kind == ControlKind::list_view) {
                for (size_t k = 0; k < shown.columns.size(); ++k)
                    ListView_SetColumnWidth(h, static_cast<int>(k), scale_.scaled(shown.columns[k].width));
                fit_columns(h, scale_, shown.columns);
            }
            if (tips_[i].window) {
                hide_cell_tip(i);
                SendMessageW(tips_[i].window, TTM_SETMAXTIPWIDTH, 0, scale_.scaled(tip_max_width));
                SendMessageW(tips_[i].window, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), FALSE);
            }
        }
        font_ = std::move(font); // the old one only now that no control uses it
    }
    SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void FormWindow::create_controls(HINSTANCE instance) {
    const std::vector<FormControl>& controls = form_.controls;
    if (std::any_of(controls.begin(), controls.end(),
                    [](const FormControl& c) { return c.kind == ControlKind::list_view; }))
        load_list_view_class();
    controls_.assign(controls.size(), nullptr);
    on_screen_.assign(controls.size(), FormControl{});
    selection_posted_.assign(controls.size(), false);
    tips_.assign(controls.size(), CellTip{});
    for (size_t i = 0; i < controls.size(); ++i) {
        const FormControl& c = controls[i];
        ControlClass cls = control_class(c);
        // A run of radio buttons is one group: it starts one, and so does what follows it.
        const bool radio = c.kind == ControlKind::radio_button;
        const bool after_radio = i > 0 && controls[i - 1].kind == ControlKind::radio_button;
        if (radio != after_radio) cls.style |= WS_GROUP;
        std::wstring text = has_text(c.kind) ? screen_text(c) : std::wstring();
        const Rect place = screen_rect(c.rect);
        HWND h = CreateWindowExW(
            cls.ex_style, cls.name, text.c_str(), WS_CHILD | cls.style, place.x, place.y, place.width,
            place.height, hwnd_,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(Win32FormHost::first_control_id + i)), instance,
            nullptr);
        controls_[i] = h;
        if (!h) continue;
        SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
        if (c.kind == ControlKind::list_view) {
            SendMessageW(h, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
            tips_[i].window = create_cell_tip(hwnd_, h, instance, scale_, font_.get());
        }
        // Everything but text differs from the empty record, so the first push sets it all.
        on_screen_[i].kind = c.kind;
        on_screen_[i].multiline = c.multiline;
        on_screen_[i].text = has_text(c.kind) ? c.text : std::string();
        on_screen_[i].rect = c.rect;
        on_screen_[i].visible = false;
        on_screen_[i].enabled = true;
    }
    push_all();
}

void FormWindow::set_first_focus() {
    HWND target = nullptr;
    for (size_t i = 0; i < controls_.size(); ++i)
        if (!form_.focus.empty() && form_.controls[i].name == form_.focus) target = controls_[i];
    if (target && !(IsWindowVisible(target) && IsWindowEnabled(target))) target = nullptr;
    for (size_t i = 0; !target && i < controls_.size(); ++i) {
        HWND c = controls_[i];
        if (c && GetWindowLongW(c, GWL_STYLE) & WS_TABSTOP && IsWindowVisible(c) && IsWindowEnabled(c))
            target = c;
    }
    if (target) SetFocus(target);
}

void FormWindow::move_focus(bool backwards) {
    HWND next = GetNextDlgTabItem(hwnd_, GetFocus(), backwards);
    if (!next) return;
    if (SendMessageW(next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessageW(next, EM_SETSEL, 0, -1);
    SetFocus(next);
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
        handle_message(msg, &host_); // this form's keys first (the host's translate), then the others'
    }
    if (!closed_ && hwnd_) DestroyWindow(hwnd_);
}

bool FormWindow::translate(MSG& msg) {
    if (closed_ || !owns(msg.hwnd)) return false;
    try {
        track_cell_tip(msg);
        if (capture_key(msg)) return true;
        // Tab between controls, Escape closes the form.
        return !closed_ && IsDialogMessageW(hwnd_, &msg);
    } catch (...) {
        // A handler's failure must not reach the message loop; the form closes instead.
        if (!closed_) DestroyWindow(hwnd_);
        return true;
    }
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
    const std::shared_ptr<FormWindow> keep = self->weak_from_this().lock();
    try {
        return self->handle(msg, wp, lp);
    } catch (...) {
        // A handler's failure must not cross into the system; the form closes instead.
        if (!self->closed_ && self->hwnd_) DestroyWindow(self->hwnd_);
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
            on_command(static_cast<size_t>(index), HIWORD(wp));
        return 0;
    }
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lp);
        const size_t i = index_of(header->hwndFrom);
        if (i >= controls_.size()) return 0;
        if (header->code == NM_CUSTOMDRAW && form_.controls[i].kind == ControlKind::list_view)
            return draw_list_row(i, *reinterpret_cast<NMLVCUSTOMDRAW*>(lp));
        on_notify(i, *header);
        return 0;
    }
    case msg_list_selection:
        on_list_selection(static_cast<size_t>(wp));
        return 0;
    case msg_list_activate:
        on_list_activate(static_cast<size_t>(wp), static_cast<int>(lp));
        return 0;
    case WM_DPICHANGED:
        on_dpi_changed(HIWORD(wp), *reinterpret_cast<const RECT*>(lp));
        return 0;
    case WM_ACTIVATE:
        // As a dialog box does: the control that had the focus gets it back, not the window.
        if (LOWORD(wp) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus && IsChild(hwnd_, focus)) last_focus_ = focus;
        } else if (!HIWORD(wp) && last_focus_ && IsChild(hwnd_, last_focus_) &&
                   IsWindowVisible(last_focus_) && IsWindowEnabled(last_focus_)) {
            SetFocus(last_focus_);
            return 0;
        }
        return DefWindowProcW(hwnd_, msg, wp, lp);
    case WM_CLOSE:
        DestroyWindow(hwnd_);
        return 0;
    case WM_DESTROY:
        pull_all(); // the last state the user left, for on_close
        closed_ = true;
        return 0;
    case WM_NCDESTROY: {
        LRESULT result = DefWindowProcW(hwnd_, msg, wp, lp);
        hwnd_ = nullptr;
        if (!modal_) host_.closed(*this); // a modal form is told by show_modal
        return result;
    }
    default:
        return DefWindowProcW(hwnd_, msg, wp, lp);
    }
}

size_t FormWindow::index_of(HWND control) const {
    size_t i = 0;
    while (i < controls_.size() && (controls_[i] != control || !control))
        ++i;
    return i < form_.controls.size() ? i : controls_.size();
}

bool FormWindow::capture_key(const MSG& msg) {
    const UINT m = msg.message;
    if (m != WM_KEYDOWN && m != WM_SYSKEYDOWN && m != WM_KEYUP && m != WM_SYSKEYUP) return false;
    const size_t i = index_of(msg.hwnd);
    if (i == controls_.size()) return false;
    const FormControl& c = form_.controls[i];
    const std::string name = c.name;
    if (form_.on_key.count(name)) {
        if (m == WM_KEYUP || m == WM_SYSKEYUP) return true; // no menu mode after a lone Alt
        KeyPress key;
        key.key_code = static_cast<int>(msg.wParam);
        key.ctrl = GetKeyState(VK_CONTROL) < 0;
        key.shift = GetKeyState(VK_SHIFT) < 0;
        key.alt = GetKeyState(VK_MENU) < 0;
        run([&] { form_.press_key(name, key); });
        return true;
    }
    if (m != WM_KEYDOWN) return false;
    const bool multiline_edit = c.kind == ControlKind::edit && c.multiline;
    if (msg.wParam == VK_RETURN && c.kind == ControlKind::edit && !c.multiline &&
        form_.on_enter.count(name)) {
        // Taken before it is translated: no character, no beep, no default button.
        run([&] { form_.press_enter(name); });
        return true;
    }
    if (msg.wParam == VK_RETURN && c.kind == ControlKind::list_view && form_.on_activate.count(name)) {
        const int row = current_row(msg.hwnd);
        if (row >= 0) run([&] { form_.activate(name, row); });
        return true;
    }
    if (msg.wParam == VK_TAB && multiline_edit && GetKeyState(VK_CONTROL) >= 0) {
        // The box would take the Tab as text; it moves on to the next control instead.
        move_focus(GetKeyState(VK_SHIFT) < 0);
        return true;
    }
    return false;
}

void FormWindow::on_command(size_t i, int code) {
    if (pushing_) return;
    const FormControl& c = form_.controls[i];
    const std::string name = c.name;
    switch (c.kind) {
    case ControlKind::button:
        if (code == BN_CLICKED) run([&] { form_.click(name); });
        break;
    case ControlKind::check_box:
        if (code == BN_CLICKED) run([&] { form_.change(name); });
        break;
    case ControlKind::radio_button:
        // The button ticked itself and unticked the rest of its run; a click on the button
        // already ticked changes nothing.
        if (code == BN_CLICKED && !on_screen_[i].checked)
            run([&] {
                if (form_.controls[i].checked) form_.change(name);
            });
        break;
    case ControlKind::edit:
        if (code == EN_CHANGE) run([&] { form_.change(name); });
        break;
    case ControlKind::list_box:
        if (code == LBN_SELCHANGE) run([&] { form_.change(name); });
        break;
    default:
        break;
    }
}

void FormWindow::on_notify(size_t i, const NMHDR& header) {
    if (pushing_ || form_.controls[i].kind != ControlKind::list_view) return;
    if (header.code == LVN_ITEMCHANGED) {
        const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
        if (!(change.uChanged & LVIF_STATE) || !((change.uOldState ^ change.uNewState) & LVIS_SELECTED))
            return;
        // One row losing the selection and another gaining it come as two notifications; one
        // check after both tells the form once.
        if (selection_posted_[i]) return;
        selection_posted_[i] = true;
        PostMessageW(hwnd_, msg_list_selection, i, 0);
    } else if (header.code == LVN_ITEMACTIVATE) {
        // A double click on a row; comctl32 sends NM_DBLCLK for it as well, which is left alone
        // so that one activation runs the handler once.
        const auto& activation = reinterpret_cast<const NMITEMACTIVATE&>(header);
        PostMessageW(hwnd_, msg_list_activate, i, activation.iItem);
    }
}

LRESULT FormWindow::draw_list_row(size_t i, NMLVCUSTOMDRAW& draw) const {
    if (draw.nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
    if (draw.nmcd.dwDrawStage != CDDS_ITEMPREPAINT) return CDRF_DODEFAULT;
    const std::vector<bool>& dimmed = on_screen_[i].dimmed; // the rows on screen
    const size_t row = static_cast<size_t>(draw.nmcd.dwItemSpec);
    if (row >= dimmed.size() || !dimmed[row]) return CDRF_DODEFAULT;
    draw.clrText = GetSysColor(COLOR_GRAYTEXT);
    return CDRF_NEWFONT;
}

void FormWindow::track_cell_tip(const MSG& msg) {
    const size_t i = index_of(msg.hwnd);
    if (i >= tips_.size() || !tips_[i].window) return;
    CellTip& tip = tips_[i];
    switch (msg.message) {
    case WM_MOUSEMOVE: {
        const Cell cell = cell_at(msg.hwnd, {GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)});
        if (tip.shown && cell == tip.cell) return;
        hide_cell_tip(i);
        tip.cell = cell;
        if (cell.row < 0) return;
        // Asked again at every move, the hover comes once the pointer rests.
        TRACKMOUSEEVENT track{sizeof track, TME_HOVER | TME_LEAVE, msg.hwnd, HOVER_DEFAULT};
        TrackMouseEvent(&track);
        return;
    }
    case WM_MOUSEHOVER:
        show_cell_tip(i);
        return;
    case WM_MOUSELEAVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_MOUSEWHEEL:
    case WM_KEYDOWN:
        hide_cell_tip(i);
        tip.cell = {};
        return;
    default:
        return;
    }
}

void FormWindow::show_cell_tip(size_t i) {
    CellTip& tip = tips_[i];
    HWND list = controls_[i];
    const std::vector<std::vector<std::string>>& cells = on_screen_[i].cells;
    const Cell cell = tip.cell;
    if (cell.row < 0 || static_cast<size_t>(cell.row) >= cells.size() || cell.column < 0 ||
        static_cast<size_t>(cell.column) >= cells[static_cast<size_t>(cell.row)].size())
        return;
    std::wstring text = to_wide(cells[static_cast<size_t>(cell.row)][static_cast<size_t>(cell.column)]);
    const RECT bounds = cell_rect(list, cell);
    RECT client, visible;
    GetClientRect(list, &client);
    if (!IntersectRect(&visible, &bounds, &client)) return;
    const int text_width = ListView_GetStringWidth(list, text.c_str());
    const int margin = scale_.scaled(cell_text_margin);
    const bool lines = text.find(L'\n') != std::wstring::npos; // a cell shows no line breaks
    if (text.empty() || (!lines && text_width + 2 * margin <= visible.right - visible.left)) return;
    TTTOOLINFOW tool = cell_tip_tool(list);
    tool.lpszText = text.data();
    SendMessageW(tip.window, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    // The tip's text over the cell's own.
    RECT place{bounds.left + margin, bounds.top, bounds.left + margin + text_width, bounds.bottom};
    MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&place), 2);
    SendMessageW(tip.window, TTM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&place));
    SendMessageW(tip.window, TTM_TRACKPOSITION, 0, MAKELPARAM(place.left, place.top));
    SendMessageW(tip.window, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
    tip.shown = true;
}

void FormWindow::hide_cell_tip(size_t i) {
    CellTip& tip = tips_[i];
    if (!tip.shown) return;
    TTTOOLINFOW tool = cell_tip_tool(controls_[i]);
    SendMessageW(tip.window, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
    tip.shown = false;
}

void FormWindow::update(const FormHandler& change) {
    if (closed_ || !change) return;
    if (handling_ > 0) {
        // A box of the handler runs the timers in its loop: the change would pull the
        // screen over what the handler has changed in the form and not yet shown.
        waiting_.push_back(change);
        return;
    }
    try {
        run([&] { change(form_); });
    } catch (...) {
        // A failure must not reach the timer that asked; the form closes instead.
        if (!closed_ && hwnd_) DestroyWindow(hwnd_);
    }
}

void FormWindow::run_waiting_updates() {
    if (handling_ > 0 || waiting_.empty()) return;
    std::vector<FormHandler> changes = std::move(waiting_);
    waiting_.clear();
    for (const FormHandler& change : changes)
        if (!closed_) run([&] { change(form_); });
}

void FormWindow::on_list_selection(size_t i) {
    if (closed_ || i >= controls_.size() || i >= form_.controls.size()) return;
    selection_posted_[i] = false;
    const int told = on_screen_[i].selection; // what the form knew
    {
        const Handling handling(*this);
        pull_all();
        if (form_.controls[i].selection == told) return;
        const std::string name = form_.controls[i].name;
        form_.change(name);
        finish();
    }
    run_waiting_updates();
}

void FormWindow::on_list_activate(size_t i, int row) {
    if (closed_ || i >= controls_.size() || i >= form_.controls.size()) return;
    if (row < 0) row = current_row(controls_[i]);
    if (row < 0) return;
    const std::string name = form_.controls[i].name;
    run([&] { form_.activate(name, row); });
}

void FormWindow::finish() {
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
    case ControlKind::list_view:
        c.selection = list_view_row(h, LVNI_SELECTED);
        on_screen_[i].selection = c.selection;
        break;
    case ControlKind::check_box:
    case ControlKind::radio_button:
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
    if (!(c.rect == shown.rect)) {
        const Rect place = screen_rect(c.rect);
        MoveWindow(h, place.x, place.y, place.width, place.height, TRUE);
    }
    if (c.kind == ControlKind::list_box) {
        bool rows_changed = c.rows != shown.rows;
        if (rows_changed) set_rows(h, c.rows);
        if (rows_changed || c.selection != shown.selection)
            SendMessageW(h, LB_SETCURSEL, static_cast<WPARAM>(c.selection), 0); // -1 clears it
    } else if (c.kind == ControlKind::list_view) {
        const bool columns_changed = !(c.columns == shown.columns);
        if (columns_changed) set_columns(h, scale_, shown.columns, c.columns);
        const bool cells_changed = columns_changed || c.cells != shown.cells;
        if (cells_changed) {
            hide_cell_tip(i);
            tips_[i].cell = {};
            set_cells(h, c.cells);
            fit_columns(h, scale_, c.columns);
        } else if (c.dimmed != shown.dimmed) {
            InvalidateRect(h, nullptr, TRUE);
        }
        if (cells_changed || c.selection != shown.selection) select_row(h, c.selection);
    } else if (c.text != shown.text) {
        SetWindowTextW(h, screen_text(c).c_str());
    }
    if ((c.kind == ControlKind::check_box || c.kind == ControlKind::radio_button) &&
        c.checked != shown.checked)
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

Win32FormHost::Win32FormHost(HINSTANCE instance, std::function<HWND()> owner)
    : instance_(instance), owner_(std::move(owner)) {}

Win32FormHost::~Win32FormHost() {
    while (!open_.empty()) {
        const std::shared_ptr<FormWindow> window = open_.back();
        DestroyWindow(window->hwnd()); // its on_close runs and it leaves open_
        if (!open_.empty() && open_.back() == window) open_.pop_back();
    }
}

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
            const auto window = std::make_shared<FormWindow>(form, *this, true);
            if (window->create(instance_, owner)) {
                modal_.push_back(window);
                window->run_modal_loop();
                modal_.pop_back();
            }
        }
        if (disabled_owner) EnableWindow(owner, TRUE);
        if (owner && IsWindowVisible(owner)) SetActiveWindow(owner);
    }
    if (form.on_close) form.on_close(form);
}

void Win32FormHost::show(Form& form) {
    if (bring_to_front(form)) return;
    const auto window = std::make_shared<FormWindow>(form, *this, false);
    open_.push_back(window); // before its first message, which may already be its last
    if (register_class() && window->create(instance_, owner_ ? owner_() : nullptr)) return;
    // No window: the form is closed at once, as the contract of show() has it told.
    auto it = std::find(open_.begin(), open_.end(), window);
    if (it == open_.end()) return; // its window came and went, and closed() told it
    open_.erase(it);
    if (form.on_close) form.on_close(form);
}

bool Win32FormHost::bring_to_front(Form& form) {
    const std::shared_ptr<FormWindow> window = find_open(form);
    if (!window) return false;
    if (IsIconic(window->hwnd())) ShowWindow(window->hwnd(), SW_RESTORE);
    SetForegroundWindow(window->hwnd());
    return true;
}

void Win32FormHost::close(Form& form) {
    if (const std::shared_ptr<FormWindow> window = find_open(form)) DestroyWindow(window->hwnd());
}

void Win32FormHost::update(Form& form, const FormHandler& change) {
    if (const std::shared_ptr<FormWindow> window = find_open(form)) window->update(change);
}

bool Win32FormHost::translate(MSG& msg) {
    for (auto modal = modal_.rbegin(); modal != modal_.rend(); ++modal)
        if ((*modal)->owns(msg.hwnd)) {
            const std::shared_ptr<FormWindow> window = *modal;
            return window->translate(msg);
        }
    for (const std::shared_ptr<FormWindow>& open : open_)
        if (open->owns(msg.hwnd)) {
            const std::shared_ptr<FormWindow> window = open; // it may close meanwhile
            return window->translate(msg);
        }
    return false;
}

std::shared_ptr<FormWindow> Win32FormHost::find_open(const Form& form) const {
    for (const std::shared_ptr<FormWindow>& window : open_)
        if (&window->form() == &form) return window;
    return nullptr;
}

void Win32FormHost::closed(FormWindow& window) {
    auto it = std::find_if(open_.begin(), open_.end(),
                           [&window](const std::shared_ptr<FormWindow>& w) { return w.get() == &window; });
    if (it == open_.end()) return;
    open_.erase(it); // the window's own message handling still holds it
    Form& form = window.form();
    if (form.on_close) form.on_close(form);
}

} // namespace korvane::win32
