/*
 * Drives the launcher's category handling through the fakes. It covers loading tabs from the data
 * folder's .ini files and the stored order, sizing the tab column, and creating, renaming,
 * deleting and reordering categories. The stored order is a list of names, each followed by the
 * separator #@#@#. Most tests check it alongside the data folder's files, the tab names and which
 * tab is coloured as selected. Typed names and dialog answers are queued on the fake before the
 * call that asks for them. The order window runs scripts pushed onto the fake forms while it is
 * shown.
 */
#include "catalogue/categories.h"

#include <algorithm>

#include "appearance/metrics.h"
#include "catalogue/category_order_form.h"
#include "support/launcher_fixture.h"

using namespace korvane;
using namespace korvane::testing;

namespace {

using Names = std::vector<std::string>;

// Adds a ready three-category setup and a sorted listing of the data folder for before-and-after
// comparisons.
struct CategoryTest : LauncherFixture {
    // Categories a, b, c in this stored order, each with one item and its icon; `open` opened.
    void start_with_abc(const std::string& open) {
        for (std::string name : {"a", "b", "c"}) {
            // Each item's target exists and its icon file is written, so the item is shown once
            // its category is opened.
            write_data(name + ".ini", item(name + "1", make_target(name + ".exe"), name + ".png"));
            write_data(name + ".png", "IMG" + name);
        }
        start("类别=a#@#@#b#@#@#c#@#@#\r\n上次打开=" + open + "\r\n");
    }
    Names data_files() const {
        // Sorted so that comparisons do not depend on the order the listing returns.
        Names names;
        for (const DirEntry& e : fake.files.list_directory(run_dir() + "\\data\\"))
            names.push_back(e.name);
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(CategoryTest, TwoFilesWithoutStoredOrderTakeTheFolderOrderAndOpenTheLastOpened) {
    write_data("甲.ini", item("x", make_target("x.exe"), "x.png"));
    write_data("b.ini", "");
    write_data("x.png", "IMG");
    start("上次打开=甲\r\n");
    // Without a stored order the tabs follow the folder listing. The expectation is therefore
    // built from the same listing, keeping only .ini names without their extension.
    Names folder_order;
    for (const DirEntry& e : fake.files.list_directory(run_dir() + "\\data\\"))
        if (e.name.size() > 4 && e.name.substr(e.name.size() - 4) == ".ini")
            folder_order.push_back(e.name.substr(0, e.name.size() - 4));
    const Catalogue& s = catalogue();
    EXPECT_EQ(tab_names(), folder_order);
    // The order found is written back at once, each name followed by the separator.
    EXPECT_EQ(stored_order(), folder_order[0] + "#@#@#" + folder_order[1] + "#@#@#");
    EXPECT_EQ(selected_tabs(), Names{"甲"});
    EXPECT_EQ(s.category_path, run_dir() + "\\data\\甲.ini");
    EXPECT_EQ(s.current_category_file, "甲.ini");
    EXPECT_EQ(s.current_category_name, "甲");
    EXPECT_EQ(item_names(), Names{"x"});
    // The widest name, "甲", is two bytes: 12 px on the recording canvas, plus 8.
    EXPECT_EQ(s.items_left, 20);
    // Tabs stack in one column at x 2, each 20 high at y 0 and 20, and 20 wide from the column
    // width.
    for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ(s.tabs[i].cell, (Rect{2, static_cast<int>(i) * 20, 20, 20}));
    for (size_t i = 0; i < 2; ++i) {
        bool selected = s.tabs[i].name == "甲";
        // Only the selected tab gets its own back and text colours; the other tab takes the
        // configured back colour.
        EXPECT_EQ(s.tab_colors[i].back, selected ? 0xFFFFFFu : probe().colors.back_color);
        EXPECT_EQ(s.tab_colors[i].text, selected ? 0xFF8800u : 0xFFFFFFu);
    }
}

// The width is the widest name plus 8, but a name counts for at most 96. So 12 gives 20, while 97
// and 600 both give 104.
TEST(TabColumnWidth, TheWidestNameAndThePaddingButALongNameCountsAsTheLimit) {
    struct Case {
        int widest, width;
    } cases[] = {
        {0, 8},     // no tabs
        {12, 20},   // "甲"
        {48, 56},   // four Chinese characters, as the sample categories have
        {95, 103},  // just within the limit
        {96, 104},  // at the limit: eight Chinese characters of the tabs' face
        {97, 104},  // beyond it: shortened when painted
        {600, 104}, // a very long name
    };
    EXPECT_EQ(max_tab_name_width, 96);
    for (const Case& c : cases)
        EXPECT_EQ(tab_column_width(c.widest, DisplayScale{}), c.width) << "widest name " << c.widest;
}

TEST_F(CategoryTest, ALongCategoryNameLeavesTheTabColumnAtItsLimit) {
    const std::string long_name = "这是一个非常非常长的类别名称用来测试";
    write_data(long_name + ".ini", "");
    write_data("b.ini", "");
    start("上次打开=b\r\n");
    // The column stops at the limit plus padding however long the name is, and every tab cell
    // takes that width.
    EXPECT_EQ(catalogue().items_left, max_tab_name_width + tab_name_padding);
    for (const Tab& tab : catalogue().tabs)
        EXPECT_EQ(tab.cell.width, max_tab_name_width + tab_name_padding);
}

// Records the faces the tab names were measured in, and the faces set.
struct FaceSpyCanvas : RecordingCanvas {
    // One entry per face change or measurement, in call order.
    std::vector<std::string> events;
    void set_font_face(const std::string& face) override {
        events.push_back("set " + face);
        RecordingCanvas::set_font_face(face);
    }
    // Records the face in force at the moment of measuring, which is what the test checks.
    int text_width(const std::string& text) override {
        events.push_back("measure in " + state.font_face);
        return RecordingCanvas::text_width(text);
    }
};

TEST_F(CategoryTest, TabNamesAreMeasuredInTheTabFaceWhichIsThenSetBack) {
    start_with_abc("a");
    auto spy = std::make_unique<FaceSpyCanvas>();
    FaceSpyCanvas& canvas = *spy;
    probe().painter.back_canvas = std::move(spy);
    // Refreshing paints through the spy and measures each of the three names.
    refresh_categories(catalogue_context());
    Names expected{"set 微软雅黑", "measure in 微软雅黑", "measure in 微软雅黑", "measure in 微软雅黑",
                   "set 宋体"};
    // Later drawing may add more events, so only the first five are compared: the tab face set
    // once, three measurements in it, then the other face set back.
    ASSERT_GE(canvas.events.size(), expected.size());
    EXPECT_EQ(Names(canvas.events.begin(), canvas.events.begin() + 5), expected);
}

TEST_F(CategoryTest, LastOpenedNamingNoCategorySelectsNothingAndShowsNoItems) {
    write_data("a.ini", item("x", make_target("x.exe"), "x.png"));
    write_data("x.png", "IMG");
    // A last-opened name with no file leaves no category open and shows no message.
    start("上次打开=gone\r\n");
    EXPECT_TRUE(selected_tabs().empty());
    EXPECT_TRUE(catalogue().category_path.empty());
    EXPECT_TRUE(item_names().empty());
    EXPECT_TRUE(fake.dialogs.shown.empty());
}

TEST_F(CategoryTest, TheStoredOrderKeepsOnlyNamesOfCategoryFilesInTheDataFolder) {
    write_data("a.ini", "");
    write_data("b.ini", "");
    fake.folder.write("outside.ini", ""); // beside the data folder, named by "..\outside"
    // gone has no file, ..\outside names a file outside the data folder, and the second b repeats.
    // So only b then a survive, in their first order, and the cleaned order is stored.
    start("类别=gone#@#@#b#@#@#..\\outside#@#@#b#@#@#a#@#@#\r\n");
    EXPECT_EQ(tab_names(), (Names{"b", "a"}));
    EXPECT_EQ(stored_order(), "b#@#@#a#@#@#");
}

TEST_F(CategoryTest, ANewCategoryIsAppendedUnselectedAndTheOpenOneIsReloaded) {
    start_with_abc("b");
    fake.dialogs.inputs = {std::string("x")};
    // Counted before the call, so only sounds played while creating the category are compared.
    int sounds = static_cast<int>(fake.sound.played.size());
    new_category(catalogue_context());
    ASSERT_EQ(fake.dialogs.asked.size(), 1u);
    EXPECT_EQ(fake.dialogs.asked[0].prompt, "新建类别名称：");
    EXPECT_EQ(fake.dialogs.asked[0].title, "输入项目");
    EXPECT_EQ(fake.dialogs.asked[0].initial, "");
    // The new category's file starts empty.
    EXPECT_EQ(read_data("x.ini"), "");
    EXPECT_EQ(tab_names(), (Names{"a", "b", "c", "x"}));
    EXPECT_EQ(selected_tabs(), Names{"b"});
    EXPECT_EQ(catalogue().current_category_name, "b");
    EXPECT_EQ(static_cast<int>(fake.sound.played.size()), sounds + 1) << "b was loaded again";
    EXPECT_EQ(stored_order(), "a#@#@#b#@#@#c#@#@#x#@#@#");
}

TEST_F(CategoryTest, ANewCategoryTypedAsAFileNameIsNamedWithoutItsExtension) {
    start_with_abc("a");
    // A typed .ini is dropped before the file name is made, so the file is y.ini rather than
    // y.ini.ini.
    fake.dialogs.inputs = {std::string("y.ini")};
    new_category(catalogue_context());
    EXPECT_TRUE(data_exists("y.ini"));
    EXPECT_FALSE(data_exists("y.ini.ini"));
    EXPECT_EQ(tab_names().back(), "y");
}

TEST_F(CategoryTest, ANewCategoryNeverReplacesAnExistingFile) {
    // Each round uses its own host so a.ini starts fresh. Both the bare name and the name with its
    // extension must meet the existing file.
    for (const char* typed : {"a", "a.ini"}) {
        SCOPED_TRACE(typed);
        FakeHost host;
        host.folder.write("data/a.ini", "[keep]\r\n");
        Launcher launcher(host.host());
        launcher.on_created();
        host.dialogs.inputs = {std::string(typed)};
        new_category(LauncherProbe(launcher).catalogue_context);
        ASSERT_EQ(host.dialogs.shown.size(), 1u);
        EXPECT_EQ(host.dialogs.shown[0].text, "文件已经存在，无法创建！");
        // The existing file's contents are left untouched.
        EXPECT_EQ(host.folder.read("data/a.ini"), "[keep]\r\n");
    }
}

TEST_F(CategoryTest, CancelOrAnEmptyNameCreatesNothing) {
    start_with_abc("a");
    Names before = data_files();
    // nullopt stands for a cancelled dialog; the second call gets an empty name.
    fake.dialogs.inputs = {std::nullopt, std::string("")};
    new_category(catalogue_context());
    new_category(catalogue_context());
    EXPECT_EQ(data_files(), before);
    EXPECT_TRUE(fake.dialogs.shown.empty());
}

TEST_F(CategoryTest, NamesThatCannotBeFilesOfTheDataFolderAreRefusedAndTouchNothing) {
    // The list covers path separators, a drive, wildcard and quote characters, dot names, device
    // names with or without an extension, and a climb out of the folder. It also includes the
    // order separator, which would split one name into two in the stored order.
    const char* bad[] = {"a\\b", "a/b", "c:x", "a*b", "a?b",     "a\"b", "a<b",     "a>b",
                         "a|b",  ".",   "..",  "CON", "nul.txt", "com1", "a#@#@#b", "..\\..\\evil"};
    start_with_abc("b");
    Names before = data_files();
    std::string order = stored_order();
    for (const char* name : bad) {
        SCOPED_TRACE(name);
        fake.dialogs.shown.clear();
        // Queued twice: the first answer goes to new_category, the second to rename_category.
        fake.dialogs.inputs = {std::string(name), std::string(name)};
        new_category(catalogue_context());
        rename_category(catalogue_context());
        EXPECT_EQ(messages(), (Names{category_text::bad_name, category_text::bad_name}));
        EXPECT_EQ(data_files(), before);
        EXPECT_EQ(stored_order(), order);
        EXPECT_EQ(selected_tabs(), Names{"b"});
    }
}

TEST_F(CategoryTest, RenameReplacesOnlyTheExactEntryAndKeepsTheTabSelected) {
    write_data("ab.ini", "");
    write_data("b.ini", item("x", make_target("x.exe"), "x.png"));
    write_data("x.png", "IMG");
    // ab contains b, so replacing by substring would also change ab; only the exact entry may
    // change.
    start("类别=ab#@#@#b#@#@#\r\n上次打开=b\r\n");
    fake.dialogs.inputs = {std::string("新名")};
    rename_category(catalogue_context());
    EXPECT_EQ(fake.dialogs.asked.at(0).prompt, "类别名称：");
    EXPECT_EQ(fake.dialogs.asked.at(0).initial, "b");
    EXPECT_EQ(stored_order(), "ab#@#@#新名#@#@#");
    EXPECT_FALSE(data_exists("b.ini"));
    // The file is renamed with its contents intact.
    EXPECT_EQ(read_data("新名.ini"), item("x", "##APP##targets\\x.exe", "x.png"));
    EXPECT_EQ(tab_names(), (Names{"ab", "新名"}));
    EXPECT_EQ(selected_tabs(), Names{"新名"});
    EXPECT_EQ(catalogue().category_path, run_dir() + "\\data\\新名.ini");
    // The last-opened setting follows the rename.
    EXPECT_EQ(setting(settings_keys::last_opened), "新名");
    EXPECT_EQ(item_names(), Names{"x"});
}

TEST_F(CategoryTest, RenameOntoAnotherCategoryIsRefused) {
    start_with_abc("b");
    fake.dialogs.inputs = {std::string("c")};
    rename_category(catalogue_context());
    EXPECT_EQ(messages(), Names{category_text::name_taken});
    EXPECT_TRUE(data_exists("b.ini"));
    EXPECT_EQ(stored_order(), "a#@#@#b#@#@#c#@#@#");
}

TEST_F(CategoryTest, RenameAndDeleteWithoutAnOpenCategoryAskForOne) {
    write_data("a.ini", "");
    start();
    rename_category(catalogue_context());
    delete_category(catalogue_context());
    // Both commands refuse before asking for anything.
    EXPECT_EQ(messages(), (Names{"请先选中一个类别！", "请先选中一个类别！"}));
    EXPECT_TRUE(fake.dialogs.asked.empty());
    EXPECT_TRUE(data_exists("a.ini"));
}

TEST_F(CategoryTest, DeletingTheSelectedCategoryOpensTheOneThatMovesIntoItsPlace) {
    start_with_abc("b");
    // c's item now points at b.png, which deleting b removes along with b's own icon.
    write_data("c.ini", item("c1", make_target("c.exe"), "b.png")); // shares b's icon file
    fake.dialogs.answer = Answer::yes;
    delete_category(catalogue_context());
    ASSERT_EQ(fake.dialogs.shown.size(), 1u);
    EXPECT_EQ(fake.dialogs.shown[0].text, "真的要删除麽？ b");
    EXPECT_EQ(fake.dialogs.shown[0].buttons, Buttons::yes_no);
    EXPECT_FALSE(data_exists("b.ini"));
    EXPECT_FALSE(data_exists("b.png")) << "the shared icon file goes too";
    EXPECT_TRUE(data_exists("a.png"));
    EXPECT_EQ(tab_names(), (Names{"a", "c"}));
    // c moves into b's index 1, so it becomes the selected tab and is opened.
    EXPECT_EQ(selected_tabs(), Names{"c"});
    EXPECT_EQ(catalogue().current_category_name, "c");
    EXPECT_TRUE(item_names().empty()) << "c's item lost its icon; the repair is left to adding items";
    EXPECT_EQ(catalogue().tab_colors.size(), 3u) << "colours are never emptied";
}

TEST_F(CategoryTest, DeletingTheLastTabLeavesNoTabSelectedAndTheItemsAsTheyWere) {
    start_with_abc("c");
    fake.dialogs.answer = Answer::yes;
    delete_category(catalogue_context());
    // c was last, so no tab moves into index 2 and nothing is selected, while c's items stay on
    // screen.
    EXPECT_EQ(tab_names(), (Names{"a", "b"}));
    EXPECT_TRUE(selected_tabs().empty());
    EXPECT_TRUE(catalogue().category_path.empty());
    EXPECT_EQ(item_names(), Names{"c1"});

    // Both new tabs are appended, and neither is selected, even the one at index 2 where c was.
    fake.dialogs.inputs = {std::string("x"), std::string("y")};
    new_category(catalogue_context());
    new_category(catalogue_context());
    EXPECT_EQ(tab_names(), (Names{"a", "b", "x", "y"}));
    EXPECT_TRUE(selected_tabs().empty()) << "new categories come unselected in the deleted tab's place too";
}

TEST_F(CategoryTest, DeleteAnsweredNoAndIconNamesOutsideTheDataFolderDeleteNothingOutside) {
    fake.folder.write("precious.png", "keep");
    // One icon name climbs out of the data folder to precious.png; the other is an ordinary data
    // file.
    write_data("a.ini", item("x", make_target("x.exe"), "..\\precious.png") +
                            item("y", make_target("y.exe"), "y.png"));
    write_data("y.png", "IMG");
    start("上次打开=a\r\n");
    fake.dialogs.answer = Answer::no;
    delete_category(catalogue_context());
    EXPECT_TRUE(data_exists("a.ini"));
    fake.dialogs.answer = Answer::yes;
    delete_category(catalogue_context());
    EXPECT_FALSE(data_exists("a.ini"));
    EXPECT_FALSE(data_exists("y.png"));
    // Deleting a removes y.png but leaves the file outside the data folder alone.
    EXPECT_EQ(fake.folder.read("precious.png"), "keep");
}

TEST_F(CategoryTest, TheOrderWindowMovesTheChosenEntryStoresItAndReopensTheSelectedPosition) {
    start_with_abc("b");
    int active_meanwhile = -1;
    // Runs while the window is shown. It chooses b, moves it up, then moves it to the end,
    // checking the list and the stored order after each step.
    fake.forms.scripts.push_back([&](Form& form) {
        active_meanwhile = probe().docking.dialog_active ? 1 : 0;
        form.find(category_order_form::list)->selection = 1;
        form.click(category_order_form::up);
        EXPECT_EQ(stored_order(), "b#@#@#a#@#@#c#@#@#") << "written at once";
        EXPECT_EQ(form.find(category_order_form::list)->rows, (Names{"b", "a", "c"}));
        EXPECT_EQ(form.find(category_order_form::list)->selection, 0);
        form.click(category_order_form::last);
        EXPECT_EQ(form.find(category_order_form::list)->selection, 2);
    });
    order_categories(catalogue_context());
    ASSERT_EQ(fake.forms.shown.size(), 1u);
    const Form& shown = fake.forms.shown[0];
    EXPECT_EQ(shown.title, "排列类别序列");
    EXPECT_EQ(shown.width, 232);
    EXPECT_EQ(shown.height, 285);
    EXPECT_EQ(shown.find("列表框1")->rows, (Names{"a", "b", "c"}));
    // The docking state marks a dialog active while the window is open and clears it afterwards.
    EXPECT_EQ(active_meanwhile, 1);
    EXPECT_FALSE(probe().docking.dialog_active);
    EXPECT_EQ(stored_order(), "a#@#@#c#@#@#b#@#@#");
    EXPECT_EQ(tab_names(), (Names{"a", "c", "b"}));
    // b was selected at index 1. After the moves c sits at index 1, so c becomes the selected and
    // opened category.
    EXPECT_EQ(selected_tabs(), Names{"c"}) << "the second position stays selected";
    EXPECT_EQ(catalogue().current_category_name, "c");
}

TEST_F(CategoryTest, TheOrderWindowHasTheDesignedControls) {
    Form form = make_category_order_form();
    struct Case {
        const char* name;
        ControlKind kind;
        Rect rect;
    } cases[] = {
        {"列表框1", ControlKind::list_box, {8, 16, 136, 232}},
        {"上移", ControlKind::button, {152, 16, 64, 24}},
        {"下移", ControlKind::button, {152, 48, 64, 24}},
        {"移动首位", ControlKind::button, {152, 96, 64, 24}},
        {"移动末尾", ControlKind::button, {152, 128, 64, 24}},
        {"类别项目", ControlKind::label, {8, 0, 136, 14}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Checked control by control, so a mismatch names the control.
        const FormControl* control = form.find(c.name);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->kind, c.kind);
        EXPECT_EQ(control->rect, c.rect);
    }
}

// move_category moves the chosen entry in place and returns its new index, so up from 2 gives 1
// and last from 1 gives 3. At an edge, with -1, or with 7 (beyond the four names), the list is
// unchanged and the selection comes back as given.
TEST(CategoryMoves, EachButtonMovesTheChosenEntryAndChoosesItAgain) {
    struct Case {
        CategoryMove move;
        int selection;
        Names after;
        int chosen;
    } cases[] = {
        {CategoryMove::up, 0, {"a", "b", "c", "d"}, 0},    {CategoryMove::up, 2, {"a", "c", "b", "d"}, 1},
        {CategoryMove::down, 3, {"a", "b", "c", "d"}, 3},  {CategoryMove::down, 1, {"a", "c", "b", "d"}, 2},
        {CategoryMove::first, 2, {"c", "a", "b", "d"}, 0}, {CategoryMove::first, 0, {"a", "b", "c", "d"}, 0},
        {CategoryMove::last, 1, {"a", "c", "d", "b"}, 3},  {CategoryMove::last, 3, {"a", "b", "c", "d"}, 3},
        {CategoryMove::up, -1, {"a", "b", "c", "d"}, -1},  {CategoryMove::last, 7, {"a", "b", "c", "d"}, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.move) << " at " << c.selection);
        Names order{"a", "b", "c", "d"};
        EXPECT_EQ(move_category(order, c.selection, c.move), c.chosen);
        EXPECT_EQ(order, c.after);
    }
}

TEST_F(CategoryTest, AButtonWithNothingChosenChangesNothing) {
    start_with_abc("a");
    // Nothing is chosen in the list, so down has no entry to move.
    fake.forms.scripts.push_back([](Form& form) { form.click(category_order_form::down); });
    order_categories(catalogue_context());
    EXPECT_EQ(stored_order(), "a#@#@#b#@#@#c#@#@#");
}

} // namespace
