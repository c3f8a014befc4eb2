/*
 * Tests for starting items and what surrounds a start. They cover plain opening with resolved
 * targets and arguments, working folders, elevated starts and the stored flag for them, which
 * failures get a message, the simulated run through a temporary shortcut, showing the target in
 * its folder, and the folder preview list with its size, place, entries and closing. Each test
 * drives the fixture's launcher through a context and reads back what the fake shell, dialogs,
 * window and files recorded.
 */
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
        // Drops any launcher from an earlier case so each loop case starts from a fresh launch on
        // the rewritten category file.
        app.reset();
        write_data("c.ini", sections);
        // The simulated run writes its temporary shortcut under "temp", which must exist for that
        // write.
        fake.files.make_directory(run_dir() + "\\temp");
        start("上次打开=c\r\n");
        // Dialogs from starting are forgotten so a test counts only the ones its own actions show.
        fake.dialogs.shown.clear();
        // Indexes start at 1, so this selects the first item.
        catalogue().selected_item = 1;
    }
    // An item with its icon file; the target need not exist.
    std::string entry(const std::string& name, const std::string& target, const std::string& arguments,
                      const std::string& icon_source = "null") {
        // The icon file named in the section is written so the item loads with its icon.
        write_data(name + ".png", "IMG" + name);
        return "[" + name + "]\r\n文件位置=" + target + "\r\n运行参数=" + arguments +
               "\r\n图标位置=" + icon_source + "\r\n图标hash=" + name + ".png\r\n";
    }
    std::string targets() const { return run_dir() + "\\targets\\"; }
    // The simulated run always uses this one file name, so a leftover from an earlier run lies at
    // the same path.
    std::string temp_shortcut() const { return run_dir() + "\\temp\\ZUBQD.lnk"; }
    bool preview_menu_visible() const { return probe().folder_preview.preview_offered; }
};

// --- opening ----------------------------------------------------------------------------------

TEST_F(LaunchingTest, OpeningHandsTheResolvedTargetAndItsParametersToTheShell) {
    // Each case pairs the stored arguments value with the parameters the shell is expected to
    // receive.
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
    // With two items, 0, -1 and 3 all fall outside the 1-based range, so none of them opens
    // anything.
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
    // Loading checked the target while it still existed; removing it now makes the start itself
    // find the file missing.
    fake.files.remove_file(targets() + "gone.exe");
    open_selected_item(launch_context());
    open_item_location(launch_context());
    EXPECT_TRUE(fake.shell.opened.empty());
    EXPECT_TRUE(fake.shell.shown_in_folder.empty());
    // One message for opening and one for the location, each with the item's name and full path.
    ASSERT_EQ(fake.dialogs.shown.size(), 2u);
    for (const auto& shown : fake.dialogs.shown) {
        EXPECT_EQ(shown.text, "丢失 项目所对应的文件不存在！\r\n" + targets() + "gone.exe");
        EXPECT_EQ(shown.title, "项目错误");
        EXPECT_EQ(shown.buttons, Buttons::ok);
        // Each message is shown while the window is hidden, and afterwards the window is visible
        // again and docking no longer counts a dialog as active.
        EXPECT_FALSE(shown.window_visible);
    }
    EXPECT_FALSE(probe().docking.dialog_active);
    EXPECT_TRUE(fake.window.visible);
}

// --- the folder it starts in, and as administrator ------------------------------------------

struct StartingTest : LaunchingTest {
    // An item's section with its flag key (before "图标hash", as the launcher writes it).
    std::string flagged(const std::string& name, const std::string& target, const std::string& flag) {
        write_data(name + ".png", "IMG" + name);
        return with_item_keys("", name,
                              {{item_keys::target, target},
                               {item_keys::arguments, "-x"},
                               {item_keys::icon_source, "null"},
                               {item_keys::always_elevated, flag},
                               {item_keys::icon_hash, name + ".png"}});
    }
    const ShellStart& only_start() const {
        EXPECT_EQ(fake.shell.starts.size(), 1u);
        return fake.shell.starts.back();
    }
};

// Each case makes its folder and file under the run directory and stores the target with the
// "##APP##" prefix, so the resolved path must match the made folder byte for byte.
TEST_F(StartingTest, ProgramsAndDocumentsStartInTheirOwnFolderAndSoDoTheirShortcuts) {
    // Folder names with spaces, and Chinese with a second byte of 0x5C.
    struct Case {
        const char* folder; // under the run directory
        const char* file;
    } cases[] = {
        {"targets", "a.exe"},
        {"My Tools", "read me.txt"},
        {"工具 乗", "程序.exe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        const std::string folder = run_dir() + "\\" + c.folder;
        fake.files.make_directory(folder);
        fake.files.write_all(folder + "\\" + c.file, "x");
        start_category(entry("a", std::string("##APP##") + c.folder + "\\" + c.file, "-q"));
        fake.shell.starts.clear();
        open_selected_item(launch_context());
        const ShellStart& start = only_start();
        EXPECT_EQ(start.verb, "open");
        EXPECT_EQ(start.file, folder + "\\" + c.file);
        EXPECT_EQ(start.parameters, "-q");
        // A start takes the folder without its trailing backslash, while the shortcut checked
        // below keeps it.
        EXPECT_EQ(start.working_directory, folder);
        EXPECT_FALSE(start.quiet) << "the shell tells its own failures of a plain start";
        fake.shell.written.clear();
        run_item_simulated(launch_context());
        ASSERT_EQ(fake.shell.written.size(), 1u);
        EXPECT_EQ(fake.shell.written[0].second.working_directory, folder + "\\") << "the shortcut's too";
    }
}

TEST_F(StartingTest, ATargetOf259BytesStartsInItsFolder) {
    // The path's length counted in bytes, as the launcher stores it.
    std::string folder = run_dir() + "\\" + std::string(100, 'd');
    fake.files.make_directory(folder);
    // The folder, one backslash, the name and ".exe" together come to 259 bytes, so the name gets
    // 259 minus the folder's length minus 5.
    const std::string file = std::string(259 - folder.size() - 1 - 4, 'f') + ".exe";
    ASSERT_GT(file.size(), 4u);
    fake.files.write_all(folder + "\\" + file, "x");
    ASSERT_EQ((folder + "\\" + file).size(), 259u);
    start_category(entry("long", folder + "\\" + file, "null"));
    open_selected_item(launch_context());
    EXPECT_EQ(only_start().file, folder + "\\" + file);
    EXPECT_EQ(only_start().working_directory, folder);
}

// The folder keeps everything before the target's last backslash, except that a drive root keeps
// its backslash. A UNC share keeps none, and a bare file name gives an empty folder.
TEST(WorkingFolder, IsTheFolderHoldingTheTargetAndADrivesRootWithItsBackslash) {
    struct Case {
        const char* target;
        const char* folder;
    } cases[] = {
        {"C:\\Program Files\\a.exe", "C:\\Program Files"},
        {"C:\\a.exe", "C:\\"}, // "C:" alone would be that drive's current folder
        {"\\\\server\\share\\a.exe", "\\\\server\\share"},
        {"C:\\工具 乗\\a.exe", "C:\\工具 乗"},
        {"a.exe", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(working_folder_of(c.target), c.folder);
    }
}

TEST_F(StartingTest, AsAdministratorProgramsTakeRunasAndDocumentsTheirProgramElevated) {
    // The fake shell offers verbs per extension and names an associated program per extension.
    // ".txt" has no "runas", so an elevated start of a document goes through its program.
    fake.shell.verbs[".exe"] = {"open", "runas"};
    fake.shell.verbs[".txt"] = {"open", "print"};
    fake.shell.programs[".txt"] = "C:\\windows\\notepad.exe";
    fake.files.make_directory(run_dir() + "\\box");
    const std::string folder = targets();
    struct Case {
        std::string stored;
        std::string verb, file, parameters;
    } cases[] = {
        {make_target("a.exe"), "runas", folder + "a.exe", "-x"},
        // The opener's own command line takes the document, whole, as one argument.
        {make_target("说 明 乗.txt"), "runas", "C:\\windows\\notepad.exe", "\"" + folder + "说 明 乗.txt\""},
        // No program to open it with: the shell is asked as it is, and says what is wrong.
        {make_target("x.unknown"), "runas", folder + "x.unknown", "-x"},
        // A folder opens as ever.
        {"##APP##box", "open", run_dir() + "\\box", "-x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        start_category(flagged("a", c.stored, "F"));
        fake.shell.starts.clear();
        open_selected_item_elevated(launch_context());
        const ShellStart& start = only_start();
        EXPECT_EQ(start.verb, c.verb);
        EXPECT_EQ(start.file, c.file);
        EXPECT_EQ(start.parameters, c.parameters);
        // Stripping the 7-byte "##APP##" prefix and putting the run directory in front gives the
        // item's own target. It must exist even when another program is the one started.
        EXPECT_EQ(start.must_exist, run_dir() + "\\" + c.stored.substr(7)) << "the item's own target";
        if (c.verb == "runas") {
            EXPECT_EQ(start.working_directory, run_dir() + "\\targets");
            EXPECT_TRUE(start.quiet) << "the launcher tells the failures of an elevated start";
        }
    }
}

// Only an exact "T" elevates. "t", "F" and an empty value all start with "open".
TEST_F(StartingTest, TheStoredFlagElevatesEveryStartOfTheItem) {
    fake.shell.verbs[".exe"] = {"open", "runas"};
    struct Case {
        const char* flag;
        const char* verb;
    } cases[] = {{"T", "runas"}, {"F", "open"}, {"t", "open"}, {"", "open"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        start_category(flagged("a", make_target("a.exe"), c.flag));
        fake.shell.starts.clear();
        // The three ways of starting an item all follow the stored flag.
        open_item(launch_context(), 1);                                 // a double click, Enter
        open_item_in(launch_context(), catalogue().category_path, "a"); // a search hit
        open_selected_item(launch_context());                           // "打开项目"
        ASSERT_EQ(fake.shell.starts.size(), 3u);
        for (const ShellStart& start : fake.shell.starts)
            EXPECT_EQ(start.verb, c.verb);
    }
}

TEST_F(StartingTest, OnlyFailuresOtherThanADeclinedPromptAreTold) {
    fake.shell.verbs[".exe"] = {"open", "runas"};
    struct Case {
        StartOutcome outcome;
        bool elevated;
        std::vector<std::string> told;
    } cases[] = {
        {StartOutcome::started, true, {}},
        {StartOutcome::cancelled, true, {}},
        {StartOutcome::failed, true, {"a\r\n拒绝访问。"}},
        {StartOutcome::failed, false, {}}, // the shell has told it already
    };
    for (const Case& c : cases) {
        // Outcome times two plus the elevated bit gives each case its own trace number.
        SCOPED_TRACE(static_cast<int>(c.outcome) * 2 + c.elevated);
        start_category(entry("a", make_target("a.exe"), "null"));
        // The fake shell returns this outcome and message for the target. When a message is shown,
        // it is the item's name, a line break, then the shell's message.
        fake.shell.failures[targets() + "a.exe"] = {c.outcome, "拒绝访问。"};
        if (c.elevated)
            open_selected_item_elevated(launch_context());
        else
            open_selected_item(launch_context());
        EXPECT_EQ(messages(), c.told);
        for (const auto& shown : fake.dialogs.shown) {
            EXPECT_EQ(shown.title, "项目错误");
            EXPECT_FALSE(shown.window_visible);
        }
    }
}

TEST_F(StartingTest, AnItemIsNotStartedAgainWhileItsStartIsUnderway) {
    fake.shell.verbs[".exe"] = {"open", "runas"};
    start_category(entry("a", make_target("a.exe"), "null") + entry("b", make_target("b.exe"), "null"));
    // Held starts stay pending until finished, just as a start waits while the elevation prompt is
    // unanswered.
    fake.shell.hold_starts = true; // the elevation prompt is up
    open_selected_item_elevated(launch_context());
    for (int repeat = 0; repeat < 5; ++repeat)
        open_item(launch_context(), 1); // Enter held down
    open_item(launch_context(), 2);
    EXPECT_EQ(fake.shell.starts.size(), 2u) << "one start of each item";
    fake.shell.finish_held_starts();
    open_item(launch_context(), 1);
    EXPECT_EQ(fake.shell.starts.size(), 3u) << "once answered, the item starts again";
    fake.shell.finish_held_starts();
}

TEST_F(StartingTest, TheItemMenuGreysBothAdministratorItemsForAFolderAndTicksTheStoredFlag) {
    // A folder target disables both administrator entries. A missing file keeps them enabled and
    // ticked by its stored flag, so only a folder target turns them off.
    fake.files.make_directory(run_dir() + "\\box");
    struct Case {
        std::string target;
        const char* flag;
        bool enabled, checked;
    } cases[] = {
        {make_target("a.exe"), "T", true, true},
        {make_target("a.exe"), "F", true, false},
        {"C:\\没有\\gone.exe", "T", true, true},
        {"##APP##box", "F", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target + c.flag);
        start_category(flagged("a", c.target, c.flag));
        app->sync_menus();
        const MenuModel& menus = probe().menus;
        for (const char* text : {menu_text::run_item_elevated, menu_text::always_run_elevated}) {
            ASSERT_NE(menus.find(MenuName::item, text), nullptr);
            EXPECT_EQ(menus.find(MenuName::item, text)->enabled, c.enabled) << text;
        }
        EXPECT_EQ(menus.checked(MenuName::item, menu_text::always_run_elevated), c.checked);
    }
}

TEST_F(StartingTest, TheCheckMarkIsStoredBeforeTheIconKeyAndMovesWithTheItem) {
    start_category(entry("a", make_target("a.exe"), "null") + entry("b", make_target("b.exe"), "null"));
    select("b");
    // The flag key is written with "T" just before the icon key of "b" only; section "a" is
    // rewritten unchanged.
    app->run_command(Command::toggle_always_elevated);
    EXPECT_EQ(read_data("c.ini"), entry("a", "##APP##targets\\a.exe", "null") +
                                      "[b]\r\n文件位置=##APP##targets\\b.exe\r\n运行参数=null\r\n"
                                      "图标位置=null\r\n管理员运行=T\r\n图标hash=b.png\r\n");
    select("b");
    // After the move the flag must still belong to "b": it is read back through the menu tick, and
    // toggling again stores "F" in the same place.
    app->run_command(Command::move_item_first);
    EXPECT_EQ(item_names(), (Names{"b", "a"}));
    select("b");
    app->sync_menus();
    EXPECT_TRUE(probe().menus.checked(MenuName::item, menu_text::always_run_elevated));
    app->run_command(Command::toggle_always_elevated);
    app->sync_menus();
    EXPECT_FALSE(probe().menus.checked(MenuName::item, menu_text::always_run_elevated));
    EXPECT_NE(read_data("c.ini").find("管理员运行=F\r\n图标hash=b.png\r\n"), std::string::npos);
}

// The text is wrapped in quotes. Backslashes that come just before a quote, or before the closing
// quote, are doubled, and a quote inside the text is escaped.
TEST(CommandLineArgument, QuotesTheTextWholeAsProgramsSplitTheirCommandLines) {
    struct Case {
        const char* text;
        const char* argument;
    } cases[] = {
        {"C:\\a.txt", "\"C:\\a.txt\""},
        {"C:\\My Files\\说 明.txt", "\"C:\\My Files\\说 明.txt\""},
        {"D:\\", "\"D:\\\\\""},       // a closing quote after a backslash would be taken as a quote
        {"a\"b", "\"a\\\"b\""},       // a quote inside, escaped
        {"a\\\"b", "\"a\\\\\\\"b\""}, // backslashes before a quote doubled, then the quote escaped
        {"C:\\乗", "\"C:\\乗\""},     // 乗's second byte is 0x5C, no backslash to double
        {"", "\"\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(command_line_argument(c.text), c.argument);
    }
}

// --- simulated run ----------------------------------------------------------------------------

TEST_F(LaunchingTest, TheSimulatedRunOpensATemporaryShortcutAndDeletesIt) {
    // The icon source carries "##APP##" and an index. The shortcut gets the resolved path with the
    // index kept.
    start_category(entry("a", make_target("a.exe"), "-v", "##APP##icons\\a.ico,2"));
    run_item_simulated(launch_context());
    ASSERT_EQ(fake.shell.written.size(), 1u);
    EXPECT_EQ(fake.shell.written[0].first, temp_shortcut());
    const ShortcutSpec& spec = fake.shell.written[0].second;
    EXPECT_EQ(spec.target, targets() + "a.exe");
    EXPECT_EQ(spec.working_directory, targets());
    EXPECT_EQ(spec.arguments, "-v");
    EXPECT_EQ(spec.icon_location, run_dir() + "\\icons\\a.ico,2");
    // The shell opens the temporary shortcut with no parameters, and the file is deleted once
    // opened.
    EXPECT_EQ(fake.shell.opened, (std::vector<std::pair<std::string, std::string>>{{temp_shortcut(), ""}}));
    EXPECT_FALSE(fake.files.exists(temp_shortcut()));
    EXPECT_TRUE(messages().empty());
}

TEST_F(LaunchingTest, TheSimulatedRunOfAMissingTargetPassesNullsAsNothingAndNoWorkingFolder) {
    start_category(entry("a", "C:\\没有\\gone.exe", "null"));
    run_item_simulated(launch_context());
    ASSERT_EQ(fake.shell.written.size(), 1u);
    EXPECT_EQ(fake.shell.written[0].second.arguments, "");
    EXPECT_EQ(fake.shell.written[0].second.icon_location, "");
    // Unlike an existing target, whose shortcut gets its folder with a trailing backslash, a
    // missing target gets an empty working folder. The shortcut is still written and opened
    // without a message.
    EXPECT_EQ(fake.shell.written[0].second.working_directory, "") << "its folder is gone: none";
    EXPECT_EQ(fake.shell.opened.size(), 1u);
    EXPECT_TRUE(messages().empty());
}

TEST_F(LaunchingTest, AnOldShortcutIsNeverOpenedWhenTheNewOneCannotBeWritten) {
    start_category(entry("a", make_target("a.exe"), "null"));
    // A shortcut left at the fixed temporary path must not be opened in place of the refused new
    // one. The test also checks it is removed.
    fake.files.write_all(temp_shortcut(), "left from before");
    fake.shell.refuse_shortcuts = true;
    run_item_simulated(launch_context());
    EXPECT_TRUE(fake.shell.opened.empty());
    EXPECT_FALSE(fake.files.exists(temp_shortcut()));
}

// --- file location ----------------------------------------------------------------------------

TEST_F(LaunchingTest, ExplorerSelectsTheTargetInItsFolder) {
    // A comma in the folder name and quotes in the file name must reach the shell unchanged as one
    // path.
    fake.files.make_directory(run_dir() + "\\My Tools, old");
    fake.files.make_directory(run_dir() + "\\My Tools, old\\sub");
    fake.files.write_all(run_dir() + "\\My Tools, old\\a \"b\".exe", "x");
    struct Case {
        const char* stored;
        const char* selected;
    } cases[] = {
        {"##APP##My Tools, old\\a \"b\".exe", "\\My Tools, old\\a \"b\".exe"},
        {"##APP##My Tools, old\\sub", "\\My Tools, old\\sub"}, // a folder, selected in its parent
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        start_category(entry("a", c.stored, "null"));
        fake.shell.shown_in_folder.clear();
        open_item_location(launch_context());
        EXPECT_EQ(fake.shell.shown_in_folder, (Names{run_dir() + c.selected}));
        EXPECT_TRUE(messages().empty());
    }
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
        // The trailing backslash is part of the remembered folder, as a right click leaves it.
        probe().folder_preview.preview_directory = folder() + "\\";
        probe().folder_preview.preview_offered = true;
        // The window sits at screen (100, 200), is 318 wide and 294 high, and the pointer is at
        // (300, 260), which is (200, 60) inside the window.
        fake.window.rect = {100, 200, 318, 294};
        fake.system.pointer = {300, 260};
    }
    // The expected entries follow the fake's listing order with folders left out, so the order is
    // the listing's and is not sorted.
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
    // The pointer is at x 200 in the window. Centring 300 pixels would end at 350, past 318, so
    // the list is shifted left to end at the window's edge.
    EXPECT_EQ(r.x, 318 - 300); // centred on the pointer it would stick out: moved inside the window
    // The list's top sits 25 pixels above the pointer's window-relative y of 60.
    EXPECT_EQ(r.y, 260 - 200 - 25);
    EXPECT_GT(r.height, 0);
    EXPECT_LE(r.y + r.height, 294); // inside the window
}

// At 200 % the list is twice as wide, its rows twice as high, and the pointer twice as far
// into it; it stays inside the window.
TEST_F(PreviewTest, TheListIsMeasuredAtTheWindowsScale) {
    start_with_folder({"甲.txt", "乙.txt"});
    probe().scale = DisplayScale{192};
    // The pointer at (500, 400) is (400, 200) inside the window. The doubled width of 240 centres
    // at 280, the top is 50 above 200, and two 32-pixel rows plus 8 make the height.
    fake.window.rect = {100, 200, 636, 588};
    fake.system.pointer = {500, 400};
    preview_item_contents(launch_context());
    ASSERT_TRUE(fake.window.preview_shown);
    EXPECT_EQ(fake.window.preview_rect, (Rect{400 - 120, 200 - 50, 240, 2 * 32 + 8}));

    fake.system.pointer = {500, 780}; // near the window's bottom: the list ends there
    preview_item_contents(launch_context());
    // Here the pointer is 580 into the window, so the top is at 530 and the height is cut to the
    // 58 pixels left above the window's bottom.
    EXPECT_EQ(fake.window.preview_rect.height, 588 - (780 - 200 - 50));
}

TEST_F(PreviewTest, ShortNamesAndAnEmptyFolderGiveTheNarrowestList) {
    for (const std::vector<std::string>& files :
         {std::vector<std::string>{"eighteen_bytes.txt"}, std::vector<std::string>{}}) {
        SCOPED_TRACE(files.size());
        // start_with_folder only adds files, so the previous case's files are removed first to
        // leave the folder empty or holding just the one name.
        fake.files.make_directory(folder());
        for (const auto& e : fake.files.list_directory(folder() + "\\"))
            fake.files.remove_file(folder() + "\\" + e.name);
        start_with_folder(files);
        preview_item_contents(launch_context());
        EXPECT_EQ(fake.window.preview_entries, files);
        EXPECT_EQ(fake.window.preview_rect.width, 120);
        // The pointer's window x of 200, less half of the 120-pixel width, gives 140.
        EXPECT_EQ(fake.window.preview_rect.x, 300 - 100 - 60);
    }
}

TEST_F(PreviewTest, WithoutSelectionOrFolderNothingIsShown) {
    start_with_folder({"a.txt"});
    // Selection 0 means no item is selected, and an empty remembered folder means no preview was
    // offered. Each alone shows nothing.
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
    // Opening an entry gives the focus back to the main surface once.
    EXPECT_EQ(fake.window.surface_focused, focused + 1);
    EXPECT_EQ(probe().folder_preview.preview_directory, "");

    app->on_preview_entry_opened("a b.txt"); // the folder is forgotten: nothing more opens
    EXPECT_EQ(fake.shell.opened.size(), 1u);
}

TEST_F(PreviewTest, OnlyBareFileNamesOfTheFolderAreOpened) {
    start_with_folder({"a.txt"});
    preview_item_contents(launch_context());
    // Empty names, parent references, names with a backslash and absolute paths all open nothing,
    // and the remembered folder is kept.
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
    // The preview rect is relative to the window, so the window's screen origin is added to
    // compare it with the pointer.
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
        // The pointer goes back to its start position so the next case reopens the list in the
        // same place.
        fake.system.pointer = {300, 260};
    }
}

} // namespace
