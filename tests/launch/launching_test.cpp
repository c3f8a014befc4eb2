#include "launch/launching.h"

#include <algorithm>
#include <memory>

#include "support/launcher_fixture.h"
#include "window/docking.h"

using namespace korvane;
using namespace korvane::testing;

namespace {

using Names = std::vector<std::string>;

struct LaunchingTest : LauncherFixture {
    // Category "c" holding `sections`, opened at start, with the first item selected.
    void start_category(const std::string& sections) {
        app.reset();
        write_data("c.ini", sections);
        fake.files.make_directory(run_dir() + "\\temp");
        start("上次打开=c\r\n");
        fake.dialogs.shown.clear();
        catalogue().selected_item = 1;
    }
    // An item with its icon file; the target need not exist.
    std::string entry(const std::string& name, const std::string& target, const std::string& arguments,
                      const std::string& icon_source = "null") {
        write_data(name + ".png", "IMG" + name);
        return "[" + name + "]\r\n文件位置=" + target + "\r\n运行参数=" + arguments +
               "\r\n图标位置=" + icon_source + "\r\n图标hash=" + name + ".png\r\n";
    }
    std::string targets() const { return run_dir() + "\\targets\\"; }
    std::string temp_shortcut() const { return run_dir() + "\\temp\\ZUBQD.lnk"; }
    bool preview_menu_visible() const { return probe().folder_preview.preview_offered; }
};

// --- opening ----------------------------------------------------------------------------------

TEST_F(LaunchingTest, OpeningHandsTheResolvedTargetAndItsParametersToTheShell) {
    struct Case {
        const char* arguments;
        const char* parameters;
    } cases[] = {
        {"null", ""},
        {"", ""},
        {"-a \"b c\"", "-a \"b c\""},
        {"NULL", "NULL"}, // only exactly "null" means none
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        start_category(entry("a", make_target("a.exe"), c.arguments));
        fake.shell.opened.clear();
        open_selected_item(launch_context());
        EXPECT_EQ(fake.shell.opened,
                  (std::vector<std::pair<std::string, std::string>>{{targets() + "a.exe", c.parameters}}));
        EXPECT_TRUE(messages().empty());
    }
}

TEST_F(LaunchingTest, ADoubleClickOpensTheItemAtItsIndexAndNoOtherIndexOpensAnything) {
    start_category(entry("a", make_target("a.exe"), "null") + entry("b", make_target("b.exe"), "-b"));
    for (int index : {0, -1, 3})
        open_item(launch_context(), index);
    EXPECT_TRUE(fake.shell.opened.empty());
    open_item(launch_context(), 2);
    EXPECT_EQ(fake.shell.opened,
              (std::vector<std::pair<std::string, std::string>>{{targets() + "b.exe", "-b"}}));
}

TEST_F(LaunchingTest, AMissingTargetIsToldWithTheItemsNameAndPath) {
    // The target went away after loading.
    const std::string target = make_target("gone.exe");
    start_category(entry("丢失", target, "null"));
    fake.files.remove_file(targets() + "gone.exe");
    open_selected_item(launch_context());
    open_item_location(launch_context());
    EXPECT_TRUE(fake.shell.opened.empty());
    EXPECT_TRUE(fake.shell.started.empty());
    ASSERT_EQ(fake.dialogs.shown.size(), 2u);
    for (const auto& shown : fake.dialogs.shown) {
        EXPECT_EQ(shown.text, "丢失 项目所对应的文件不存在！\r\n" + targets() + "gone.exe");
        EXPECT_EQ(shown.title, "项目错误");
        EXPECT_EQ(shown.buttons, Buttons::ok);
        EXPECT_FALSE(shown.window_visible);
    }
    EXPECT_FALSE(probe().docking.dialog_active);
    EXPECT_TRUE(fake.window.visible);
}

// --- simulated run ----------------------------------------------------------------------------

TEST_F(LaunchingTest, TheSimulatedRunOpensATemporaryShortcutAndDeletesIt) {
    start_category(entry("a", make_target("a.exe"), "-v", "##APP##icons\\a.ico,2"));
    run_item_simulated(launch_context());
    ASSERT_EQ(fake.shell.written.size(), 1u);
    EXPECT_EQ(fake.shell.written[0].first, temp_shortcut());
    const ShortcutSpec& spec = fake.shell.written[0].second;
    EXPECT_EQ(spec.target, targets() + "a.exe");
    EXPECT_EQ(spec.arguments, "-v");
    EXPECT_EQ(spec.icon_location, run_dir() + "\\icons\\a.ico,2");
    EXPECT_EQ(fake.shell.opened, (std::vector<std::pair<std::string, std::string>>{{temp_shortcut(), ""}}));
    EXPECT_FALSE(fake.files.exists(temp_shortcut()));
    EXPECT_TRUE(messages().empty());
}

TEST_F(LaunchingTest, TheSimulatedRunPassesNullsAsNothingAndTellsNothingOfAMissingTarget) {
    start_category(entry("a", "C:\\没有\\gone.exe", "null"));
    run_item_simulated(launch_context());
    ASSERT_EQ(fake.shell.written.size(), 1u);
    EXPECT_EQ(fake.shell.written[0].second.arguments, "");
    EXPECT_EQ(fake.shell.written[0].second.icon_location, "");
    EXPECT_EQ(fake.shell.opened.size(), 1u);
    EXPECT_TRUE(messages().empty());
}

TEST_F(LaunchingTest, AnOldShortcutIsNeverOpenedWhenTheNewOneCannotBeWritten) {
    start_category(entry("a", make_target("a.exe"), "null"));
    fake.files.write_all(temp_shortcut(), "left from before");
    fake.shell.refuse_shortcuts = true;
    run_item_simulated(launch_context());
    EXPECT_TRUE(fake.shell.opened.empty());
    EXPECT_FALSE(fake.files.exists(temp_shortcut()));
}

// --- file location ----------------------------------------------------------------------------

TEST_F(LaunchingTest, ExplorerSelectsTheTargetQuotedWhole) {
    fake.files.make_directory(run_dir() + "\\My Tools, old");
    fake.files.make_directory(run_dir() + "\\My Tools, old\\sub");
    fake.files.write_all(run_dir() + "\\My Tools, old\\a b.exe", "x");
    struct Case {
        const char* stored;
        const char* selected;
    } cases[] = {
        {"##APP##My Tools, old\\a b.exe", "\\My Tools, old\\a b.exe"},
        {"##APP##My Tools, old\\sub", "\\My Tools, old\\sub"}, // a folder, selected in its parent
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        start_category(entry("a", c.stored, "null"));
        fake.shell.started.clear();
        open_item_location(launch_context());
        EXPECT_EQ(fake.shell.started,
                  (Names{"\"C:\\windows\\explorer.exe\" /select, \"" + run_dir() + c.selected + "\""}));
        EXPECT_TRUE(messages().empty());
    }
}

TEST_F(LaunchingTest, ATargetHoldingAQuoteIsNotHandedToExplorer) {
    // Such a name cannot be a Windows file; here it is one, and would end the quoting early.
    const std::string stored = make_target("a\" /root,\"C:\\x.exe");
    start_category(entry("a", stored, "null"));
    open_item_location(launch_context());
    EXPECT_TRUE(fake.shell.started.empty());
    EXPECT_EQ(messages().size(), 1u);
}

// --- folder preview ---------------------------------------------------------------------------

TEST(PreviewListWidth, GrowsWithTheLongestNameBetween120And300Pixels) {
    struct Case {
        int longest, width;
    } cases[] = {{0, 120},  {18, 120}, {19, 120}, {20, 126}, {30, 188},
                 {48, 299}, {49, 300}, {60, 300}, {500, 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.longest);
        EXPECT_EQ(preview_list_width(c.longest), c.width);
    }
}

struct PreviewTest : LaunchingTest {
    std::string folder() const { return run_dir() + "\\box"; }
    // A folder item "box" whose right click has offered the preview.
    void start_with_folder(const std::vector<std::string>& files,
                           const std::vector<std::string>& folders = {}) {
        fake.files.make_directory(folder());
        for (const auto& f : files)
            fake.files.write_all(folder() + "\\" + f, "x");
        for (const auto& f : folders)
            fake.files.make_directory(folder() + "\\" + f);
        start_category(entry("box", "##APP##box", "null"));
        probe().folder_preview.preview_directory = folder() + "\\";
        probe().folder_preview.preview_offered = true;
        fake.window.rect = {100, 200, 318, 294};
        fake.system.pointer = {300, 260};
    }
    Names files_in_listing_order() const {
        Names names;
        for (const DirEntry& e : fake.files.list_directory(folder() + "\\"))
            if (!e.is_directory) names.push_back(e.name);
        return names;
    }
};

TEST_F(PreviewTest, ListsTheFilesOfTheFolderButNoFoldersAtThePointer) {
    const std::string long_name = std::string(56, 'n') + ".txt"; // 60 bytes
    start_with_folder({"甲.txt", long_name, "readme"}, {"子目录"});
    preview_item_contents(launch_context());
    ASSERT_TRUE(fake.window.preview_shown);
    EXPECT_EQ(fake.window.preview_entries, files_in_listing_order());
    EXPECT_EQ(fake.window.preview_entries.size(), 3u);
    const Rect r = fake.window.preview_rect;
    EXPECT_EQ(r.width, 300);
    EXPECT_EQ(r.x, 318 - 300); // centred on the pointer it would stick out: moved inside the window
    EXPECT_EQ(r.y, 260 - 200 - 25);
    EXPECT_GT(r.height, 0);
    EXPECT_LE(r.y + r.height, 294); // inside the window
}

// At 200 % the list is twice as wide, its rows twice as high, and the pointer twice as far
// into it; it stays inside the window.
TEST_F(PreviewTest, TheListIsMeasuredAtTheWindowsScale) {
    start_with_folder({"甲.txt", "乙.txt"});
    probe().scale = DisplayScale{192};
    fake.window.rect = {100, 200, 636, 588};
    fake.system.pointer = {500, 400};
    preview_item_contents(launch_context());
    ASSERT_TRUE(fake.window.preview_shown);
    EXPECT_EQ(fake.window.preview_rect, (Rect{400 - 120, 200 - 50, 240, 2 * 32 + 8}));

    fake.system.pointer = {500, 780}; // near the window's bottom: the list ends there
    preview_item_contents(launch_context());
    EXPECT_EQ(fake.window.preview_rect.height, 588 - (780 - 200 - 50));
}

TEST_F(PreviewTest, ShortNamesAndAnEmptyFolderGiveTheNarrowestList) {
    for (const std::vector<std::string>& files :
         {std::vector<std::string>{"eighteen_bytes.txt"}, std::vector<std::string>{}}) {
        SCOPED_TRACE(files.size());
        fake.files.make_directory(folder());
        for (const auto& e : fake.files.list_directory(folder() + "\\"))
            fake.files.remove_file(folder() + "\\" + e.name);
        start_with_folder(files);
        preview_item_contents(launch_context());
        EXPECT_EQ(fake.window.preview_entries, files);
        EXPECT_EQ(fake.window.preview_rect.width, 120);
        EXPECT_EQ(fake.window.preview_rect.x, 300 - 100 - 60);
    }
}

TEST_F(PreviewTest, WithoutSelectionOrFolderNothingIsShown) {
    start_with_folder({"a.txt"});
    catalogue().selected_item = 0;
    preview_item_contents(launch_context());
    catalogue().selected_item = 1;
    probe().folder_preview.preview_directory.clear();
    preview_item_contents(launch_context());
    EXPECT_FALSE(fake.window.preview_shown);
}

TEST_F(PreviewTest, OpeningAnEntryOpensTheFileClosesTheListAndForgetsTheFolder) {
    start_with_folder({"a b.txt"});
    preview_item_contents(launch_context());
    const int focused = fake.window.surface_focused;
    app->on_preview_entry_opened("a b.txt");
    EXPECT_EQ(fake.shell.opened,
              (std::vector<std::pair<std::string, std::string>>{{folder() + "\\a b.txt", ""}}));
    EXPECT_FALSE(fake.window.preview_shown);
    EXPECT_FALSE(preview_menu_visible());
    EXPECT_EQ(fake.window.surface_focused, focused + 1);
    EXPECT_EQ(probe().folder_preview.preview_directory, "");

    app->on_preview_entry_opened("a b.txt"); // the folder is forgotten: nothing more opens
    EXPECT_EQ(fake.shell.opened.size(), 1u);
}

TEST_F(PreviewTest, OnlyBareFileNamesOfTheFolderAreOpened) {
    start_with_folder({"a.txt"});
    preview_item_contents(launch_context());
    for (const char* entry : {"", "..\\..\\x.exe", "..", "sub\\a.txt", "C:\\x.exe"})
        app->on_preview_entry_opened(entry);
    EXPECT_TRUE(fake.shell.opened.empty());
    EXPECT_EQ(probe().folder_preview.preview_directory, folder() + "\\");
}

TEST_F(PreviewTest, LosingTheFocusClosesTheListAndKeepsTheFolder) {
    start_with_folder({"a.txt"});
    preview_item_contents(launch_context());
    app->on_preview_focus_lost();
    EXPECT_FALSE(fake.window.preview_shown);
    EXPECT_FALSE(preview_menu_visible());
    EXPECT_EQ(probe().folder_preview.preview_directory, folder() + "\\");
}

TEST_F(PreviewTest, ThePollClosesTheListOnceThePointerLeavesIt) {
    start_with_folder({"a.txt"});
    preview_item_contents(launch_context());
    const Rect r = fake.window.preview_rect;
    const int left = 100 + r.x, top = 200 + r.y; // on the screen
    struct Case {
        Point pointer;
        bool open_after;
    } cases[] = {
        {{left, top}, true},
        {{left + r.width, top + r.height}, true},
        {{left + r.width + 1, top + 5}, false}, // still inside the window
        {{left + 5, top - 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pointer.x);
        preview_item_contents(launch_context());
        fake.system.pointer = c.pointer;
        poll_tick(window_context());
        EXPECT_EQ(fake.window.preview_shown, c.open_after);
        fake.system.pointer = {300, 260};
    }
}

} // namespace
