#include <gtest/gtest.h>

#include "support/launcher_fixture.h"
#include "system/tray.h"
#include "window/docking.h"

namespace korvane::testing {
namespace {

struct TrayTest : LauncherFixture {
    void SetUp() override {
        write_data("zub.s", std::string(1, '\0')); // not the first start: no thank-you panel
        start();
    }
    Rect& window() { return fake.window.rect; }
};

TEST_F(TrayTest, StartPutsOurIconWithItsTipIntoTheNotificationArea) {
    EXPECT_TRUE(fake.window.tray_icon_shown);
    EXPECT_EQ(fake.window.tray_tip, "Korvane：快速启动");
    EXPECT_EQ(fake.window.tray_tip.size(), 17u);
    EXPECT_EQ(fake.window.tray_icon, fake.window.program_icon) << "the program's own icon";
    EXPECT_EQ(fake.window.icon_sides_asked, std::vector<int>{16});
    // At 150 % the system's small icons are 24 pixels: a repair asks for that size.
    fake.window.small_icon_side = 24;
    app->run_command(Command::repair_tray);
    EXPECT_EQ(fake.window.icon_sides_asked, (std::vector<int>{16, 24}));
}

// The shell may drop the icon (it restarted) or refuse it: a repair, by the menu or by the
// shell's notice, puts exactly one icon back; a refusal leaves the launcher running.
TEST_F(TrayTest, RepairsPutOneIconBackAndARefusalIsNoFailure) {
    app->run_command(Command::repair_tray);
    app->run_command(Command::repair_tray);
    EXPECT_TRUE(fake.window.tray_icon_shown);
    EXPECT_EQ(fake.window.tray_adds, 3);

    fake.window.tray_icon_shown = false; // the taskbar was re-created without it
    app->on_tray_event(TrayEvent::taskbar_created);
    EXPECT_TRUE(fake.window.tray_icon_shown);

    fake.window.refuse_tray = true;
    app->run_command(Command::repair_tray);
    EXPECT_FALSE(fake.window.tray_icon_shown);
    EXPECT_TRUE(fake.dialogs.shown.empty());
    fake.window.refuse_tray = false;
    app->run_command(Command::repair_tray);
    EXPECT_TRUE(fake.window.tray_icon_shown);
}

TEST_F(TrayTest, ADoubleClickBringsAHiddenOrDockedWindowOut) {
    fake.window.visible = false;
    window() = {-316, 100, 318, 294};
    app->on_tray_event(TrayEvent::left_double_click);
    EXPECT_TRUE(fake.window.visible);
    EXPECT_EQ(window().x, 0);
    EXPECT_TRUE(fake.window.topmost);
    EXPECT_TRUE(fake.window.popups.empty());
}

// A right click pops "托盘右键" up as a notification-area menu; its commands show the window,
// centre it, turn the monitor off, or end the program with the icon taken out.
TEST_F(TrayTest, TheRightClickMenuCarriesOutItsCommands) {
    fake.window.popup_answers = {Command::show_window_centred};
    app->on_tray_event(TrayEvent::right_button_up);
    EXPECT_EQ(fake.window.popups, std::vector<MenuName>{MenuName::tray});
    EXPECT_EQ(fake.window.tray_popups, 1);
    EXPECT_EQ(window(), (Rect{481, 253, 318, 294})) << "(1280 - 318) / 2, (800 - 294) / 2";
    EXPECT_GE(fake.window.surface_focused, 1);

    fake.window.popup_answers = {Command::turn_monitor_off};
    app->on_tray_event(TrayEvent::right_button_up);
    EXPECT_EQ(fake.system.monitor_offs, 1);

    fake.window.popup_answers = {Command::exit_program};
    EXPECT_THROW(app->on_tray_event(TrayEvent::right_button_up), ProcessExit);
    EXPECT_FALSE(fake.window.tray_icon_shown) << "no icon is left behind";
    EXPECT_TRUE(fake.window.destroyed);
}

// "显示窗口(居中)" shows a hidden window too, in the middle of the screen and on top, as
// "显示窗口(仅显示)" shows it; it stays out from its edge until the pointer has been near.
TEST_F(TrayTest, CentringShowsAHiddenWindowInTheMiddle) {
    fake.window.visible = false;
    window() = {-316, 100, 318, 294};
    app->run_command(Command::show_window_centred);
    EXPECT_TRUE(fake.window.visible);
    EXPECT_TRUE(fake.window.topmost);
    EXPECT_EQ(window(), (Rect{481, 253, 318, 294}));
    EXPECT_TRUE(probe().docking.window_shown);
}

TEST_F(TrayTest, BalloonTextsAreCutOnWholeCharacters) {
    std::string chinese_title = "a";
    for (int i = 0; i < 40; ++i)
        chinese_title += "提";
    std::string long_text(300, 'x');
    ASSERT_TRUE(show_tray_balloon(probe().tray_context.tray, chinese_title, long_text));
    ASSERT_EQ(fake.window.balloons.size(), 1u);
    EXPECT_EQ(fake.window.balloons[0].first.size(), 63u) << "a + 31 whole characters; the 32nd would be cut";
    EXPECT_EQ(fake.window.balloons[0].first.substr(61), "提");
    EXPECT_EQ(fake.window.balloons[0].second, std::string(255, 'x'));
}

// A second start asks this launcher to come out: hidden or docked, it comes out in front;
// while a box is up the box keeps the front.
TEST_F(TrayTest, ACallFromASecondStartBringsTheWindowOut) {
    fake.window.visible = false;
    window() = {1278, 100, 318, 294};
    app->on_called_again();
    EXPECT_TRUE(fake.window.visible);
    EXPECT_EQ(window().x, 1280 - 318);
    EXPECT_EQ(fake.window.brought_to_front, 1);

    fake.window.visible = false;
    probe().docking.dialog_active = true;
    app->on_called_again();
    EXPECT_FALSE(fake.window.visible);
    EXPECT_EQ(fake.window.brought_to_front, 1);
}

// "给作者捐助": the window grows to hold the panel and gets exactly its size back, a size the
// border drags would round (318 is no multiple of 4).
TEST_F(TrayTest, TheThankYouPanelGrowsTheWindowAndGivesItsSizeBack) {
    fake.window.events = app.get();
    window() = {70, 60, 318, 294};
    app->run_command(Command::show_donation_panel);
    ASSERT_TRUE(fake.window.panel_shown);
    EXPECT_EQ(window(), (Rect{70, 60, 314, 424}));
    EXPECT_EQ(fake.window.panel_caption, "感谢使用 Korvane！喜欢它就请作者喝杯咖啡吧");
    EXPECT_EQ(fake.window.panel_caption.size(), 42u);
    EXPECT_EQ(fake.window.panel_button.size(), 8u);
    EXPECT_EQ(fake.window.panel_layout.frame, (Rect{16, 32, 280, 232}));
    EXPECT_EQ(fake.window.panel_layout.picture, (Rect{8, 16, 260, 152}));
    EXPECT_EQ(fake.window.panel_layout.button, (Rect{192, 192, 72, 24}));
    EXPECT_EQ(std::make_pair(fake.window.panel_picture_width, fake.window.panel_picture_height),
              std::make_pair(260, 152));

    app->run_command(Command::show_donation_panel); // shown again: the size kept stays
    app->on_panel_button();
    EXPECT_FALSE(fake.window.panel_shown);
    EXPECT_EQ(window(), (Rect{70, 60, 318, 294}));
    app->on_panel_button(); // closed already: nothing changes
    EXPECT_EQ(window(), (Rect{70, 60, 318, 294}));

    app->run_command(Command::show_donation_panel);
    EXPECT_THROW(app->exit_program(), ProcessExit);
    const std::string stored = read_data("data.s");
    EXPECT_NE(stored.find("宽=318\r\n高=294"), std::string::npos)
        << "an exit with the panel up stores the size from before it";
}

// At 150 % the panel, its picture and the window grown for it are one and a half times their
// 96-DPI measures, and the size given back is the one from before.
TEST_F(TrayTest, TheThankYouPanelIsLaidOutAtTheWindowsScale) {
    fake.window.events = app.get();
    probe().scale = DisplayScale{144};
    window() = {70, 60, 477, 441};
    app->run_command(Command::show_donation_panel);
    ASSERT_TRUE(fake.window.panel_shown);
    EXPECT_EQ(window(), (Rect{70, 60, 471, 636}));
    EXPECT_EQ(fake.window.panel_layout.frame, (Rect{24, 48, 420, 348}));
    EXPECT_EQ(fake.window.panel_layout.picture, (Rect{12, 24, 390, 228}));
    EXPECT_EQ(fake.window.panel_layout.button, (Rect{288, 288, 108, 36}));
    EXPECT_EQ(std::make_pair(fake.window.panel_picture_width, fake.window.panel_picture_height),
              std::make_pair(390, 228));
    app->on_panel_button();
    EXPECT_EQ(window(), (Rect{70, 60, 477, 441}));
}

// The panel holds the window at its own size only while it is up: the geometry stored meanwhile
// (a launcher killed with the panel up starts next time at that size) is the size from before.
TEST_F(TrayTest, TheSizeStoredWhileThePanelIsUpIsTheOneFromBefore) {
    fake.window.events = app.get();
    window() = {70, 60, 318, 294};
    app->run_command(Command::show_donation_panel);
    ASSERT_EQ(window(), (Rect{70, 60, 314, 424}));
    fake.timers.advance(1000); // the delayed geometry save after the resize
    std::string stored = read_data("data.s");
    EXPECT_NE(stored.find("左边=70\r\n顶边=60\r\n宽=318\r\n高=294"), std::string::npos) << stored;

    app->on_panel_button();
    fake.timers.advance(1000);
    stored = read_data("data.s");
    EXPECT_NE(stored.find("宽=318\r\n高=294"), std::string::npos) << stored;
    window() = {70, 60, 400, 300}; // a resize afterwards is stored as the window's own again
    app->on_sized();
    fake.timers.advance(1000);
    stored = read_data("data.s");
    EXPECT_NE(stored.find("宽=400\r\n高=300"), std::string::npos) << stored;
}

// The size given back is never below the minimum, at which the top bar holds its five buttons
// and the start of its title.
TEST_F(TrayTest, TheSizeGivenBackIsHeldToTheMinimum) {
    window() = {70, 60, 150, 100}; // below the minimum: the size handler has not run yet
    app->run_command(Command::show_donation_panel);
    app->on_panel_button();
    EXPECT_EQ(window(), (Rect{70, 60, 240, 160}));
}

} // namespace
} // namespace korvane::testing
