// The real input box under Wine, answered from inside its own modal loop.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>

#include "platform/win32/gbk.h"
#include "platform/win32/win32_dialogs.h"

using namespace korvane;
using namespace korvane::win32;

namespace {

// Lets a test act on the modal input box from inside the box's message loop. A thread timer calls
// tick until a visible dialog of class #32770 exists, then stops itself and hands the box to act.
// Because act is a single static slot, only one ask can be pending at a time.
struct InputBoxDriver {
    static inline std::function<void(HWND)> act;
    // A timer set with a null window gets an id chosen by the system. KillTimer with that same id
    // is what ends the polling; without it, act would run again on every tick while the box stays
    // open.
    static void CALLBACK tick(HWND, UINT, UINT_PTR id, DWORD) {
        HWND box = FindWindowW(L"#32770", nullptr);
        // The timer can fire before the dialog is created or shown; such ticks simply wait for the
        // next one.
        if (!box || !IsWindowVisible(box)) return;
        KillTimer(nullptr, id);
        act(box);
    }
};

// Reads at most 255 wide characters of a window's text and turns them into GBK, so they compare
// against the tests' literals.
std::string window_text(HWND w) {
    wchar_t buffer[256] = {};
    GetWindowTextW(w, buffer, 256);
    return to_gbk(buffer);
}

// Finds a push button of the box by its exact caption.
HWND button(HWND box, const char* text) {
    return FindWindowExW(box, nullptr, L"Button", to_wide(text).c_str());
}
HWND edit_of(HWND box) {
    return FindWindowExW(box, nullptr, L"Edit", nullptr);
}

// Arms a 30 ms timer before input_box blocks in its modal loop. That loop dispatches the timer, so
// act runs while the box is open, and act's clicks or keys are what end the call.
std::optional<std::string> ask(std::function<void(HWND)> act, const std::string& initial = "旧名") {
    InputBoxDriver::act = std::move(act);
    SetTimer(nullptr, 0, 30, &InputBoxDriver::tick);
    Win32Dialogs dialogs;
    return dialogs.input_box("类别名称：", "输入项目", initial);
}

TEST(Win32InputBox, ShowsPromptTitleAndTheInitialTextSelectedAndReturnsTheTypedTextOnOk) {
    std::string title, prompt, shown;
    // Start is set above end so that a failed EM_GETSEL leaves values the expectations reject.
    DWORD sel_start = 1, sel_end = 0;
    auto typed = ask([&](HWND box) {
        title = window_text(box);
        prompt = window_text(FindWindowExW(box, nullptr, L"Static", nullptr));
        HWND edit = edit_of(box);
        shown = window_text(edit);
        // EM_GETSEL gives character positions; for the two-character initial text, a full
        // selection reads as 0 to 2.
        SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&sel_start),
                     reinterpret_cast<LPARAM>(&sel_end));
        SetWindowTextW(edit, to_wide("新类别").c_str());
        SendMessageW(button(box, "确定"), BM_CLICK, 0, 0);
    });
    EXPECT_EQ(title, "输入项目");
    EXPECT_EQ(prompt, "类别名称：");
    EXPECT_EQ(shown, "旧名");
    EXPECT_EQ(sel_start, 0u);
    EXPECT_EQ(sel_end, 2u) << "the whole initial text is selected";
    ASSERT_TRUE(typed.has_value());
    EXPECT_EQ(*typed, "新类别");
}

TEST(Win32InputBox, CancelGivesNothingAndAnEmptyConfirmedTextIsEmpty) {
    EXPECT_EQ(ask([](HWND box) { SendMessageW(button(box, "取消"), BM_CLICK, 0, 0); }), std::nullopt);
    auto empty = ask([](HWND box) {
        // The edit is cleared before OK, so confirming must give a present empty string, unlike
        // Cancel's nullopt.
        SetWindowTextW(edit_of(box), L"");
        SendMessageW(button(box, "确定"), BM_CLICK, 0, 0);
    });
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(*empty, "");
}

TEST(Win32InputBox, EnterConfirmsAndEscapeCancels) {
    // The keys are posted rather than sent so they pass through the dialog's own loop, where Enter
    // confirms and Escape cancels. The untouched initial text comes back on Enter.
    auto entered = ask([](HWND box) { PostMessageW(edit_of(box), WM_KEYDOWN, VK_RETURN, 0); }, "甲");
    ASSERT_TRUE(entered.has_value());
    EXPECT_EQ(*entered, "甲");
    EXPECT_EQ(ask([](HWND box) { PostMessageW(edit_of(box), WM_KEYDOWN, VK_ESCAPE, 0); }), std::nullopt);
}

} // namespace
