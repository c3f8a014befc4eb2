// The whole grid from the keyboard, with no search typed.
#include "support/launcher_fixture.h"
#include "window/layout.h"
#include "window/typing.h"

using namespace korvane;
using namespace korvane::testing;

namespace {

using Names = std::vector<std::string>;

// "甲" open with five items in two columns, "乙" and "丙" beside it.
struct KeyboardTest : LauncherFixture {
    // Each item gets its own icon file, and the settings open 甲 with a grid of two columns. The 类别
    // list puts 甲, 乙 and 丙 in that order, which fixes the order the category keys go round.
    void SetUp() override {
        std::string items;
        for (const char* name : {"一", "二", "三", "四", "五"})
            items += entry(name);
        write_data("甲.ini", items);
        write_data("乙.ini", entry("六"));
        write_data("丙.ini", entry("七"));
        start("上次打开=甲\r\n类别=甲#@#@#乙#@#@#丙#@#@#\r\n横向图标列数=2\r\n");
        give_canvases();
        // Start-up may show boxes, so the record is emptied here and message checks see only what
        // a test itself causes.
        fake.dialogs.shown.clear();
    }
    // Writes the item's icon with content "IMG" plus the name and returns the item's entry, aimed
    // at a made-up target named after it with ".exe".
    std::string entry(const std::string& name) {
        write_data(name + ".png", "IMG" + name);
        return item(name, make_target(name + ".exe"), name + ".png");
    }
    // `keys` is a mask of key_ctrl, key_shift and key_alt; `repeated` marks a key the system
    // repeats while it is held.
    void press(SurfaceKey key, int keys = 0, bool repeated = false) {
        app->on_surface_key(key, keys, repeated);
    }
    // Gives "" when no item sits at the selected index, for example before anything is selected.
    std::string selected() const {
        const Item* item = item_at_index(probe().catalogue, probe().catalogue.selected_item);
        return item ? item->name : "";
    }
    // Keeps only the part after the last backslash. With no backslash, rfind gives npos, npos + 1
    // wraps to 0, and the whole path is kept.
    std::vector<std::string> started() const {
        std::vector<std::string> names;
        for (const auto& [file, parameters] : fake.shell.opened)
            names.push_back(file.substr(file.rfind('\\') + 1));
        return names;
    }
};

// With two columns the grid reads 一 二 / 三 四 / 五. Down from 五 stays put because the line below has
// nothing in its place. Right from 四 goes on to 五 in item order.
TEST_F(KeyboardTest, ArrowsHomeAndEndMoveTheSelectionAsTheGridPlacesTheItems) {
    ASSERT_EQ(catalogue().column_count, 2);
    const struct {
        SurfaceKey key;
        const char* then;
    } steps[] = {
        {SurfaceKey::down, "一"}, // none selected: the first
        {SurfaceKey::down, "三"}, {SurfaceKey::right, "四"}, {SurfaceKey::right, "五"}, // on to the next line
        {SurfaceKey::down, "五"}, {SurfaceKey::left, "四"},  {SurfaceKey::up, "二"},
        {SurfaceKey::home, "一"}, {SurfaceKey::end, "五"},   {SurfaceKey::up, "三"},
    };
    for (const auto& step : steps) {
        press(step.key);
        EXPECT_EQ(selected(), step.then);
    }
    press(SurfaceKey::home, key_ctrl);
    EXPECT_EQ(selected(), "三") << "Ctrl+Home means nothing";
}

// With one line of cells on view, End selects 五 on the third line, so two lines are scrolled
// (offset -2). Home brings the offset back to 0.
TEST_F(KeyboardTest, AMoveOutOfSightScrollsTheSelectionIntoIt) {
    fake.window.surface_rect = {0, 0, 318, 90}; // room for one line of cells
    press(SurfaceKey::end);
    EXPECT_EQ(selected(), "五");
    EXPECT_EQ(probe().pointer.scroll_offset, -2);
    press(SurfaceKey::home);
    EXPECT_EQ(probe().pointer.scroll_offset, 0);
}

// Down then Right selects 二. Only the first, unrepeated Enter starts it, so the twenty repeats add
// nothing.
TEST_F(KeyboardTest, EnterStartsTheSelectedItemOnceHoweverLongItIsHeld) {
    press(SurfaceKey::enter);
    EXPECT_TRUE(started().empty()) << "nothing selected";
    press(SurfaceKey::down);
    press(SurfaceKey::right);
    press(SurfaceKey::enter);
    for (int i = 0; i < 20; ++i)
        press(SurfaceKey::enter, 0, true); // the system repeats a held key
    EXPECT_EQ(started(), (Names{"二.exe"}));
}

// Shift turns Ctrl+Tab backwards, and both directions go round the ends. The last category opened
// is stored in the settings.
TEST_F(KeyboardTest, CtrlTabAndCtrlPageKeysOpenTheNextAndPreviousCategoryRound) {
    const struct {
        SurfaceKey key;
        int keys;
        const char* open;
    } steps[] = {
        {SurfaceKey::tab, key_ctrl, "乙"},
        {SurfaceKey::page_down, key_ctrl, "丙"},
        {SurfaceKey::tab, key_ctrl, "甲"}, // from the last round to the first
        {SurfaceKey::tab, key_ctrl | key_shift, "丙"},
        {SurfaceKey::page_up, key_ctrl, "乙"},
        {SurfaceKey::tab, 0, "乙"},       // Tab alone does nothing
        {SurfaceKey::page_down, 0, "乙"}, // nor PageDown
    };
    for (const auto& step : steps) {
        press(step.key, step.keys);
        EXPECT_EQ(catalogue().current_category_name, step.open);
    }
    EXPECT_EQ(setting(settings_keys::last_opened), "乙");
}

// End selects 五, item 5, whose cell is checked below. Only the menu key and Shift+F10 open a menu,
// so exactly two popups show. Each popup point must fall inside that cell once the cell is moved
// by the window's place on screen.
TEST_F(KeyboardTest, TheContextMenuKeyAndShiftF10PopTheItemMenuUpAtTheSelectedCell) {
    press(SurfaceKey::end);
    fake.window.popup_answers = {Command::none, Command::none};
    press(SurfaceKey::apps);
    press(SurfaceKey::f10, key_shift);
    press(SurfaceKey::f10); // F10 alone is not the menu's key
    press(SurfaceKey::apps, 0, true);
    ASSERT_EQ(fake.window.popups, (std::vector<MenuName>{MenuName::item, MenuName::item}));
    Zone cell;
    ASSERT_TRUE(item_zone(probe().scale, catalogue(), probe().pointer, false, 5, cell));
    const Rect window = fake.window.bounds();
    for (const Point& at : fake.window.popup_points) {
        EXPECT_GE(at.x, window.x + cell.x);
        EXPECT_LE(at.x, window.x + cell.x + cell.reach_x);
        EXPECT_GE(at.y, window.y + cell.y);
        EXPECT_LE(at.y, window.y + cell.y + cell.reach_y);
    }
}

// 三 is renamed 叁. Alt+Up swaps 叁 with the item before it. The next Alt+Down and its held repeat
// each move it one place, from third to fourth.
TEST_F(KeyboardTest, F2RenamesAndAltArrowsMoveTheSelectedItemAsTheMenuDoes) {
    press(SurfaceKey::down);
    press(SurfaceKey::down); // 三
    fake.dialogs.inputs = {std::string("叁")};
    press(SurfaceKey::f2);
    ASSERT_EQ(fake.dialogs.asked.size(), 1u);
    EXPECT_EQ(item_names(), (Names{"一", "二", "叁", "四", "五"}));

    ASSERT_TRUE(select("叁"));
    press(SurfaceKey::up, key_alt);
    EXPECT_EQ(item_names(), (Names{"一", "叁", "二", "四", "五"}));
    press(SurfaceKey::down, key_alt);
    press(SurfaceKey::down, key_alt, true);
    EXPECT_EQ(item_names(), (Names{"一", "二", "四", "叁", "五"})) << "a held key moves on";
}

// After Yes, the held Delete's repeat removes nothing more, and the item's icon file goes too.
// Deleting from the menu removes 三 with no question.
TEST_F(KeyboardTest, DeleteAsksFirstAndNoKeepsTheItem) {
    ASSERT_TRUE(select("二"));
    fake.dialogs.answer = Answer::no;
    press(SurfaceKey::del);
    ASSERT_EQ(messages(), (Names{"确定要删除项目“二”吗？"}));
    EXPECT_EQ(item_names(), (Names{"一", "二", "三", "四", "五"}));

    ASSERT_TRUE(select("二"));
    fake.dialogs.answer = Answer::yes;
    press(SurfaceKey::del);
    press(SurfaceKey::del, 0, true);
    EXPECT_EQ(item_names(), (Names{"一", "三", "四", "五"}));
    EXPECT_FALSE(data_exists("二.png"));

    fake.dialogs.shown.clear();
    fake.window.popup_answers = {Command::delete_selected_item};
    ASSERT_TRUE(select("三"));
    press(SurfaceKey::apps);
    EXPECT_TRUE(messages().empty()) << "the menu's delete asks nothing";
    EXPECT_EQ(item_names(), (Names{"一", "四", "五"}));
}

// Every key pressed while the confirmation box is up must be ignored. Only the one box shows, and
// nothing starts, switches or moves.
TEST_F(KeyboardTest, NoKeyActsWhileABoxIsUp) {
    ASSERT_TRUE(select("二"));
    fake.dialogs.answer = Answer::no;
    fake.dialogs.while_next_box_is_up = [&] {
        press(SurfaceKey::enter);
        press(SurfaceKey::del);
        press(SurfaceKey::tab, key_ctrl);
        press(SurfaceKey::down);
    };
    press(SurfaceKey::del);
    EXPECT_EQ(messages().size(), 1u);
    EXPECT_TRUE(started().empty());
    EXPECT_EQ(catalogue().current_category_name, "甲");
    EXPECT_EQ(selected(), "二");
}

// The first Esc only ends the search and the window stays up. The second Esc hides it.
TEST_F(KeyboardTest, TypingStillSearchesAndEscStillHides) {
    app->on_surface_text("e");
    EXPECT_TRUE(searching(probe().search));
    press(SurfaceKey::tab, key_ctrl);
    EXPECT_EQ(catalogue().current_category_name, "甲") << "the category keys wait for the search to end";
    press(SurfaceKey::escape);
    EXPECT_TRUE(fake.window.visible);
    press(SurfaceKey::escape);
    EXPECT_FALSE(fake.window.visible);
}

} // namespace
