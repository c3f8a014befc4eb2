#include <gtest/gtest.h>

#include "support/launcher_fixture.h"
#include "system/hotkey.h"

namespace korvane::testing {
namespace {

struct HotkeyTest : LauncherFixture {
    void SetUp() override { start(); }
    void press() { app->on_hotkey(app->hotkey.registered); }
    Rect& window() { return fake.window.rect; }
};

TEST_F(HotkeyTest, TheStoredTextIsParsedAndAnEmptyOneIsWinAndGrave) {
    struct Case {
        const char* text;
        bool parsed;
        int modifiers, key_code;
    } cases[] = {{"", true, 8, 192},
                 {"5+75", true, 5, 75},
                 {"0+113", true, 0, 113},
                 {"5", false, 0, 0},
                 {"1+2+3", false, 0, 0}};
    for (const Case& c : cases) {
        HotkeyCombination combo;
        EXPECT_EQ(parse_hotkey_text(c.text, combo), c.parsed) << c.text;
        if (c.parsed)
            EXPECT_EQ(std::make_pair(combo.modifiers, combo.key_code),
                      std::make_pair(c.modifiers, c.key_code));
    }
}

TEST_F(HotkeyTest, AnotherIdChangesNothing) {
    ASSERT_NE(app->hotkey.registered, 0);
    window() = {100, 100, 318, 294};
    app->on_hotkey(app->hotkey.registered + 1);
    EXPECT_TRUE(fake.window.visible);
    EXPECT_EQ(window(), (Rect{100, 100, 318, 294}));
}

// A visible window on the screen hides to its edge; one pushed partly off the screen (docked)
// comes out. The right edge exactly on the screen's edge (1280) counts as on the screen: it
// hides there, docked at the right.
TEST_F(HotkeyTest, AVisibleWindowHidesWhenOnTheScreenAndComesOutWhenDocked) {
    struct Case {
        int x, y;
        bool visible_after;
        int x_after, y_after;
    } cases[] = {
        {100, 100, false, 100, 100}, {962, 100, false, 1278, 100}, {963, 100, true, 963, 100},
        {-316, 100, true, 0, 100},   {100, -290, true, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        fake.window.visible = true;
        window() = {c.x, c.y, 318, 294};
        press();
        EXPECT_EQ(fake.window.visible, c.visible_after);
        EXPECT_EQ(window().x, c.x_after);
        EXPECT_EQ(window().y, c.y_after);
        EXPECT_FALSE(app->docking.hotkey_shown) << "only a hidden window counts as shown by the hotkey";
        EXPECT_FALSE(app->docking.dialog_active);
    }
}

TEST_F(HotkeyTest, AHiddenWindowComesOutWhereItWasAndStartsTheHotkeyCountdown) {
    fake.window.visible = false;
    window() = {-316, 100, 318, 294};
    press();
    EXPECT_TRUE(fake.window.visible);
    EXPECT_TRUE(fake.window.topmost);
    EXPECT_EQ(window().x, 0);
    EXPECT_TRUE(app->docking.hotkey_shown);
    EXPECT_TRUE(app->docking.window_shown);
}

// Centred on the pointer in floating point, truncated toward zero, not kept on the screen.
TEST_F(HotkeyTest, WithTheOptionAHiddenWindowComesOutCentredOnThePointer) {
    app->options.hotkey_at_pointer = true;
    fake.window.visible = false;
    window() = {500, 300, 317, 293};
    fake.system.pointer = {10, 10};
    press();
    EXPECT_TRUE(fake.window.visible);
    EXPECT_EQ(window().x, 0) << "past the left edge: it comes out there";
    EXPECT_EQ(window().y, -136) << "-136.5 is truncated toward zero, and nothing keeps it on the screen";
    EXPECT_TRUE(app->docking.hotkey_shown);

    fake.window.visible = false;
    fake.system.pointer = {640, 400};
    press();
    EXPECT_EQ(window().x, 481) << "640 - 158.5 truncated";
    EXPECT_EQ(window().y, 253) << "400 - 146.5 truncated";
}

TEST_F(HotkeyTest, ARefusedCombinationIsToldAndTheProgramRunsOn) {
    fake.window.refuse_hotkeys = true;
    fake.folder.write("data/data.s", "[类别数据]\r\n热键=5+75\r\n");
    start();
    EXPECT_EQ(app->hotkey.registered, 0);
    EXPECT_EQ(messages(), std::vector<std::string>{"注册热键失败！"});
    EXPECT_TRUE(fake.window.visible);
    app->on_hotkey(0);
    EXPECT_TRUE(fake.window.visible) << "no registration: nothing is acted upon";
}

// Each toggle of the "设置" menu switches its option, stores "T" or "F" at once and shows as the
// menu's check mark.
TEST_F(HotkeyTest, TheSettingsTogglesSwitchStoreAndShow) {
    struct Case {
        Command command;
        const char* key;
        const char* item;
        bool Options::*flag;
    } cases[] = {
        {Command::toggle_sound_off, "声音", menu_text::sound_off, &Options::sound_off},
        {Command::toggle_hide_on_close, "关闭窗口时隐藏", menu_text::hide_on_close, &Options::hide_on_close},
        {Command::toggle_auto_hide, "自动后台隐藏", menu_text::auto_hide, &Options::auto_hide},
        {Command::toggle_hotkey_at_pointer, "热键呼出在鼠标位置", menu_text::hotkey_at_pointer,
         &Options::hotkey_at_pointer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_FALSE(app->options.*c.flag);
        app->run_command(c.command);
        EXPECT_TRUE(app->options.*c.flag);
        EXPECT_EQ(setting(c.key), "T");
        app->sync_menus();
        EXPECT_TRUE(app->menus.checked(MenuName::settings, c.item));
        app->run_command(c.command);
        EXPECT_FALSE(app->options.*c.flag);
        EXPECT_EQ(setting(c.key), "F");
    }
    start();
    for (const Case& c : cases)
        EXPECT_FALSE(app->options.*c.flag) << c.key << ": read back as stored";
}

} // namespace
} // namespace korvane::testing
