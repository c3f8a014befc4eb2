#include "usage/usage.h"

#include "catalogue/categories.h"
#include "settings/leftover_files.h"
#include "support/launcher_fixture.h"
#include "window/typing.h"

using namespace korvane;
using namespace korvane::testing;

namespace {

using Names = std::vector<std::string>;

// Two categories; "工具" is open. 微信 and 无线 both spell "wx" from their first character.
struct UsageTest : LauncherFixture {
    void SetUp() override {
        write_data("工具.ini",
                   entry("无线", "wifi.exe") + entry("微信", "wechat.exe") + entry("记事本", "notepad.exe"));
        write_data("游戏.ini", entry("扫雷", "mine.exe"));
        start("上次打开=工具\r\n类别=工具#@#@#游戏#@#@#\r\n");
        give_canvases();
    }
    std::string entry(const std::string& name, const std::string& program) {
        write_data(name + ".png", "IMG" + name);
        return item(name, make_target(program), name + ".png");
    }
    void type(const std::string& text) { app->on_surface_text(text); }
    void press(SurfaceKey key) { app->on_surface_key(key); }
    Names found() const { return fields(probe().search.grid.items, &Item::name); }
    std::string target(const std::string& program) const { return run_dir() + "\\targets\\" + program; }
    // Starts the item of the open category by a double click on it.
    void double_click(const std::string& name) {
        ASSERT_TRUE(select(name));
        app->on_surface_double_click(0, 0, 0);
    }
    // Types the text, then starts the item found `right` steps from the first with Enter, and
    // ends the search.
    void start_from_search(const std::string& text, const std::string& expected_first, int right) {
        type(text);
        ASSERT_FALSE(found().empty());
        ASSERT_EQ(found().front(), expected_first);
        for (int i = 0; i < right; ++i)
            press(SurfaceKey::right);
        press(SurfaceKey::enter);
        press(SurfaceKey::escape);
    }
};

TEST_F(UsageTest, AnItemStartedFromATextComesFirstForItNextTimeAheadOfOneStartedMore) {
    type("wx");
    EXPECT_EQ(found(), (Names{"无线", "微信"})) << "never started: in stored order";
    press(SurfaceKey::escape);

    for (int i = 0; i < 3; ++i)
        double_click("无线"); // started more
    start_from_search("wx", "无线", 0);
    start_from_search("wx", "无线", 1); // 微信, once from "wx"
    start_from_search("wx", "无线", 1); // each once from "wx": the score decides; 微信 again
    type("wx");
    EXPECT_EQ(found(), (Names{"微信", "无线"})) << "started twice from \"wx\"";
    EXPECT_EQ(probe().search.selected, 1);
    press(SurfaceKey::escape);
    type("w");
    EXPECT_EQ(found(), (Names{"无线", "微信"})) << "for another text the score alone counts";
    press(SurfaceKey::escape);

    EXPECT_EQ(item_names(), (Names{"无线", "微信", "记事本"})) << "the category's own order stays";
}

TEST_F(UsageTest, TheFileIsWrittenAfterTheStartAtMostOnceASecondAndReadByTheNextRun) {
    double_click("微信");
    EXPECT_EQ(fake.shell.opened.size(), 1u);
    EXPECT_FALSE(data_exists(usage_file_name)) << "the start goes to the shell before any write";
    fake.timers.advance(999);
    EXPECT_FALSE(data_exists(usage_file_name));
    double_click("微信");
    fake.timers.advance(1);
    const std::string written = read_data(usage_file_name);
    EXPECT_NE(written.find("文件位置=##APP##targets\\wechat.exe\r\n分数=2.000000,"), std::string::npos)
        << written;
    EXPECT_EQ(read_data("工具.ini").find("分数"), std::string::npos) << "the category file is left alone";

    double_click("微信");
    fake.timers.advance(500);
    EXPECT_EQ(read_data(usage_file_name), written) << "the next write waits its second";
    fake.timers.advance(500);
    EXPECT_NE(read_data(usage_file_name), written);

    // The next run starts from what this one stored; the sweep and the tabs leave the file be.
    fake.timers.advance(1000);
    start("上次打开=工具\r\n类别=工具#@#@#游戏#@#@#\r\n");
    give_canvases();
    EXPECT_TRUE(data_exists(usage_file_name));
    EXPECT_EQ(tab_names(), (Names{"工具", "游戏"}));
    EXPECT_EQ(remove_leftover_temporaries(fake.files, DataFolder(run_dir())), 0);
    type("wx");
    EXPECT_EQ(found(), (Names{"微信", "无线"}));
}

TEST_F(UsageTest, ABadUsageFileNeverStopsAStartAndIsWrittenAnewEmpty) {
    const std::string bad[] = {std::string(10u << 20, '\x9C'), "[项目1]\r\n分数=garbage\r\n"};
    for (const std::string& bytes : bad) {
        SCOPED_TRACE(bytes.size());
        write_data(usage_file_name, bytes);
        fake.timers.advance(1000); // the launcher before ends its work before it goes
        start("上次打开=工具\r\n类别=工具#@#@#游戏#@#@#\r\n");
        give_canvases();
        type("wx");
        EXPECT_EQ(found(), (Names{"无线", "微信"}));
        press(SurfaceKey::enter);
        EXPECT_EQ(fake.shell.opened.back().first, target("wifi.exe"));
        fake.timers.advance(1000);
        const std::string now = read_data(usage_file_name);
        EXPECT_LT(now.size(), 500u);
        EXPECT_NE(now.find("wifi.exe"), std::string::npos);
        press(SurfaceKey::escape);
    }
    // Missing, and the data folder refusing the write: the start goes on all the same.
    fake.files.remove_file(data_path(usage_file_name));
    double_click("记事本");
    EXPECT_EQ(fake.shell.opened.back().first, target("notepad.exe"));
}

TEST_F(UsageTest, TheLastStartsAreWrittenWhenTheWindowGoes) {
    double_click("微信");
    app->on_destroying();
    EXPECT_TRUE(data_exists(usage_file_name));
}

} // namespace
