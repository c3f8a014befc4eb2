// Forms shown by the real form host under Wine, driven from inside their modal loop.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>

#include "catalogue/category_order_form.h"
#include "platform/win32/gbk.h"
#include "platform/win32/win32_forms.h"
#include "system/hotkey_form.h"

using namespace korvane;
using namespace korvane::win32;

namespace {

// Runs `act` on the form window once it is on screen, from a thread timer that fires inside
// the form's own message loop.
struct FormDriver {
    static inline std::function<void(HWND)> act;
    static void CALLBACK tick(HWND, UINT, UINT_PTR id, DWORD) {
        HWND form = FindWindowW(Win32FormHost::class_name, nullptr);
        if (!form || !IsWindowVisible(form)) return;
        KillTimer(nullptr, id);
        act(form);
    }
};

std::string window_text(HWND w) {
    wchar_t buffer[256] = {};
    GetWindowTextW(w, buffer, 256);
    return to_gbk(buffer);
}

std::vector<std::string> list_rows(HWND list) {
    std::vector<std::string> rows;
    LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        wchar_t buffer[256] = {};
        SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buffer));
        rows.push_back(to_gbk(buffer));
    }
    return rows;
}

HWND child(HWND form, const wchar_t* cls, const std::string& text = {}) {
    return FindWindowExW(form, nullptr, cls, text.empty() ? nullptr : to_wide(text).c_str());
}

Rect client_rect_of(HWND form, HWND control) {
    RECT r{};
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&r), 2);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

struct OwnerWindow {
    HWND hwnd = CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 100, 100, nullptr,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
    ~OwnerWindow() { DestroyWindow(hwnd); }
};

TEST(Win32Forms, TheCategoryOrderWindowShowsItsControlsAndAButtonMovesTheChosenEntry) {
    OwnerWindow owner;
    Form form = make_category_order_form();
    form.find(category_order_form::list)->rows = {"甲", "乙", "丙"};
    int clicks = 0;
    form.on_click[category_order_form::down] = [&clicks](Form& f) {
        ++clicks;
        FormControl* list = f.find(category_order_form::list);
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
    FormDriver::act = [&](HWND w) {
        title = window_text(w);
        owner_enabled_meanwhile = IsWindowEnabled(owner.hwnd);
        HWND list = child(w, L"ListBox");
        heading = child(w, L"Static", "类别项目");
        rows_before = list_rows(list);
        list_rect = client_rect_of(w, list);
        up_rect = client_rect_of(w, child(w, L"Button", "上移"));
        last_rect = client_rect_of(w, child(w, L"Button", "移动末尾"));
        SendMessageW(list, LB_SETCURSEL, 0, 0);
        SendMessageW(child(w, L"Button", "下移"), BM_CLICK, 0, 0);
        rows_after = list_rows(list);
        selection_after = static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0));
        PostMessageW(w, WM_CLOSE, 0, 0);
    };
    SetTimer(nullptr, 0, 30, &FormDriver::tick);
    Win32FormHost host(GetModuleHandleW(nullptr), [&owner] { return owner.hwnd; });
    host.show_modal(form);

    EXPECT_EQ(title, "排列类别序列");
    EXPECT_FALSE(owner_enabled_meanwhile) << "the launcher's window waits for the form";
    EXPECT_TRUE(IsWindowEnabled(owner.hwnd));
    EXPECT_NE(heading, nullptr);
    EXPECT_EQ(rows_before, (std::vector<std::string>{"甲", "乙", "丙"}));
    EXPECT_EQ(list_rect, (Rect{8, 16, 136, 232}));
    EXPECT_EQ(up_rect, (Rect{152, 16, 64, 24}));
    EXPECT_EQ(last_rect, (Rect{152, 128, 64, 24}));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(rows_after, (std::vector<std::string>{"乙", "甲", "丙"}));
    EXPECT_EQ(selection_after, 1);
    EXPECT_EQ(form.find(category_order_form::list)->selection, 1);
    EXPECT_TRUE(closed);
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
    hidden.visible = false;
    std::vector<std::string> changes;
    std::string at_click;
    form.on_change["编辑框1"] = [&changes](Form& f) { changes.push_back(f.find("编辑框1")->text); };
    form.on_click["确定"] = [&at_click](Form& f) {
        at_click = f.find("编辑框1")->text;
        f.request_close();
    };
    bool hidden_shown = true;
    FormDriver::act = [&](HWND w) {
        hidden_shown = IsWindowVisible(child(w, L"Button", "隐藏"));
        SetWindowTextW(child(w, L"Edit"), to_wide("新的").c_str());
        SendMessageW(child(w, L"Button", "确定"), BM_CLICK, 0, 0);
    };
    SetTimer(nullptr, 0, 30, &FormDriver::tick);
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
        PostMessageW(box, WM_KEYDOWN, 'K', 0);
        PostMessageW(box, WM_KEYUP, 'K', 0xC0000001);
        PostMessageW(box, WM_SYSKEYDOWN, VK_F2, 0x20000000);
        PostMessageW(box, WM_KEYDOWN, VK_NUMPAD5, 0);
        PostMessageW(w, WM_CLOSE, 0, 0);
    };
    form.on_close = [&shown](Form& f) { shown = f.find(hotkey_form::box)->text; };
    SetTimer(nullptr, 0, 30, &FormDriver::tick);
    Win32FormHost host(GetModuleHandleW(nullptr), [] { return static_cast<HWND>(nullptr); });
    host.show_modal(form);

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
        PostMessageW(edit, WM_KEYDOWN, VK_ESCAPE, 0);
    };
    SetTimer(nullptr, 0, 30, &FormDriver::tick);
    Win32FormHost host(GetModuleHandleW(nullptr), [] { return static_cast<HWND>(nullptr); });
    host.show_modal(form);
    EXPECT_TRUE(closed);
}

} // namespace
