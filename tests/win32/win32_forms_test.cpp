// Forms shown by the real form host under Wine: modal ones driven from inside their own
// loop, the others from a short message pump of the test's own.
#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "catalogue/category_order_form.h"
#include "platform/win32/gbk.h"
#include "platform/win32/win32_forms.h"
#include "system/hotkey_form.h"

using namespace korvane;
using namespace korvane::win32;

namespace {

// Runs `act` on the form window once it is on screen, from a thread timer that fires inside
// the form's own message loop. With a title, only the form of that title counts.
struct FormDriver {
    // Static because a thread timer's callback carries no user data: tick can reach the action and
    // the title only through class state, which every test in this file shares.
    static inline std::function<void(HWND)> act;
    // An empty title matches any host window. A test that sets a title has to clear it again, or
    // later tests would wait for a window that never comes.
    static inline std::wstring title;
    // Runs on each 30 ms tick from inside whatever message loop is running. Until a matching host
    // window is visible, it returns and waits for the next tick.
    static void CALLBACK tick(HWND, UINT, UINT_PTR id, DWORD) {
        HWND form = FindWindowW(Win32FormHost::class_name, title.empty() ? nullptr : title.c_str());
        if (!form || !IsWindowVisible(form)) return;
        // The timer is killed before act runs. A tick dispatched by a loop that act, or a handler
        // it triggers, enters therefore cannot run act a second time.
        KillTimer(nullptr, id);
        act(form);
    }
};

// Reads at most 255 characters and converts them to GBK, so results compare with the same narrow
// literals the forms use.
std::string window_text(HWND w) {
    wchar_t buffer[256] = {};
    GetWindowTextW(w, buffer, 256);
    return to_gbk(buffer);
}

std::vector<std::string> list_rows(HWND list) {
    std::vector<std::string> rows;
    // Reads every row in list order through LB_GETCOUNT and LB_GETTEXT, converting each to GBK.
    LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        wchar_t buffer[256] = {};
        SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buffer));
        rows.push_back(to_gbk(buffer));
    }
    return rows;
}

HWND child(HWND form, const wchar_t* cls, const std::string& text = {}) {
    // The wide temporary lives until the end of the full expression, so its c_str() stays valid
    // for the call. With no text, the first child of that class is found.
    return FindWindowExW(form, nullptr, cls, text.empty() ? nullptr : to_wide(text).c_str());
}

Rect client_rect_of(HWND form, HWND control) {
    RECT r{};
    GetWindowRect(control, &r);
    // The RECT is read as two POINTs, so both corners go from screen to the form's client
    // coordinates. For example, a list at client (8, 16) that is 136 by 232 pixels gives Rect{8,
    // 16, 136, 232}.
    MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&r), 2);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

struct OwnerWindow {
    // A visible top-level window used as the owner of the forms; the destructor takes it down at
    // the end of each test.
    HWND hwnd = CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 100, 100, nullptr,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
    ~OwnerWindow() { DestroyWindow(hwnd); }
};

TEST(Win32Forms, TheCategoryOrderWindowShowsItsControlsAndAButtonMovesTheChosenEntry) {
    OwnerWindow owner;
    Form form = make_category_order_form();
    // Rows are set before the form is shown, so the list starts filled.
    form.find(category_order_form::list)->rows = {"甲", "乙", "丙"};
    int clicks = 0;
    form.on_click[category_order_form::down] = [&clicks](Form& f) {
        ++clicks;
        FormControl* list = f.find(category_order_form::list);
        // The handler works only on the form's data; rows_after is read after the click to see
        // whether that change reached the screen.
        list->selection = move_category(list->rows, list->selection, CategoryMove::down);
    };
    bool closed = false;
    form.on_close = [&closed](Form&) { closed = true; };

    std::string title;
    bool owner_enabled_meanwhile = true;
    std::vector<std::string> rows_before, rows_after;
    int selection_after = -2;
    Rect list_rect, up_rect, last_rect;
    HWND heading = nullptr;
    // Everything is read while the form is up, since show_modal returns only after the window is
    // gone.
    FormDriver::act = [&](HWND w) {
        title = window_text(w);
        owner_enabled_meanwhile = IsWindowEnabled(owner.hwnd);
        HWND list = child(w, L"ListBox");
        heading = child(w, L"Static", "类别项目");
        rows_before = list_rows(list);
        list_rect = client_rect_of(w, list);
        up_rect = client_rect_of(w, child(w, L"Button", "上移"));
        last_rect = client_rect_of(w, child(w, L"Button", "移动末尾"));
        // Row 0 is chosen on screen and the down button clicked. BM_CLICK is sent, not posted, so
        // the handler has run before the rows are read again: 甲 moves from 0 to 1, giving 乙, 甲, 丙
        // with selection 1.
        SendMessageW(list, LB_SETCURSEL, 0, 0);
        SendMessageW(child(w, L"Button", "下移"), BM_CLICK, 0, 0);
        rows_after = list_rows(list);
        selection_after = static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0));
        // Posted, so the modal loop handles the close after act and the timer callback have
        // returned.
        PostMessageW(w, WM_CLOSE, 0, 0);
    };
    // A thread timer with no window and id 0, set before show_modal; the modal loop dispatches it
    // to tick.
    SetTimer(nullptr, 0, 30, &FormDriver::tick);
    // The owner is handed to the host as a function that returns the owner window.
    Win32FormHost host(GetModuleHandleW(nullptr), [&owner] { return owner.hwnd; });
    host.show_modal(form);

    EXPECT_EQ(title, "排列类别序列");
    EXPECT_FALSE(owner_enabled_meanwhile) << "the launcher's window waits for the form";
    // Once show_modal returns, the owner is enabled again.
    EXPECT_TRUE(IsWindowEnabled(owner.hwnd));
    EXPECT_NE(heading, nullptr);
    EXPECT_EQ(rows_before, (std::vector<std::string>{"甲", "乙", "丙"}));
    // The expected rectangles are the form's own measures, so these checks hold at 96 DPI.
    EXPECT_EQ(list_rect, (Rect{8, 16, 136, 232}));
    EXPECT_EQ(up_rect, (Rect{152, 16, 64, 24}));
    EXPECT_EQ(last_rect, (Rect{152, 128, 64, 24}));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(rows_after, (std::vector<std::string>{"乙", "甲", "丙"}));
    EXPECT_EQ(selection_after, 1);
    EXPECT_EQ(form.find(category_order_form::list)->selection, 1);
    EXPECT_TRUE(closed);
    // No window of the host's class is left once show_modal returns.
    EXPECT_EQ(FindWindowW(Win32FormHost::class_name, nullptr), nullptr);
}

TEST(Win32Forms, TypedTextReachesTheHandlersAndAHandlerCanCloseTheForm) {
    Form form;
    form.title = "测试";
    form.width = 200;
    form.height = 120;
    form.add(ControlKind::edit, "编辑框1", {8, 8, 120, 22});
    form.add(ControlKind::button, "确定", {8, 40, 64, 24}, "确定");
    FormControl& hidden = form.add(ControlKind::button, "隐藏", {80, 40, 64, 24}, "隐藏");
    // Set on the form before it is shown: the button exists but must not be visible.
    hidden.visible = false;
    std::vector<std::string> changes;
    std::string at_click;
    form.on_change["编辑框1"] = [&changes](Form& f) { changes.push_back(f.find("编辑框1")->text); };
    form.on_click["确定"] = [&at_click](Form& f) {
        at_click = f.find("编辑框1")->text;
        // request_close from inside a click handler ends the modal loop, so show_modal returns
        // without a posted WM_CLOSE.
        f.request_close();
    };
    bool hidden_shown = true;
    FormDriver::act = [&](HWND w) {
        hidden_shown = IsWindowVisible(child(w, L"Button", "隐藏"));
        // Setting the edit's text makes it report a change, which reaches on_change with the form
        // already holding the new text. Exactly one change is expected, so creating the box
        // reported none.
        SetWindowTextW(child(w, L"Edit"), to_wide("新的").c_str());
        SendMessageW(child(w, L"Button", "确定"), BM_CLICK, 0, 0);
    };
    SetTimer(nullptr, 0, 30, &FormDriver::tick);
    // No owner: the form is shown without one.
    Win32FormHost host(GetModuleHandleW(nullptr), [] { return static_cast<HWND>(nullptr); });
    host.show_modal(form);
    EXPECT_FALSE(hidden_shown);
    EXPECT_EQ(changes, std::vector<std::string>{"新的"});
    EXPECT_EQ(at_click, "新的");
    EXPECT_EQ(FindWindowW(Win32FormHost::class_name, nullptr), nullptr);
}

// Key presses in a capturing box reach its handler, system keys included, and put no
// character of their own into the box.
TEST(Win32Forms, TheHotkeyWindowCapturesKeysInsteadOfTyping) {
    Form form = make_hotkey_form();
    std::vector<int> codes;
    // The handler receives every key the box captures and sets the box text itself through the
    // form.
    form.on_key[hotkey_form::box] = [&codes](Form& f, const KeyPress& key) {
        codes.push_back(key.key_code);
        f.find(hotkey_form::box)->text = captured_hotkey_text(key);
    };
    std::string shown;
    Rect box_rect, button_rect;
    FormDriver::act = [&](HWND w) {
        HWND box = child(w, L"Edit");
        box_rect = client_rect_of(w, box);
        button_rect = client_rect_of(w, child(w, L"Button", "设置热键"));
        // Keys are posted to the box, so they pass through the modal loop in order. The lParam
        // values set the key-up bits on the WM_KEYUP and the context bit on the WM_SYSKEYDOWN, as
        // a real Alt combination has them.
        PostMessageW(box, WM_KEYDOWN, 'K', 0);
        PostMessageW(box, WM_KEYUP, 'K', 0xC0000001);
        PostMessageW(box, WM_SYSKEYDOWN, VK_F2, 0x20000000);
        PostMessageW(box, WM_KEYDOWN, VK_NUMPAD5, 0);
        // Posted after the keys, so the form closes only once all four are handled.
        PostMessageW(w, WM_CLOSE, 0, 0);
    };
    // on_close captures the box text the form holds at closing.
    form.on_close = [&shown](Form& f) { shown = f.find(hotkey_form::box)->text; };
    SetTimer(nullptr, 0, 30, &FormDriver::tick);
    Win32FormHost host(GetModuleHandleW(nullptr), [] { return static_cast<HWND>(nullptr); });
    host.show_modal(form);

    // The key-up of K reaches no handler: three codes for three key-downs, the system key
    // included.
    EXPECT_EQ(codes, (std::vector<int>{'K', VK_F2, VK_NUMPAD5}));
    EXPECT_EQ(shown, "0+53") << "the box holds the last combination and nothing typed";
    EXPECT_EQ(box_rect, (Rect{96, 40, 72, 24}));
    EXPECT_EQ(button_rect, (Rect{184, 40, 72, 24}));
}

TEST(Win32Forms, EscapeClosesTheForm) {
    Form form;
    form.title = "测试";
    form.width = 200;
    form.height = 120;
    form.add(ControlKind::edit, "编辑框1", {8, 8, 120, 22});
    bool closed = false;
    form.on_close = [&closed](Form&) { closed = true; };
    FormDriver::act = [](HWND w) {
        HWND edit = child(w, L"Edit");
        // If Escape did not close the form, show_modal would never return and the test would hang
        // rather than fail.
        PostMessageW(edit, WM_KEYDOWN, VK_ESCAPE, 0);
    };
    SetTimer(nullptr, 0, 30, &FormDriver::tick);
    Win32FormHost host(GetModuleHandleW(nullptr), [] { return static_cast<HWND>(nullptr); });
    host.show_modal(form);
    EXPECT_TRUE(closed);
}

// Forms shown beside the owner: show() returns with the window up, and the test plays the
// main loop's part with its own pump.

void pump(Win32FormHost& host) {
    // At most 10000 messages, so a window that keeps posting cannot hang the test; the loop stops
    // as soon as the queue is empty.
    MSG msg;
    for (int i = 0; i < 10000 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        // The host sees each message first; a message it takes is not translated or dispatched
        // again.
        if (host.translate(msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

HWND control(HWND form_window, const Form& form, std::string_view name) {
    // Control ids follow the order of form.controls: the control at index i has id
    // first_control_id + i. A name the form lacks gives nullptr.
    for (size_t i = 0; i < form.controls.size(); ++i)
        if (form.controls[i].name == name)
            return GetDlgItem(form_window, Win32FormHost::first_control_id + static_cast<int>(i));
    return nullptr;
}

HWND open_form(const char* title) {
    // Matches both the class and the exact title; gives nullptr when no such form is open.
    return FindWindowW(Win32FormHost::class_name, to_wide(title).c_str());
}

std::vector<FormColumn> list_view_columns(HWND list) {
    std::vector<FormColumn> columns;
    // Asks for column 0, 1, 2 and so on until LVM_GETCOLUMNW fails, which marks the end; each
    // width is the cx the list view reports.
    for (int k = 0;; ++k) {
        wchar_t buffer[64] = {};
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.pszText = buffer;
        column.cchTextMax = 64;
        if (!SendMessageW(list, LVM_GETCOLUMNW, static_cast<WPARAM>(k), reinterpret_cast<LPARAM>(&column)))
            return columns;
        columns.push_back({to_gbk(buffer), column.cx});
    }
}

// The caller gives the column count. Each cell is read through LVM_GETITEMTEXTW into a
// 128-character buffer and converted to GBK.
std::vector<std::vector<std::string>> list_view_cells(HWND list, int columns) {
    std::vector<std::vector<std::string>> cells;
    const int rows = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int r = 0; r < rows; ++r) {
        cells.emplace_back();
        for (int k = 0; k < columns; ++k) {
            wchar_t buffer[128] = {};
            LVITEMW item{};
            item.iSubItem = k;
            item.pszText = buffer;
            item.cchTextMax = 128;
            SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(r), reinterpret_cast<LPARAM>(&item));
            cells.back().push_back(to_gbk(buffer));
        }
    }
    return cells;
}

void select_list_row(HWND list, int row) {
    LVITEMW state{};
    // Both selected and focused, so keyboard Enter acts on this row; the mask limits the change to
    // these two state bits.
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&state));
}

bool ticked(HWND button) {
    // Only BST_CHECKED counts as ticked.
    return SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// A reminder list as the launcher shows it beside its window: a choice of what to list in a
// frame, a search box, the table, a note, a button and a choice of order.
Form reminder_list_form() {
    Form form;
    form.title = "提醒列表";
    form.width = 340;
    form.height = 380;
    // The radio buttons come in two runs, the three in the frame and the two beside the button,
    // with other controls between them; the tests expect each run to act as its own group.
    form.add(ControlKind::group_box, "分组框1", {8, 8, 316, 48}, "显示");
    form.add(ControlKind::radio_button, "全部", {16, 28, 80, 20}, "全部").checked = true;
    form.add(ControlKind::radio_button, "今天", {104, 28, 80, 20}, "今天");
    form.add(ControlKind::radio_button, "本周", {192, 28, 80, 20}, "本周");
    form.add(ControlKind::edit, "查找", {8, 64, 200, 22});
    FormControl& list = form.add(ControlKind::list_view, "列表", {8, 94, 316, 120});
    list.columns = {{"时间", 80}, {"内容", 150}, {"铃声", 60}};
    list.cells = {{"08:00", "晨会", "钟声"}, {"12:30", "午饭", "鸟鸣"}, {"18:00", "下班回家", "无"}};
    // add returns the new control, so its flags can be set on the spot.
    form.add(ControlKind::edit, "备注", {8, 222, 316, 60}).multiline = true;
    form.add(ControlKind::button, "删除", {8, 290, 64, 24}, "删除");
    form.add(ControlKind::radio_button, "按时间", {88, 292, 80, 20}, "按时间").checked = true;
    form.add(ControlKind::radio_button, "按内容", {176, 292, 80, 20}, "按内容");
    return form;
}

TEST(Win32Forms, AFormBesideTheOwnerShowsItsControlsAndLeavesTheOwnerWorking) {
    OwnerWindow owner;
    Form form = reminder_list_form();
    // The control to focus is named before the form is shown.
    form.focus = "查找";
    Win32FormHost host(GetModuleHandleW(nullptr), [&owner] { return owner.hwnd; });
    host.show(form);

    HWND w = open_form("提醒列表");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(IsWindowVisible(w));
    EXPECT_TRUE(IsWindowEnabled(owner.hwnd));
    // The form is owned by the owner window rather than being its child, and the owner stays
    // enabled.
    EXPECT_EQ(GetWindow(w, GW_OWNER), owner.hwnd);
    EXPECT_EQ(GetFocus(), control(w, form, "查找"));

    HWND list = control(w, form, "列表");
    EXPECT_EQ(list_view_columns(list), (std::vector<FormColumn>{{"时间", 80}, {"内容", 150}, {"铃声", 60}}));
    EXPECT_EQ(list_view_cells(list, 3), form.find("列表")->cells);
    // A search result of -1 means no row is selected at first.
    EXPECT_EQ(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), -1);
    EXPECT_EQ(client_rect_of(w, list), (Rect{8, 94, 316, 120}));
    EXPECT_EQ(client_rect_of(w, control(w, form, "分组框1")), (Rect{8, 8, 316, 48}));
    EXPECT_EQ(client_rect_of(w, control(w, form, "本周")), (Rect{192, 28, 80, 20}));
    EXPECT_EQ(window_text(control(w, form, "分组框1")), "显示");
    // The radio buttons are children of the form window, not of the group box.
    EXPECT_EQ(GetParent(control(w, form, "全部")), w) << "the frame holds no controls of its own";
    EXPECT_TRUE(ticked(control(w, form, "全部")));
    EXPECT_FALSE(ticked(control(w, form, "今天")));
    const LONG note_style = GetWindowLongW(control(w, form, "备注"), GWL_STYLE);
    EXPECT_EQ(note_style & (ES_MULTILINE | ES_WANTRETURN | WS_VSCROLL),
              ES_MULTILINE | ES_WANTRETURN | WS_VSCROLL);

    // With the owner in front, bring_to_front reports success for the open form and puts the focus
    // back on the search box.
    SetForegroundWindow(owner.hwnd);
    pump(host);
    EXPECT_TRUE(host.bring_to_front(form));
    pump(host);
    EXPECT_EQ(GetFocus(), control(w, form, "查找")) << "back in front, the focus is where it was";
    int closes = 0;
    form.on_close = [&closes](Form&) { ++closes; };
    // close runs on_close before it returns.
    host.close(form);
    EXPECT_EQ(closes, 1) << "on_close has run when close() returns";
    EXPECT_EQ(open_form("提醒列表"), nullptr);
    // After closing, bring_to_front reports false and a second close does nothing. The pump drains
    // anything the first close posted, and the count stays at 1.
    EXPECT_FALSE(host.bring_to_front(form));
    host.close(form);
    pump(host);
    EXPECT_EQ(closes, 1);
}

int font_height(HWND control) {
    // lfHeight is negative for a height in character pixels: -12 at 96 DPI here, and -24 at twice
    // that.
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    LOGFONTW face{};
    GetObjectW(font, sizeof face, &face);
    return face.lfHeight;
}

// A form moved to a monitor at 200 % takes the rectangle the system suggests, and its
// controls, columns and font are twice their 96-DPI measures, also where a handler moves a
// control afterwards.
TEST(Win32Forms, AFormAtAnotherScaleHasItsMeasuresTimesTheScale) {
    OwnerWindow owner;
    Form form = reminder_list_form();
    // The handler halves the note's height, given in the form's own 96-DPI measures.
    form.on_click["删除"] = [](Form& f) { f.find("备注")->rect = {8, 222, 316, 30}; };
    Win32FormHost host(GetModuleHandleW(nullptr), [&owner] { return owner.hwnd; });
    host.show(form);
    HWND w = open_form("提醒列表");
    ASSERT_NE(w, nullptr);
    HWND list = control(w, form, "列表");
    EXPECT_EQ(client_rect_of(w, list), (Rect{8, 94, 316, 120})) << "at 96 DPI as the form has it";
    EXPECT_EQ(font_height(list), -12);

    RECT suggested{40, 30, 40 + 700, 30 + 800};
    // 192 is twice 96, and the lParam points to the rectangle the system suggests. The message is
    // sent, not posted, so the form has rescaled when the call returns.
    SendMessageW(w, WM_DPICHANGED, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&suggested));
    RECT now{};
    GetWindowRect(w, &now);
    EXPECT_EQ((Rect{now.left, now.top, now.right - now.left, now.bottom - now.top}),
              (Rect{40, 30, 700, 800}));
    // Every measure doubles: {8, 94, 316, 120} becomes {16, 188, 632, 240}, and the radio button
    // at {192, 28, 80, 20} becomes {384, 56, 160, 40}.
    EXPECT_EQ(client_rect_of(w, list), (Rect{16, 188, 632, 240}));
    EXPECT_EQ(client_rect_of(w, control(w, form, "本周")), (Rect{384, 56, 160, 40}));
    EXPECT_EQ(list_view_columns(list),
              (std::vector<FormColumn>{{"时间", 160}, {"内容", 300}, {"铃声", 120}}));
    EXPECT_EQ(list_view_cells(list, 3), form.find("列表")->cells) << "the cells stay";
    EXPECT_EQ(font_height(list), -24);
    EXPECT_EQ(font_height(control(w, form, "删除")), -24);

    // The handler sets {8, 222, 316, 30}, which appears on screen doubled as {16, 444, 632, 60},
    // so changes made by handlers are scaled too.
    SendMessageW(control(w, form, "删除"), BM_CLICK, 0, 0);
    pump(host);
    EXPECT_EQ(client_rect_of(w, control(w, form, "备注")), (Rect{16, 444, 632, 60}));
    host.close(form);
}

// A double click on a row and Enter on the focused row each activate it once, with the row
// selected in the form; the single click before the double click is one selection change.
TEST(Win32Forms, ADoubleClickOrEnterActivatesARowOnce) {
    OwnerWindow owner;
    Form form = reminder_list_form();
    std::vector<int> activated, changed;
    form.on_activate["列表"] = [&activated](Form& f) { activated.push_back(f.find("列表")->selection); };
    form.on_change["列表"] = [&changed](Form& f) { changed.push_back(f.find("列表")->selection); };
    Win32FormHost host(GetModuleHandleW(nullptr), [&owner] { return owner.hwnd; });
    host.show(form);
    HWND w = open_form("提醒列表");
    HWND list = control(w, form, "列表");
    pump(host);

    RECT row{};
    // LVIR_BOUNDS in left tells LVM_GETITEMRECT which rectangle to return.
    row.left = LVIR_BOUNDS;
    SendMessageW(list, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&row));
    // 100 pixels in from the row's left edge is past the 80-pixel first column, so the click lands
    // on the second column.
    const LPARAM at = MAKELPARAM(row.left + 100, (row.top + row.bottom) / 2); // on the second column
    // These are the messages a real double click gives: down, up, double click, up. The first
    // click selects row 1 and the double click activates it, each once.
    SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(list, WM_LBUTTONUP, 0, at);
    SendMessageW(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    SendMessageW(list, WM_LBUTTONUP, 0, at);
    pump(host);
    EXPECT_EQ(activated, std::vector<int>{1});
    EXPECT_EQ(changed, std::vector<int>{1});

    SetFocus(list);
    // Selecting row 2 on screen reports one change, and Enter then activates that row.
    select_list_row(list, 2);
    // The key-up lParam adds the previous-state and transition bits to the key-down's value, as a
    // real key gives.
    PostMessageW(list, WM_KEYDOWN, VK_RETURN, 0x001C0001);
    PostMessageW(list, WM_KEYUP, VK_RETURN, 0xC01C0001);
    pump(host);
    EXPECT_EQ(activated, (std::vector<int>{1, 2}));
    EXPECT_EQ(changed, (std::vector<int>{1, 2}));
    EXPECT_NE(open_form("提醒列表"), nullptr) << "Enter is no default button that closes the form";
    host.close(form);
}

// Enter in a box with its own handler runs it and the box keeps what was typed; in the note
// it starts a new line, and Tab leaves the note for the next control.
TEST(Win32Forms, EnterInASearchBoxRunsItsHandlerAndTheNoteTakesNewLines) {
    Form form = reminder_list_form();
    std::vector<std::string> searched;
    form.on_enter["查找"] = [&searched](Form& f) { searched.push_back(f.find("查找")->text); };
    Win32FormHost host(GetModuleHandleW(nullptr), [] { return static_cast<HWND>(nullptr); });
    host.show(form);
    HWND w = open_form("提醒列表");
    HWND search = control(w, form, "查找");
    HWND note = control(w, form, "备注");
    pump(host);

    SetFocus(search);
    // One WM_CHAR per UTF-16 unit, with a repeat count of 1.
    for (wchar_t ch : std::wstring(L"午饭"))
        PostMessageW(search, WM_CHAR, ch, 1);
    PostMessageW(search, WM_KEYDOWN, VK_RETURN, 0x001C0001);
    PostMessageW(search, WM_KEYUP, VK_RETURN, 0xC01C0001);
    pump(host);
    // Enter ran on_enter once. The box kept both its text and the focus, so no new line and no
    // default action took the key.
    EXPECT_EQ(searched, std::vector<std::string>{"午饭"});
    EXPECT_EQ(window_text(search), "午饭");
    EXPECT_EQ(GetFocus(), search);

    SetFocus(note);
    PostMessageW(note, WM_CHAR, L'一', 1);
    PostMessageW(note, WM_KEYDOWN, VK_RETURN, 0x001C0001);
    pump(host); // its character, put in the queue on translation, comes before the next key
    PostMessageW(note, WM_CHAR, L'二', 1);
    // Tab leaves the multiline note for the next control in tab order, the delete button.
    PostMessageW(note, WM_KEYDOWN, VK_TAB, 0x000F0001);
    pump(host);
    EXPECT_EQ(window_text(note), "一\r\n二");
    EXPECT_EQ(GetFocus(), control(w, form, "删除"));
    // The note's Enter did not reach the search box's on_enter.
    EXPECT_EQ(searched.size(), 1u);
    host.close(form);
    // After close, the form holds the text that was on screen.
    EXPECT_EQ(form.find("备注")->text, "一\r\n二");
}

// A click on a radio button unticks the others of its run before its handler sees the form;
// what a handler changes is on screen after it.
TEST(Win32Forms, ARadioClickReachesTheFormAndHandlerChangesReachTheScreen) {
    Form form = reminder_list_form();
    std::vector<std::vector<bool>> ticks_seen;
    // Records the three ticks as the handler sees them, so a tick that reached the form late would
    // show up here.
    form.on_change["本周"] = [&ticks_seen](Form& f) {
        ticks_seen.push_back({f.find("全部")->checked, f.find("今天")->checked, f.find("本周")->checked});
    };
    form.on_click["删除"] = [](Form& f) {
        FormControl* list = f.find("列表");
        // Erases the row at the form's selection, which must be a valid index; row 1 is selected
        // on screen before the click.
        list->cells.erase(list->cells.begin() + list->selection);
        list->cells[0][2] = "铃铛";
        list->selection = -1;
        // tick_radio ticks 今天 in the form and unticks the others in its run.
        f.tick_radio(*f.find("今天"));
        f.find("删除")->enabled = false;
    };
    Win32FormHost host(GetModuleHandleW(nullptr), [] { return static_cast<HWND>(nullptr); });
    host.show(form);
    HWND w = open_form("提醒列表");
    pump(host);

    SendMessageW(control(w, form, "本周"), BM_CLICK, 0, 0);
    SendMessageW(control(w, form, "本周"), BM_CLICK, 0, 0); // already ticked: no change
    pump(host);
    EXPECT_EQ(ticks_seen, (std::vector<std::vector<bool>>{{false, false, true}}));
    EXPECT_FALSE(ticked(control(w, form, "全部")));
    EXPECT_TRUE(ticked(control(w, form, "按时间"))) << "another run of radio buttons is another group";

    HWND list = control(w, form, "列表");
    select_list_row(list, 1);
    SendMessageW(control(w, form, "删除"), BM_CLICK, 0, 0);
    pump(host);
    // Row 1 is gone, the new first row shows the changed cell, and no row is selected.
    EXPECT_EQ(list_view_cells(list, 3), (std::vector<std::vector<std::string>>{{"08:00", "晨会", "铃铛"},
                                                                               {"18:00", "下班回家", "无"}}));
    EXPECT_EQ(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), -1);
    EXPECT_TRUE(ticked(control(w, form, "今天")));
    EXPECT_FALSE(ticked(control(w, form, "本周")));
    EXPECT_FALSE(IsWindowEnabled(control(w, form, "删除")));
    EXPECT_EQ(ticks_seen.size(), 1u) << "a pushed tick is no user change";
    host.close(form);
}

// A table whose first column fits its texts and whose rows may be dimmed, as the reminder
// window has it.
Form fitted_table_form() {
    Form form;
    form.title = "提醒表";
    form.width = 340;
    form.height = 200;
    FormControl& list = form.add(ControlKind::list_view, "列表", {8, 8, 316, 120});
    // The third field marks the first column as fitted to its texts.
    list.columns = {{"时间", 60, true}, {"内容", 100}, {"铃声", 60}};
    list.cells = {{"08:00", "晨会", "钟声"},
                  {"2024年12月31日23时59分 和一段很长的说明文字", "午饭", "鸟鸣"},
                  {"18:00", "下班回家，路上买菜，晚上七点半去看电影", "无"}};
    // Two flags for three rows: row 1 is dimmed, row 0 is not, and row 2 has no flag.
    list.dimmed = {false, true};
    form.add(ControlKind::button, "删除", {8, 136, 64, 24}, "删除");
    return form;
}

int column_width(HWND list, int column) {
    return static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column), 0));
}

int list_client_width(HWND list) {
    RECT r{};
    GetClientRect(list, &r);
    return r.right - r.left;
}

// The colour the form has a row drawn in: what it answers the list view's custom draw.
std::optional<COLORREF> row_text_colour(HWND form_window, HWND list, int row) {
    // Plays the list view's custom-draw exchange with the form: a prepaint first, then an item
    // prepaint for the row.
    NMLVCUSTOMDRAW draw{};
    draw.nmcd.hdr.hwndFrom = list;
    draw.nmcd.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(list));
    draw.nmcd.hdr.code = NM_CUSTOMDRAW;
    draw.nmcd.dwDrawStage = CDDS_PREPAINT;
    const LRESULT prepaint =
        SendMessageW(form_window, WM_NOTIFY, draw.nmcd.hdr.idFrom, reinterpret_cast<LPARAM>(&draw));
    // A form that asks for no item notifications draws no row in a colour of its own.
    if (!(prepaint & CDRF_NOTIFYITEMDRAW)) return std::nullopt;
    draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
    draw.nmcd.dwItemSpec = static_cast<DWORD_PTR>(row);
    // CLR_DEFAULT goes in, so only a colour the form sets comes back.
    draw.clrText = CLR_DEFAULT;
    const LRESULT item =
        SendMessageW(form_window, WM_NOTIFY, draw.nmcd.hdr.idFrom, reinterpret_cast<LPARAM>(&draw));
    // Without CDRF_NEWFONT, the row keeps the list view's own drawing.
    if (!(item & CDRF_NEWFONT)) return std::nullopt;
    return draw.clrText;
}

// The text of the cell tip shown now; none when no tip is up.
std::optional<std::string> shown_cell_tip(HWND list) {
    struct Found {
        HWND tip = nullptr;
    } found;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND w, LPARAM lp) -> BOOL {
            wchar_t cls[64] = {};
            GetClassNameW(w, cls, 64);
            if (lstrcmpiW(cls, TOOLTIPS_CLASSW) == 0 && IsWindowVisible(w))
                reinterpret_cast<Found*>(lp)->tip = w;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    if (!found.tip) return std::nullopt;
    wchar_t text[256] = {};
    TTTOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    // The text is read from the tool registered for the list window under id 1.
    tool.hwnd = list;
    tool.uId = 1;
    tool.lpszText = text;
    SendMessageW(found.tip, TTM_GETTEXTW, 256, reinterpret_cast<LPARAM>(&tool));
    return to_gbk(text);
}

// The pointer resting on a cell of the list view: a move there, then the hover that follows.
void rest_pointer_on(Win32FormHost& host, HWND list, int row, int column) {
    RECT cell{};
    // For LVM_GETSUBITEMRECT, the column index goes in top and LVIR_BOUNDS in left.
    cell.top = column;
    cell.left = LVIR_BOUNDS;
    SendMessageW(list, LVM_GETSUBITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell));
    // Column 0's bounds span the whole row, so the point sits 20 pixels in from the left edge;
    // other columns use their centre.
    const int x = column == 0 ? cell.left + 20 : (cell.left + cell.right) / 2;
    const LPARAM at = MAKELPARAM(x, (cell.top + cell.bottom) / 2);
    PostMessageW(list, WM_MOUSEMOVE, 0, at);
    // The pump between the move and the hover lets the form handle the move before the hover
    // arrives.
    pump(host);
    PostMessageW(list, WM_MOUSEHOVER, 0, at);
    pump(host);
}

TEST(Win32Forms, AFittedColumnDimmedRowsAndTipsOfCutTexts) {
    Form form = fitted_table_form();
    Win32FormHost host(GetModuleHandleW(nullptr), [] { return static_cast<HWND>(nullptr); });
    host.show(form);
    HWND w = open_form("提醒表");
    ASSERT_NE(w, nullptr);
    HWND list = control(w, form, "列表");
    pump(host);

    // For example, with a client width of 312, column 0 gets 156, column 1 keeps 100, and column 2
    // gets 312 - 156 - 100 = 56.
    const int room = list_client_width(list);
    EXPECT_EQ(column_width(list, 0), room / 2) << "the long time widens its column as far as half the list";
    EXPECT_EQ(column_width(list, 1), 100);
    EXPECT_EQ(column_width(list, 2), room - room / 2 - 100) << "the last column takes what is left";

    // Row 1 is drawn in the system's grey text colour.
    EXPECT_EQ(row_text_colour(w, list, 1), std::optional<COLORREF>(GetSysColor(COLOR_GRAYTEXT)));
    EXPECT_EQ(row_text_colour(w, list, 0), std::nullopt) << "drawn as the list view draws it";
    EXPECT_EQ(row_text_colour(w, list, 2), std::nullopt) << "rows past the flags are not dimmed";

    rest_pointer_on(host, list, 1, 0);
    EXPECT_EQ(shown_cell_tip(list),
              std::optional<std::string>("2024年12月31日23时59分 和一段很长的说明文字"));
    rest_pointer_on(host, list, 2, 1);
    EXPECT_EQ(shown_cell_tip(list), std::optional<std::string>("下班回家，路上买菜，晚上七点半去看电影"));
    rest_pointer_on(host, list, 0, 1);
    EXPECT_EQ(shown_cell_tip(list), std::nullopt) << "a text shown whole has no tip";
    // The tip is shown again before the leave message hides it.
    rest_pointer_on(host, list, 1, 0);
    PostMessageW(list, WM_MOUSELEAVE, 0, 0);
    pump(host);
    EXPECT_EQ(shown_cell_tip(list), std::nullopt) << "the pointer gone, the tip goes";

    // A change from outside the handlers: the user's choice is in the form before it, and
    // what it changed is on screen after it.
    select_list_row(list, 2);
    // Row 2 has just been selected on screen only, before update runs; the change must see it in
    // the form.
    int seen_selection = -2;
    // update first brings the user's choice into the form, then runs the change and shows its
    // result.
    host.update(form, [&seen_selection](Form& f) {
        FormControl& l = *f.find("列表");
        seen_selection = l.selection;
        l.cells = {{"09:00", "早会", "钟声"}};
        l.dimmed = {true};
        l.selection = 0;
        f.find("删除")->enabled = false;
    });
    EXPECT_EQ(seen_selection, 2);
    EXPECT_EQ(list_view_cells(list, 3), (std::vector<std::vector<std::string>>{{"09:00", "早会", "钟声"}}));
    EXPECT_EQ(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 0);
    EXPECT_FALSE(IsWindowEnabled(control(w, form, "删除")));
    EXPECT_EQ(row_text_colour(w, list, 0), std::optional<COLORREF>(GetSysColor(COLOR_GRAYTEXT)));
    // The first column goes back to 60 because the remaining texts are short.
    EXPECT_EQ(column_width(list, 0), 60) << "short texts: the column as the form has it";
    host.close(form);
    bool ran = false;
    // After close, update leaves the form alone and does not run the change.
    host.update(form, [&ran](Form&) { ran = true; });
    EXPECT_FALSE(ran) << "a closed form is left alone";
}

// A change asked for while a handler runs (a box the handler shows runs the timers in its
// loop) waits for the handler's end: it would pull the screen over the handler's changes.
TEST(Win32Forms, AChangeAskedForInsideAHandlerRunsAfterIt) {
    Form form = fitted_table_form();
    Win32FormHost host(GetModuleHandleW(nullptr), [] { return static_cast<HWND>(nullptr); });
    std::vector<std::string> steps;
    form.on_click["删除"] = [&host, &steps](Form& f) {
        steps.push_back("handler starts");
        f.find("列表")->cells.pop_back();
        // The change is only queued here. The expected steps show that it runs after the handler
        // ends and that it sees the two rows left.
        host.update(f, [&steps](Form& g) {
            steps.push_back("change with " + std::to_string(g.find("列表")->cells.size()) + " rows");
        });
        steps.push_back("handler ends");
    };
    host.show(form);
    HWND w = open_form("提醒表");
    pump(host);
    SendMessageW(control(w, form, "删除"), BM_CLICK, 0, 0);
    pump(host);
    EXPECT_EQ(steps, (std::vector<std::string>{"handler starts", "handler ends", "change with 2 rows"}));
    // The list on screen shows the handler's removal.
    EXPECT_EQ(list_view_cells(control(w, form, "列表"), 3).size(), 2u);
    host.close(form);
}

// However the window goes, on_close runs once, with the state the user left (a row chosen
// just before), and the form counts as closed.
TEST(Win32Forms, EveryWayOfClosingAFormBesideTheOwnerTellsItOnce) {
    struct Route {
        const char* name;
        // Each route gets the host as an optional, so a route can destroy it, and the owner handle
        // by reference, so a route can clear it after destroying the owner.
        std::function<void(std::optional<Win32FormHost>&, Form&, HWND form_window, HWND& owner)> close;
    };
    const std::vector<Route> routes = {
        {"close()", [](auto& host, Form& f, HWND, HWND&) { host->close(f); }},
        {"the close box", [](auto&, Form&, HWND w, HWND&) { SendMessageW(w, WM_SYSCOMMAND, SC_CLOSE, 0); }},
        {"Escape",
         [](auto& host, Form& f, HWND w, HWND&) {
             PostMessageW(control(w, f, "列表"), WM_KEYDOWN, VK_ESCAPE, 0x00010001);
             pump(*host);
         }},
        {"a handler's request",
         [](auto&, Form& f, HWND w, HWND&) {
             // Replaced at this point, so only this route's click closes the form.
             f.on_click["删除"] = [](Form& form) { form.request_close(); };
             SendMessageW(control(w, f, "删除"), BM_CLICK, 0, 0);
         }},
        {"a handler closing its own form",
         [](auto& host, Form& f, HWND w, HWND&) {
             // The handler captures the optional that holds the host and closes its own form from
             // inside the click.
             f.on_click["删除"] = [&host](Form& form) { host->close(form); };
             SendMessageW(control(w, f, "删除"), BM_CLICK, 0, 0);
         }},
        {"the owner going away",
         [](auto&, Form&, HWND, HWND& owner) {
             // The form, owned by this window, is destroyed with it. Setting the handle to nullptr
             // afterwards keeps OwnerWindow's destructor from using it.
             DestroyWindow(owner);
             owner = nullptr;
         }},
        {"the host going away", [](auto& host, Form&, HWND, HWND&) { host.reset(); }},
    };
    for (const Route& route : routes) {
        // Names the route in any failure from this iteration.
        SCOPED_TRACE(route.name);
        OwnerWindow owner;
        Form form = reminder_list_form();
        std::vector<int> closes; // the list's selection each time
        form.on_close = [&closes](Form& f) { closes.push_back(f.find("列表")->selection); };
        std::optional<Win32FormHost> host;
        host.emplace(GetModuleHandleW(nullptr), [&owner] { return owner.hwnd; });
        host->show(form);
        HWND w = open_form("提醒列表");
        ASSERT_NE(w, nullptr);
        // Row 2 is chosen on screen just before closing, and every route must hand it to on_close.
        select_list_row(control(w, form, "列表"), 2);

        route.close(host, form, w, owner.hwnd);
        EXPECT_EQ(closes, std::vector<int>{2});
        EXPECT_EQ(open_form("提醒列表"), nullptr);
        // Pumped only while the host still exists: anything the close posted is drained and must
        // not call on_close again.
        if (host) {
            pump(*host);
            EXPECT_FALSE(host->bring_to_front(form));
        }
        EXPECT_EQ(closes.size(), 1u);
    }
}

// A modal form over one shown beside the owner: the modal loop passes the other form's keys
// to it.
TEST(Win32Forms, TheModalLoopServesTheFormsBesideTheOwner) {
    OwnerWindow owner;
    Form beside = reminder_list_form();
    int searches = 0;
    beside.on_enter["查找"] = [&searches](Form&) { ++searches; };
    Win32FormHost host(GetModuleHandleW(nullptr), [&owner] { return owner.hwnd; });
    host.show(beside);
    HWND search = control(open_form("提醒列表"), beside, "查找");

    Form modal;
    modal.title = "确认";
    modal.width = 200;
    modal.height = 100;
    modal.add(ControlKind::button, "确定", {8, 8, 64, 24}, "确定");
    bool beside_enabled = false;
    // Only the modal form counts, so the timer does not act on the form beside the owner, which
    // has the same window class.
    FormDriver::title = L"确认";
    FormDriver::act = [&](HWND w) {
        beside_enabled = IsWindowEnabled(open_form("提醒列表"));
        // Posted to the other form's search box while the modal loop runs; on_enter runs only if
        // that loop passes the key on.
        PostMessageW(search, WM_KEYDOWN, VK_RETURN, 0x001C0001);
        // Posted after the Enter, so the modal form closes only once the key is handled.
        PostMessageW(w, WM_CLOSE, 0, 0);
    };
    SetTimer(nullptr, 0, 30, &FormDriver::tick);
    host.show_modal(modal);
    // Cleared so that later ticks match any form again.
    FormDriver::title.clear();

    EXPECT_EQ(searches, 1);
    // The form beside the owner stays enabled under the modal form.
    EXPECT_TRUE(beside_enabled);
    EXPECT_TRUE(host.bring_to_front(beside));
    host.close(beside);
}

} // namespace
