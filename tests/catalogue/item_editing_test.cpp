/*
 * Exercises the item-editing commands of an open category (rename, command-line edit, the
 * always-elevated toggle, delete and icon change) against a faked launcher whose file layer can be
 * made to refuse writes. Each test writes the category file c.ini, starts the launcher on it
 * through start_category, selects an item by its 1-based position, scripts the dialog answers,
 * then calls the command with catalogue_context(). It then checks the exact file text, the loaded
 * item list, the messages shown and the number of reloads. Reloads are counted from the sound log,
 * which start_category empties so that only the command's own reloads count.
 */
#include "catalogue/item_editing.h"

#include <filesystem>
#include <map>
#include <memory>

#include "catalogue/item_order.h"
#include "core/ini.h"
#include "intake/icon_extraction.h"
#include "intake/icon_files.h"
#include "intake/item_making.h"
#include "settings/save_failure.h"
#include "support/launcher_fixture.h"

using namespace korvane;
using namespace korvane::testing;

namespace {

using Names = std::vector<std::string>;
namespace t = item_editing_text;

struct ItemEditingTest : LauncherFixture {
    // Wraps the fake file system and is passed to start, so setting refuse_writes or in_use in the
    // middle of a test makes the launcher's later saves fail while the test keeps reading the real
    // fake files.
    RefusingFiles files{fake.files};

    // An item whose target and icon file exist, so loading it asks nothing.
    std::string program(const std::string& name, const std::string& arguments = "null") {
        // The icon bytes carry the item name, so one item's icon file can be told apart from
        // another's.
        write_data(name + ".png", "IMG" + name);
        // Sections use CRLF line ends and end with the 图标hash key. With the default argument, 运行参数
        // holds the literal text null, which the command-line edit offers as an empty initial
        // text.
        return "[" + name + "]\r\n文件位置=" + make_target(name + ".exe") + "\r\n运行参数=" + arguments +
               "\r\n图标位置=null\r\n图标hash=" + name + ".png\r\n";
    }
    // A folder item: its target is a real directory under the run directory, written in the
    // ##APP## form, and its section has no 运行参数 or 图标位置 key.
    std::string folder_item(const std::string& name) {
        fake.files.make_directory(run_dir() + "\\" + name);
        write_data(name + ".ico", "IMG" + name);
        return "[" + name + "]\r\n文件位置=##APP##" + name + "\r\n图标hash=" + name + ".ico\r\n";
    }
    // Category "c" holding `sections`, opened at start; the counters start afresh.
    void start_category(const std::string& sections) {
        write_data("c.ini", sections);
        // The settings text names c as the last opened category, so start loads the file written
        // just before.
        start("上次打开=c\r\n", &files);
        // Loading may show dialogs and play the reload sound; clearing both makes messages() and
        // reloads() reflect only the command under test.
        fake.dialogs.shown.clear();
        fake.sound.played.clear();
    }
    void select(const std::string& name) {
        const Names names = item_names();
        auto found = std::find(names.begin(), names.end(), name);
        // ASSERT_NE in a void helper returns from the helper only, so the calling test continues
        // with the old selection.
        ASSERT_NE(found, names.end()) << name;
        // Commands read selected_item as a 1-based position, where 0 means nothing is selected;
        // e.g. "b" in {"a","b"} gives 2.
        catalogue().selected_item = static_cast<int>(found - names.begin()) + 1;
    }
    std::string category_text() const { return read_data("c.ini"); }
    std::string value(const std::string& section, const std::string& key) const {
        return ini::read_value(category_text(), section, key);
    }
    // Every reload ends with the reload sound.
    int reloads() const { return static_cast<int>(fake.sound.played.size()); }
};

// A drawn icon as the shell hands it out.
image::Pixels drawn_icon() {
    // A uniform colour at a fixed size, so the icon encoded from it is the same byte for byte in
    // every run and can be compared exactly.
    image::Pixels p;
    p.width = p.height = 128;
    p.argb.assign(128u * 128u, image::make_argb(10, 20, 30));
    return p;
}

// --- rename -----------------------------------------------------------------------------------

TEST_F(ItemEditingTest, RenameRewritesOnlyTheHeaderLineOfTheItem) {
    // The bracketed name also stands inside values, in the middle and at the end of a line.
    const std::string a = program("a", "[a]\r\nx=[a] tail");
    // Section a holds its bracketed name three times: once as its header and twice inside the 运行参数
    // value.
    const std::string b = program("b");
    start_category(a + b);
    select("a");
    fake.dialogs.inputs = {"新名"};

    rename_item(catalogue_context());

    ASSERT_EQ(fake.dialogs.asked.size(), 1u);
    EXPECT_EQ(fake.dialogs.asked[0].prompt, "新项目名称：");
    // The rename box has an empty title and offers the current name as its initial text.
    EXPECT_EQ(fake.dialogs.asked[0].title, "");
    EXPECT_EQ(fake.dialogs.asked[0].initial, "a");
    // Only the header is replaced: the expected text is [新名] followed by a with its first three
    // characters, "[a]", cut off, and b unchanged.
    EXPECT_EQ(category_text(), "[新名]" + a.substr(3) + b);
    EXPECT_EQ(item_names(), (Names{"新名", "b"}));
    // A successful rename reloads exactly once.
    EXPECT_EQ(reloads(), 1);
    EXPECT_TRUE(messages().empty());
}

// drag_item_name holds the partner of a later swap as a name, not a position, so a rename of that
// item must update it for the swap to still find it.
TEST_F(ItemEditingTest, TheSwapPartnerFollowsItsRename) {
    start_category(program("a") + program("b"));
    select("b");
    catalogue().drag_item_name = "a";
    fake.dialogs.inputs = {"Tool"};
    rename_item(catalogue_context());
    EXPECT_EQ(catalogue().drag_item_name, "a") << "another item's rename leaves the partner alone";

    select("a");
    fake.dialogs.inputs = {"甲"};
    rename_item(catalogue_context());
    EXPECT_EQ(catalogue().drag_item_name, "甲");

    select("Tool");
    swap_items(catalogue_context());
    // After a becomes 甲 and b becomes Tool, swapping Tool with 甲 reverses the two sections, which
    // shows that the partner was found under its new name.
    EXPECT_EQ(ini::section_names(category_text()), (Names{"Tool", "甲"}));
    EXPECT_TRUE(messages().empty());
}

// The typed text is trimmed of spaces and tabs before it is compared. Both answers equal the
// current name, so the file is not rewritten and, unlike a real rename, no reload follows.
TEST_F(ItemEditingTest, RenameToTheSameNameChangesNothingAndDoesNotReload) {
    const std::string sections = program("a") + program("b");
    for (const char* typed : {"a", "  a\t"}) {
        SCOPED_TRACE(typed);
        start_category(sections);
        select("a");
        fake.dialogs.inputs = {std::string(typed)};
        rename_item(catalogue_context());
        EXPECT_EQ(category_text(), sections);
        EXPECT_EQ(reloads(), 0);
        EXPECT_TRUE(messages().empty());
    }
}

// The item's own name does not count as taken even though taken names compare without case, so a
// change of case alone goes through.
TEST_F(ItemEditingTest, RenameTakesTheNameWithoutSurroundingBlanksAndMayChangeItsCase) {
    const std::string a = program("a");
    start_category(a + program("b"));
    select("a");
    fake.dialogs.inputs = {std::string(" A ")};
    rename_item(catalogue_context());
    EXPECT_EQ(item_names(), (Names{"A", "b"}));
    EXPECT_TRUE(messages().empty());
}

// Two messages cover the refusals. name_refused is for empty or blank text, text with bracket
// characters and text with the #@#@# sequence. name_taken is for a name equal, ignoring case, to
// another section, including sections the loading left out.
TEST_F(ItemEditingTest, NamesThatWouldBreakTheFileOrNameAnotherItemAreRefused) {
    // "hidden" has no icon file: it is no item on screen, but its section is in the file.
    const std::string sections = program("a") + program("Bee") + item("hidden", missing_target(), "");
    struct Case {
        const char* typed;
        const char* message;
    } cases[] = {
        {"", t::name_refused},   {"   ", t::name_refused},     {"a[1]", t::name_refused},
        {"x]", t::name_refused}, {"x#@#@#y", t::name_refused}, {"Bee", t::name_taken},
        {"bee", t::name_taken},  {"HIDDEN", t::name_taken},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        start_category(sections);
        fake.dialogs.shown.clear();
        select("a");
        fake.dialogs.inputs = {std::string(c.typed)};
        rename_item(catalogue_context());
        // Every refusal leaves the file text exactly as it was.
        EXPECT_EQ(category_text(), sections);
        // the reload that follows asks about "hidden" again
        EXPECT_EQ(messages().at(0), c.message);
        EXPECT_FALSE(fake.dialogs.shown.at(0).window_visible); // shown in the modal manner
        // The docking probe reports no active dialog once the message is closed.
        EXPECT_FALSE(probe().docking.dialog_active);
    }
}

// toggle_always_elevated works on the selected item. If its write is refused, the file stays as it
// was and one message is shown; rfind at position 0 checks that the message begins with
// always_elevated_unsaved.
TEST_F(ItemEditingTest, TheAdministratorFlagIsToldWhenRefusedAndNeverMakesASectionOfItsOwn) {
    const std::string sections = program("a");
    start_category(sections);
    select("a");
    files.refuse_writes = true;
    toggle_always_elevated(catalogue_context());
    EXPECT_EQ(category_text(), sections);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].rfind(t::always_elevated_unsaved, 0), 0u) << messages()[0];
    files.refuse_writes = false;
    fake.dialogs.shown.clear();
    // The item left the file after it was loaded: nothing is written for it.
    write_data("c.ini", program("b"));
    toggle_always_elevated(catalogue_context());
    EXPECT_EQ(category_text(), program("b"));
    EXPECT_TRUE(messages().empty());
}

// A refused write still reloads once and shows rename_failed, so the list matches the unchanged
// file.
TEST_F(ItemEditingTest, RenameFailuresAreToldAndTheFileKept) {
    const std::string sections = program("a") + program("b");
    start_category(sections);
    select("b");
    files.refuse_writes = true;
    fake.dialogs.inputs = {std::string("c")};
    rename_item(catalogue_context());
    EXPECT_EQ(category_text(), sections);
    EXPECT_EQ(messages(), (Names{t::rename_failed}));
    EXPECT_EQ(reloads(), 1);

    // Edited by hand with bare "\n" line ends: no header line to rename.
    const std::string bare = "[a]\n文件位置=" + make_target("a.exe") + "\n图标hash=a.png\n";
    files.refuse_writes = false;
    start_category(bare);
    select("a");
    fake.dialogs.inputs = {std::string("c")};
    rename_item(catalogue_context());
    EXPECT_EQ(category_text(), bare);
    // A file with bare LF line ends gets rename_unexpected instead of rename_failed, and nothing
    // is written.
    EXPECT_EQ(messages(), (Names{t::rename_unexpected}));
}

// Three calls: cancelled box, selection 0, and selection 2 past the single item. Only the first
// reaches the input box, and each of the three reloads.
TEST_F(ItemEditingTest, CancelledOrWithoutSelectionRenameOnlyReloads) {
    const std::string sections = program("a");
    start_category(sections);
    select("a");
    rename_item(catalogue_context()); // no answer scripted: the box is cancelled
    catalogue().selected_item = 0;
    rename_item(catalogue_context());
    catalogue().selected_item = 2;
    rename_item(catalogue_context());
    EXPECT_EQ(fake.dialogs.asked.size(), 1u);
    EXPECT_EQ(category_text(), sections);
    EXPECT_EQ(reloads(), 3);
}

// --- command line -----------------------------------------------------------------------------

TEST_F(ItemEditingTest, ANullCommandLineIsEditedAsEmptyAndAnEmptyOneCannotBeEditedAgain) {
    // Confirming an empty answer stores 运行参数 with an empty value and does not reload.
    start_category(program("a") + program("b"));
    select("a");
    fake.dialogs.inputs = {std::string("")};

    edit_item_command_line(catalogue_context());

    ASSERT_EQ(fake.dialogs.asked.size(), 1u);
    EXPECT_EQ(fake.dialogs.asked[0].prompt, "a 的命令行：");
    EXPECT_EQ(fake.dialogs.asked[0].title, "修改项目命令行");
    EXPECT_EQ(fake.dialogs.asked[0].initial, "");
    EXPECT_NE(category_text().find("[a]\r\n文件位置=##APP##targets\\a.exe\r\n运行参数=\r\n"),
              std::string::npos);
    EXPECT_EQ(reloads(), 0);

    // An item whose command line is empty cannot be edited again: no box opens and
    // command_line_fixed is shown.
    edit_item_command_line(catalogue_context());
    EXPECT_EQ(fake.dialogs.asked.size(), 1u);
    EXPECT_EQ(messages(), (Names{t::command_line_fixed}));
}

// A nullopt answer is a cancelled box and keeps the old value. Quotes and spaces in the typed text
// must come back unchanged through ini::read_value, whatever form the writer gives them in the
// file.
TEST_F(ItemEditingTest, ACommandLineIsStoredAsTypedAndReadBackWhole) {
    struct Case {
        const char* before;
        std::optional<std::string> typed;
        const char* after; // as a reader of the file gets it
    } cases[] = {
        {"-x", std::string("--new a b"), "--new a b"},
        {"-x", std::nullopt, "-x"},
        {"null", std::string("\"C:\\My Files\\a b.txt\""), "\"C:\\My Files\\a b.txt\""},
        {"null", std::string("'x'"), "'x'"},
        {"null", std::string("\"a\" \"b\""), "\"a\" \"b\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after);
        start_category(program("a", c.before));
        select("a");
        // asked is cleared for each case, so the second box of the case is at index 1 and its
        // initial text shows what was stored.
        fake.dialogs.asked.clear();
        fake.dialogs.inputs = {c.typed};
        edit_item_command_line(catalogue_context());
        EXPECT_EQ(value("a", "运行参数"), c.after);
        // and the next edit starts from it
        fake.dialogs.inputs = {std::nullopt};
        edit_item_command_line(catalogue_context());
        ASSERT_EQ(fake.dialogs.asked.size(), 2u);
        EXPECT_EQ(fake.dialogs.asked[1].initial, c.after);
    }
}

// A folder item has no 运行参数 key: the command opens no box, shows command_line_fixed and writes
// nothing.
TEST_F(ItemEditingTest, AFolderItemHasNoCommandLine) {
    const std::string sections = folder_item("工具");
    start_category(sections);
    select("工具");
    edit_item_command_line(catalogue_context());
    EXPECT_TRUE(fake.dialogs.asked.empty());
    EXPECT_EQ(messages(), (Names{t::command_line_fixed}));
    EXPECT_EQ(category_text(), sections);
}

// --- delete -----------------------------------------------------------------------------------

TEST_F(ItemEditingTest, DeletingTheOnlyItemLeavesNoSectionsAndNoIconFile) {
    // Deleting removes the item's icon file from the data folder as well as its section; with one
    // item, no section is left.
    start_category(program("a"));
    select("a");
    delete_selected_item(catalogue_context());
    EXPECT_TRUE(ini::section_names(category_text()).empty());
    EXPECT_FALSE(data_exists("a.png"));
    EXPECT_TRUE(item_names().empty());
    EXPECT_TRUE(messages().empty());
}

// Deleting the middle of three sections joins the first and the last with nothing between them.
TEST_F(ItemEditingTest, DeletingKeepsTheOtherItemsInOrder) {
    const std::string a = program("a"), b = program("b"), c = program("c");
    start_category(a + b + c);
    select("b");
    delete_selected_item(catalogue_context());
    EXPECT_EQ(category_text(), a + c);
    EXPECT_EQ(item_names(), (Names{"a", "c"}));
}

// Deleting the swap partner clears drag_item_name, while deleting any other item leaves the
// partner as it was.
TEST_F(ItemEditingTest, ADeletedItemIsNoLongerTheSwapPartner) {
    for (const char* partner : {"a", "c"}) {
        SCOPED_TRACE(partner);
        start_category(program("a") + program("b") + program("c"));
        select("a");
        catalogue().drag_item_name = partner;
        delete_selected_item(catalogue_context());
        EXPECT_EQ(catalogue().drag_item_name, partner == std::string("a") ? "" : partner);
    }
}

// The icon file is gone even though the section write was refused, so the kept section names a
// missing icon file; delete_failed is shown once.
TEST_F(ItemEditingTest, AFailedDeleteIsToldTheIconFileIsGoneAndTheSectionStays) {
    const std::string sections = program("a") + program("b");
    start_category(sections);
    select("b");
    files.refuse_writes = true;
    delete_selected_item(catalogue_context());
    EXPECT_EQ(messages(), (Names{t::delete_failed}));
    EXPECT_EQ(category_text(), sections);
    EXPECT_FALSE(data_exists("b.png"));
    EXPECT_FALSE(probe().docking.dialog_active);
}

// With one item, only position 1 is a selection; 0, -1 and 2 all leave the file, the icon file and
// the messages untouched.
TEST_F(ItemEditingTest, DeleteWithoutSelectionDeletesNothing) {
    const std::string sections = program("a");
    start_category(sections);
    for (int selected : {0, -1, 2}) {
        catalogue().selected_item = selected;
        delete_selected_item(catalogue_context());
    }
    EXPECT_EQ(category_text(), sections);
    EXPECT_TRUE(data_exists("a.png"));
    EXPECT_TRUE(messages().empty());
}

// --- icon -------------------------------------------------------------------------------------

TEST_F(ItemEditingTest, CancellingTheIconChooserChangesNothingAndDoesNotReload) {
    // With no files_chosen scripted, the chooser returns nothing. It opens in the targets folder
    // under the run directory that holds a.exe, with the given title and filter.
    const std::string sections = program("a", "-x");
    start_category(sections);
    select("a");
    change_item_icon(catalogue_context());
    ASSERT_EQ(fake.dialogs.files_asked.size(), 1u);
    EXPECT_EQ(fake.dialogs.files_asked[0].initial_folder, run_dir() + "\\targets");
    EXPECT_EQ(fake.dialogs.files_asked[0].title, "选择图标文件");
    EXPECT_EQ(fake.dialogs.files_asked[0].filter,
              "图像文件(*.bmp;*.jpg;*.jpeg;*.ico)|*.bmp;*.jpg;*.jpeg;*.ico");
    EXPECT_FALSE(probe().docking.dialog_active);
    // After the chooser closes, the window is visible again and no dialog is marked active.
    EXPECT_TRUE(fake.window.visible);
    EXPECT_EQ(category_text(), sections);
    // Nothing is written to the file, no shortcut is made and no reload happens.
    EXPECT_TRUE(fake.shell.written.empty());
    EXPECT_EQ(reloads(), 0);
}

// A picture as the shell loads it; its thumbnail is filled with its first pixel.
image::Pixels picture_of(std::uint32_t argb) {
    image::Pixels p;
    p.width = p.height = 4;
    p.argb.assign(16, argb);
    return p;
}

// The thumbnail file a dropped picture of that colour gets.
std::string thumbnail_file(std::uint32_t argb) {
    // A dropped picture becomes a 256×256 thumbnail filled with the picture's colour, encoded by
    // bitmap_file_bytes, whatever the size of the source.
    image::Pixels p;
    p.width = p.height = 256;
    p.argb.assign(256u * 256u, argb);
    return bitmap_file_bytes(p);
}

// Every file of the data folder with its bytes.
std::map<std::string, std::string> data_files(const TempFolder& folder) {
    // Maps each file name in the data folder to its bytes; comparing two snapshots shows that
    // nothing was written, added or removed.
    std::map<std::string, std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path() / "data"))
        found[entry.path().filename().string()] = folder.read("data/" + entry.path().filename().string());
    return found;
}

// A source that loads as a picture becomes a .bmp thumbnail; an icon file, an executable or a
// library becomes an .ico. Either way the new file is named by icon_hash from the fake clock and
// the item name, 图标位置 is emptied, 图标hash names the new file, and unknown keys keep their place.
TEST_F(ItemEditingTest, AChosenPictureOrIconBecomesTheItemsIconAndTheRestOfItsSectionStays) {
    const std::uint32_t red = image::make_argb(200, 0, 0);
    // As adding a shortcut with the file as its icon makes it.
    const std::string icon_bytes = reduce_icon_bytes(encode_icon_from_pixels(drawn_icon(), 0xFFFFFF)).bytes;
    struct Case {
        const char* chosen; // under the run directory's "pictures"
        bool picture;       // loads as a picture
        bool icon;          // has an icon at index 0
        const char* extension;
    } cases[] = {
        {"photo.jpg", true, false, "bmp"},
        {"shot.PNG", true, false, "bmp"},
        {"photo.bmp", true, true, "bmp"}, // a thumbnail even where the system would draw an icon for it
        {"new.ico", false, true, "ico"},
        {"NEW.ICO", true, true, "ico"}, // an icon file loads as a picture too: its icon is taken
        {"tool.exe", false, true, "ico"},
        {"icons.dll", false, true, "ico"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.chosen);
        // Keys the launcher does not know of stay where they are, before "图标hash".
        const std::string head =
            "[a]\r\n文件位置=" + make_target("a.exe") + "\r\n运行参数=-x --y\r\n图标位置=";
        const std::string other = "\r\n其他=1\r\n图标hash=";
        write_data("a.png", "IMGa");
        const std::string b = program("b");
        // 图标位置 starts as C:\old.ico,0, so the test can check that the change empties it.
        start_category(head + "C:\\old.ico,0" + other + "a.png\r\n" + b);
        const std::string chosen = run_dir() + "\\pictures\\" + k.chosen;
        fake.shell.pictures.clear();
        fake.shell.indexed_icons.clear();
        // A case flagged as a picture loads as a red 4×4 picture, and a case flagged as an icon
        // yields drawn_icon at index 0; the fake shell's maps decide what each chosen path offers.
        if (k.picture) fake.shell.pictures[chosen] = picture_of(red);
        if (k.icon) fake.shell.indexed_icons[{chosen, 0}] = drawn_icon();
        select("a");
        fake.dialogs.files_chosen = {chosen};

        change_item_icon(catalogue_context());

        const std::string icon = icon_hash(fake.clock, "a") + "." + k.extension;
        // head ends at "图标位置=" and other begins with its line break, so the expected section keeps
        // the 图标位置 line with an empty value.
        EXPECT_EQ(category_text(), head + other + icon + "\r\n" + b);
        EXPECT_EQ(read_data(icon), k.extension == std::string("bmp") ? thumbnail_file(red) : icon_bytes);
        EXPECT_EQ(read_data("a.png"), "IMGa"); // the previous icon file stays
        EXPECT_EQ(item_names(), (Names{"a", "b"}));
        EXPECT_EQ(catalogue().items.at(0).icon_file, icon);
        EXPECT_EQ(reloads(), 1);
        EXPECT_TRUE(messages().empty());
        EXPECT_TRUE(fake.shell.written.empty()) << "no shortcut is made for it";
        // The new icon file is removed so that each case starts without it.
        fake.files.remove_file(data_path(icon));
    }
}

// Every failure shows exactly one message in the modal manner and leaves the data folder as it
// was, byte for byte. A source with no usable icon is reported as 获取图标失败： followed by its path; a
// failed save is reported with save_failure_message.
TEST_F(ItemEditingTest, AnIconThatCannotBeHadOrSavedLeavesTheItemAsItWasAndIsToldOnce) {
    const std::string unsaved = save_failure_message(t::icon_unsaved, t::icon_unsaved_then);
    // Made within the second the present icon file was: the new one would bear its name.
    const std::string same_second = icon_hash(fake.clock, "a") + ".bmp";
    struct Case {
        const char* what;
        const char* chosen;
        std::function<void(ItemEditingTest&, const std::string& chosen)> arrange;
        const char* icon_file; // the item's present one
        bool told_unsaved;     // otherwise the file's missing icon is told
    } cases[] = {
        {"a picture that does not decode", "broken.jpg", nullptr, "a.png", false},
        {"a library without icons", "empty.dll", nullptr, "a.png", false},
        {"an icon file that is a picture but no icon", "odd.ico",
         [](ItemEditingTest& t, const std::string& chosen) { t.fake.shell.pictures[chosen] = picture_of(1); },
         "a.png", false},
        {"a data folder that takes no files", "photo.jpg",
         [](ItemEditingTest& t, const std::string&) { t.files.refuse_writes = true; }, "a.png", true},
        {"a category file that takes no writes", "photo.jpg",
         [](ItemEditingTest& t, const std::string&) { t.files.in_use = t.data_path("c.ini"); }, "a.png",
         true},
        {"a new icon file named as the present one", "photo.jpg", nullptr, same_second.c_str(), true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The present icon file is written under each case's name. In the last case it already
        // bears the name the new icon would get, so saving is reported as failed rather than
        // overwriting it.
        write_data(k.icon_file, "IMGa");
        const std::string sections = "[a]\r\n文件位置=" + make_target("a.exe") +
                                     "\r\n运行参数=-x\r\n图标位置=null\r\n图标hash=" + k.icon_file + "\r\n" +
                                     program("b");
        start_category(sections);
        const std::string chosen = run_dir() + "\\pictures\\" + k.chosen;
        fake.shell.pictures.clear();
        fake.shell.indexed_icons.clear();
        // photo.jpg always decodes, so the save-failure cases get as far as writing.
        fake.shell.pictures[run_dir() + "\\pictures\\photo.jpg"] = picture_of(image::make_argb(0, 0, 200));
        // The flags are reset because the previous case's arrange may have set them.
        files.refuse_writes = false;
        files.in_use.clear();
        if (k.arrange) k.arrange(*this, chosen);
        // The snapshot is taken after arrange and before the command, so it holds exactly what the
        // command must leave.
        const auto before = data_files(fake.folder);
        select("a");
        fake.dialogs.files_chosen = {chosen};

        change_item_icon(catalogue_context());

        EXPECT_EQ(data_files(fake.folder), before); // the section, the icon file, and nothing new
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_EQ(messages()[0], k.told_unsaved ? unsaved : "获取图标失败：" + chosen);
        EXPECT_FALSE(fake.dialogs.shown[0].window_visible); // shown in the modal manner
        EXPECT_EQ(item_names(), (Names{"a", "b"}));
        EXPECT_EQ(catalogue().items.at(0).icon_file, k.icon_file);
        // Removes this case's icon file, so the next case's file starts from its own name alone.
        fake.files.remove_file(data_path(k.icon_file));
    }
}

// A folder target under the program folder keeps its ##APP## form in 文件位置 when the icon changes,
// and 图标hash no longer names 工具.ico.
TEST_F(ItemEditingTest, AFolderUnderTheProgramFolderKeepsItsPortableFormWithANewIcon) {
    start_category(folder_item("工具"));
    fake.files.make_directory(run_dir() + "\\temp");
    const std::string chosen = run_dir() + "\\pictures\\new.ico";
    fake.shell.indexed_icons[{chosen, 0}] = drawn_icon();
    select("工具");
    fake.dialogs.files_chosen = {chosen};

    change_item_icon(catalogue_context());

    EXPECT_EQ(value("工具", "文件位置"), "##APP##工具");
    EXPECT_NE(value("工具", "图标hash"), "工具.ico");
}

// The icon change rewrites the selected item's own section instead of adding its target again,
// which would name it notes and clash with the other item. The new icon file exists, notes'
// section is unchanged and both names keep their order.
TEST_F(ItemEditingTest, ARenamedDocumentGetsItsNewIconInItsOwnSection) {
    // Adding notes.txt again would name the item "notes": another item of that name stays as it is.
    write_data("m.png", "IMGm");
    const std::string mine = item("我的笔记", make_target("notes.txt"), "m.png");
    write_data("n.png", "IMGn");
    fake.files.make_directory(run_dir() + "\\other");
    fake.files.write_all(run_dir() + "\\other\\notes.txt", "y");
    const std::string other = item("notes", "##APP##other\\notes.txt", "n.png");
    start_category(mine + other);
    fake.shell.indexed_icons[{run_dir() + "\\new.ico", 0}] = drawn_icon();
    select("我的笔记");
    fake.dialogs.files_chosen = {run_dir() + "\\new.ico"};

    change_item_icon(catalogue_context());

    EXPECT_EQ(ini::section_names(category_text()), (Names{"我的笔记", "notes"}));
    const std::string icon = value("我的笔记", "图标hash");
    EXPECT_NE(icon, "m.png");
    EXPECT_TRUE(data_exists(icon));
    EXPECT_EQ(value("我的笔记", "文件位置"), "##APP##targets\\notes.txt");
    EXPECT_NE(category_text().find(other), std::string::npos);
    EXPECT_EQ(item_names(), (Names{"我的笔记", "notes"}));
}

} // namespace
