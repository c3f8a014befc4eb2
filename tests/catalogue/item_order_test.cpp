/*
 * Tests reordering the items of a category file and moving an item to another category file,
 * comparing the file text byte for byte. Each section is built as a unit with its own target and
 * icon file, so an expected file is the units concatenated in the new order. The names are GBK
 * text that trips a byte-wise search. Further tests cover files in another form, items gone since
 * loading and refused writes: each leaves the files unchanged and shows one message.
 */
#include "catalogue/item_order.h"

#include <algorithm>
#include <functional>
#include <optional>

#include "support/launcher_fixture.h"

using namespace korvane;
using namespace korvane::testing;

namespace {

using Names = std::vector<std::string>;

// GBK names chosen so that a byte-wise search goes wrong: "運" ends in 0x5C ("\"), "長" in
// 0x4C ("L"), and the header of "\x81\x5B長" holds the bytes of the header "[長]" after its
// 0x5B ("[") trail byte, one section before the real "[長]".
const std::string first = "甲";
const std::string tricky = "\x81\x5B長";
const std::string long_name = "長";
const std::string backslash_name = "運";

struct ItemOrderTest : LauncherFixture {
    RefusingFiles files{fake.files};
    // Numbers each unit's target and icon file t1, t2, …; it is never reset, so the names stay
    // unique across the cases of one test.
    int next_target = 0;

    // An item whose target and icon file exist, so loading it asks nothing.
    std::string unit(const std::string& name) {
        const std::string id = "t" + std::to_string(++next_target);
        write_data(id + ".png", "IMG" + id);
        return item(name, make_target(id + ".exe"), id + ".png");
    }
    // Category "c" holding `sections`, opened at start.
    void start_category(const std::string& sections) {
        write_data("c.ini", sections);
        start("上次打开=c\r\n", &files);
    }
    std::string category_text() const { return read_data("c.ini"); }
    // A fresh start on category "c" holding an item of each name, in order; their units.
    std::vector<std::string> start_with_units(const Names& names) {
        std::vector<std::string> units;
        std::string sections;
        for (const auto& name : names) {
            units.push_back(unit(name));
            sections += units.back();
        }
        // Ends the running launcher so that each case starts and loads afresh.
        app.reset();
        start_category(sections);
        return units;
    }
    // Selects the item of that name; one the loading left out is added to the list, as if
    // the file had been edited by hand since loading.
    void select(const std::string& name) {
        std::vector<Item>& items = catalogue().items;
        auto found = std::find_if(items.begin(), items.end(), [&](const Item& i) { return i.name == name; });
        if (found == items.end()) {
            Item added;
            added.name = name;
            // found is reassigned from insert's return value, because appending may move the
            // vector's storage.
            found = items.insert(items.end(), added);
        }
        catalogue().selected_item = static_cast<int>(found - items.begin()) + 1;
    }
};

// Move up and down exchange the item with its neighbour, first and last move it to an end, and
// swap exchanges it with the item named by drag_item_name. Selection keeps its position, not the
// item: after "third up", position 3 holds the tricky name.
TEST_F(ItemOrderTest, MovesAndSwapsRewriteTheFileTextExactly) {
    using Operation = std::function<void(CatalogueContext&)>;
    struct Case {
        const char* what;
        Operation operation;
        int selected;
        const char* partner;
        std::vector<int> order; // the units of the four items afterwards, 0-based
    } cases[] = {
        {"third up", move_item_up, 3, "", {0, 2, 1, 3}},
        {"second down", move_item_down, 2, "", {0, 2, 1, 3}},
        {"second up goes to the very start", move_item_up, 2, "", {1, 0, 2, 3}},
        {"next-to-last down goes to the very end", move_item_down, 3, "", {0, 1, 3, 2}},
        {"last up", move_item_up, 4, "", {0, 1, 3, 2}},
        {"first down", move_item_down, 1, "", {1, 0, 2, 3}},
        {"first up stays", move_item_up, 1, "", {0, 1, 2, 3}},
        {"last down stays", move_item_down, 4, "", {0, 1, 2, 3}},
        {"third to the top", move_item_first, 3, "", {2, 0, 1, 3}},
        {"second to the end", move_item_last, 2, "", {0, 2, 3, 1}},
        {"first to the top", move_item_first, 1, "", {0, 1, 2, 3}},
        {"last to the end", move_item_last, 4, "", {0, 1, 2, 3}},
        {"swap first and last", swap_items, 1, "運", {3, 1, 2, 0}},
        {"swap neighbours", swap_items, 3, "\x81\x5B長", {0, 2, 1, 3}},
        {"swap with itself", swap_items, 2, "\x81\x5B長", {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Names names{first, tricky, long_name, backslash_name};
        const std::vector<std::string> units = start_with_units(names);
        ASSERT_EQ(item_names(), names);
        catalogue().selected_item = c.selected;
        catalogue().drag_item_name = c.partner;

        c.operation(catalogue_context());

        std::string expected;
        Names expected_names;
        for (int k : c.order) {
            expected += units[static_cast<size_t>(k)];
            expected_names.push_back(names[static_cast<size_t>(k)]);
        }
        EXPECT_EQ(category_text(), expected);
        EXPECT_EQ(item_names(), expected_names);
        EXPECT_EQ(catalogue().selected_item, c.selected);
        EXPECT_TRUE(messages().empty());
    }
}

// Selection stays at position 3 through each command, so each acts on whatever sits there: a b c
// becomes a c b on up, then b a c when position 3 (b) goes first, then stays on down, since
// position 3 is already last.
TEST_F(ItemOrderTest, TheMenuCommandsCarryOutTheMoves) {
    const std::string a = unit("a"), b = unit("b"), c = unit("c");
    start_category(a + b + c);
    catalogue().selected_item = 3;
    app->run_command(Command::move_item_up);
    EXPECT_EQ(category_text(), a + c + b);
    app->run_command(Command::move_item_first);
    EXPECT_EQ(category_text(), b + a + c); // the third item is now "b"
    app->run_command(Command::move_item_down);
    EXPECT_EQ(category_text(), b + a + c); // already last
    catalogue().selected_item = 1;
    app->run_command(Command::move_item_last);
    // Selecting position 1 (b) and moving it last gives a c b; moving down from position 1 (now a)
    // gives c a b.
    EXPECT_EQ(category_text(), a + c + b);
    app->run_command(Command::move_item_down);
    EXPECT_EQ(category_text(), c + a + b);
}

TEST_F(ItemOrderTest, AKeyWrittenToAnItemLaterTravelsWithItAtEveryMove) {
    const std::string a = unit("a"), b = unit("b");
    start_category(a + b);
    // A key the item did not have lands before "图标hash", inside the part a move cuts out.
    ASSERT_TRUE(category_write(catalogue_context(), "b", "新的键", "1"));
    // with_item_keys gives the expected unit for b once the key is inserted before 图标hash.
    const std::string b_with_key = with_item_keys(b, "b", {{"新的键", "1"}});
    ASSERT_EQ(category_text(), a + b_with_key);
    ASSERT_NE(b_with_key.find("新的键=1\r\n图标hash="), std::string::npos);
    catalogue().selected_item = 2;
    move_item_first(catalogue_context());
    EXPECT_EQ(category_text(), b_with_key + a);
    catalogue().drag_item_name = "a";
    catalogue().selected_item = 1;
    swap_items(catalogue_context());
    EXPECT_EQ(category_text(), a + b_with_key);
    EXPECT_TRUE(messages().empty());
}

// Selection 0 or past the end, and an empty partner for swap, each leave the file as it was and
// show no message.
TEST_F(ItemOrderTest, WithoutSelectionOrPartnerNothingIsWritten) {
    const std::string sections = unit("a") + unit("b");
    start_category(sections);
    for (auto operation : {move_item_up, move_item_down, move_item_first, move_item_last, swap_items}) {
        catalogue().selected_item = 0;
        catalogue().drag_item_name = "b";
        operation(catalogue_context());
        catalogue().selected_item = 9; // beyond the items
        operation(catalogue_context());
    }
    catalogue().selected_item = 1;
    catalogue().drag_item_name = "";
    swap_items(catalogue_context());
    EXPECT_EQ(category_text(), sections);
    EXPECT_TRUE(messages().empty());
}

// Every case leaves the file text unchanged and shows unexpected_form; the swap partner is always
// b.
TEST_F(ItemOrderTest, AFileOfAnotherFormIsLeftUnchangedAndTheUserTold) {
    const std::string target = "[b]\r\n文件位置=" + make_target("x.exe") + "\r\n";
    const std::string no_hash = target + "运行参数=null\r\n图标位置=null\r\n";
    const std::string last_line_open = no_hash + "图标hash=h";
    struct Case {
        const char* what;
        std::string sections;
        std::string selected;
        std::function<void(CatalogueContext&)> operation;
    };
    const std::string a = unit("a"), c = unit("c");
    const Case cases[] = {
        {"selected item without its closing key", a + no_hash + c, "b", move_item_first},
        {"closing key of the last line without line break", a + last_line_open, "b", move_item_up},
        {"neighbour without its closing key", a + no_hash + c, "c", move_item_up},
        {"the same unit twice", a + c + a, "a", move_item_last},
        {"swap partner without its closing key", a + no_hash + c, "a", swap_items},
        {"swap marker already in the file",
         a + c + "[m]\r\n文件位置=" + make_target("m.exe") +
             "\r\n运行参数=#ZUB#交换项目#ZUB#\r\n图标hash=h\r\n",
         "a", swap_items},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        app.reset();
        fake.dialogs.shown.clear();
        start_category(k.sections);
        // Loading may report items it left out, so dialogs are cleared again before the command.
        fake.dialogs.shown.clear();
        // When the selected name was left out at loading, select appends it to the list, as a file
        // edited by hand would give.
        select(k.selected);
        catalogue().drag_item_name = "b";
        k.operation(catalogue_context());
        EXPECT_EQ(category_text(), k.sections);
        EXPECT_EQ(messages(), (Names{item_order_text::unexpected_form}));
    }
}

// The list still names b after the file was replaced by a alone; the move reports unexpected_form,
// and the reload leaves only a.
TEST_F(ItemOrderTest, AnItemGoneFromTheFileSinceLoadingIsReportedNotWritten) {
    const std::string a = unit("a"), b = unit("b");
    start_category(a + b);
    write_data("c.ini", a);
    catalogue().selected_item = 2;
    move_item_first(catalogue_context());
    EXPECT_EQ(category_text(), a);
    EXPECT_EQ(messages(), (Names{item_order_text::unexpected_form}));
    EXPECT_EQ(item_names(), (Names{"a"}));
}

// A refused move and a refused swap each report write_failed once, and the file keeps its text.
TEST_F(ItemOrderTest, AFailedWriteIsReportedAndTheFileKept) {
    const std::string sections = unit("a") + unit("b");
    start_category(sections);
    files.refuse_writes = true;
    catalogue().selected_item = 2;
    move_item_up(catalogue_context());
    catalogue().drag_item_name = "a";
    swap_items(catalogue_context());
    EXPECT_EQ(category_text(), sections);
    EXPECT_EQ(messages(), (Names{item_order_text::write_failed, item_order_text::write_failed}));
    EXPECT_FALSE(probe().docking.dialog_active);
}

// text_between returns "" when the opening is missing or no closing follows it. The token #引号
// stands for a double quote. Matching steps over whole GBK characters, so trail bytes that equal
// '\\' or 'L' do not match.
TEST(TextBetween, FindsTheTextAfterTheFirstOpeningUpToTheNextClosing) {
    struct Case {
        const char* text;
        const char* opening;
        const char* closing;
        const char* expected;
    } cases[] = {
        {"[a]\r\nk=v\r\n图标hash=h\r\n", "[a]", "图标hash=", "\r\nk=v\r\n"},
        {"x=1;y=2;x=3;", "x=", ";", "1"},
        {"k=;", "k=", ";", ""},
        {"say \"hi\" now", "#引号", "#引号", "hi"},
        {"abc", "z", "c", ""},
        {"abc", "a", "z", ""},
        {"c-a-b", "a", "c", ""},       // closing only before the opening
        {"運x\\y\\", "\\", "\\", "y"}, // the trail byte of "運" is no backslash
        {"長L1L", "L", "L", "1"},      // nor is that of "長" an "L"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(text_between(c.text, c.opening, c.closing), c.expected);
    }
}

// An empty before moves the item to the end. Moving an item before itself or before the item right
// after it keeps the order. Unlike the move commands, the selection follows the moved item.
TEST_F(ItemOrderTest, AnItemMovedBeforeAnotherLandsRightThereAndStaysSelected) {
    struct Case {
        const char* what;
        int moved;          // 0-based among the four
        const char* before; // "" = the end
        std::vector<int> order;
    } cases[] = {
        {"last before the first", 3, "甲", {3, 0, 1, 2}},
        {"first before the third", 0, "長", {1, 0, 2, 3}},
        {"second to the end", 1, "", {0, 2, 3, 1}},
        {"before itself stays", 2, "長", {0, 1, 2, 3}},
        {"before the item after it stays", 1, "長", {0, 1, 2, 3}},
        {"the last to the end stays", 3, "", {0, 1, 2, 3}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const Names names{first, tricky, long_name, backslash_name};
        const std::vector<std::string> units = start_with_units(names);
        const std::string moved = names[static_cast<size_t>(k.moved)];

        move_item_before(catalogue_context(), moved, k.before);

        std::string expected;
        for (int i : k.order)
            expected += units[static_cast<size_t>(i)];
        EXPECT_EQ(category_text(), expected);
        ASSERT_GE(catalogue().selected_item, 1);
        EXPECT_EQ(item_names().at(static_cast<size_t>(catalogue().selected_item - 1)), moved);
        EXPECT_TRUE(messages().empty());
    }
}

// Category "c" open with `sections`, and category "d" holding `other`.
struct CategoryMoveTest : ItemOrderTest {
    void start_two(const std::string& sections, const std::string& other) {
        write_data("d.ini", other);
        start_category(sections);
        fake.dialogs.shown.clear();
    }
    std::string other_text() const { return read_data("d.ini"); }
};

TEST_F(CategoryMoveTest, TheSectionGoesToTheEndOfTheOtherFileWithItsKeysAndIconFile) {
    const std::string a = unit("a"), b = unit("b"), x = unit("x");
    const std::string b_with_key = with_item_keys(b, "b", {{"新的键", "1"}});
    start_two(a + b_with_key, x);
    const std::string icon = read_data("t2.png");

    move_item_to_category(catalogue_context(), "b", "d");

    EXPECT_EQ(category_text(), a);
    EXPECT_EQ(other_text(), x + b_with_key);
    EXPECT_EQ(read_data("t2.png"), icon) << "the icon file stays";
    EXPECT_EQ(item_names(), Names{"a"});
    EXPECT_TRUE(messages().empty());

    // A file ending without a line break gets one before the section that joins it.
    write_data("d.ini", "[y]\r\n文件位置=y");
    move_item_to_category(catalogue_context(), "a", "d");
    EXPECT_EQ(other_text(), "[y]\r\n文件位置=y\r\n" + a);
    EXPECT_EQ(category_text(), "");
}

// Names compare without case, so b clashes with B. When c.ini refuses the write after d.ini was
// written, d.ini is put back, so neither file changes in any case.
TEST_F(CategoryMoveTest, ANameTakenThereOrAWriteRefusedChangesNeitherFile) {
    const std::string a = unit("a"), b = unit("b"), taken = unit("B");
    struct Case {
        const char* what;
        std::string other;
        std::string refused; // a file that refuses writes
        std::string message;
    } cases[] = {
        {"the name taken, in another case", taken, "",
         "b" + std::string(item_order_text::name_conflict_suffix)},
        {"the other file refuses the write", a, "d.ini", item_order_text::write_failed},
        {"the open file refuses the write: the other is put back", a, "c.ini", item_order_text::write_failed},
        {"the other file holds a zero byte", std::string("[q]\r\n\0", 6), "",
         item_order_text::unexpected_form},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        app.reset();
        files.in_use.clear();
        start_two(a + b, k.other);
        if (!k.refused.empty()) files.in_use = data_path(k.refused);

        move_item_to_category(catalogue_context(), "b", "d");

        EXPECT_EQ(category_text(), a + b);
        EXPECT_EQ(other_text(), k.other);
        EXPECT_EQ(messages(), Names{k.message});
    }
    // in_use is cleared so that the last case's refusal does not outlast the loop.
    files.in_use.clear();
}

} // namespace
