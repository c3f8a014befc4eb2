/*
 * Tests that the launcher's start reads its settings file into options, column count, menu check
 * marks, caption, reminder sound and background colour, and falls back to defaults on malformed
 * values. They also cover settings writes and the icon cache preloaded from the data folder. Each
 * test writes the files first and then starts the launcher, so everything it checks comes from the
 * start's own reading; probe() exposes the launcher's state after that start.
 */
#include "launcher/launcher.h"

#include "support/launcher_fixture.h"

using namespace korvane;
using namespace korvane::testing;

namespace {

struct SettingsFixture : LauncherFixture {
    // Starts on a settings file of exactly these bytes.
    void start_with(const std::string& settings) {
        // The file must exist before start(), since the settings are read only while the launcher
        // starts.
        fake.folder.write("data/data.s", settings);
        start();
    }
    bool display_checked(const char* item) const { return probe().menus.checked(MenuName::display, item); }
    bool settings_checked(const char* item) const { return probe().menus.checked(MenuName::settings, item); }
};

TEST_F(SettingsFixture, StoredDisplaySettingsSetStateAndCheckMarks) {
    // Every line ends in CRLF, and each key here matches one expectation below, in order.
    start_with("[类别数据]\r\n图片大小=32\r\n横向图标列数=1\r\n项目显示长度=10\r\n声音=T\r\n"
               "关闭窗口时隐藏=T\r\n自动后台隐藏=T\r\n热键呼出在鼠标位置=T\r\n标题=我的工具\r\n"
               "提醒音=3\r\n背景颜色=255\r\n");
    EXPECT_EQ(probe().options.icon_size, 32);
    EXPECT_TRUE(display_checked(menu_text::icon_size_32));
    EXPECT_FALSE(display_checked(menu_text::icon_size_64));
    EXPECT_EQ(probe().catalogue.column_count, 1);
    EXPECT_TRUE(display_checked(menu_text::one_column));
    EXPECT_FALSE(display_checked(menu_text::two_columns));
    EXPECT_EQ(probe().options.label_length, 10);
    EXPECT_TRUE(settings_checked(menu_text::sound_off));
    EXPECT_TRUE(settings_checked(menu_text::hide_on_close));
    EXPECT_TRUE(settings_checked(menu_text::auto_hide));
    EXPECT_TRUE(settings_checked(menu_text::hotkey_at_pointer));
    EXPECT_EQ(fake.window.caption_text, "我的工具");
    EXPECT_EQ(probe().reminders.sound, 3);
    EXPECT_EQ(probe().colors.back_color, 255u);
}

TEST_F(SettingsFixture, ColumnCountsAndArrangementsCheckTheirItems) {
    struct Case {
        const char* settings;
        const char* checked;
        const char* unchecked;
    } cases[] = {
        {"横向图标列数=3\r\n", menu_text::three_columns, menu_text::two_columns},
        {"横向图标列数=7\r\n", menu_text::custom_column_count, menu_text::two_columns},
        {"横向图标列数=0\r\n", menu_text::two_columns, menu_text::custom_column_count},
        {"自动竖排=T\r\n", menu_text::auto_vertical, menu_text::two_columns},
        // both on: the horizontal arrangement wins because it is applied last
        {"自动竖排=T\r\n自动横排=T\r\n", menu_text::auto_horizontal, menu_text::auto_vertical},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        start(c.settings);
        EXPECT_TRUE(display_checked(c.checked));
        EXPECT_FALSE(display_checked(c.unchecked));
    }
}

TEST_F(SettingsFixture, GarbageSettingsFallBackToTheDefaults) {
    // Stray bytes before the section, LF endings, a non-number, a zero, a lowercase t, a 1 for a
    // flag, an empty colour, a count too large for int and a non-number width all go in one file.
    start_with("\x01\xff garbage\n[类别数据]\n图片大小=abc\n项目显示长度=0\n声音=t\n自动后台隐藏=1\n"
               "背景颜色=\n横向图标列数=99999999999999\n[窗口数据]\n宽=xyz");
    EXPECT_EQ(probe().options.icon_size, 0) << "a non-number icon size reads as 0, as stored";
    EXPECT_FALSE(display_checked(menu_text::icon_size_64));
    // A zero label length is replaced by the default of 16, unlike the icon size.
    EXPECT_EQ(probe().options.label_length, 16);
    EXPECT_FALSE(settings_checked(menu_text::sound_off)) << "only an exact T or F counts";
    EXPECT_FALSE(settings_checked(menu_text::auto_hide));
    EXPECT_EQ(probe().colors.back_color, 13796652u);
    // A column count too large for any preset is shown as custom rather than rejected.
    EXPECT_TRUE(display_checked(menu_text::custom_column_count));
    EXPECT_EQ(fake.window.caption_text, "Korvane V3.5");
}

TEST_F(SettingsFixture, WritesCreateTheFileAndLeaveOtherKeysAlone) {
    start_with("[类别数据]\r\n图片大小=48\r\n");
    probe().settings.write("类别数据", "声音", "T");
    // The new key is appended at the end of its section with the file's CRLF ending, and the
    // existing key keeps its place.
    EXPECT_EQ(fake.folder.read("data/data.s"), "[类别数据]\r\n图片大小=48\r\n声音=T\r\n");
    EXPECT_EQ(probe().settings.read("类别数据", "图片大小"), "48");
    EXPECT_EQ(probe().settings.read("类别数据", "missing"), "");
}

TEST_F(SettingsFixture, IconCacheIsPreloadedFromTheDataFolderAndItsSubfolders) {
    fake.folder.write("data/AA.ICO", "ico-a");
    fake.folder.write("data/b.png", "png-b");
    fake.folder.write("data/sub/c.ico", "ico-c");
    fake.folder.write("data/.hidden/d.ico", "ico-d");
    fake.folder.write("data/e.bmp", "bmp-e");
    start_with("");
    const auto& names = probe().icons.names();
    // Names are stored lowercased. All .ico files come first, the subfolder's included, then .png,
    // and the .bmp file is not preloaded.
    ASSERT_EQ(names, (std::vector<std::string>{"aa.ico", "c.ico", "b.png"}));
    // Lookups ignore case, so this mixed-case name finds the preloaded aa.ico.
    EXPECT_EQ(probe().icons.bytes("Aa.Ico"), "ico-a");
    EXPECT_EQ(probe().icons.bytes("d.ico"), "") << "a folder starting with a dot is not searched";
    EXPECT_EQ(probe().icons.bytes("e.bmp"), "bmp-e") << "other files are loaded on demand";
    // An on-demand load appends its name after the preloaded ones.
    EXPECT_EQ(probe().icons.names().back(), "e.bmp");
}

TEST_F(SettingsFixture, AnOversizedIconFileIsSkippedAndTheStartGoesOn) {
    // Nine MiB of filler, big enough to be skipped at preload without stopping the start.
    fake.folder.write("data/huge.ico", std::string(9u << 20, 'x'));
    fake.folder.write("data/small.ico", "IMG");
    start_with("");
    EXPECT_EQ(probe().icons.bytes("huge.ico"), "");
    EXPECT_EQ(probe().icons.picture("huge.ico", 32, fake.window.image_loader), nullptr);
    EXPECT_EQ(fake.window.image_loader.loads, 0) << "too large to be read at all";
    // The small file still loads, which shows the start went on past the oversized one.
    EXPECT_NE(probe().icons.picture("small.ico", 32, fake.window.image_loader), nullptr);
}

} // namespace
