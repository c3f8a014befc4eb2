/*
 * Tests the launcher window's hover tips: which surface points have a tip subject, when a tip
 * appears and goes, and what text it carries. TipFixture builds three tabs and three items by
 * hand. It sends pointer, click, wheel, key and hide events through the app, and advances the fake
 * timers past tip_delay_ms instead of waiting in real time. Results are read from the fake
 * window's tip fields. StartedTipTest starts the launcher on written category files, so its tips
 * show resolved targets, tab item counts and the items a search found.
 */
#include "window/hover_tips.h"

#include <gtest/gtest.h>

#include "support/launcher_fixture.h"
#include "window/layout.h"
#include "window/pointer.h"

using namespace korvane;
using namespace korvane::testing;

namespace {

// The pointer fixture's window: 318 x 294, three tabs, three items in one column, no real
// start-up. Every item has a target of its own.
struct TipFixture : LauncherFixture {
    // One cell size serves both the item cells built in SetUp and item_point, so the points it
    // computes always land inside those cells.
    static constexpr int cell_w = 182, cell_h = 72;

    // SetUp writes the catalogue fields directly instead of starting the launcher. items_left = 40
    // puts the single item column right of the 40-wide tabs.
    void SetUp() override {
        make();
        give_canvases();
        probe().options.icon_size = 64;
        probe().options.label_length = 16;
        Catalogue& c = catalogue();
        c.items_left = 40;
        c.column_count = 1;
        c.row_count = 10;
        const char* names[] = {"常用", "工具", "游戏"};
        for (int i = 0; i < 3; ++i) {
            // Tabs sit 24 apart and are 22 high, leaving a 2-pixel gap between them. tab_point and
            // item_point add 26 to these catalogue y values, and the cases at y = 10 treat that
            // band as the top bar.
            c.tabs.push_back({names[i], {0, i * 24, 40, 22}});
            c.tab_colors.push_back({0xFFFFFF, 0xFF8800});
        }
        for (int i = 0; i < 3; ++i) {
            Item item;
            item.name = "item" + std::to_string(i + 1);
            // Item i (0-based) spans catalogue y i*72 to i*72+71. So item_point(2) is {72,
            // 26+72+20} = {72, 118}.
            item.cell = {0, i * cell_h, cell_w, cell_h};
            item.target = "C:\\apps\\item" + std::to_string(i + 1) + ".exe";
            c.items.push_back(item);
        }
    }
    // Surface points: inside item i (1-based), inside tab t (1-based).
    static Point item_point(int i) { return {40 + 12 + 20, 26 + (i - 1) * cell_h + 20}; }
    // tab_point(3) is {20, 79}, which is catalogue y 53. That lies inside tab 3's 48..69.
    static Point tab_point(int t) { return {20, 26 + (t - 1) * 24 + 5}; }

    // The handler is driven directly, and wait moves only fake time. A test therefore controls
    // exactly how long the pointer rests.
    void move(Point p) { app->on_surface_pointer_moved(p.x, p.y, 0); }
    void wait(unsigned ms) { fake.timers.advance(ms); }
    bool tip_up() const { return fake.window.tip_shown; }
    const std::string& tip() const { return fake.window.tip_text; }
};

TEST_F(TipFixture, OnlyItemsAndTabsHaveTips) {
    struct Case {
        const char* where;
        Point at;
        TipSubject subject;
        int index;
    } cases[] = {
        {"item 1", item_point(1), TipSubject::item, 1},
        {"item 2", item_point(2), TipSubject::item, 2},
        {"item 3 at its far corner", {52 + cell_w - 1, 26 + 3 * cell_h - 1}, TipSubject::item, 3},
        {"right of the items", {280, 60}, TipSubject::none, -1},
        {"below the items", {80, 26 + 3 * cell_h + 20}, TipSubject::none, -1},
        {"tab 1", tab_point(1), TipSubject::tab, 1},
        {"tab 3", tab_point(3), TipSubject::tab, 3},
        {"the tab column below the tabs", {20, 200}, TipSubject::none, -1},
        {"the top bar over the tabs", {20, 10}, TipSubject::none, -1},
        {"the top bar over the items", {100, 10}, TipSubject::none, -1},
        {"the close button", {305, 10}, TipSubject::none, -1},
    };
    for (const Case& c : cases) {
        // tip_place_at is a pure hit test with no timers. index is 1-based, and -1 goes with
        // TipSubject::none. The far-corner case at {233, 241} is item 3's last pixel column and
        // row, so cell edges count as inside.
        const TipPlace place = tip_place_at(window_context(), c.at.x, c.at.y);
        EXPECT_EQ(place.subject, c.subject) << c.where;
        EXPECT_EQ(place.index, c.index) << c.where;
    }
}

// One millisecond short of tip_delay_ms shows nothing, and the next millisecond shows it. The text
// is the name, a newline, then the target, and the tip is placed at the pointer's point.
TEST_F(TipFixture, TheTipShowsAfterHalfASecondOnOneItemWithItsNameAndTarget) {
    move(item_point(2));
    wait(tip_delay_ms - 1);
    EXPECT_FALSE(tip_up());
    EXPECT_EQ(fake.window.tips_shown, 0);
    wait(1);
    ASSERT_TRUE(tip_up());
    EXPECT_EQ(tip(), "item2\nC:\\apps\\item2.exe");
    EXPECT_EQ(fake.window.tip_at.x, item_point(2).x);
    EXPECT_EQ(fake.window.tip_at.y, item_point(2).y);
    wait(5000);
    EXPECT_EQ(fake.window.tips_shown, 1) << "shown once, not again at every tick";
    EXPECT_TRUE(fake.timers.periodic.empty()) << "no timer runs while the tip stays up";
}

// The 300 ms before the move and the 200 ms after it add up to the delay only because a move
// inside the same item does not restart the timer.
TEST_F(TipFixture, MovingWithinTheItemKeepsTheHalfSecondMovingToAnotherStartsItAgain) {
    move(item_point(1));
    wait(300);
    move({item_point(1).x + 30, item_point(1).y + 10});
    wait(200);
    ASSERT_TRUE(tip_up()) << "the pointer stayed on item 1";
    EXPECT_EQ(tip(), "item1\nC:\\apps\\item1.exe");

    // Moving to another item hides the tip at once. The 300 ms spent on item 3 do not carry over
    // to item 2.
    move(item_point(3));
    EXPECT_FALSE(tip_up()) << "off item 1, its tip goes at once";
    wait(300);
    move(item_point(2));
    wait(300);
    EXPECT_FALSE(tip_up()) << "only 300 ms on item 2";
    wait(200);
    ASSERT_TRUE(tip_up());
    EXPECT_EQ(tip(), "item2\nC:\\apps\\item2.exe");
}

// Over the gap the tip stays down however long the pointer rests there. After the pointer leaves
// the surface, coming back waits the full delay again.
TEST_F(TipFixture, TheTipGoesWhenThePointerLeavesTheItemOrTheSurface) {
    move(item_point(1));
    wait(tip_delay_ms);
    ASSERT_TRUE(tip_up());
    move({280, 60}); // the gap right of the items
    EXPECT_FALSE(tip_up());
    wait(2000);
    EXPECT_FALSE(tip_up()) << "nothing to tell over the gap";

    move(item_point(1));
    wait(tip_delay_ms);
    ASSERT_TRUE(tip_up()) << "back on the item, after the half second again";
    app->on_surface_pointer_left();
    EXPECT_FALSE(tip_up());
    move(item_point(1));
    wait(tip_delay_ms);
    EXPECT_TRUE(tip_up()) << "coming back in starts afresh";

    move({100, 10}); // the top bar
    EXPECT_FALSE(tip_up());
}

// A click dismisses the tip, and resting on the clicked item brings no new one. tips_shown ends at
// 2: item 1 and item 2. Item 3 is clicked before its delay ends, so its tip never shows.
TEST_F(TipFixture, AClickPutsTheTipAwayUntilThePointerRestsOnAnotherItem) {
    move(item_point(1));
    wait(tip_delay_ms);
    ASSERT_TRUE(tip_up());
    app->on_surface_left_down(item_point(1).x, item_point(1).y, 0);
    EXPECT_FALSE(tip_up());
    move({item_point(1).x + 5, item_point(1).y});
    wait(2000);
    EXPECT_FALSE(tip_up()) << "still on the item clicked";
    move(item_point(2));
    wait(tip_delay_ms);
    EXPECT_TRUE(tip_up());
    EXPECT_EQ(tip(), "item2\nC:\\apps\\item2.exe");

    // A click before the half second is over: no tip at all.
    move(item_point(3));
    wait(200);
    app->on_surface_left_down(item_point(3).x, item_point(3).y, 0);
    wait(2000);
    EXPECT_FALSE(tip_up());
    EXPECT_EQ(fake.window.tips_shown, 2);
}

TEST_F(TipFixture, ADragTheWheelAKeyAndAHideTakeTheTipAway) {
    // Rests on an item for the full delay and reports whether the tip is up, so each later gesture
    // starts from a shown tip.
    auto shown_on = [&](int item) {
        move(item_point(item));
        wait(tip_delay_ms);
        return tip_up();
    };
    ASSERT_TRUE(shown_on(1));
    // With the fake system reporting the button held, a pointer move counts as a drag. The button
    // is released again before the wheel check so later tips can show.
    fake.system.button_held = true; // the pointer moves with the button held
    move({item_point(1).x + 3, item_point(1).y});
    EXPECT_FALSE(tip_up()) << "a drag";
    move(item_point(2));
    wait(tip_delay_ms);
    EXPECT_FALSE(tip_up()) << "no tip during the drag";
    fake.system.button_held = false;

    ASSERT_TRUE(shown_on(3));
    app->on_surface_wheel(1, 0); // up at the top: the grid stays where it is, the tip goes all the same
    EXPECT_FALSE(tip_up()) << "the wheel";

    ASSERT_TRUE(shown_on(1));
    app->on_surface_right_down(item_point(1).x, item_point(1).y, 0);
    EXPECT_FALSE(tip_up()) << "a right click";

    ASSERT_TRUE(shown_on(2));
    app->on_surface_key(SurfaceKey::down);
    EXPECT_FALSE(tip_up()) << "a key";

    ASSERT_TRUE(shown_on(3));
    hide_window(window_context());
    EXPECT_FALSE(tip_up()) << "the window hid";
    move(item_point(2));
    wait(tip_delay_ms);
    EXPECT_FALSE(tip_up()) << "no tip for a window out of sight";
}

// With an empty target the tip holds the name alone, with no trailing newline.
TEST_F(TipFixture, AnItemWithoutATargetShowsItsNameAlone) {
    catalogue().items[0].target.clear();
    move(item_point(1));
    wait(tip_delay_ms);
    EXPECT_EQ(tip(), "item1");
}

// --- on a launcher started on real category files ---------------------------------------------

struct StartedTipTest : LauncherFixture {
    // Writes three category files, one of them empty, then starts on settings that list the three
    // and open the first. The second category is therefore known only from its file.
    void SetUp() override {
        write_data("工具.ini",
                   entry("记事本", make_target("notepad.exe")) + entry("计算器", "C:\\Windows\\calc.exe"));
        write_data("游戏.ini", entry("扫雷", make_target("mine.exe")) +
                                   entry("纸牌", make_target("cards.exe")) +
                                   entry("空当接龙", make_target("free.exe")));
        write_data("空.ini", "");
        start("上次打开=工具\r\n类别=工具#@#@#游戏#@#@#空#@#@#\r\n");
        give_canvases();
    }
    // Writes the item's icon file and returns an INI section for it. The section names that icon
    // and leaves the run-argument and icon-location keys as null.
    std::string entry(const std::string& name, const std::string& target) {
        write_data(name + ".png", "IMG" + name);
        return "[" + name + "]\r\n文件位置=" + target +
               "\r\n运行参数=null\r\n图标位置=null\r\n图标hash=" + name + ".png\r\n";
    }
    // Steps 5 pixels into a zone's corner, far enough inside to hit it.
    static Point inside(const Zone& z) { return {z.x + 5, z.y + 5}; }
    Point tab_point(int t) const {
        return inside(tab_click_zone(probe().scale, probe().catalogue.tabs.at(t - 1)));
    }
    Point item_point(const Catalogue& grid, int i) const {
        Zone zone;
        // Passes false where the drag tests pass options.vertical().
        EXPECT_TRUE(item_zone(probe().scale, grid, probe().pointer, false, i, zone));
        return inside(zone);
    }
    std::string tip_after_rest(Point p) {
        app->on_surface_pointer_left();
        app->on_surface_pointer_moved(p.x, p.y, 0);
        fake.timers.advance(tip_delay_ms);
        return fake.window.tip_shown ? fake.window.tip_text : "<none>";
    }
};

TEST_F(StartedTipTest, AnItemTipShowsTheTargetWithTheRunDirectoryResolvedAsStartingResolvesIt) {
    ASSERT_EQ(item_names(), (std::vector<std::string>{"记事本", "计算器"}));
    // make_target resolves under run_dir()'s targets folder. The absolute path of the second item
    // is shown as written.
    EXPECT_EQ(tip_after_rest(item_point(catalogue(), 1)), "记事本\n" + run_dir() + "\\targets\\notepad.exe");
    EXPECT_EQ(tip_after_rest(item_point(catalogue(), 2)), "计算器\nC:\\Windows\\calc.exe");
}

TEST_F(StartedTipTest, ATabTipShowsTheCategorysNameAndHowManyItemsItHolds) {
    // The open category counts its loaded items, and the closed one is counted from its file. The
    // empty file gives 0.
    EXPECT_EQ(tip_after_rest(tab_point(1)), "工具\n2 个项目") << "the open category";
    EXPECT_EQ(tip_after_rest(tab_point(2)), "游戏\n3 个项目") << "a category not open, from its file";
    EXPECT_EQ(tip_after_rest(tab_point(3)), "空\n0 个项目");
}

TEST_F(StartedTipTest, FoundItemsOfASearchHaveTheirOwnTips) {
    // Typing "s" fills probe().search.grid. Each found item's tip is checked against its own name
    // and target, and no target may still hold "##APP##".
    app->on_surface_text("s"); // 扫雷 (sao lei), 纸牌 (zhi pai) ... and 记事本 (ji shi ben)
    const Catalogue& grid = probe().search.grid;
    ASSERT_FALSE(grid.items.empty());
    for (int i = 1; i <= static_cast<int>(grid.items.size()); ++i) {
        const Item& found = grid.items[static_cast<std::size_t>(i - 1)];
        EXPECT_EQ(tip_after_rest(item_point(grid, i)), found.name + "\n" + found.target) << found.name;
        EXPECT_EQ(found.target.find("##APP##"), std::string::npos) << "resolved: " << found.target;
    }
}

} // namespace
