/*
 * Tests for writing shortcut files: how the single-file writer picks the file name and working
 * folder, that an existing shortcut is replaced, that the selected item's shortcut gets its stored
 * values resolved, and that a category gives one shortcut per item in a new folder. Each test
 * starts the fixture's launcher with category "c" open and checks what the fake shell recorded as
 * written, found by file name.
 */
#include "intake/shortcuts.h"

#include "support/launcher_fixture.h"

using namespace korvane;
using namespace korvane::testing;

namespace {

struct ShortcutTest : LauncherFixture {
    // Writes the category file "c.ini" with the given sections, then starts the launcher with a
    // settings line naming "c" so that category is open from the start.
    void start_category(const std::string& sections) {
        write_data("c.ini", sections);
        start("上次打开=c\r\n");
    }
    std::string out_dir() {
        fake.files.make_directory(run_dir() + "\\out");
        return run_dir() + "\\out";
    }
    // Finds the spec the fake shell recorded for exactly this file name, or null when none was
    // written under it.
    const ShortcutSpec* written(const std::string& file) {
        for (const auto& [name, spec] : fake.shell.written)
            if (name == file) return &spec;
        return nullptr;
    }
};

TEST_F(ShortcutTest, FileNamesGetTheirExtensionAndTargetsTheirWorkingFolder) {
    start_category("");
    const std::string x = out_dir();
    struct Case {
        std::string file, expected_file, target, working;
        bool written;
    } cases[] = {
        {x + "\\Item", x + "\\Item.lnk", "C:\\P\\tools\\x.exe", "C:\\P\\tools\\", true},
        {x + "\\Item.LNK", x + "\\Item.LNK", "C:\\a.txt", "C:\\", true},
        {x + "\\Bare", x + "\\Bare.lnk", "notepad.exe", "", false}, // no "\": nothing to point at
        {x + "\\Empty", x + "\\Empty.lnk", "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        fake.shell.written.clear();
        // Each case checks four things: ".lnk" is added unless the name already ends in it (".LNK"
        // is kept as given), the working folder is the target up to and including its last
        // backslash, and a target with no backslash writes nothing and returns false.
        EXPECT_EQ(write_shortcut(fake.files, fake.shell, c.file, c.target, "-a", "i.dll,2"), c.written);
        const ShortcutSpec* spec = written(c.expected_file);
        ASSERT_EQ(spec != nullptr, c.written);
        if (!spec) continue;
        EXPECT_EQ(spec->target, c.target);
        EXPECT_EQ(spec->working_directory, c.working);
        EXPECT_EQ(spec->arguments, "-a");
        EXPECT_EQ(spec->icon_location, "i.dll,2");
    }
}

TEST_F(ShortcutTest, AnExistingShortcutIsReplaced) {
    start_category("");
    std::string file = out_dir() + "\\s.lnk";
    fake.files.write_all(file, "old");
    // The old file is there and the shell then refuses the new shortcut, so the old shortcut is
    // gone even though the write failed.
    fake.shell.refuse_shortcuts = true;
    EXPECT_FALSE(write_shortcut(fake.files, fake.shell, file, "C:\\t.exe", "", ""));
    EXPECT_FALSE(fake.files.exists(file));
}

TEST_F(ShortcutTest, TheSelectedItemsShortcutResolvesTheRunDirectoryAndNone) {
    start_category(
        "[工具]\r\n文件位置=##APP##tools\\x.exe\r\n运行参数=null\r\n图标位置=null\r\n图标hash=a.ico\r\n"
        "[带参]\r\n文件位置=C:\\y.exe\r\n运行参数=-q\r\n图标位置=##APP##i.dll,4\r\n图标hash=a.ico\r\n");
    std::string out = out_dir();
    catalogue().items = {Item{"工具"}, Item{"带参"}};
    // The chooser answers in turn: the plain folder, then an empty answer that stands for a
    // cancel, then the folder with a trailing backslash, which must not give a doubled separator
    // in the file name.
    fake.dialogs.folders_chosen = {out, "", out + "\\"};
    catalogue().selected_item = 1;
    // Item indexes start at 1, so this is the first item. Its "##APP##" prefix resolves to the run
    // directory, and "null" arguments and icon source become empty.
    make_item_shortcut(intake_context());
    const ShortcutSpec* spec = written(out + "\\工具.lnk");
    ASSERT_NE(spec, nullptr);
    EXPECT_EQ(spec->target, run_dir() + "\\tools\\x.exe");
    EXPECT_EQ(spec->working_directory, run_dir() + "\\tools\\");
    EXPECT_EQ(spec->arguments, "");
    EXPECT_EQ(spec->icon_location, "");
    EXPECT_EQ(fake.dialogs.folder_prompts, std::vector<std::string>{"请选择保存目录："});

    catalogue().selected_item = 2;
    make_item_shortcut(intake_context()); // cancelled
    EXPECT_EQ(fake.shell.written.size(), 1u);
    make_item_shortcut(intake_context()); // a folder given with its "\"
    spec = written(out + "\\带参.lnk");
    ASSERT_NE(spec, nullptr);
    EXPECT_EQ(spec->arguments, "-q");
    EXPECT_EQ(spec->icon_location, run_dir() + "\\i.dll,4");

    catalogue().selected_item = 0;
    make_item_shortcut(intake_context());
    EXPECT_EQ(fake.dialogs.folder_prompts.size(), 3u); // nothing selected: no chooser
}

TEST_F(ShortcutTest, BulkShortcutsGoToAFolderNamedAfterTheCategoryOnlyOnce) {
    write_data("a.ico", "IMG");
    write_data("b.ico", "IMG");
    start_category("[a]\r\n文件位置=C:\\a.exe\r\n运行参数=null\r\n图标hash=a.ico\r\n"
                   "[..\\..\\evil]\r\n文件位置=C:\\b.txt\r\n图标hash=b.ico\r\n");
    std::string out = out_dir();
    // The same folder is chosen for both runs, so the first run makes "out\c" and the second finds
    // it already there.
    fake.dialogs.folders_chosen = {out, out};
    make_category_shortcuts(intake_context());
    EXPECT_TRUE(fake.files.is_directory(out + "\\c"));
    EXPECT_NE(written(out + "\\c\\a.lnk"), nullptr);
    // A section name that would climb out of the folder is made a plain file name.
    EXPECT_NE(written(out + "\\c\\.._.._evil.lnk"), nullptr);
    EXPECT_EQ(fake.shell.written.size(), 2u);

    // Making the folder fails because it exists. The message names it, and no further shortcut is
    // written, so the count stays at two.
    make_category_shortcuts(intake_context());
    EXPECT_EQ(messages(),
              std::vector<std::string>{out + "\\c" + "  目录创建失败！\r\n请检查是否存在重名文件夹"});
    EXPECT_EQ(fake.shell.written.size(), 2u);
}

} // namespace
