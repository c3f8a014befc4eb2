// The real main window, timers and boxes under Wine.
#include <windows.h>

#include <gtest/gtest.h>

#include "core/image/ico.h"
#include "platform/win32/gbk.h"
#include "platform/win32/gdi_canvas.h"
#include "platform/win32/handles.h"
#include "platform/win32/win32_dialogs.h"
#include "platform/win32/win32_hint_label.h"
#include "platform/win32/win32_images.h"
#include "platform/win32/win32_main_window.h"
#include "platform/win32/win32_system.h"
#include "platform/win32/win32_timers.h"
#include "platform/win32/win32_tip_window.h"
#include "support/message_pump.h"
#include "support/own_folder.h"
#include "support/quiet_window_events.h"

using namespace korvane;
using namespace korvane::win32;

namespace {

// Builds a side x side picture with every pixel the same colour; the icon tests encode it as an
// ICO file, so blue_square(16) gives one 16 x 16 image.
image::Pixels blue_square(int side) {
    return {side, side,
            std::vector<std::uint32_t>(static_cast<std::size_t>(side) * side,
                                       image::make_argb(0x2C, 0x85, 0xD2))};
}

// Counts each window callback so a test can check which ones fired and how often; created is an
// optional hook run from on_created, which lets a test look at the window while create() is still
// running.
struct RecordingEvents : QuietWindowEvents {
    std::function<void()> created;
    int moves = 0, sizes = 0, closes = 0, destroys = 0;
    std::vector<int> hotkeys;
    void on_created() override {
        if (created) created();
    }
    void on_moved() override { ++moves; }
    void on_sized() override { ++sizes; }
    void on_close_request() override { ++closes; }
    void on_destroying() override { ++destroys; }
    void on_hotkey(int id) override { hotkeys.push_back(id); }
    std::vector<TrayEvent> tray_events;
    int calls = 0, panel_buttons = 0;
    void on_tray_event(TrayEvent event) override { tray_events.push_back(event); }
    void on_called_again() override { ++calls; }
    void on_panel_button() override { ++panel_buttons; }
};

TEST(Win32MainWindow, IsTheDesignedBorderlessWindowWithItsSurface) {
    RecordingEvents events;
    Win32ImageLoader images;
    Win32MainWindow window(GetModuleHandleW(nullptr), images);
    bool surface_during_create = false;
    // The lambda captures window by reference, so it reads surface_hwnd() at the moment create()
    // reports on_created, not after create() has returned.
    events.created = [&] { surface_during_create = window.surface_hwnd() != nullptr; };
    ASSERT_TRUE(window.create(events));
    EXPECT_TRUE(surface_during_create) << "the drawing surface exists when the launcher starts";
    EXPECT_EQ(window.bounds(), (Rect{50, 50, 318, 294}));
    // WS_CAPTION covers both WS_BORDER and WS_DLGFRAME, so a zero result means neither a title bar
    // nor the thin border is set.
    EXPECT_EQ(GetWindowLongW(window.hwnd(), GWL_STYLE) & WS_CAPTION, 0);
    wchar_t name[32] = {};
    GetWindowTextW(window.surface_hwnd(), name, 32);
    // The window text comes back wide; to_gbk turns it into the narrow form the literal is
    // compared in.
    EXPECT_EQ(to_gbk(name), "画板2");

    window.set_caption("Korvane V3.5 我的工具");
    EXPECT_EQ(window.caption(), "Korvane V3.5 我的工具");

    window.add_drop_shadow();
    // CS_DROPSHADOW is a class style, so it is read with GetClassLongPtrW and not from the
    // window's own style.
    EXPECT_TRUE(GetClassLongPtrW(window.hwnd(), GCL_STYLE) & CS_DROPSHADOW);

    window.set_bounds({60, 70, 400, 300});
    EXPECT_EQ(window.bounds(), (Rect{60, 70, 400, 300}));
    // Both counters are only checked as at least one, because the window may report a move or size
    // more than once for a single set_bounds.
    EXPECT_GE(events.moves, 1);
    EXPECT_GE(events.sizes, 1);
    RECT surface{};
    GetClientRect(window.surface_hwnd(), &surface);
    EXPECT_EQ(surface.right, 400) << "the surface follows the window's size";
    EXPECT_EQ(surface.bottom, 300);

    window.round_corners(4, 4);
    // GetWindowRgn copies into a region that already exists, so an empty region is made first to
    // receive it; the call returns ERROR when the window has no region.
    win32::OwnedRegion region(CreateRectRgn(0, 0, 0, 0));
    EXPECT_NE(GetWindowRgn(window.hwnd(), region.get()), ERROR);
    EXPECT_FALSE(PtInRegion(region.get(), 0, 0)) << "the corner pixel is cut off";
    // (200, 150) is the middle of the 400 x 300 window and lies well inside the rounded shape.
    EXPECT_TRUE(PtInRegion(region.get(), 200, 150));

    SendMessageW(window.hwnd(), WM_CLOSE, 0, 0);
    // WM_CLOSE is only passed on as a close request: the window stays, and the test has to call
    // destroy() itself.
    EXPECT_EQ(events.closes, 1) << "a close request goes to the launcher, which decides";
    window.destroy();
    EXPECT_EQ(events.destroys, 1);
}

TEST(Win32MainWindow, AFrameCopiedToTheSurfaceIsOnScreen) {
    RecordingEvents events;
    Win32ImageLoader images;
    Win32MainWindow window(GetModuleHandleW(nullptr), images);
    ASSERT_TRUE(window.create(events));
    window.show();
    auto back = window.make_canvas();
    // Colours here are COLORREF values, 0x00BBGGRR: 0xD2852C is the same colour blue_square builds
    // with make_argb(0x2C, 0x85, 0xD2), and 0x0000FF is pure red.
    back->set_background_color(0xD2852C);
    back->clear();
    back->set_pen_width(0);
    back->set_pen_color(0x0000FF);
    back->set_brush_color(0x0000FF);
    back->rectangle(10, 10, 30, 30);
    back->copy_to(window.drawing_surface());
    // The copied frame is painted through the message loop, so messages are pumped before the
    // pixels are read back.
    pump_for(100);
    {
        win32::WindowDc dc(window.surface_hwnd());
        // (100, 100) lies outside the rectangle from 10 to 30, so it shows the cleared background;
        // (15, 15) lies inside the red rectangle.
        EXPECT_EQ(GetPixel(dc.get(), 100, 100), 0xD2852Cu);
        EXPECT_EQ(GetPixel(dc.get(), 15, 15), 0x0000FFu);
    }
    window.destroy();
}

// The test prefix is at 100 %; a program that declares no DPI awareness is told 96 anyway.
TEST(Win32MainWindow, TellsItsDpi) {
    RecordingEvents events;
    Win32ImageLoader images;
    Win32MainWindow window(GetModuleHandleW(nullptr), images);
    ASSERT_TRUE(window.create(events));
    EXPECT_EQ(window.dpi(), 96);
    window.destroy();
}

TEST(Win32MainWindow, HotkeysTranslateTheModifierBitsAndRefuseDuplicates) {
    RecordingEvents events;
    Win32ImageLoader images;
    Win32MainWindow window(GetModuleHandleW(nullptr), images);
    ASSERT_TRUE(window.create(events));
    int id = window.register_hotkey(4 + 1, 'K'); // Alt+Ctrl+K
    ASSERT_EQ(id, 33001);
    // The system knows it under MOD_ALT|MOD_CONTROL: registering that again must fail.
    EXPECT_FALSE(RegisterHotKey(nullptr, 1, MOD_ALT | MOD_CONTROL, 'K'));
    EXPECT_EQ(window.register_hotkey(5, 'K'), 0) << "a combination held already is refused";
    EXPECT_EQ(window.register_hotkey(8, 192), 33002);
    SendMessageW(window.hwnd(), WM_HOTKEY, 33001, 0);
    // 4242 is not an id the window gave out, so this WM_HOTKEY is dropped.
    SendMessageW(window.hwnd(), WM_HOTKEY, 4242, 0);
    EXPECT_EQ(events.hotkeys, std::vector<int>{33001}) << "only our own ids reach the launcher";

    EXPECT_FALSE(window.hotkey_free(5, 'K')) << "held by the window itself";
    EXPECT_TRUE(window.hotkey_free(6, 'J'));
    // Probing twice in a row gives true both times, so the first probe did not keep the
    // combination.
    EXPECT_TRUE(window.hotkey_free(6, 'J')) << "a probe gives the combination back";
    window.destroy();
}

TEST(Win32MainWindow, TheTrayIconComesAndGoesAndItsMessagesReachTheLauncher) {
    RecordingEvents events;
    Win32ImageLoader images;
    Win32MainWindow window(GetModuleHandleW(nullptr), images);
    ASSERT_TRUE(window.create(events));
    const std::string icon = image::encode_ico32(blue_square(16));
    EXPECT_TRUE(window.add_tray_icon(icon, "Korvane：快速启动"));
    // A 300-character text is longer than the balloon can hold, yet the call still succeeds.
    EXPECT_TRUE(window.show_balloon("提醒", std::string(300, 'x'))) << "a long text is cut, not refused";
    EXPECT_TRUE(window.remove_tray_icon());
    EXPECT_FALSE(window.remove_tray_icon()) << "no icon: nothing to take out";
    EXPECT_FALSE(window.show_balloon("a", "b"));
    EXPECT_TRUE(window.add_tray_icon(icon, "x"));
    EXPECT_TRUE(window.remove_tray_icon());
    EXPECT_EQ(window.program_icon_file(16), "") << "this test program carries no icon of its own";
    EXPECT_TRUE(window.add_tray_icon("", "x")) << "the system's application icon stands in";

    // Each pointer message goes in lParam of the tray callback message; only the right button
    // release and the left double click become events, while the move and the left press produce
    // none.
    for (LPARAM pointer : {WM_MOUSEMOVE, WM_RBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONDBLCLK})
        SendMessageW(window.hwnd(), Win32Tray::callback_message, 1, pointer);
    // TaskbarCreated is a registered message whose number is only known at run time, so it is
    // looked up the same way the window does and must reach the launcher as taskbar_created.
    SendMessageW(window.hwnd(), RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
    window.destroy();
    dispatch_pending_messages(); // the quit message its end posted
    EXPECT_EQ(events.tray_events,
              (std::vector<TrayEvent>{TrayEvent::right_button_up, TrayEvent::left_double_click,
                                      TrayEvent::taskbar_created}));
    EXPECT_FALSE(window.remove_tray_icon()) << "the icon went with its window";
}

TEST(Win32MainWindow, TheTrayIconIsMadeFromTheFirstImageOfAnIconFile) {
    OwnedIcon icon(icon_from_ico_file(image::encode_ico32(blue_square(16))));
    ASSERT_TRUE(icon);
    ICONINFO info{};
    // GetIconInfo makes fresh colour and mask bitmaps that belong to the caller, so both are
    // deleted below.
    ASSERT_TRUE(GetIconInfo(icon.get(), &info));
    BITMAP colour{};
    GetObjectW(info.hbmColor, sizeof(colour), &colour);
    EXPECT_EQ(colour.bmWidth, 16);
    EXPECT_EQ(colour.bmHeight, 16);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    // Six bytes and nothing more: too short to hold any image, so no icon is made.
    EXPECT_EQ(icon_from_ico_file(std::string("\0\0\1\0\1\0", 6)), nullptr) << "cut short";

    // At 150 % the tray's icons are 24 pixels: a 32-pixel image is made that size.
    OwnedIcon shrunk(icon_from_ico_file(image::encode_ico32(blue_square(32)), 24));
    ASSERT_TRUE(shrunk);
    ICONINFO shrunk_info{};
    ASSERT_TRUE(GetIconInfo(shrunk.get(), &shrunk_info));
    GetObjectW(shrunk_info.hbmColor, sizeof(colour), &colour);
    // The colour bitmap is 24 wide, so the 32-pixel image was scaled to the size asked for rather
    // than used as it is.
    EXPECT_EQ(colour.bmWidth, 24);
    DeleteObject(shrunk_info.hbmColor);
    DeleteObject(shrunk_info.hbmMask);
}

// The tray takes one image of a program's icon group as an icon file of its own: the probe's
// group 102 holds green 16- and 32-pixel images with a transparent top left quarter, group 1 a
// yellow 32-pixel image only. A size the group lacks takes the next larger image, else the
// largest.
TEST(Win32MainWindow, AnIconGroupGivesTheImageOfTheSizeAsked) {
    const std::wstring probe = to_wide(own_folder() + "\\korvane_shell_probe.exe");
    // Loaded only as data and as an image resource, so its icon groups can be read without running
    // the probe's code.
    HMODULE module =
        LoadLibraryExW(probe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(module, nullptr);
    const std::string file = icon_file_of_group(module, 102, 16);
    // 1150 = 6 header + 16 entry + 40 bitmap header + 16 * 16 * 4 colour bytes (1024) + a mask of
    // 16 rows padded to 4 bytes each (64).
    EXPECT_EQ(file.size(), 1150u) << "header, one entry, a 16x16 32-bit image with its mask";
    const auto picture = image::decode_ico(file);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 16);
    EXPECT_EQ(image::alpha_of(picture->at(0, 0)), 0u);
    EXPECT_EQ(picture->at(8, 8), image::make_argb(0, 160, 0));
    const std::string image_32 = icon_file_of_group(module, 102, 32);
    // Here 22 is the header and the entry together, and the 32-pixel mask rows are 4 bytes each,
    // giving 32 * 4 mask bytes.
    EXPECT_EQ(image_32.size(), 22u + 40 + 32 * 32 * 4 + 32 * 4);
    // The group holds 16 and 32, so 24 and 20 take the next larger image, 48 takes the largest,
    // and 12 takes the 16.
    EXPECT_EQ(icon_file_of_group(module, 102, 24), image_32) << "no 24: the 32 shrinks";
    EXPECT_EQ(icon_file_of_group(module, 102, 20), image_32);
    EXPECT_EQ(icon_file_of_group(module, 102, 48), image_32) << "nothing larger: the largest";
    EXPECT_EQ(icon_file_of_group(module, 102, 12), file);
    EXPECT_EQ(icon_file_of_group(module, 1, 16).size(), image_32.size()) << "group 1 has only 32 pixels";
    EXPECT_EQ(icon_file_of_group(module, 7, 16), "") << "no such group";
    FreeLibrary(module);
}

// Two launchers in one process stand for two processes: a call reaches the window that
// answers its key and no other.
TEST(Win32MainWindow, ACallReachesOnlyTheLauncherOfTheSameKey) {
    RecordingEvents first_events, second_events;
    Win32ImageLoader images;
    Win32MainWindow first(GetModuleHandleW(nullptr), images), second(GetModuleHandleW(nullptr), images);
    ASSERT_TRUE(first.create(first_events));
    ASSERT_TRUE(second.create(second_events));
    // No window answers key 77 yet, so the call fails.
    EXPECT_FALSE(second.call_running_instance(77)) << "nobody answers yet";
    first.answer_calls(77);
    EXPECT_FALSE(second.call_running_instance(78)) << "another data folder's launcher";
    EXPECT_TRUE(second.call_running_instance(77));
    EXPECT_FALSE(first.call_running_instance(77)) << "a launcher never calls itself";
    EXPECT_EQ(first_events.calls, 1);
    EXPECT_EQ(second_events.calls, 0);
    first.destroy();
    second.destroy();
    dispatch_pending_messages(); // the quit messages their ends posted
}

TEST(Win32MainWindow, TheInsetPanelLiesAboveTheSurfaceAndReportsItsButton) {
    RecordingEvents events;
    Win32ImageLoader images;
    Win32MainWindow window(GetModuleHandleW(nullptr), images);
    ASSERT_TRUE(window.create(events));
    window.show();
    GdiCanvas picture;
    picture.resize(260, 152);
    picture.set_background_color(0x00FF00);
    picture.clear();
    EXPECT_FALSE(window.panel_visible());
    // The picture rectangle inside the panel is 260 x 152, the same size as the picture drawn
    // above.
    window.show_panel({{16, 32, 280, 232}, {8, 16, 260, 152}, {192, 192, 72, 24}}, "感谢", "关闭面板",
                      picture);
    EXPECT_TRUE(window.panel_visible());
    HWND panel = FindWindowExW(window.hwnd(), nullptr, L"KorvaneInsetPanel", nullptr);
    ASSERT_NE(panel, nullptr);
    // GW_CHILD gives the child at the top of the z-order, so the panel being returned means it
    // lies above the drawing surface.
    EXPECT_EQ(GetWindow(window.hwnd(), GW_CHILD), panel) << "on top of the surface";
    pump_for(100);
    {
        WindowDc dc(window.hwnd());
        // Point (100, 50) of the picture, moved by the panel's place (16, 32) in the window and
        // the picture's place (8, 16) in the panel.
        EXPECT_EQ(GetPixel(dc.get(), 16 + 8 + 100, 32 + 16 + 50), RGB(0, 255, 0))
            << "the picture is on screen";
    }
    HWND button = FindWindowExW(panel, nullptr, L"Button", L"关闭面板");
    ASSERT_NE(button, nullptr);
    // A click on the panel's button must reach the launcher as on_panel_button.
    SendMessageW(button, BM_CLICK, 0, 0);
    EXPECT_EQ(events.panel_buttons, 1);
    window.hide_panel();
    EXPECT_FALSE(window.panel_visible());
    window.destroy();
    dispatch_pending_messages(); // the quit message its end posted
}

// The hint label on a window of its own with a sibling that stands for the drawing surface:
// the hint shows its text where it is told, above the surface, also when a sibling was raised
// above it since.
TEST(Win32HintLabel, ShowsItsTextAboveTheSurfaceWhereItIsTold) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr,
                                  instance, nullptr);
    ASSERT_NE(parent, nullptr);
    HWND surface = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 300, 200, parent, nullptr,
                                   instance, nullptr);
    ASSERT_NE(surface, nullptr);
    Win32HintLabel hint(instance);
    // The test goes through the HintLabel interface, as the launcher would, while create() and
    // hwnd() come from the Win32 type.
    HintLabel& label = hint;
    label.show_hint("x", {0, 0, 50, 13}); // not made yet: nothing to show
    EXPECT_FALSE(label.hint_visible());

    ASSERT_TRUE(hint.create(parent));
    EXPECT_FALSE(label.hint_visible()) << "hidden until the launcher shows a hint";
    // create() only remembers the parent: the hint's window is made when the first hint is shown.
    EXPECT_EQ(hint.hwnd(), nullptr) << "made with the first hint, not at start";
    EXPECT_EQ(label.hint_design_height(), 13);
    auto place = [&] {
        RECT r{};
        GetWindowRect(hint.hwnd(), &r);
        // MapWindowPoints turns the two corners of the rectangle from screen coordinates into the
        // parent's client coordinates, so they can be compared with the place given to show_hint.
        MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
        return Rect{r.left, r.top, r.right - r.left, r.bottom - r.top};
    };
    auto text = [&] {
        wchar_t buffer[64] = {};
        GetWindowTextW(hint.hwnd(), buffer, 64);
        return to_gbk(buffer);
    };

    label.show_hint("与 记事本 交换", {40, 60, 90, 13});
    EXPECT_TRUE(label.hint_visible());
    EXPECT_EQ(text(), "与 记事本 交换");
    EXPECT_EQ(place(), (Rect{40, 60, 90, 13}));
    EXPECT_EQ(GetWindow(parent, GW_CHILD), hint.hwnd()) << "above the surface";

    // Raising the surface puts it above the hint, so the next show_hint has to bring the hint back
    // to the top.
    SetWindowPos(surface, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    label.show_hint("与 记事本 交换", {70, 80, 90, 13}); // the pointer moved on the same item
    EXPECT_EQ(place(), (Rect{70, 80, 90, 13}));
    EXPECT_EQ(GetWindow(parent, GW_CHILD), hint.hwnd()) << "back above a sibling raised since";
    label.show_hint("与 画图 交换", {70, 80, 90, 13});
    EXPECT_EQ(text(), "与 画图 交换");

    label.hide_hint();
    EXPECT_FALSE(label.hint_visible());
    // After hide_hint the same text is shown again; the check reads the text back from the hint
    // window.
    label.show_hint("与 画图 交换", {70, 80, 90, 13});
    EXPECT_TRUE(label.hint_visible()) << "shown again with the text it kept";
    EXPECT_EQ(text(), "与 画图 交换");
    DestroyWindow(parent);
}

// The tip: the system's tooltip window, made with the first tip, showing both lines of its text
// below the surface point it is given, on top, until it is hidden.
TEST(Win32TipWindow, ShowsItsLinesBelowTheSurfacePointAndHidesWhenTold) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 100, 120, 300, 200, nullptr,
                                  nullptr, instance, nullptr);
    ASSERT_NE(parent, nullptr);
    HWND surface = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 300, 200, parent, nullptr,
                                   instance, nullptr);
    ASSERT_NE(surface, nullptr);
    Win32TipWindow tip_window(instance);
    TipWindow& tip = tip_window;
    // Before attach the tip has no window to belong to, so showing does nothing and makes no
    // window.
    tip.show_tip("x", {10, 10}); // no window to belong to yet: nothing
    EXPECT_FALSE(tip.tip_visible());
    EXPECT_EQ(tip_window.hwnd(), nullptr);

    tip_window.attach(parent, surface);
    tip.show_tip("记事本\nC:\\Windows\\notepad.exe", {40, 50});
    ASSERT_NE(tip_window.hwnd(), nullptr);
    EXPECT_TRUE(tip.tip_visible());
    wchar_t cls[32] = {};
    GetClassNameW(tip_window.hwnd(), cls, 32);
    EXPECT_EQ(std::wstring(cls), TOOLTIPS_CLASSW);
    RECT r{};
    GetWindowRect(tip_window.hwnd(), &r);
    // The tooltip's border may stand one pixel outside the place given.
    EXPECT_NEAR(r.left, 100 + 40, 1);
    EXPECT_NEAR(r.top, 120 + 50 + Win32TipWindow::below_pointer, 1);
    // The height with two lines is kept so the one-line tip below can be checked as lower.
    const int two_lines_high = r.bottom - r.top;
    EXPECT_NE(GetWindowLongPtrW(tip_window.hwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);

    tip.show_tip("工具", {60, 70});
    GetWindowRect(tip_window.hwnd(), &r);
    EXPECT_NEAR(r.left, 100 + 60, 1) << "the tip up already moves";
    EXPECT_LT(r.bottom - r.top, two_lines_high) << "one line is lower than two";

    tip.hide_tip();
    EXPECT_FALSE(tip.tip_visible());
    EXPECT_FALSE(IsWindowVisible(tip_window.hwnd()));
    tip.hide_tip(); // hiding again does nothing
    DestroyWindow(parent);
}

// The work area of the monitor a window is on, and of the nearest one for a window off every
// monitor: with one monitor, the system's work area either way.
TEST(Win32System, TheWorkAreaIsTheMonitorsOwn) {
    RECT work{};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
    const Rect expected{work.left, work.top, work.right - work.left, work.bottom - work.top};
    ASSERT_EQ(GetSystemMetrics(SM_CMONITORS), 1) << "the test display has one monitor";
    Win32System system;
    EXPECT_EQ(system.work_area({50, 50, 318, 294}), expected);
    // A rectangle far off every monitor takes the nearest one, which with a single monitor is the
    // same work area.
    EXPECT_EQ(system.work_area({-5000, -5000, 318, 294}), expected);
    EXPECT_GT(expected.width, 0);
}

// The request goes to every top-level window, and a window whose thread does not look at its
// messages must not hold the interface thread: the call returns while that thread still ignores
// them, and a window that answers is asked to turn the monitor off all the same.
TEST(Win32System, TurningTheMonitorOffReturnsWithAHungWindowAround) {
    struct HungThread {
        // Both events reset only by hand and start unset: window_made tells the test that the hung
        // window exists, and release lets the thread go.
        HANDLE window_made = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    } hung_thread;
    HANDLE hung = CreateThread(
        nullptr, 0,
        [](LPVOID state) -> DWORD {
            auto& s = *static_cast<HungThread*>(state);
            HWND window = CreateWindowExW(0, L"STATIC", L"hung", WS_OVERLAPPED, 0, 0, 10, 10, nullptr,
                                          nullptr, nullptr, nullptr);
            SetEvent(s.window_made);
            // Never looks at its messages until the test lets it go; should the call wait for
            // this window, the thread gives up long after the call's own limit of a second.
            WaitForSingleObject(s.release, 30000);
            DestroyWindow(window);
            return 0;
        },
        &hung_thread, 0, nullptr);
    ASSERT_NE(hung, nullptr);
    // The hung window must exist before turn_monitor_off runs, otherwise the test would not show
    // anything about hung windows.
    ASSERT_EQ(WaitForSingleObject(hung_thread.window_made, 5000), WAIT_OBJECT_0);

    // A window of this thread that answers, and notes the request.
    static int requests = 0;
    static LPARAM power_state = 0;
    requests = 0;
    power_state = 0;
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = [](HWND hwnd, UINT message, WPARAM w, LPARAM l) -> LRESULT {
        // The low four bits of a WM_SYSCOMMAND wParam are used by the system, so they are masked
        // off before comparing with SC_MONITORPOWER.
        if (message == WM_SYSCOMMAND && (w & 0xFFF0) == SC_MONITORPOWER) {
            ++requests;
            power_state = l;
            return 0; // the screen of the test's display stays on
        }
        return DefWindowProcW(hwnd, message, w, l);
    };
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = L"KorvaneMonitorOffWitness";
    ASSERT_NE(RegisterClassW(&window_class), 0);
    HWND witness = CreateWindowExW(0, window_class.lpszClassName, L"witness", WS_OVERLAPPED, 0, 0, 10, 10,
                                   nullptr, nullptr, window_class.hInstance, nullptr);
    ASSERT_NE(witness, nullptr);

    Win32System system;
    system.turn_monitor_off();
    // A zero wait that times out means the hung thread is still running, so turn_monitor_off
    // returned before the thread was released.
    EXPECT_EQ(WaitForSingleObject(hung, 0), static_cast<DWORD>(WAIT_TIMEOUT))
        << "the call returned only after the hung window's thread let go";

    SetEvent(hung_thread.release);
    // The witness belongs to this thread, so its request is handled only while messages are pumped
    // here.
    EXPECT_TRUE(pump_until([] { return requests > 0; }, 10)) << "the answering window was never asked";
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(power_state, 2) << "off, not low power";
    // Once released, the hung thread destroys its window and ends, so waiting on its handle now
    // succeeds.
    EXPECT_EQ(WaitForSingleObject(hung, 10000), static_cast<DWORD>(WAIT_OBJECT_0));
    DestroyWindow(witness);
    UnregisterClassW(window_class.lpszClassName, window_class.hInstance);
    CloseHandle(hung);
    CloseHandle(hung_thread.window_made);
    CloseHandle(hung_thread.release);
}

TEST(Win32Timers, PeriodicTimersTickReArmAndStop) {
    Win32Timers timers;
    int ticks = 0;
    // Id 0 asks for a new timer; at 20 ms, 250 ms of pumping gives room for more than three ticks,
    // and the check asks only for three to allow for slow scheduling.
    unsigned id = timers.set_timer(0, 20, [&] { ++ticks; });
    ASSERT_NE(id, 0u);
    pump_for(250);
    EXPECT_GE(ticks, 3);
    int before = ticks;
    // Passing the existing id re-arms that timer instead of adding a second one.
    unsigned again = timers.set_timer(id, 1000, [&] { ++ticks; });
    ASSERT_NE(again, 0u);
    pump_for(200);
    EXPECT_EQ(ticks, before) << "re-arming with a long interval leaves no fast timer behind";
    EXPECT_TRUE(timers.kill_timer(again));
}

TEST(Win32Timers, RunAfterRunsOnceOnTheUiThread) {
    Win32Timers timers;
    int runs = 0;
    DWORD thread = 0;
    timers.run_after(30, [&] {
        ++runs;
        thread = GetCurrentThreadId();
    });
    pump_for(200);
    EXPECT_EQ(runs, 1);
    // The callback recorded its own thread id, so this check shows it ran on the thread that pumps
    // messages.
    EXPECT_EQ(thread, GetCurrentThreadId());
}

// Answers the next message box from inside its own modal loop and records what it showed.
struct BoxAnswerer {
    // Kept in statics because the timer procedure is a plain function and cannot capture anything.
    static inline std::wstring seen_title, seen_text;
    static inline int button = IDOK;
    static void CALLBACK answer(HWND, UINT, UINT_PTR id, DWORD) {
        // The message box is a #32770 dialog; when it is not up yet, the timer is left running so
        // the next tick tries again.
        HWND box = FindWindowW(L"#32770", nullptr);
        if (!box) return;
        // The timer is killed once a box is found, so exactly one box gets answered.
        KillTimer(nullptr, id);
        wchar_t buffer[256] = {};
        GetWindowTextW(box, buffer, 256);
        seen_title = buffer;
        HWND text = GetDlgItem(box, 0xFFFF);
        if (text) {
            GetWindowTextW(text, buffer, 256);
            seen_text = buffer;
        }
        // Clicking the chosen button ends the box, and message_box reports the answer that button
        // stands for.
        SendMessageW(GetDlgItem(box, button), BM_CLICK, 0, 0);
    }
};

TEST(Win32Dialogs, MessageBoxesShowGbkTextsAndReportTheAnswer) {
    Win32Dialogs dialogs;
    BoxAnswerer::button = IDYES;
    // A thread timer with no window fires inside the message box's own modal loop, so the box is
    // answered while message_box is still waiting.
    SetTimer(nullptr, 0, 50, &BoxAnswerer::answer);
    EXPECT_EQ(dialogs.message_box("是否要退出程序？", Buttons::yes_no, "信息："), Answer::yes);
    EXPECT_EQ(to_gbk(BoxAnswerer::seen_title), "信息：");
    EXPECT_EQ(to_gbk(BoxAnswerer::seen_text), "是否要退出程序？");

    BoxAnswerer::button = IDNO;
    SetTimer(nullptr, 0, 50, &BoxAnswerer::answer);
    EXPECT_EQ(dialogs.message_box("x", Buttons::yes_no, "信息："), Answer::no);
}

} // namespace
