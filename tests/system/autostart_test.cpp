/*
 * Tests the launcher's start-at-logon option against the fake registry: the settings menu's check
 * mark as read at start, the toggle command writing and removing the run value with a message box
 * each time, a registry that refuses changes, and the item menu's placeholder command. Each test
 * starts the launcher through LauncherFixture and reads the check mark only after menus are
 * synced.
 */
#include <gtest/gtest.h>

#include "support/launcher_fixture.h"
#include "system/autostart.h"

namespace korvane::testing {
namespace {

// The key the fake registry holds the run entry under; tests set and read it directly.
constexpr const char* run_value = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run\\Korvane";

struct AutostartTest : LauncherFixture {
    std::string program() const { return run_dir() + "\\Korvane.exe"; }
    bool ticked() const { return probe().menus.checked(MenuName::settings, menu_text::autostart); }
    void toggle() {
        // Clearing first leaves messages() with only this toggle's boxes.
        fake.dialogs.shown.clear();
        app->run_command(Command::toggle_autostart);
        // Without syncing, ticked() would still show the menu as it was before the command.
        app->sync_menus();
    }
};

// Values written before the path was quoted stay recognised; anything else is another program.
TEST_F(AutostartTest, TheStartUpCheckAcceptsTheQuotedAndTheUnquotedPath) {
    struct Case {
        std::string stored;
        bool ticked;
    } cases[] = {
        {program(), true},
        {"\"" + program() + "\"", true},
        {"\"" + program() + "\" -x", false},
        {run_dir() + "\\Other.exe", false},
        {"", false},
    };
    for (const Case& c : cases) {
        fake.registry.values[run_value] = c.stored;
        // start() remakes the launcher each time, so every stored value is read afresh at start.
        start();
        EXPECT_EQ(ticked(), c.ticked) << c.stored;
    }
}

TEST_F(AutostartTest, TheCommandWritesTheQuotedPathThenRemovesIt) {
    start();
    ASSERT_FALSE(ticked());
    toggle();
    EXPECT_EQ(fake.registry.values[run_value], "\"" + program() + "\"");
    EXPECT_TRUE(ticked());
    EXPECT_EQ(messages(), std::vector<std::string>{"已设置开机启动！"});
    EXPECT_TRUE(fake.dialogs.shown[0].window_visible) << "a plain box: the window stays where it is";

    toggle();
    EXPECT_EQ(fake.registry.values.count(run_value), 0u);
    EXPECT_FALSE(ticked());
    EXPECT_EQ(messages(), std::vector<std::string>{"已去除开机启动！"});
}

TEST_F(AutostartTest, ARegistryThatRefusesKeepsTheCheckMarkAndSaysWhy) {
    start();
    fake.registry.refuse_changes = true;
    toggle();
    EXPECT_FALSE(ticked());
    EXPECT_EQ(messages(), std::vector<std::string>{"错误！（请使用管理员权限运行本程序）"});

    // refuse_changes is still on: the value stored here can be read at start but not removed by
    // the toggle.
    fake.registry.values[run_value] = program();
    start();
    ASSERT_TRUE(ticked());
    toggle();
    EXPECT_TRUE(ticked()) << "the value could not be removed";
    EXPECT_EQ(fake.registry.values[run_value], program());
    EXPECT_EQ(messages(), std::vector<std::string>{"错误！（请使用管理员权限运行本程序）"});
}

TEST_F(AutostartTest, TheItemMenusPlaceholderSaysSoWithTheWindowOutOfTheWay) {
    start();
    fake.dialogs.shown.clear();
    app->run_command(Command::autostart_placeholder);
    EXPECT_EQ(messages(), std::vector<std::string>{"还没有填充代码！"});
    // This box is shown with the window hidden; the window is shown again once the box closes.
    EXPECT_FALSE(fake.dialogs.shown[0].window_visible);
    EXPECT_TRUE(fake.window.visible) << "and back afterwards";
    EXPECT_FALSE(probe().docking.dialog_active);
    EXPECT_EQ(fake.registry.values.count(run_value), 0u) << "nothing is written";
}

} // namespace
} // namespace korvane::testing
