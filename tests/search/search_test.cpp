/*
 * Tests typed search across the categories. Text typed on the surface forms a search that matches
 * item names in every category by reading initials, spelled-out readings, ASCII letters of either
 * case or the text as typed. Matches at the start of a name come first, then those from the open
 * category. The search text appears in the top bar, tabs holding matches are marked, and keys,
 * clicks and the item menu act on the found items. The fixture writes three category files, starts
 * the launcher and snapshots the files, so each test can check that searching writes nothing.
 */
#include "search/search.h"

#include <map>

#include "support/launcher_fixture.h"
#include "window/typing.h"

using namespace korvane;
using namespace korvane::testing;

namespace {

using Names = std::vector<std::string>;

// Three categories; "工具" is open. 乐 and 行 have two readings each.
struct SearchTest : LauncherFixture {
    // Category files and icons are written before start so they are read. The files are
    // snapshotted only after start, so anything start itself writes is part of the baseline.
    void SetUp() override {
        write_data("工具.ini", entry("记事本", "notepad.exe", "-n a.txt") + entry("计算器", "calc.exe") +
                                   entry("Total Commander", "tc.exe"));
        write_data("游戏.ini", entry("QQ音乐", "qqmusic.exe", "--quiet") + entry("扫雷", "mine.exe") +
                                   entry("快乐行", "kuaile.exe"));
        write_data("办公.ini", entry("记录本", "ledger.exe") + entry("Word", "word.exe"));
        // data.s names the open category and lists the categories separated by "#@#@#". That order
        // is the order of the flags tabs_with_matches returns.
        start("上次打开=工具\r\n类别=工具#@#@#游戏#@#@#办公#@#@#\r\n");
        give_canvases();
        fake.dialogs.shown.clear();
        for (const std::string& name : {"data.s", "工具.ini", "游戏.ini", "办公.ini"})
            stored[name] = read_data(name);
    }
    // Builds one ini section for an item and writes its icon file. The default "null" arguments
    // reach the shell as an empty string, as the 记录本 launch shows.
    std::string entry(const std::string& name, const std::string& program,
                      const std::string& arguments = "null") {
        write_data(name + ".png", "IMG" + name);
        return "[" + name + "]\r\n文件位置=" + make_target(program) + "\r\n运行参数=" + arguments +
               "\r\n图标位置=null\r\n图标hash=" + name + ".png\r\n";
    }

    void type(const std::string& text) { app->on_surface_text(text); }
    void press(SurfaceKey key) { app->on_surface_key(key); }
    Search& search() { return probe().search; }
    Names found() const { return fields(probe().search.grid.items, &Item::name); }
    std::string selected() const { return name_of_found(probe().search, probe().search.selected); }
    std::string top_bar_text() const {
        const auto& calls = fake.window.surface.received;
        for (auto call = calls.rbegin(); call != calls.rend(); ++call)
            if (call->op == "text" && call->a == 9 && call->b == 2) return call->text;
        return "<none>";
    }
    // Surface point inside the cell of the found item at a 1-based position.
    Point cell_of_found(int position) const {
        const Item& item = probe().search.grid.items.at(static_cast<std::size_t>(position - 1));
        // Gives a point 10 pixels into the cell from its top-left corner; the position is 1-based.
        return {probe().search.grid.items_left + 6 + item.cell.x + 10, 25 + item.cell.y + 10};
    }
    // Every snapshotted file must still hold the bytes it had after start.
    void expect_nothing_written() const {
        for (const auto& [name, bytes] : stored)
            EXPECT_EQ(read_data(name), bytes) << name;
    }
    std::string target(const std::string& program) const { return run_dir() + "\\targets\\" + program; }

    std::map<std::string, std::string> stored;
};

TEST_F(SearchTest, TypingFindsItemsOfEveryCategoryTheOpenOneFirstAndTheStartsOfNamesBeforeTheRest) {
    struct Case {
        const char* typed;
        Names found;
    } cases[] = {
        {"j", {"记事本", "计算器", "记录本"}}, // initials, the open category first
        {"jsb", {"记事本"}},                   // consecutive initials
        {"jlb", {"记录本"}},                   // from a category not open
        {"jishi", {"记事本"}},                 // a spelled-out reading
        {"QQ", {"QQ音乐"}},                    // ASCII case does not count
        {"qqyy", {"QQ音乐"}},                  // ASCII letters with initials
        {"kl", {"快乐行"}},                    // 乐 read as le ...
        {"kyh", {"快乐行"}},                   // ... or yue, and 行 as hang
        {"kyx", {"快乐行"}},                   // or xing
        {"o", {"Total Commander", "Word"}},    // inside names, the open category first
        {"s", {"扫雷", "记事本", "计算器"}},   // a start comes before the open category
        {"本", {"记事本", "记录本"}},          // Chinese text as typed
        {"zzz", {}},                           // nothing
    };
    // Each case ends with Esc, so the next text starts a new search instead of adding to the last
    // one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        type(c.typed);
        EXPECT_EQ(found(), c.found);
        // The selection is 1-based, and -1 when nothing is found.
        EXPECT_EQ(search().selected, c.found.empty() ? -1 : 1) << "the first match is selected";
        press(SurfaceKey::escape);
        EXPECT_FALSE(searching(search()));
    }
    EXPECT_EQ(item_names(), (Names{"记事本", "计算器", "Total Commander"}))
        << "the open category is untouched";
    expect_nothing_written();
}

TEST_F(SearchTest, TheTopBarShowsTheTextTheTabsHoldingMatchesAreMarkedAndEscBringsTheCategoryBack) {
    type("j");
    type("l");
    EXPECT_EQ(top_bar_text(), "查找：jl");
    // One flag per category in data.s order; only 办公 holds 记录本.
    EXPECT_EQ(tabs_with_matches(search(), catalogue()), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(selected(), "记录本");
    EXPECT_EQ(catalogue().current_category_name, "工具") << "typing opens no other category";

    // "jlq" matches nothing, so the top bar adds the nothing-found text after the search text.
    type("q");
    EXPECT_EQ(top_bar_text(), std::string("查找：jlq") + search_text::nothing_found);
    EXPECT_TRUE(found().empty());
    EXPECT_EQ(tabs_with_matches(search(), catalogue()), (std::vector<bool>{false, false, false}));

    // Taking back "q" restores the result for "jl".
    press(SurfaceKey::backspace);
    EXPECT_EQ(found(), (Names{"记录本"}));
    press(SurfaceKey::backspace);
    press(SurfaceKey::backspace);
    EXPECT_FALSE(searching(search())) << "the last character taken back ends the search";
    // With the search ended, the top bar shows the window caption again.
    EXPECT_EQ(top_bar_text(), fake.window.caption());

    type("qq");
    press(SurfaceKey::escape);
    EXPECT_FALSE(searching(search()));
    EXPECT_TRUE(fake.window.visible) << "the first Esc only ends the search";
    press(SurfaceKey::escape);
    EXPECT_FALSE(fake.window.visible) << "the second hides the window";
    expect_nothing_written();
}

TEST_F(SearchTest, EnterAndDoubleClickStartTheFoundItemFromItsOwnCategoryWithItsArguments) {
    type("qqyy");
    press(SurfaceKey::enter);
    // "qqyy" finds QQ音乐 in 游戏, and Enter starts it with its own arguments.
    EXPECT_EQ(fake.shell.opened,
              (std::vector<std::pair<std::string, std::string>>{{target("qqmusic.exe"), "--quiet"}}));

    fake.shell.opened.clear();
    press(SurfaceKey::escape);
    type("j");
    // The third item found for "j" is 记录本 from 办公.
    const Point third = cell_of_found(3);
    app->on_surface_left_down(third.x, third.y, 0);
    EXPECT_EQ(selected(), "记录本") << "a click selects among the items found";
    app->on_surface_double_click(third.x, third.y, 0);
    EXPECT_EQ(fake.shell.opened,
              (std::vector<std::pair<std::string, std::string>>{{target("ledger.exe"), ""}}));
    EXPECT_EQ(catalogue().current_category_name, "工具");
    expect_nothing_written();
}

TEST_F(SearchTest, ArrowsMoveTheSelectionThroughTheGridAndStopAtItsEnds) {
    // Two per line gives 记事本 and 计算器 on the first line and 记录本 alone on the second.
    catalogue().column_count = 2; // two found items per line
    type("j");
    ASSERT_EQ(found(), (Names{"记事本", "计算器", "记录本"}));
    struct Step {
        SurfaceKey key;
        const char* then;
    } steps[] = {
        {SurfaceKey::left, "记事本"},  {SurfaceKey::right, "计算器"}, {SurfaceKey::right, "记录本"},
        {SurfaceKey::right, "记录本"}, {SurfaceKey::up, "记事本"},    {SurfaceKey::up, "记事本"},
        {SurfaceKey::down, "记录本"},  {SurfaceKey::down, "记录本"},
    };
    for (const Step& step : steps) {
        press(step.key);
        EXPECT_EQ(selected(), step.then);
    }
}

TEST_F(SearchTest, TheItemMenuActsOnTheFoundItemInItsOwnCategory) {
    type("sl");
    ASSERT_EQ(found(), (Names{"扫雷"}));
    // The menu answers with no command, so only what opening it did can be seen.
    fake.window.popup_answers = {Command::none};
    const Point cell = cell_of_found(1);
    app->on_surface_right_down(cell.x, cell.y, 0);
    EXPECT_EQ(fake.window.popups, (std::vector<MenuName>{MenuName::item}));
    // Unlike typing, the right click opens the item's own category and selects the item there.
    EXPECT_EQ(catalogue().current_category_name, "游戏");
    ASSERT_NE(item_at_index(catalogue(), catalogue().selected_item), nullptr);
    EXPECT_EQ(item_at_index(catalogue(), catalogue().selected_item)->name, "扫雷");
    EXPECT_TRUE(searching(search())) << "the search stays";
    EXPECT_EQ(selected(), "扫雷");
}

TEST_F(SearchTest, ASearchFollowsChangesToTheCategoriesAndEndsWhenTheWindowHides) {
    // Category names are read only once someone types.
    EXPECT_FALSE(search().categories_read) << "a launcher nobody types on reads no names";
    type("jsb");
    ASSERT_EQ(found(), (Names{"记事本"}));
    // Another category gains an item (a drop, a move): the next load shows it in the search.
    write_data("办公.ini", read_data("办公.ini") + entry("记事簿", "book.exe"));
    // After the reload, 记事簿 also matches "jsb" and joins the results.
    reload_items(catalogue_context());
    EXPECT_EQ(found(), (Names{"记事本", "记事簿"}));
    EXPECT_EQ(selected(), "记事本") << "the selection stays on its item";

    fake.window.visible = false;
    // A hidden window ends the search and empties the found grid.
    end_search_when_hidden(window_context());
    EXPECT_FALSE(searching(search()));
    EXPECT_TRUE(search().grid.items.empty());
}

TEST_F(SearchTest, LongTextsAndHeldKeysStaySafe) {
    // 300 typed characters are more than max_search_bytes can hold.
    for (int i = 0; i < 300; ++i)
        type("中");
    EXPECT_EQ(search().text.size(), max_search_bytes) << "typing stops adding at the limit";
    EXPECT_TRUE(found().empty());
    EXPECT_NE(top_bar_text().find("..."), std::string::npos) << "only the end of a long text shows";
    for (int i = 0; i < 300; ++i)
        press(SurfaceKey::backspace);
    EXPECT_FALSE(searching(search()));
    for (int i = 0; i < 50; ++i)
        press(SurfaceKey::down); // without a search, the open category's selection moves
    // Fifty presses of down leave the selection of 工具's three items at 3.
    EXPECT_EQ(catalogue().selected_item, 3);
}

} // namespace
