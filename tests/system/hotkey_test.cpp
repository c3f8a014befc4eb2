#include <gtest/gtest.h>

#include "support/launcher_fixture.h"
#include "system/hotkey.h"
#include "system/hotkey_form.h"

namespace korvane::testing {
namespace {

struct HotkeyTest : LauncherFixture {
    void SetUp() override { start(); }
    void press() { app->on_hotkey(probe().hotkey.registered); }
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
                 {"15+254", true, 15, 254},
                 {"5", false, 0, 0},
                 {"1+2+3", false, 0, 0},
                 {"16+65", false, 0, 0},
                 {"-1+65", false, 0, 0},
                 {"8+0", false, 0, 0},
                 {"8+255", false, 0, 0},
                 {"99999999999+65", false, 0, 0},
                 {"a+b", false, 0, 0}};
    for (const Case& c : cases) {
        HotkeyCombination combo;
        EXPECT_EQ(parse_hotkey_text(c.text, combo), c.parsed) << c.text;
        if (c.parsed)
            EXPECT_EQ(std::make_pair(combo.modifiers, combo.key_code),
                      std::make_pair(c.modifiers, c.key_code));
    }
}

TEST_F(HotkeyTest, AnotherIdChangesNothing) {
    ASSERT_NE(probe().hotkey.registered, 0);
    window() = {100, 100, 318, 294};
    app->on_hotkey(probe().hotkey.registered + 1);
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
        EXPECT_FALSE(probe().docking.hotkey_shown) << "only a hidden window counts as shown by the hotkey";
        EXPECT_FALSE(probe().docking.dialog_active);
    }
}

TEST_F(HotkeyTest, AHiddenWindowComesOutWhereItWasAndStartsTheHotkeyCountdown) {
    fake.window.visible = false;
    window() = {-316, 100, 318, 294};
    press();
    EXPECT_TRUE(fake.window.visible);
    EXPECT_TRUE(fake.window.topmost);
    EXPECT_EQ(window().x, 0);
    EXPECT_TRUE(probe().docking.hotkey_shown);
    EXPECT_TRUE(probe().docking.window_shown);
}

// Centred on the pointer in floating point, truncated toward zero, not kept on the screen.
TEST_F(HotkeyTest, WithTheOptionAHiddenWindowComesOutCentredOnThePointer) {
    probe().options.hotkey_at_pointer = true;
    fake.window.visible = false;
    window() = {500, 300, 317, 293};
    fake.system.pointer = {10, 10};
    press();
    EXPECT_TRUE(fake.window.visible);
    EXPECT_EQ(window().x, 0) << "past the left edge: it comes out there";
    EXPECT_EQ(window().y, 0) << "its top bar is held on the screen, where it can be taken";
    EXPECT_TRUE(probe().docking.hotkey_shown);

    fake.window.visible = false;
    fake.system.pointer = {640, 400};
    press();
    EXPECT_EQ(window().x, 481) << "640 - 158.5 truncated";
    EXPECT_EQ(window().y, 253) << "400 - 146.5 truncated";

    // Beside the edge between two monitors, the window stays whole on the pointer's monitor.
    fake.system.screens = {{0, 0, 1280, 800}, {1280, -200, 1920, 1080}, {-1024, 100, 1024, 768}};
    for (const auto& [pointer, origin] :
         std::vector<std::pair<Point, Point>>{{{1290, -190}, {1280, -200}},
                                              {{1270, 790}, {1280 - 317, 800 - 293}},
                                              {{-10, 120}, {-317, 100}}}) {
        fake.window.visible = false;
        fake.system.pointer = pointer;
        press();
        EXPECT_EQ(window().x, origin.x) << pointer.x << "," << pointer.y;
        EXPECT_EQ(window().y, origin.y) << pointer.x << "," << pointer.y;
    }
}

TEST(HotkeyWords, CombinationsReadAsPeopleWriteThem) {
    struct Case {
        HotkeyCombination combo;
        const char* words;
    } cases[] = {{{8, 192}, "Win+`"},    {{5, 'K'}, "Ctrl+Alt+K"},
                 {{0, 113}, "F2"},       {{15, 32}, "Ctrl+Shift+Alt+Win+Space"},
                 {{1, 97}, "Ctrl+Num1"}, {{2, 250}, "Shift+键码250"}};
    for (const Case& c : cases)
        EXPECT_EQ(hotkey_in_words(c.combo), c.words);
}

// The message keeps its first line and says why, and which common combination is free now;
// nothing is written to the settings.
TEST_F(HotkeyTest, ARefusedCombinationIsToldWithAFreeOneAndTheProgramRunsOn) {
    fake.window.taken_hotkeys = {{5, 'K'}, {5, 'Q'}};
    fake.folder.write("data/data.s", "[类别数据]\r\n热键=5+75\r\n");
    start();
    EXPECT_EQ(probe().hotkey.registered, 0);
    EXPECT_EQ(messages(),
              std::vector<std::string>{
                  "注册热键失败！\n热键 Ctrl+Alt+K 可能已被其他程序占用。\n"
                  "现在可用的组合：Ctrl+Alt+Space（热键=5+32），可在“设置”菜单的“自定义热键”中设置。"});
    EXPECT_EQ(setting("热键"), "5+75");
    EXPECT_TRUE(fake.window.visible);
    app->on_hotkey(0);
    EXPECT_TRUE(fake.window.visible) << "no registration: nothing is acted upon";
}

TEST_F(HotkeyTest, AnUnreadableTextIsToldAsSuchAndNoFreeLineWhenNothingIsFree) {
    fake.window.refuse_hotkeys = true;
    fake.window.taken_hotkeys = {{5, 'K'}, {5, ' '}, {3, 192}, {4, 192}, {5, 'Q'}};
    fake.folder.write("data/data.s", "[类别数据]\r\n热键=*\r\n");
    start();
    EXPECT_EQ(messages(),
              std::vector<std::string>{"注册热键失败！\n设置中的热键“*”无法识别，应为“修饰键值+键码”，"
                                       "例如 8+192（Win+`）。"});
}

TEST(HotkeyCapture, AKeyPressGivesModifiersAndTheMainKeyboardCode) {
    struct Case {
        KeyPress key;
        const char* text;
    } cases[] = {
        {{'K', true, false, true}, "5+75"},    // Ctrl+Alt+K
        {{113, false, false, false}, "0+113"}, // F2
        {{101, false, false, false}, "0+53"},  // keypad 5
        {{96, false, true, false}, "2+48"},    // Shift+keypad 0
        {{109, false, false, false}, "0+189"}, // keypad minus
        {{110, false, false, false}, "0+190"}, // keypad point
        {{111, false, false, false}, "0+191"}, // keypad slash
        {{16, true, true, false}, "1+16"},     // Ctrl held, then Shift pressed
        {{17, true, false, false}, "0+17"},    // Ctrl alone does not count itself
        {{18, false, false, true}, "0+18"},    // Alt alone, a system key
        {{192, true, true, true}, "7+192"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(captured_hotkey_text(c.key), c.text) << c.text;
}

// "自定义热键": each key press replaces the combination, shown in words in the box; the button
// stores it as the stored text, unchecked, and says "ok!"; the registration made at start stays.
TEST_F(HotkeyTest, TheHotkeyWindowCapturesAndStoresTheTextForTheNextStart) {
    const int registered = probe().hotkey.registered;
    fake.forms.scripts.push_back([](Form& f) {
        EXPECT_EQ(f.find("编辑框1")->text, "*");
        f.press_key("编辑框1", {'A', true, false, false});
        f.press_key("编辑框1", {'K', true, false, true});
        EXPECT_EQ(f.find("编辑框1")->text, "Ctrl+Alt+K");
        f.click("设置热键");
    });
    app->run_command(Command::customize_hotkey);
    ASSERT_EQ(fake.forms.shown.size(), 1u);
    const Form& form = fake.forms.shown[0];
    EXPECT_EQ(form.title, "设置热键");
    EXPECT_EQ(std::make_pair(form.width, form.height), std::make_pair(324, 165));
    struct Place {
        const char* name;
        Rect rect;
    } places[] = {{hotkey_form::prompt, {8, 8, 288, 16}},
                  {"热键", {56, 44, 24, 16}},
                  {"编辑框1", {96, 40, 72, 24}},
                  {"设置热键", {184, 40, 72, 24}},
                  {hotkey_form::file_hint, {24, 72, 264, 24}},
                  {hotkey_form::values, {24, 104, 248, 24}}};
    ASSERT_EQ(form.controls.size(), 6u);
    for (const Place& p : places) {
        ASSERT_NE(form.find(p.name), nullptr) << p.name;
        EXPECT_EQ(form.find(p.name)->rect, p.rect) << p.name;
    }
    EXPECT_EQ(setting("热键"), "5+75");
    EXPECT_EQ(messages(), std::vector<std::string>{"ok!"});
    EXPECT_EQ(probe().hotkey.registered, registered);

    // Pressing the button before any key stores the "*" the box opens with; closing the
    // window without the button stores nothing.
    fake.forms.scripts.push_back([](Form& f) { f.click("设置热键"); });
    app->run_command(Command::customize_hotkey);
    EXPECT_EQ(setting("热键"), "*");
    fake.forms.scripts.push_back([](Form& f) { f.press_key("编辑框1", {113}); });
    app->run_command(Command::customize_hotkey);
    EXPECT_EQ(setting("热键"), "*");

    start();
    EXPECT_EQ(probe().hotkey.registered, 0) << "the stored star cannot be registered at the next start";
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
        ASSERT_FALSE(probe().options.*c.flag);
        app->run_command(c.command);
        EXPECT_TRUE(probe().options.*c.flag);
        EXPECT_EQ(setting(c.key), "T");
        app->sync_menus();
        EXPECT_TRUE(probe().menus.checked(MenuName::settings, c.item));
        app->run_command(c.command);
        EXPECT_FALSE(probe().options.*c.flag);
        EXPECT_EQ(setting(c.key), "F");
    }
    start();
    for (const Case& c : cases)
        EXPECT_FALSE(probe().options.*c.flag) << c.key << ": read back as stored";
}

} // namespace
} // namespace korvane::testing
