/*
 * Drives the launcher end to end through LauncherFixture to check how dropped or chosen files
 * become items. Each path is sorted by kind (folder, program, picture, shortcut or other file). A
 * section with keys in a fixed order goes into the open category's ini file, and an icon file
 * named by icon_hash of the item name goes into the data folder. Each test fills the shell,
 * registry, dialog and file tables under fake before dropping, then reads messages() and
 * read_data() to see what the user was told and what reached disk. IconFileTest adds
 * RecordingFiles to check that each icon file is written once, before the category file.
 */
#include "intake/drops.h"

#include <functional>

#include "core/ini.h"
#include "core/sounds.h"
#include "intake/icon_extraction.h"
#include "intake/icon_files.h"
#include "intake/recording_files.h"
#include "settings/save_failure.h"
#include "support/launcher_fixture.h"
#include "window/layout.h"

using namespace korvane;
using namespace korvane::testing;

namespace {

using Names = std::vector<std::string>;

// A picture of one colour, as the shell draws icons.
image::Pixels plain_picture(int side, std::uint32_t argb) {
    image::Pixels p;
    p.width = p.height = side;
    // The side is cast before multiplying, so the pixel count is computed in size_t and not in
    // int.
    p.argb.assign(static_cast<size_t>(side) * side, argb);
    return p;
}

// An icon group as the shell hands it out: one 24-bit image.
std::string icon_group_bytes(int side = 16) {
    // Every shell group in these tests is made by this function, so expectations can recompute the
    // same bytes with reduce_icon_bytes instead of spelling them out.
    return encode_icon_from_pixels(plain_picture(side, image::make_argb(10, 20, 30)), 0xFFFFFF);
}

// An icon file whose second image is a PNG.
std::string icon_group_with_png() {
    // The eight-byte PNG signature followed by filler; the signature alone is what marks the image
    // as a PNG.
    std::string png = std::string("\x89PNG\r\n\x1A\n", 8) + "rest of a png";
    // ICO header, little-endian: reserved 0, type 1 for an icon, then a count of two images.
    std::string ico("\0\0\1\0\2\0", 6);
    auto entry = [](int side, std::uint32_t size, std::uint32_t offset) {
        std::string e(16, '\0');
        // A 16-byte directory entry: width and height bytes (0 means 256 in the format), 1 plane
        // at offset 4 and 32 bits per pixel at offset 6, then the image size at 8 and its offset
        // at 12, both little-endian.
        e[0] = static_cast<char>(side), e[1] = static_cast<char>(side), e[4] = 1, e[6] = 32;
        for (int i = 0; i < 4; ++i) {
            e[8 + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
            e[12 + i] = static_cast<char>((offset >> (8 * i)) & 0xFF);
        }
        return e;
    };
    std::string small(40, 'b');
    // The offsets follow the layout: 6 header bytes plus two 16-byte entries put the first image
    // at 38, and its 40 bytes put the PNG at 78.
    ico += entry(16, 40, 38) + entry(0, static_cast<std::uint32_t>(png.size()), 78);
    return ico + small + png;
}

struct AddingTest : LauncherFixture {
    std::string shell32() const { return fake.shell.system_dir + "shell32.dll"; }

    // Category "c" holding `sections`, opened, with the shell's stand-by icons in place.
    void start_category(const std::string& sections = "") {
        // The running launcher is dropped first, so the category file can be rewritten before a
        // new launcher reads it.
        app.reset();
        write_data("c.ini", sections);
        fake.files.make_directory(run_dir() + "\\temp");
        // The three stand-by groups get different sides (48, 40 and 32), so a test can tell from
        // an icon file's bytes which fallback it got.
        fake.shell.groups[{shell32(), standby_icon::generic}] = icon_group_bytes(48);
        fake.shell.groups[{shell32(), standby_icon::application}] = icon_group_bytes(40);
        fake.shell.groups[{shell32(), standby_icon::folder}] = icon_group_bytes(32);
        // The settings text makes c the category that is open at start.
        start("上次打开=c\r\n");
    }
    // A file outside the run directory (the drive of the dropped files).
    std::string outside(const std::string& relative, const std::string& bytes = "x") {
        fake.files.make_directory(run_dir() + "\\outside");
        std::string path = run_dir() + "\\outside\\" + relative;
        fake.files.write_all(path, bytes);
        return path;
    }
    std::string hash_of(const std::string& item_name) { return icon_hash(fake.clock, item_name); }
    // Each path is delivered as its own call carrying the total count and a 1-based position, as a
    // drop of several files arrives.
    void drop(const std::vector<std::string>& paths) {
        for (size_t i = 0; i < paths.size(); ++i)
            app->on_file_dropped(static_cast<int>(paths.size()), static_cast<int>(i + 1), {paths[i], ""});
    }
    std::string value(const std::string& section, const char* key) {
        return ini::read_value(read_data("c.ini"), section, key);
    }
    std::vector<std::string> keys_of(const std::string& section) {
        std::vector<std::string> keys;
        std::string text = read_data("c.ini");
        // The header is matched together with its CRLF, so keys are read only from a section of
        // exactly that name; a missing section gives an empty list.
        size_t at = text.find("[" + section + "]\r\n");
        if (at == std::string::npos) return keys;
        // Skips past the header line. Each following line, up to the next header or the end of the
        // text, contributes the part before '='.
        at = text.find("\r\n", at) + 2;
        while (at < text.size() && text[at] != '[') {
            size_t end = text.find("\r\n", at);
            std::string line = text.substr(at, end - at);
            keys.push_back(line.substr(0, line.find('=')));
            at = end + 2;
        }
        return keys;
    }
    // The item's icon file: a name in the data folder, present and not empty.
    std::string icon_file_of(const std::string& section) {
        // Reads the icon key and checks that it names something and that the data folder holds
        // non-empty bytes under that name; the name is returned so callers can compare it.
        std::string name = value(section, "图标hash");
        EXPECT_FALSE(name.empty()) << section;
        EXPECT_FALSE(read_data(name).empty()) << section << " " << name;
        return name;
    }
    std::vector<std::string> messages_starting(const std::string& prefix) {
        std::vector<std::string> found;
        for (const std::string& m : messages())
            if (m.rfind(prefix, 0) == 0) found.push_back(m);
        return found;
    }
};

using KeyList = std::vector<std::string>;
// The keys an item's section must hold, in order: targets that are not programs get two keys, and
// programs get a third key between them.
const KeyList target_icon{"文件位置", "图标hash"};
const KeyList program_keys{"文件位置", "运行参数", "图标hash"};

TEST_F(AddingTest, EachKindOfDroppedPathBecomesTheItemItsKindMakes) {
    start_category();
    fake.files.make_directory(run_dir() + "\\Tools");
    outside("x");
    // A folder with a dot in its name is still a folder, so its item keeps the whole name
    // my.games.
    fake.files.make_directory(run_dir() + "\\outside\\my.games");
    std::string program = outside("编辑器.exe");
    fake.shell.groups[{program, 1}] = icon_group_bytes(32);
    std::string photo = outside("photo.jpg");
    fake.shell.pictures[photo] = plain_picture(4, image::make_argb(200, 0, 0));
    std::string readme = outside("README");
    // The items keep drop order in the grid, and paths under the run directory are stored after
    // the ##APP## prefix, relative to that directory.
    drop({run_dir() + "\\Tools", run_dir() + "\\outside\\my.games", program, photo, readme});

    EXPECT_EQ(keys_of("Tools"), target_icon);
    EXPECT_EQ(value("Tools", "文件位置"), "##APP##Tools");
    EXPECT_EQ(icon_file_of("Tools"), hash_of("Tools") + ".ico");
    EXPECT_EQ(keys_of("my.games"), target_icon);
    EXPECT_EQ(value("my.games", "文件位置"), "##APP##outside\\my.games");

    EXPECT_EQ(keys_of("编辑器"), program_keys);
    // A program dropped without arguments stores the text null rather than an empty value.
    EXPECT_EQ(value("编辑器", "运行参数"), "null");
    EXPECT_EQ(icon_file_of("编辑器"), hash_of("编辑器") + ".ico");

    EXPECT_EQ(keys_of("photo"), target_icon);
    EXPECT_EQ(icon_file_of("photo"), hash_of("photo") + ".bmp");
    EXPECT_EQ(read_data(hash_of("photo") + ".bmp").size(), 196662u);

    EXPECT_EQ(keys_of("README"), target_icon);
    // A file with no extension and no registered type still gets an .ico file.
    EXPECT_EQ(icon_file_of("README"), hash_of("README") + ".ico");
    EXPECT_EQ(item_names(), (Names{"Tools", "my.games", "编辑器", "photo", "README"}));
}

TEST_F(AddingTest, FilesDroppedOnATabGoIntoThatCategoryWhichThenOpens) {
    write_data("d.ini", "");
    start_category();
    const std::string one = outside("one.txt"), two = outside("two.txt"), three = outside("three.txt");
    Point on_d, on_c;
    for (const Tab& tab : catalogue().tabs) {
        // A point 3 pixels inside a tab's click zone, at the current scale, stands for a drop on
        // that tab.
        const Zone z = tab_click_zone(probe().scale, tab);
        (tab.name == "d" ? on_d : on_c) = {z.x + 3, z.y + 3};
    }
    // The drop point comes with each file: both files go to d although c is open, and d becomes
    // the open category.
    app->on_file_dropped(2, 1, {one, "", on_d});
    app->on_file_dropped(2, 2, {two, "", on_d});
    EXPECT_EQ(ini::section_names(read_data("d.ini")), (Names{"one", "two"}));
    EXPECT_EQ(read_data("c.ini"), "");
    EXPECT_EQ(catalogue().current_category_name, "d");
    EXPECT_EQ(item_names(), (Names{"one", "two"}));

    // Dropped on the open category's tab, or on the grid, files join the open category.
    app->on_file_dropped(1, 1, {three, "", on_d});
    EXPECT_EQ(ini::section_names(read_data("d.ini")), (Names{"one", "two", "three"}));
    // All the messages shown, if any, are icon failures, so none of them reports a name clash for
    // three.
    EXPECT_EQ(messages_starting(intake_text::icon_failed).size(), messages().size()) << "no name clash";
}

TEST_F(AddingTest, AProgramSectionIsWrittenWithItsKeysInOrderAndTheIconReducedToOneImage) {
    start_category();
    std::string program = outside("app.exe");
    fake.shell.groups[{program, 1}] = icon_group_bytes(32);
    drop({program});
    std::string icon = hash_of("app") + ".ico";
    EXPECT_EQ(read_data("c.ini"),
              "[app]\r\n文件位置=##APP##outside\\app.exe\r\n运行参数=null\r\n图标hash=" + icon + "\r\n");
    std::string reduced = read_data(icon);
    EXPECT_TRUE(reduce_icon_bytes(icon_group_bytes(32)).bytes == reduced);
    // Byte 12 is the bits-per-pixel field of the first directory entry (6 header bytes plus offset
    // 6): the group holds a 24-bit image, yet the written entry says 32.
    EXPECT_EQ(reduced[12], 32); // the directory says 32 bits whatever the image holds
}

TEST_F(AddingTest, APngImageInTheIconGroupBecomesThePngCacheFile) {
    start_category();
    std::string program = outside("big.exe");
    fake.shell.groups[{program, 1}] = icon_group_with_png();
    drop({program});
    // When the group holds a PNG image, the cache file takes the .png extension and holds the PNG
    // itself, and no .ico is written beside it.
    EXPECT_EQ(value("big", "图标hash"), hash_of("big") + ".png");
    EXPECT_EQ(read_data(hash_of("big") + ".png").substr(0, 4), "\x89PNG");
    EXPECT_FALSE(data_exists(hash_of("big") + ".ico"));
}

TEST_F(AddingTest, IconsThatCannotBeHadFallBackAndEveryItemKeepsAnIconFile) {
    start_category();
    std::string bare = outside("bare.exe"); // no icon of its own: the application icon
    std::string odd = outside("odd.xyz");   // no registered type: the generic icon, told
    drop({bare, odd});
    // bare.exe quietly falls back to the 40-pixel application group; odd.xyz falls back to the
    // 48-pixel generic group and is reported.
    EXPECT_TRUE(read_data(icon_file_of("bare")) == reduce_icon_bytes(icon_group_bytes(40)).bytes);
    EXPECT_EQ(messages_starting("获取图标失败："), Names{"获取图标失败：" + odd});
    EXPECT_TRUE(read_data(icon_file_of("odd")) == reduce_icon_bytes(icon_group_bytes(48)).bytes);

    // Not even the shell's generic icon: the launcher's own.
    fake.shell.groups.clear();
    // With no shell groups at all, the icon file holds builtin_icon_bytes as they are returned.
    std::string lost = outside("lost.exe");
    drop({lost});
    EXPECT_TRUE(read_data(icon_file_of("lost")) == builtin_icon_bytes());
}

TEST_F(AddingTest, OtherFilesTakeTheIconTheirTypeIsRegisteredWith) {
    start_category();
    std::string viewer = outside("viewer.exe");
    fake.shell.groups[{viewer, 2}] = icon_group_bytes(20);
    fake.shell.groups[{viewer, 1}] = icon_group_bytes(24);
    fake.shell.indexed_icons[{viewer, -102}] = plain_picture(128, image::make_argb(0, 0, 255));
    // Registry values are keyed by the key path plus a trailing backslash; set_class writes that
    // entry for the given key.
    auto set_class = [&](const std::string& key, const std::string& value) {
        fake.registry.values[key + "\\"] = value;
    };
    set_class(".doc1", "c1");
    set_class("c1\\DefaultIcon", " \"" + viewer + "\" ,2"); // quoted, blanks around: the second group
    set_class(".doc2", "c2");
    set_class("c2\\DefaultIcon", viewer + ",-102"); // negative: the icon with that resource id
    set_class(".doc3", "c3");
    set_class("c3\\DefaultIcon", "%1"); // no file of that name: the program that opens it
    set_class("c3\\shell\\open\\command", "\"" + viewer + "\" \"%1\"");
    std::string a = outside("a.doc1"), b = outside("b.doc2"), c = outside("c.doc3");
    drop({a, b, c});
    EXPECT_TRUE(read_data(icon_file_of("a")) == reduce_icon_bytes(icon_group_bytes(20)).bytes);
    EXPECT_EQ(read_data(icon_file_of("b")).size(), 51262u);
    // The %1 class resolves through the open command to viewer.exe, whose first group is the
    // 24-pixel one.
    EXPECT_TRUE(read_data(icon_file_of("c")) == reduce_icon_bytes(icon_group_bytes(24)).bytes);
    EXPECT_TRUE(messages_starting("获取图标失败").empty());
}

TEST_F(AddingTest, ShortcutsBecomeWhatTheyPointAt) {
    start_category();
    std::string tool = outside("tool.exe");
    fake.shell.groups[{tool, 1}] = icon_group_bytes(32);
    std::string notes = outside("notes.txt");
    std::string lnk_dir = run_dir() + "\\links\\";
    // Link fields as used here: target, arguments, an empty field, then icon file and icon index.
    fake.shell.links[lnk_dir + "With args.lnk"] = {tool, "-v \"x y\"", "", "", 0};
    fake.shell.links[lnk_dir + "Bare.lnk"] = {tool, "", "", "", 0};
    fake.shell.links[lnk_dir + "Quoted.lnk"] = {tool, "\"C:\\My Files\\a.txt\"", "", "", 0};
    fake.shell.links[lnk_dir + "Painted.lnk"] = {tool, "", "", run_dir() + "\\icons.dll", 3};
    fake.shell.indexed_icons[{run_dir() + "\\icons.dll", 3}] =
        plain_picture(128, image::make_argb(0, 128, 0));
    // A shortcut to a document drops its arguments and becomes an item for the document, named
    // after the document.
    fake.shell.links[lnk_dir + "Editor.lnk"] = {notes, "--ignored", "", "", 0};
    fake.shell.links[lnk_dir + "Place.lnk"] = {run_dir() + "\\outside", "", "", "", 0};
    drop({lnk_dir + "With args.lnk", lnk_dir + "Bare.lnk", lnk_dir + "Quoted.lnk", lnk_dir + "Painted.lnk",
          lnk_dir + "Editor.lnk", lnk_dir + "Place.lnk"});

    EXPECT_EQ(keys_of("With args"), program_keys);
    EXPECT_EQ(value("With args", "文件位置"), "##APP##outside\\tool.exe");
    EXPECT_EQ(value("With args", "运行参数"), "-v \"x y\"");
    EXPECT_EQ(value("Bare", "运行参数"), "null");
    // Reading takes one pair of enclosing quotes off: arguments in quotes read back whole.
    EXPECT_EQ(value("Quoted", "运行参数"), "\"C:\\My Files\\a.txt\"");
    EXPECT_EQ(keys_of("Painted"), (KeyList{"文件位置", "运行参数", "图标位置", "图标hash"}));
    // A shortcut's own icon is also kept as a location key, with its index after a comma.
    EXPECT_EQ(value("Painted", "图标位置"), "##APP##icons.dll,3");
    EXPECT_EQ(read_data(icon_file_of("Painted")).size(), 51262u);
    EXPECT_EQ(keys_of("notes"), target_icon); // the document's name, not the shortcut's
    EXPECT_EQ(keys_of("Editor"), KeyList{});
    EXPECT_EQ(keys_of("Place"), target_icon);
    // A shortcut under the run directory is kept as the shortcut itself.
    EXPECT_EQ(value("Place", "文件位置"), "##APP##links\\Place.lnk");
}

TEST_F(AddingTest, AShortcutWhoseTargetIsGoneStillEndsWithAnIcon) {
    start_category();
    std::string lnk = run_dir() + "\\links\\Gone.lnk";
    // The target's drive does not exist: the path is stored as it is, without the ##APP## prefix,
    // and the icon failure names the shortcut.
    fake.shell.links[lnk] = {"Q:\\missing drive\\app.exe", "-a", "", "", 0};
    drop({lnk});
    EXPECT_EQ(keys_of("Gone"), program_keys);
    EXPECT_EQ(value("Gone", "文件位置"), "Q:\\missing drive\\app.exe");
    EXPECT_EQ(messages_starting("获取图标失败："), Names{"获取图标失败：" + lnk});
    icon_file_of("Gone");
}

TEST_F(AddingTest, AShortcutThatCannotBeReadIsAddedAsTheFileItIs) {
    start_category();
    // These bytes are not a shortcut, so the .lnk is added as a plain file under its own name.
    std::string broken = outside("broken.lnk", "not a shortcut");
    drop({broken});
    EXPECT_EQ(keys_of("broken"), target_icon);
    EXPECT_EQ(value("broken", "文件位置"), "##APP##outside\\broken.lnk");
    icon_file_of("broken");
}

TEST_F(AddingTest, SquareBracketsBecomeFullWidth) {
    start_category();
    drop({outside("a[1].txt")});
    drop({outside(".gitignore")}); // all extension: named by its whole name
    // Square brackets delimit ini section names, so the item name uses the full-width 【】 instead,
    // and the icon hash is taken from that converted name.
    EXPECT_EQ(ini::section_names(read_data("c.ini")), (Names{"a【1】", ".gitignore"}));
    EXPECT_EQ(keys_of(".gitignore"), target_icon);
    EXPECT_EQ(value("a【1】", "图标hash"), hash_of("a【1】") + ".ico");
    EXPECT_EQ(keys_of("a【1】"), target_icon);
}

// Section names match without regard to ASCII case, and brackets become 【】: a file whose name
// differs from an item's only so would rewrite that item.
TEST_F(AddingTest, ANameThatDiffersOnlyInCaseOrBracketsIsTaken) {
    start_category();
    const std::string notepad = outside("Notepad.exe");
    drop({notepad, outside("a[1].txt")});
    const std::string before = read_data("c.ini");
    // Moving the clock changes what icon_hash would give, so any item rewritten by the second drop
    // would show in the file text.
    fake.clock.time.second = 9;
    // Each of the four clashes with an existing item: by case alone, by bracket form once
    // converted, or, for NOTEPAD, as a name without extension.
    drop({outside("notepad.EXE"), outside("A[1].txt"), outside("a【1】.txt"), outside("NOTEPAD")});
    EXPECT_EQ(messages_starting("notepad.EXE"), Names{"notepad.EXE 项目名称冲突！请重试。"});
    EXPECT_EQ(messages_starting("A[1].txt"), Names{"A[1].txt 项目名称冲突！请重试。"});
    EXPECT_EQ(messages_starting("a【1】.txt"), Names{"a【1】.txt 项目名称冲突！请重试。"});
    EXPECT_EQ(messages_starting("NOTEPAD"), Names{"NOTEPAD 项目名称冲突！请重试。"});
    EXPECT_EQ(read_data("c.ini"), before) << "nothing changed";
}

TEST_F(AddingTest, NameConflictsAreToldPerItemAndDoNotStopTheRestOfTheDrop) {
    write_data("n.png", "IMG");
    // The one dropped notes.txt brings two clash messages, while other and third are still added
    // behind it.
    start_category(item("notes", missing_target(), "n.png") + item("notes.txt", missing_target(), "n.png"));
    ASSERT_EQ(item_names(), (Names{"notes", "notes.txt"}));
    size_t sounds_before = fake.sound.played.size();
    drop({outside("notes.txt"), outside("other.txt"), outside("third.txt")});
    EXPECT_EQ(messages_starting("notes.txt"),
              (Names{"notes.txt 项目名称冲突！请重试。", "notes.txt 项目名称冲突！请重试。"}));
    EXPECT_EQ(ini::section_names(read_data("c.ini")), (Names{"notes", "notes.txt", "other", "third"}));
    EXPECT_EQ(fake.sound.played.size(), sounds_before + 1); // one reload, after the last file
}

TEST_F(AddingTest, ADropArrivingWhileTheIconMessageOfAnotherIsUpLosesNoItem) {
    start_category();
    std::string odd = outside("odd.xyz"); // no registered type: the icon message comes up
    std::string first = outside("first.exe"), second = outside("second.exe");
    // The hook runs while the icon message for odd.xyz is up, dropping second in the middle of the
    // first drop; second lands first in the file, and no item of either drop is lost.
    fake.dialogs.while_next_box_is_up = [&] { drop({second}); };
    drop({odd, first});
    EXPECT_EQ(ini::section_names(read_data("c.ini")), (Names{"second", "odd", "first"}));
    for (const char* name : {"odd", "first", "second"})
        icon_file_of(name);
    EXPECT_EQ(item_names(), (Names{"second", "odd", "first"}));
}

TEST_F(AddingTest, ADropWithNoCategoryOpenIsRefusedOnce) {
    start();
    // Both files are refused with a single message, not one per file.
    drop({outside("a.txt"), outside("b.txt")});
    EXPECT_EQ(messages(), Names{"请先选中一个类别！"});
}

// --- "添加项目…": the files chosen go the way of a drop of them ------------------------------------

TEST_F(AddingTest, FilesChosenForAddItemsBecomeTheItemsADropOfThemMakes) {
    start_category();
    std::string program = outside("编辑器.exe");
    fake.shell.groups[{program, 1}] = icon_group_bytes(32);
    std::string readme = outside("README"), odd = outside("odd.xyz");
    drop({program, readme, odd});
    // The drop's results are kept so that the chooser's run can be compared with them byte for
    // byte.
    const std::string dropped = read_data("c.ini");
    const Names dropped_items = item_names();
    const Names dropped_messages = messages();
    ASSERT_EQ(dropped_messages, (Names{"获取图标失败：" + readme, "获取图标失败：" + odd}));

    start_category(); // the category empty again, the same files chosen this time
    fake.dialogs.shown.clear();
    // One list per chooser shown; each pair is a path and an empty long name, as a drop delivers
    // them.
    fake.dialogs.file_lists_chosen = {{{program, ""}, {readme, ""}, {odd, ""}}};
    app->run_command(Command::add_items);
    ASSERT_EQ(fake.dialogs.files_asked.size(), 1u);
    EXPECT_TRUE(fake.dialogs.files_asked[0].several);
    EXPECT_EQ(fake.dialogs.files_asked[0].title, "添加项目");
    EXPECT_EQ(fake.dialogs.files_asked[0].filter, "所有文件(*.*)|*.*");
    EXPECT_EQ(read_data("c.ini"), dropped) << "the same sections, keys and icon files as the drop";
    EXPECT_EQ(item_names(), dropped_items);
    EXPECT_EQ(messages(), dropped_messages) << "the same messages";
}

TEST_F(AddingTest, AddItemsCancelledWritesNothing) {
    write_data("n.png", "IMG");
    start_category(item("notes", missing_target(), "n.png"));
    const std::string before = read_data("c.ini");
    app->run_command(Command::add_items); // no files chosen: cancelled
    EXPECT_EQ(fake.dialogs.files_asked.size(), 1u);
    EXPECT_EQ(read_data("c.ini"), before);
    EXPECT_EQ(item_names(), Names{"notes"});
    EXPECT_TRUE(messages().empty());
}

TEST_F(AddingTest, AddItemsTellsOfNameClashesAsADropDoes) {
    write_data("n.png", "IMG");
    start_category(item("notes", missing_target(), "n.png"));
    fake.dialogs.file_lists_chosen = {{{outside("notes.txt"), ""}, {outside("other.txt"), ""}}};
    app->run_command(Command::add_items);
    EXPECT_EQ(messages_starting("notes.txt"), Names{"notes.txt 项目名称冲突！请重试。"});
    EXPECT_EQ(ini::section_names(read_data("c.ini")), (Names{"notes", "other"}));
    EXPECT_EQ(item_names(), (Names{"notes", "other"}));
}

TEST_F(AddingTest, AddItemsWithNoCategoryOpenSaysSoWithoutAChooser) {
    start();
    app->run_command(Command::add_items);
    EXPECT_EQ(messages(), Names{"请先选中一个类别！"});
    EXPECT_TRUE(fake.dialogs.files_asked.empty());
}

TEST_F(AddingTest, AddItemsWhileASearchIsTypedGoesToTheCategoryOpenAsADropDoes) {
    write_data("d.ini", "");
    start_category();
    const std::string other_before = read_data("d.ini");
    // Typing a letter starts a search; the files must still go to the open category c and leave d
    // untouched.
    app->on_surface_text("x");
    ASSERT_TRUE(searching(probe().search));
    fake.dialogs.file_lists_chosen = {{{outside("first.txt"), ""}}};
    app->run_command(Command::add_items);
    drop({outside("second.txt")});
    EXPECT_EQ(ini::section_names(read_data("c.ini")), (Names{"first", "second"}));
    EXPECT_EQ(read_data("d.ini"), other_before);
}

TEST_F(AddingTest, AShortPathKeepsTheLongNameAsTheItemName) {
    start_category();
    std::string short_path = outside("PROGRA~1.EXE");
    fake.shell.groups[{short_path, 1}] = icon_group_bytes();
    // The second field is the long name: the item is named from it without its extension, while
    // the stored path stays the short one.
    app->on_file_dropped(1, 1, {short_path, "Long?name.exe"});
    EXPECT_EQ(value("Long?name", "文件位置"), "##APP##outside\\PROGRA~1.EXE");
}

TEST_F(AddingTest, AFileThatCannotBeNamedIsToldAndTheRestOfTheDropAdded) {
    start_category();
    std::string other = outside("other.txt");
    // An entry with an empty path and only a long name cannot be saved. The message quotes the
    // long name, and the drop goes on with the next file.
    app->on_file_dropped(2, 1, {"", "_.txt"});
    app->on_file_dropped(2, 2, {other, ""});
    EXPECT_EQ(messages_starting("_.txt"), Names{"_.txt 无法添加：文件名中含有无法保存的字符。"});
    EXPECT_EQ(ini::section_names(read_data("c.ini")), Names{"other"});
}

TEST_F(AddingTest, AnItemWhoseIconFileIsGoneGetsANewOneAndKeepsItsNameAndCommandLine) {
    // The first item comes from the item helper; the second writes out all four keys by hand, with
    // its icon location set to null.
    std::string doc = "##APP##targets\\report.txt";
    std::string sections = item("报表", doc, "gone.ico") + // a renamed document item
                           "[工具]\r\n文件位置=##APP##targets\\tool.exe\r\n运行参数=-x\r\n图标位置=null\r\n"
                           "图标hash=gone2.ico\r\n";
    make_target("report.txt");
    make_target("tool.exe");
    // Both icon files are missing when the category opens; the launcher must make new ones and
    // keep each item's name, keys and arguments.
    start_category(sections);
    EXPECT_EQ(ini::section_names(read_data("c.ini")), (Names{"报表", "工具"}));
    EXPECT_EQ(item_names(), (Names{"报表", "工具"}));
    EXPECT_EQ(value("工具", "运行参数"), "-x");
    EXPECT_EQ(keys_of("工具"), (KeyList{"文件位置", "运行参数", "图标位置", "图标hash"}));
    icon_file_of("报表");
    icon_file_of("工具");
    // The repair leaves no shortcut named after the item in the temp folder.
    EXPECT_FALSE(fake.files.exists(run_dir() + "\\temp\\工具.lnk"));
}

TEST_F(AddingTest, ARepairWhoseShortcutCannotBeWrittenLeavesTheItemHidden) {
    start_category();
    write_data("c.ini", item("x", make_target("x.exe"), "gone.ico"));
    // With shortcuts refused, the repair of x's missing icon cannot finish, and the item stays out
    // of the grid.
    fake.shell.refuse_shortcuts = true;
    reload_items(catalogue_context());
    EXPECT_TRUE(item_names().empty());
}

// --- the icon file: made in memory and written once ------------------------------------------

struct IconFileTest : AddingTest {
    // Records every call made through it and forwards it to the launcher's files; start_recording
    // starts the launcher on it.
    RecordingFiles files{fake.files};
    void TearDown() override { app.reset(); } // before the files the launcher writes through
    // Clears every shell, link and registry table and empties the category file, so each case sets
    // up only what it needs.
    void start_recording() {
        app.reset();
        fake.shell.groups.clear();
        fake.shell.links.clear();
        fake.shell.indexed_icons.clear();
        fake.shell.pictures.clear();
        fake.registry.values.clear();
        write_data("c.ini", "");
        fake.files.make_directory(run_dir() + "\\temp");
        fake.shell.groups[{shell32(), standby_icon::generic}] = icon_group_bytes(48);
        fake.shell.groups[{shell32(), standby_icon::application}] = icon_group_bytes(40);
        fake.shell.groups[{shell32(), standby_icon::folder}] = icon_group_bytes(32);
        start("上次打开=c\r\n", &files);
    }
    std::string data_dir() const { return run_dir() + "\\data\\"; }
};

image::Pixels blue_icon() {
    return plain_picture(128, image::make_argb(0, 0, 255));
}

// The icon file every kind of dropped file gets: the bytes, the kind of file, and the message
// when no icon of its own was to be had. It is written once, before the category file names
// it, and nothing of the data folder is read back or looked for.
TEST_F(IconFileTest, EveryKindOfDroppedFileGetsItsIconFileInOneWrite) {
    const std::string told = "获取图标失败：";
    const struct {
        const char* what;
        std::function<std::string(IconFileTest&)> make; // the path to drop
        std::string extension;
        std::function<std::string(IconFileTest&)> bytes;
        bool tells;
    } cases[] = {
        {"a program with an icon",
         [](IconFileTest& t) {
             const std::string p = t.outside("a.exe");
             t.fake.shell.groups[{p, 1}] = icon_group_bytes(32);
             return p;
         },
         "ico", [](IconFileTest&) { return reduce_icon_bytes(icon_group_bytes(32)).bytes; }, false},
        {"a program whose icon holds a PNG",
         [](IconFileTest& t) {
             const std::string p = t.outside("a.exe");
             t.fake.shell.groups[{p, 1}] = icon_group_with_png();
             return p;
         },
         "png", [](IconFileTest&) { return reduce_icon_bytes(icon_group_with_png()).bytes; }, false},
        {"a program without an icon", [](IconFileTest& t) { return t.outside("a.exe"); }, "ico",
         [](IconFileTest&) { return reduce_icon_bytes(icon_group_bytes(40)).bytes; }, false},
        {"a program whose icon group is not an icon file",
         [](IconFileTest& t) {
             const std::string p = t.outside("a.exe");
             // A group the reducer cannot read is stored unchanged as the icon file, with no
             // message.
             t.fake.shell.groups[{p, 1}] = "not an icon";
             return p;
         },
         "ico", [](IconFileTest&) { return std::string("not an icon"); }, false},
        {"a program without an icon and no application icon in the shell",
         [](IconFileTest& t) {
             // Without the application group, the fallback is the 48-pixel generic group, stored
             // as the shell gives it, and the failure is reported.
             t.fake.shell.groups.erase({t.shell32(), standby_icon::application});
             return t.outside("a.exe");
         },
         "ico", [](IconFileTest&) { return icon_group_bytes(48); }, true},
        {"a program when the shell has no icons",
         [](IconFileTest& t) {
             t.fake.shell.groups.clear();
             return t.outside("a.exe");
         },
         "ico", [](IconFileTest&) { return builtin_icon_bytes(); }, true},
        {"a folder",
         [](IconFileTest& t) {
             t.fake.files.make_directory(t.run_dir() + "\\a");
             return t.run_dir() + "\\a";
         },
         "ico", [](IconFileTest&) { return reduce_icon_bytes(icon_group_bytes(32)).bytes; }, false},
        {"a document of a type with an icon group",
         [](IconFileTest& t) {
             const std::string viewer = t.outside("viewer.exe");
             t.fake.shell.groups[{viewer, 2}] = icon_group_bytes(20);
             t.fake.registry.values[".doc1\\"] = "c1";
             t.fake.registry.values["c1\\DefaultIcon\\"] = viewer + ",2";
             return t.outside("a.doc1");
         },
         "ico", [](IconFileTest&) { return reduce_icon_bytes(icon_group_bytes(20)).bytes; }, false},
        {"a document of a type with an icon by resource id",
         [](IconFileTest& t) {
             const std::string viewer = t.outside("viewer.exe");
             t.fake.shell.indexed_icons[{viewer, -7}] = blue_icon();
             t.fake.registry.values[".doc2\\"] = "c2";
             t.fake.registry.values["c2\\DefaultIcon\\"] = viewer + ",-7";
             return t.outside("a.doc2");
         },
         "ico",
         [](IconFileTest&) {
             return reduce_icon_bytes(encode_icon_from_pixels(blue_icon(), 0xFFFFFF)).bytes;
         },
         false},
        {"a document of an unknown type", [](IconFileTest& t) { return t.outside("a.xyz"); }, "ico",
         [](IconFileTest&) { return reduce_icon_bytes(icon_group_bytes(48)).bytes; }, true},
        {"a document when the shell has no icons",
         [](IconFileTest& t) {
             t.fake.shell.groups.clear();
             return t.outside("a.xyz");
         },
         "ico", [](IconFileTest&) { return reduce_icon_bytes(builtin_icon_bytes()).bytes; }, true},
        {"a picture",
         [](IconFileTest& t) {
             const std::string p = t.outside("a.jpg");
             // The shell gives a 4-pixel picture, yet the expected file is a 256-pixel bitmap of
             // the same colour.
             t.fake.shell.pictures[p] = plain_picture(4, image::make_argb(200, 0, 0));
             return p;
         },
         "bmp",
         [](IconFileTest&) { return bitmap_file_bytes(plain_picture(256, image::make_argb(200, 0, 0))); },
         false},
        {"a shortcut with an icon of its own",
         [](IconFileTest& t) {
             const std::string lnk = t.run_dir() + "\\links\\a.lnk";
             t.fake.shell.links[lnk] = {t.outside("tool.exe"), "", "", t.run_dir() + "\\icons.dll", 3};
             t.fake.shell.indexed_icons[{t.run_dir() + "\\icons.dll", 3}] = blue_icon();
             return lnk;
         },
         "ico",
         [](IconFileTest&) {
             return reduce_icon_bytes(encode_icon_from_pixels(blue_icon(), 0xFFFFFF)).bytes;
         },
         false},
        {"a shortcut to a program with an icon",
         [](IconFileTest& t) {
             const std::string lnk = t.run_dir() + "\\links\\a.lnk";
             const std::string tool = t.outside("tool.exe");
             t.fake.shell.groups[{tool, 1}] = icon_group_with_png();
             t.fake.shell.links[lnk] = {tool, "", "", "", 0};
             return lnk;
         },
         "png", [](IconFileTest&) { return reduce_icon_bytes(icon_group_with_png()).bytes; }, false},
        {"a shortcut to a program without an icon",
         [](IconFileTest& t) {
             const std::string lnk = t.run_dir() + "\\links\\a.lnk";
             // A shortcut to a program with no icon falls back to the generic group, not the
             // application one, and is reported.
             t.fake.shell.links[lnk] = {t.outside("tool.exe"), "", "", "", 0};
             return lnk;
         },
         "ico", [](IconFileTest&) { return reduce_icon_bytes(icon_group_bytes(48)).bytes; }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case restarts the launcher, so tables set up by the previous case do not carry
        // over.
        start_recording();
        fake.dialogs.shown.clear();
        const std::string path = c.make(*this);
        // Calls made while the case set up its files are dropped, so only the drop's own reads and
        // writes are checked.
        files.calls.clear();
        drop({path});
        // Every case drops a path whose item is named a, so the icon name is known before the
        // drop.
        const std::string icon = hash_of("a") + "." + c.extension;
        EXPECT_EQ(value("a", "图标hash"), icon);
        EXPECT_TRUE(read_data(icon) == c.bytes(*this));
        EXPECT_EQ(messages(), c.tells ? Names{told + path} : Names{});
        // Until the category file is written: one write of the icon file, and nothing else of the
        // data folder but the category file.
        Names writes, looks;
        for (const RecordingFiles::Call& call : files.calls) {
            // The scan stops at the first write of the category file; everything checked happens
            // before it.
            if (call.write && call.path == data_path("c.ini")) break;
            // Calls outside the data folder, and reads of the category file, are skipped.
            if (call.path.rfind(data_dir(), 0) != 0 || call.path == data_path("c.ini")) continue;
            (call.write ? writes : looks).push_back(call.path);
        }
        EXPECT_EQ(writes, Names{data_path(icon)});
        EXPECT_EQ(looks, Names{});
    }
}

TEST_F(IconFileTest, AnIconFileTheDataFolderRefusesLeavesNoItemAndIsToldOnceForTheDrop) {
    start_recording();
    const size_t data_files_before = fake.files.list_directory(run_dir() + "\\data").size();
    // From here on every icon file write is refused, including those for the folder and the
    // picture in the same drop.
    files.refuse_icon_files = true;
    fake.files.make_directory(run_dir() + "\\Tools");
    const std::string photo = outside("photo.jpg");
    fake.shell.pictures[photo] = plain_picture(4, image::make_argb(200, 0, 0));
    // The unknown type would bring the icon message: with no file written, there is no icon
    // that went missing to tell of. The picture whose thumbnail could not be written is tried
    // as a file of an unknown type, whose icon file is refused as well.
    drop({outside("a.exe"), outside("b.xyz"), run_dir() + "\\Tools", photo});
    // One save-failure message counts all four files; none of them reaches the category file, and
    // the data folder keeps its number of files.
    EXPECT_EQ(messages(), Names{save_failure_message(intake_text::unsaved_prefix + std::string("4") +
                                                         intake_text::unsaved_suffix,
                                                     intake_text::unsaved_then)});
    EXPECT_EQ(read_data("c.ini"), "");
    EXPECT_EQ(fake.files.list_directory(run_dir() + "\\data").size(), data_files_before);
}

TEST(PixelImage, PixelArraysCountFromOneInColorrefOrder) {
    image::Pixels picture;
    picture.width = 2, picture.height = 1;
    // The second pixel is given alpha 0.
    picture.argb = {image::make_argb(1, 2, 3), image::make_argb(4, 5, 6, 0)};
    std::vector<std::uint32_t> array;
    ASSERT_TRUE(pixel_image::get_pixels(picture, array));
    // The array starts with an extra 0, so pixels count from one. Each pixel is 0x00BBGGRR with
    // red in the low byte, and alpha is not carried.
    EXPECT_EQ(array, (std::vector<std::uint32_t>{0, 0x030201, 0x060504}));

    image::Pixels made;
    // The two sizes must give exactly the number of values after the leading 0: 2 by 2 asks for
    // four of the two, a 0 is refused, and 1 by 2 fits.
    EXPECT_FALSE(pixel_image::set_pixels(made, array, 2, 2)); // too few values
    EXPECT_FALSE(pixel_image::set_pixels(made, array, 0, 5));
    ASSERT_TRUE(pixel_image::set_pixels(made, array, 1, 2));
    // Read back, the pixels come out as make_argb gives them with its default alpha, so the zero
    // alpha is gone.
    EXPECT_EQ(made.argb, (std::vector<std::uint32_t>{image::make_argb(1, 2, 3), image::make_argb(4, 5, 6)}));
    // An empty picture gives false.
    EXPECT_FALSE(pixel_image::get_pixels(image::Pixels{}, array));
}

} // namespace
