// Files dropped on the launcher's drawing surface, and the folder preview list, on the real
// main window under Wine. Drops are built in this process, as the shell builds them.
#include <windows.h>

#include <shlobj.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <tuple>

#include "platform/win32/gbk.h"
#include "platform/win32/handles.h"
#include "platform/win32/win32_drop_reception.h"
#include "platform/win32/win32_images.h"
#include "platform/win32/win32_main_window.h"
#include "support/message_pump.h"
#include "support/quiet_window_events.h"
#include "support/scratch_folder.h"

using namespace korvane;
using namespace korvane::win32;

namespace {

struct Drop {
    int count, index;
    std::string path, file_name;
    bool operator==(const Drop& o) const {
        return std::tie(count, index, path, file_name) == std::tie(o.count, o.index, o.path, o.file_name);
    }
};

std::ostream& operator<<(std::ostream& out, const Drop& d) {
    return out << d.index << "/" << d.count << " " << d.path << " | " << d.file_name;
}

struct DropEvents : QuietWindowEvents {
    std::vector<Drop> drops;
    std::vector<std::string> opened_entries;
    int left_downs = 0, pointer_moves = 0, preview_focus_losses = 0;
    void on_surface_pointer_moved(int, int, int) override { ++pointer_moves; }
    void on_surface_left_down(int, int, int) override { ++left_downs; }
    void on_file_dropped(int count, int index, const DroppedFile& file) override {
        drops.push_back({count, index, file.path, file.file_name});
    }
    void on_preview_entry_opened(const std::string& entry) override { opened_entries.push_back(entry); }
    void on_preview_focus_lost() override { ++preview_focus_losses; }
};

// The memory block of a drop as the shell hands it over: DROPFILES, then the wide names, each
// ended by a zero, and one more zero.
HGLOBAL make_drop(const std::vector<std::wstring>& names) {
    size_t chars = 1;
    for (const auto& name : names)
        chars += name.size() + 1;
    HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + chars * sizeof(wchar_t));
    auto* header = static_cast<DROPFILES*>(GlobalLock(memory));
    header->pFiles = sizeof(DROPFILES);
    header->pt = {20, 20};
    header->fWide = TRUE;
    auto* text = reinterpret_cast<wchar_t*>(reinterpret_cast<char*>(header) + sizeof(DROPFILES));
    for (const auto& name : names) {
        std::memcpy(text, name.c_str(), (name.size() + 1) * sizeof(wchar_t));
        text += name.size() + 1;
    }
    *text = L'\0';
    GlobalUnlock(memory);
    return memory;
}

void drop_on(HWND window, const std::vector<std::wstring>& names) {
    SendMessageW(window, WM_DROPFILES, reinterpret_cast<WPARAM>(make_drop(names)), 0);
}

class LauncherWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(window_.create(events_));
        window_.show();
        surface_ = window_.surface_hwnd();
        own_procedure_ = GetWindowLongPtrW(surface_, GWLP_WNDPROC);
    }
    void TearDown() override { window_.destroy(); }

    DropEvents events_;
    Win32ImageLoader images_;
    Win32MainWindow window_{GetModuleHandleW(nullptr), images_};
    HWND surface_ = nullptr;
    LONG_PTR own_procedure_ = 0;
};

using FileDrops = LauncherWindow;

TEST_F(FileDrops, EachFileReachesTheLauncherInTheOrderOfTheDrop) {
    ASSERT_TRUE(window_.install_drop_target());
    std::wstring deep = L"C:\\";
    for (int i = 0; i < 40; ++i)
        deep += L"很长的目录名称\\";
    deep += L"说明.txt";
    ASSERT_GT(deep.size(), 300u);

    drop_on(surface_, {L"C:\\Tools", L"C:\\游戏\\my.games", deep, L"C:\\docs\\README"});

    const std::vector<Drop> expected = {
        {4, 1, "C:\\Tools", "Tools"},
        {4, 2, "C:\\游戏\\my.games", "my.games"},
        {4, 3, to_gbk(deep), "说明.txt"}, // whole, past any 260-character buffer
        {4, 4, "C:\\docs\\README", "README"},
    };
    EXPECT_EQ(events_.drops, expected);
}

// A name GBK cannot hold reaches the launcher as the short path, which does; the name shown
// keeps every other character.
class NonGbkDrop : public FileDrops {
  protected:
    ScratchFolder folder_{L"korvane-drop"};
};

TEST_F(NonGbkDrop, ArrivesAsAShortPathThatExistsWithTheNameReplaced) {
    ASSERT_TRUE(folder_.made());
    // Two Hangul syllables and an emoji (one character in two UTF-16 units); "文" is in GBK.
    const std::wstring long_path = folder_.wide() + L"\\文memo-\uD55C\uAE00\U0001F600.txt";
    HANDLE file = CreateFileW(long_path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
    ASSERT_TRUE(window_.install_drop_target());

    drop_on(surface_, {long_path, L"C:\\plain.txt"});

    ASSERT_EQ(events_.drops.size(), 2u);
    const Drop& got = events_.drops[0];
    std::printf("short path of the non-GBK name: %s\n", got.path.c_str());
    EXPECT_EQ(got.count, 2);
    EXPECT_EQ(got.file_name, "文memo-___.txt");
    EXPECT_NE(to_wide(got.path), long_path);
    EXPECT_EQ(to_gbk(to_wide(got.path)), got.path) << "the short path is plain GBK";
    EXPECT_NE(GetFileAttributesW(to_wide(got.path).c_str()), INVALID_FILE_ATTRIBUTES)
        << "the short path reaches the file";
    EXPECT_EQ(events_.drops[1], (Drop{2, 2, "C:\\plain.txt", "plain.txt"}));
}

TEST(DroppedFileNames, ANameWithoutAnyGbkFormComesWithoutAPath) {
    // No such file, so no short form: a path with "?" in place of a character could match
    // other files, so the launcher gets the name only, to tell the user.
    auto unnamed = name_dropped_file(L"C:\\no-such-folder\\\uD55C.txt");
    ASSERT_TRUE(unnamed.has_value());
    EXPECT_EQ(unnamed->path, "");
    EXPECT_EQ(unnamed->file_name, "_.txt");
    EXPECT_EQ(name_dropped_file(L"C:\\no-such-folder\\说明.txt")->path, "C:\\no-such-folder\\说明.txt");
}

TEST_F(FileDrops, RepairingLeavesOneReceptionAndTheSurfaceKeepsItsOwnMessages) {
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(window_.install_drop_target());

    EXPECT_EQ(GetWindowLongPtrW(surface_, GWLP_WNDPROC), own_procedure_)
        << "the surface receives its drops in its own procedure";
    EXPECT_TRUE(GetWindowLongPtrW(surface_, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);

    SendMessageW(surface_, WM_MOUSEMOVE, 0, MAKELPARAM(30, 40));
    SendMessageW(surface_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 40));
    EXPECT_EQ(events_.pointer_moves, 1);
    EXPECT_EQ(events_.left_downs, 1);
    drop_on(surface_, {L"C:\\a.txt"});
    EXPECT_EQ(events_.drops.size(), 1u) << "one drop, one call";
}

// A window of its own class that hands its drops to a reception, as the surface does.
struct ReceivingWindow {
    static inline DropReception* reception = nullptr;
    static LRESULT CALLBACK procedure(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
        if (msg == WM_DROPFILES && reception) {
            reception->receive(hwnd, reinterpret_cast<HDROP>(wp));
            return 0;
        }
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
    static HWND make() {
        WNDCLASSW window_class{};
        window_class.lpfnWndProc = &procedure;
        window_class.hInstance = GetModuleHandleW(nullptr);
        window_class.lpszClassName = L"KorvaneDropWitness";
        RegisterClassW(&window_class);
        return CreateWindowExW(0, window_class.lpszClassName, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                               window_class.hInstance, nullptr);
    }
};

// The reception is on one window at a time: moved to another, the first one gives up taking
// files and its drops are let go; a window that is gone takes none.
TEST(DropReceptionOnItsOwn, IsOnOneWindowAtATime) {
    std::vector<std::string> received;
    DropReception reception([&](int, int, const DroppedFile& file) { received.push_back(file.path); });
    ReceivingWindow::reception = &reception;
    HWND first = ReceivingWindow::make(), second = ReceivingWindow::make();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);

    ASSERT_TRUE(reception.install(first));
    drop_on(first, {L"C:\\1.txt"});
    ASSERT_TRUE(reception.install(second));
    EXPECT_FALSE(GetWindowLongPtrW(first, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
    EXPECT_TRUE(GetWindowLongPtrW(second, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
    drop_on(first, {L"C:\\lost.txt"});
    drop_on(second, {L"C:\\2.txt"});
    EXPECT_EQ(received, (std::vector<std::string>{"C:\\1.txt", "C:\\2.txt"}));

    EXPECT_TRUE(reception.remove());
    EXPECT_FALSE(GetWindowLongPtrW(second, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
    EXPECT_FALSE(reception.remove()) << "nothing left to remove";
    DestroyWindow(first);
    EXPECT_FALSE(reception.install(first)) << "a window that is gone";
    DestroyWindow(second);
    ReceivingWindow::reception = nullptr;
}

using PreviewList = LauncherWindow;

TEST_F(PreviewList, ShowsTheEntriesAboveTheSurfaceWithTheFocus) {
    EXPECT_FALSE(window_.preview_list_visible()) << "hidden until a preview is shown";
    window_.show_preview_list({"a.txt", "说明.txt", "b"}, {20, 30, 150, 100});

    HWND list = window_.preview_list_hwnd();
    EXPECT_TRUE(window_.preview_list_visible());
    EXPECT_EQ(window_.preview_list_bounds(), (Rect{20, 30, 150, 100}));
    EXPECT_EQ(GetFocus(), list);
    ASSERT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 3);
    wchar_t text[32] = {};
    SendMessageW(list, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, L"说明.txt");

    // A frame painted on the surface once the list is up stays behind the list.
    pump_for(100);
    auto frame = window_.make_canvas();
    frame->set_background_color(0x0000FF);
    frame->clear();
    frame->copy_to(window_.drawing_surface());
    {
        win32::WindowDc dc(list);
        RECT client{};
        GetClientRect(list, &client);
        EXPECT_NE(GetPixel(dc.get(), client.right - 30, client.bottom - 5), 0x0000FFu);
    }

    window_.show_preview_list({"only"}, {10, 10, 120, 60});
    EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 1) << "a new preview starts empty";

    window_.hide_preview_list();
    EXPECT_FALSE(window_.preview_list_visible());
    EXPECT_EQ(events_.preview_focus_losses, 0) << "hiding it is the launcher's own doing";
}

TEST_F(PreviewList, ADoubleClickOpensTheEntryAndLosingTheFocusIsReported) {
    window_.show_preview_list({"a.txt", "说明.txt"}, {20, 30, 150, 100});
    HWND list = window_.preview_list_hwnd();
    RECT item{};
    SendMessageW(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
    const LPARAM at = MAKELPARAM(item.left + 5, item.top + 2);
    SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(list, WM_LBUTTONUP, 0, at);
    SendMessageW(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    SendMessageW(list, WM_LBUTTONUP, 0, at);
    EXPECT_EQ(events_.opened_entries, std::vector<std::string>{"说明.txt"});

    SetFocus(surface_);
    EXPECT_EQ(events_.preview_focus_losses, 1);
}

} // namespace
