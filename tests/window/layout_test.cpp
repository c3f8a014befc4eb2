#include "window/layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/launcher_fixture.h"
#include "window/pointer.h"

using namespace korvane;
using namespace korvane::testing;

namespace {

const DisplayScale at_96{}; // the measures as given: 100 %

// The tab column of these tests: names 36 pixels wide and the tab padding of 8. Items begin
// items_area_margin right of it.
constexpr int column_width = 44;
constexpr int items_x = column_width + items_area_margin; // 56

// Whether the surface point falls in a zone, by the pointer's own rule (a point is a 1x1
// rectangle, and touching counts).
bool hits(const Zone& z, int x, int y) {
    return point_in_rect(x, y, 1, 1, z.x, z.y, z.reach_x, z.reach_y) == 1;
}

Item named(const std::string& name, const Rect& cell) {
    Item item;
    item.name = name;
    item.cell = cell;
    return item;
}

// The first tab whose zone holds the point, 1-based; 0 none. The pointer tries the tabs in order.
int first_tab(const std::vector<Tab>& tabs, Zone (*zone_of)(const DisplayScale&, const Tab&), int x, int y) {
    for (std::size_t i = 0; i < tabs.size(); ++i)
        if (hits(zone_of(at_96, tabs[i]), x, y)) return static_cast<int>(i) + 1;
    return 0;
}

// --- the top bar ---------------------------------------------------------------------------------

// The buttons hang from the right edge: close and hide 24 pixels wide side by side, then, 6
// pixels further left, the three menus 26 pixels wide with 2 between them; every highlight is
// 25 high, inside the top bar.
struct ButtonPlace {
    TopBarButton button;
    int left_from_right, right_from_right;
};
constexpr ButtonPlace button_places[] = {{TopBarButton::close, 24, 0},
                                         {TopBarButton::hide, 48, 24},
                                         {TopBarButton::settings, 80, 54},
                                         {TopBarButton::display, 108, 82},
                                         {TopBarButton::category, 136, 110}};
constexpr int button_height = 25;

TEST(TopBarLayout, ButtonsHangFromTheRightEdgeRightToLeftWithoutOverlapping) {
    for (int w : {318, 640}) {
        SCOPED_TRACE("surface width " + std::to_string(w));
        int left_of_previous = w;
        for (const ButtonPlace& place : button_places) {
            SCOPED_TRACE(static_cast<int>(place.button));
            const Corners c = top_bar_button(at_96, place.button, w);
            EXPECT_EQ(c.left, w - place.left_from_right);
            EXPECT_EQ(c.right, w - place.right_from_right);
            EXPECT_EQ(c.top, 0);
            EXPECT_EQ(c.bottom, button_height);
            EXPECT_LT(c.bottom, top_bar_height) << "within the top bar";
            EXPECT_LE(c.right, left_of_previous) << "left of the button before it in the order";
            left_of_previous = c.left;

            // The hit test looks where the highlight is painted.
            const Zone z = top_bar_zone(at_96, place.button, w);
            EXPECT_EQ(z.x, c.left);
            EXPECT_EQ(z.y, c.top);
            EXPECT_EQ(z.reach_x, c.right) << "the right edge, passed as the width";
            EXPECT_EQ(z.reach_y, c.bottom);
            EXPECT_EQ(top_bar_button_at(at_96, (c.left + c.right) / 2, button_height / 2, w), place.button);
        }
        // Clicks in the 2-pixel gaps and the 6 pixels right of "设置" go to the button on their
        // left; past the last button and below the bar there is none.
        EXPECT_EQ(top_bar_button_at(at_96, w - 52, 10, w), TopBarButton::settings);
        EXPECT_EQ(top_bar_button_at(at_96, w - 83, 10, w), TopBarButton::display);
        EXPECT_EQ(top_bar_button_at(at_96, w - 137, 10, w), TopBarButton::category);
        EXPECT_EQ(top_bar_button_at(at_96, w - 138, 10, w), TopBarButton::none);
        EXPECT_EQ(top_bar_button_at(at_96, w - 12, top_bar_height, w), TopBarButton::none);
    }
}

TEST(TopBarLayout, ANumberThatNamesNoButtonHasNoPlace) {
    for (int number : {-1, 0, 6}) {
        const Corners c = top_bar_button(at_96, static_cast<TopBarButton>(number), 318);
        EXPECT_EQ(c.right - c.left, 0) << number;
        EXPECT_EQ(c.bottom - c.top, 0) << number;
    }
}

// --- the tab column ------------------------------------------------------------------------------

// Three tabs as the category list lays them out: 2 pixels in, tab_height apart, as wide as the
// column.
std::vector<Tab> three_tabs() {
    std::vector<Tab> tabs;
    for (int n = 0; n < 3; ++n)
        tabs.push_back({"tab" + std::to_string(n + 1), {2, n * tab_height, column_width, tab_height}});
    return tabs;
}

TEST(TabLayout, TabsStackBelowTheTopBarAndReachTheItemsArea) {
    Catalogue catalogue;
    catalogue.items_left = column_width;
    catalogue.tabs = three_tabs();
    EXPECT_EQ(tab_column_right(at_96, catalogue), items_x);
    int top = top_bar_height;
    for (const Tab& tab : catalogue.tabs) {
        SCOPED_TRACE(tab.name);
        const Corners painted = tab_painted(at_96, tab);
        EXPECT_EQ(painted.top, top) << "right below the tab before, the first right below the top bar";
        EXPECT_EQ(painted.bottom - painted.top, tab_height);
        EXPECT_EQ(painted.left, 4);
        EXPECT_EQ(painted.right, tab_column_right(at_96, catalogue))
            << "the selected tab joins the items area";
        top = painted.bottom;

        // A left click selects the tab only on it.
        const Zone click = tab_click_zone(at_96, tab);
        EXPECT_GE(click.x, painted.left);
        EXPECT_LE(click.x + click.reach_x, painted.right);
        EXPECT_EQ(click.y, painted.top);
        EXPECT_EQ(click.y + click.reach_y, painted.bottom);
    }
}

TEST(TabLayout, ClicksOnATabFindItAndARightClickAnywhereInTheColumnFindsATab) {
    const std::vector<Tab> tabs = three_tabs();
    const int column_right = items_x;
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        const Corners painted = tab_painted(at_96, tabs[static_cast<size_t>(n - 1)]);
        const int middle_y = (painted.top + painted.bottom) / 2;
        EXPECT_EQ(first_tab(tabs, tab_click_zone, (painted.left + painted.right) / 2, middle_y), n);
        for (int x : {3, (painted.left + painted.right) / 2, column_right - 1})
            EXPECT_EQ(first_tab(tabs, tab_menu_zone, x, middle_y), n) << "at x " << x;
    }
    // The category menu opens from the column up in the top bar too, but no tab is clicked there.
    EXPECT_EQ(first_tab(tabs, tab_menu_zone, 10, 5), 1);
    EXPECT_EQ(first_tab(tabs, tab_click_zone, 10, 5), 0);
    // Below the last tab and right of the column there is no tab.
    const int below = tab_painted(at_96, tabs.back()).bottom + 5;
    EXPECT_EQ(first_tab(tabs, tab_menu_zone, 10, below), 0);
    EXPECT_EQ(first_tab(tabs, tab_click_zone, 10, below), 0);
    EXPECT_EQ(first_tab(tabs, tab_menu_zone, column_right + 5, top_bar_height + 5), 0);
}

TEST(ItemsAreaLayout, TheRightClickZoneIsEverythingRightOfTheColumnAndBelowTheTopBar) {
    Catalogue catalogue;
    catalogue.items_left = column_width;
    for (auto [w, h] : {std::pair{318, 294}, std::pair{640, 480}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        const Zone area = items_area_zone(at_96, catalogue, w, h);
        EXPECT_TRUE(hits(area, items_x, top_bar_height));
        EXPECT_TRUE(hits(area, w / 2, h / 2));
        EXPECT_TRUE(hits(area, w - 1, h - 1));
        EXPECT_FALSE(hits(area, items_x - 3, h / 2)) << "the tab column";
        EXPECT_FALSE(hits(area, w / 2, top_bar_height - 3)) << "the top bar";
    }
}

// --- the items -----------------------------------------------------------------------------------

// A grid on a surface: the cell size follows from the icon size and label length (the icon, 7
// pixels per label character and 6 more across; the icon and 8 down), `lines` is the number of
// columns (horizontal) or rows (vertical), and the probe is an item whose place on the surface
// is worked out by hand.
struct GridCase {
    const char* what;
    int width, height;
    bool vertical;
    int icon_size, label_length;
    int lines;
    int count;
    int scrolled; // whole lines scrolled toward the end
    int probe, probe_x, probe_y;
};

const GridCase grid_cases[] = {
    // cells 182 x 72; (318 - 56) / 182: one column fits, two are chosen. Item 5 is at column 0,
    // row 2.
    {"small, horizontal", 318, 294, false, 64, 16, 2, 5, 0, 5, items_x, 26 + 2 * 72},
    // one row scrolled: item 4 (column 1, row 1) is in the first row on view
    {"small, horizontal, scrolled", 318, 294, false, 64, 16, 2, 5, 1, 4, items_x + 182, 26},
    // cells 108 x 40; (294 - 26) / 40: 6 rows. Item 8 is at column 1, row 1.
    {"small, vertical", 318, 294, true, 32, 10, 6, 8, 0, 8, items_x + 108, 26 + 40},
    {"small, vertical, scrolled", 318, 294, true, 32, 10, 6, 8, 1, 7, items_x, 26},
    // two full columns: item 12 is at column 1, row 5
    {"small, vertical, full columns", 318, 294, true, 32, 10, 6, 12, 0, 12, items_x + 108, 26 + 5 * 40},
    // three columns chosen where one fits: the third column (x 420) and the fifth row (item 13
    // at y 314) lie past the edges
    {"small, horizontal, past the edges", 318, 294, false, 64, 16, 3, 13, 0, 13, items_x, 26 + 4 * 72},
    // cells 110 x 56; (640 - 56) / 110: 5 columns. Item 12 is at column 1, row 2, two rows
    // scrolled.
    {"large, horizontal, scrolled", 640, 480, false, 48, 8, 5, 12, 2, 12, items_x + 110, 26},
    // cells 138 x 28; (480 - 26) / 28: 16 rows. Item 40 is at column 2, row 7.
    {"large, vertical", 640, 480, true, 20, 16, 16, 40, 0, 40, items_x + 2 * 138, 26 + 7 * 28},
    {"large, vertical, scrolled", 640, 480, true, 20, 16, 16, 40, 2, 33, items_x, 26},
};

struct ItemLayout : LauncherFixture {
    void SetUp() override { make(); }

    void arrange(const GridCase& c) {
        fake.window.surface_rect = {0, 0, c.width, c.height};
        probe().options.arrangement = c.vertical ? Arrangement::auto_vertical : Arrangement::auto_horizontal;
        probe().options.icon_size = c.icon_size;
        probe().options.label_length = c.label_length;
        Catalogue& grid = catalogue();
        grid.items_left = column_width;
        (c.vertical ? grid.row_count : grid.column_count) = c.lines;
        (c.vertical ? grid.column_count : grid.row_count) = 2; // not read in this arrangement
        const int w = cell_width(c), h = c.icon_size + 8;
        grid.items.clear();
        for (int p = 0; p < c.count; ++p) {
            const int along = p % c.lines, across = p / c.lines;
            const int column = c.vertical ? across : along, row = c.vertical ? along : across;
            grid.items.push_back(named("item" + std::to_string(p + 1), {column * w, row * h, w, h}));
        }
        scroll(c.scrolled);
    }
    static int cell_width(const GridCase& c) { return c.icon_size + c.label_length * 7 + 6; }
    void scroll(int lines) { probe().pointer.scroll_offset = -lines; }

    bool zone(const GridCase& c, int i, Zone& z) {
        return item_zone(at_96, catalogue(), probe().pointer, c.vertical, i, z);
    }
    bool in_sight(const GridCase& c, int i) {
        return item_in_sight(at_96, catalogue(), probe().pointer, c.vertical, c.icon_size, i, c.width,
                             c.height);
    }
};

TEST_F(ItemLayout, ItemsScrolledAwayAreGoneAndTheRestFillTheItemsAreaFromItsCorner) {
    for (const GridCase& c : grid_cases) {
        SCOPED_TRACE(c.what);
        arrange(c);
        const int first_shown = c.scrolled * c.lines + 1;
        std::vector<Zone> shown;
        for (int i = 1; i <= c.count; ++i) {
            Zone z;
            const bool drawn = zone(c, i, z);
            EXPECT_EQ(drawn, i >= first_shown) << "item " << i;
            if (!drawn) continue;
            EXPECT_EQ(z.reach_x, cell_width(c));
            EXPECT_EQ(z.reach_y, c.icon_size + 8);
            EXPECT_GE(z.x, items_x) << "item " << i << " stays right of the tab column";
            EXPECT_GE(z.y, top_bar_height) << "item " << i << " stays below the top bar";
            if (i == first_shown) {
                EXPECT_EQ(z.x, items_x);
                EXPECT_EQ(z.y, top_bar_height);
            }
            if (i == c.probe) {
                EXPECT_EQ(z.x, c.probe_x);
                EXPECT_EQ(z.y, c.probe_y);
            }
            int ox = 0, oy = 0;
            ASSERT_TRUE(item_origin(at_96, catalogue(), probe().pointer, c.vertical, i, ox, oy));
            EXPECT_EQ(ox, z.x) << "painted where it is hit";
            EXPECT_EQ(oy, z.y);
            shown.push_back(z);
        }
        for (std::size_t a = 0; a < shown.size(); ++a)
            for (std::size_t b = a + 1; b < shown.size(); ++b) {
                const Zone &p = shown[a], &q = shown[b];
                const bool apart = p.x + p.reach_x <= q.x || q.x + q.reach_x <= p.x ||
                                   p.y + p.reach_y <= q.y || q.y + q.reach_y <= p.y;
                EXPECT_TRUE(apart) << "items " << first_shown + a << " and " << first_shown + b << " overlap";
            }
    }
}

TEST_F(ItemLayout, TheHitTestFindsEachItemAtTheCentreOfItsCellAndNothingElsewhere) {
    for (const GridCase& c : grid_cases) {
        SCOPED_TRACE(c.what);
        arrange(c);
        for (int i = 1; i <= c.count; ++i) {
            Zone z;
            if (zone(c, i, z)) {
                EXPECT_EQ(item_at(window_context(), z.x + z.reach_x / 2, z.y + z.reach_y / 2), i);
            }
        }
        EXPECT_EQ(item_at(window_context(), items_x - 5, top_bar_height + 10), -1) << "the tab column";
        EXPECT_EQ(item_at(window_context(), items_x + 10, top_bar_height - 5), -1) << "the top bar";
    }
}

TEST_F(ItemLayout, ScrollingOneMoreLineMovesEveryItemByOneCell) {
    for (const GridCase& c : grid_cases) {
        SCOPED_TRACE(c.what);
        arrange(c);
        std::vector<Zone> before(static_cast<size_t>(c.count) + 1);
        std::vector<bool> shown_before(before.size());
        for (int i = 1; i <= c.count; ++i)
            shown_before[static_cast<size_t>(i)] = zone(c, i, before[static_cast<size_t>(i)]);
        scroll(c.scrolled + 1);
        for (int i = 1; i <= c.count; ++i) {
            Zone z;
            if (!zone(c, i, z)) continue;
            ASSERT_TRUE(shown_before[static_cast<size_t>(i)]) << "item " << i << " came back";
            const Zone& was = before[static_cast<size_t>(i)];
            EXPECT_EQ(was.x - z.x, c.vertical ? cell_width(c) : 0) << "item " << i;
            EXPECT_EQ(was.y - z.y, c.vertical ? 0 : c.icon_size + 8) << "item " << i;
        }
    }
}

TEST_F(ItemLayout, AnItemIsInSightWhenAnyOfItLiesOnTheSurface) {
    for (const GridCase& c : grid_cases) {
        SCOPED_TRACE(c.what);
        arrange(c);
        for (int i = 1; i <= c.count; ++i) {
            Zone z;
            if (!zone(c, i, z)) {
                EXPECT_FALSE(in_sight(c, i)) << "item " << i << " is scrolled away";
                continue;
            }
            // The selection frame starts a pixel right of the cell's left edge.
            const bool on_surface = z.x + 1 < c.width && z.y < c.height;
            EXPECT_EQ(in_sight(c, i), on_surface) << "item " << i << " at " << z.x << "," << z.y;
        }
    }
    // At the edges: the last column and row of pixels still show an item.
    const int icon = 32;
    EXPECT_TRUE(item_on_surface(at_96, icon, 318 - 2, 100, 318, 294));
    EXPECT_FALSE(item_on_surface(at_96, icon, 318 - 1, 100, 318, 294));
    EXPECT_TRUE(item_on_surface(at_96, icon, 100, 294 - 1, 318, 294));
    EXPECT_FALSE(item_on_surface(at_96, icon, 100, 294, 318, 294));
}

// The wheel goes as far as the last line and, when that line is full, one line past it.
TEST_F(ItemLayout, TheDeepestScrollShowsOnlyTheLastLineWhenItIsNotFull) {
    for (const GridCase& c : grid_cases) {
        SCOPED_TRACE(c.what);
        arrange(c);
        const int deepest = scroll_limit(catalogue(), c.vertical) - 1;
        EXPECT_EQ(deepest, c.count / c.lines);
        scroll(deepest);
        int shown = 0;
        for (int i = 1; i <= c.count; ++i) {
            Zone z;
            if (!zone(c, i, z)) continue;
            ++shown;
            EXPECT_EQ(c.vertical ? z.x : z.y, c.vertical ? items_x : top_bar_height) << "in the first line";
        }
        EXPECT_EQ(shown, c.count % c.lines);
    }
    Catalogue none;
    EXPECT_EQ(scroll_limit(none, false), 1) << "before the first layout: no scrolling";
    EXPECT_EQ(scroll_limit(none, true), 1);
}

// Arrow keys: along a line the selection goes to the next item in order, across the lines to
// the item in the next line's same place; at the grid's ends it stays.
TEST(GridSteps, ArrowsMoveAlongAndAcrossTheLinesAndStopAtTheEnds) {
    // Seven items in three columns (1 2 3 / 4 5 6 / 7), or in three rows (1 4 7 / 2 5 / 3 6).
    Catalogue grid;
    grid.column_count = 3;
    grid.row_count = 3;
    for (int i = 0; i < 7; ++i)
        grid.items.push_back(named("i" + std::to_string(i + 1), {}));
    struct Case {
        bool vertical;
        int from;
        GridStep step;
        int to;
    } cases[] = {
        {false, 1, GridStep::right, 2}, {false, 3, GridStep::right, 4}, {false, 7, GridStep::right, 7},
        {false, 1, GridStep::left, 1},  {false, 4, GridStep::left, 3},  {false, 2, GridStep::down, 5},
        {false, 4, GridStep::down, 7},  {false, 5, GridStep::down, 5},  {false, 5, GridStep::up, 2},
        {false, 2, GridStep::up, 2},    {true, 1, GridStep::down, 2},   {true, 3, GridStep::down, 4},
        {true, 7, GridStep::down, 7},   {true, 1, GridStep::up, 1},     {true, 4, GridStep::up, 3},
        {true, 1, GridStep::right, 4},  {true, 4, GridStep::right, 7},  {true, 5, GridStep::right, 5},
        {true, 5, GridStep::left, 2},   {true, 2, GridStep::left, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(step_in_grid(grid, c.from, c.step, c.vertical), c.to)
            << (c.vertical ? "vertical" : "horizontal") << " from " << c.from << " step "
            << static_cast<int>(c.step);
    for (int none : {-1, 0, 8})
        EXPECT_EQ(step_in_grid(grid, none, GridStep::down, false), 1) << "no selection: the first item";
    EXPECT_EQ(step_in_grid(Catalogue{}, 1, GridStep::down, false), -1) << "an empty grid";
}

// --- room for the chosen columns -------------------------------------------------------------------

TEST(ColumnsLayout, TheWidthTheColumnsNeedAndTheColumnsThatFit) {
    // The default cell: icon 64, label length 16, 182 wide; a tab column of 44.
    EXPECT_EQ(width_for_columns(at_96, 44, 182, 2), 44 + 12 + 364);
    EXPECT_EQ(width_for_columns(at_96, 44, 182, 1), 238);
    EXPECT_EQ(width_for_columns(at_96, 44, 182, 0), 238) << "below one column, one";
    EXPECT_EQ(width_for_columns(at_96, 44, 2000000000, 100), 2147483647) << "held within int";
    struct Case {
        int window_width, fit;
    } cases[] = {{420, 2}, {419, 1}, {601, 2}, {602, 3}, {100, 1}, {-5, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(columns_that_fit(at_96, c.window_width, 44, 182), c.fit) << "window " << c.window_width;
    EXPECT_EQ(columns_that_fit(at_96, 500, 44, 0), 1) << "no cell width";
}

TEST(ColumnsLayout, TheWindowWidensToFitWithinTheWorkArea) {
    const Rect work{0, 0, 1280, 760};
    struct Case {
        const char* what;
        Rect window;
        int needed;
        Rect work;
        Rect widened;
    } cases[] = {
        {"the columns fit", {50, 50, 318, 294}, 318, work, {50, 50, 318, 294}},
        {"they fit with room to spare: never narrower", {50, 50, 640, 294}, 420, work, {50, 50, 640, 294}},
        {"widened in place", {50, 50, 318, 294}, 420, work, {50, 50, 420, 294}},
        {"widened up to the work area's right edge", {860, 50, 318, 294}, 420, work, {860, 50, 420, 294}},
        {"moved left to stay on the work area", {1000, 50, 318, 294}, 420, work, {860, 50, 420, 294}},
        {"capped by the work area", {50, 50, 318, 294}, 2000, work, {0, 50, 1280, 294}},
        {"capped in place", {0, 50, 318, 294}, 1400, work, {0, 50, 1280, 294}},
        {"a work area that is already narrower",
         {50, 50, 318, 294},
         420,
         {0, 0, 300, 760},
         {50, 50, 318, 294}},
        {"docked at the right edge: it comes out whole",
         {1278, 50, 318, 294},
         420,
         work,
         {860, 50, 420, 294}},
        {"hidden past the left edge: it stays there", {-316, 50, 318, 294}, 420, work, {-316, 50, 420, 294}},
        {"a second monitor to the right",
         {1300, 50, 318, 294},
         1200,
         {1280, 0, 1024, 740},
         {1280, 50, 1024, 294}},
        {"a monitor to the left", {-900, 50, 318, 294}, 700, {-1024, 0, 1024, 768}, {-900, 50, 700, 294}},
        {"a monitor to the left, moved left",
         {-300, 50, 318, 294},
         700,
         {-1024, 0, 1024, 768},
         {-700, 50, 700, 294}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(widened_for_columns(c.window, c.needed, c.work), c.widened) << c.what;
}

TEST(TabLayout, ANameMayBeAsWideAsTheTabColumn) {
    Catalogue catalogue;
    catalogue.items_left = column_width;
    EXPECT_EQ(tab_name_room(catalogue), column_width)
        << "the widest name (items_left - padding) fits with room for its bold face";
    catalogue.items_left = max_tab_name_width + tab_name_padding;
    EXPECT_EQ(tab_name_room(catalogue), 104);
}

// --- at the window's DPI ---------------------------------------------------------------------------

// A launcher started at a DPI on three categories, the first holding three items: the tab
// column and the cells come from the catalogue at that scale, the rest from the layout.
struct ScaledLayout : LauncherFixture {
    static constexpr int surface_width = 318, surface_height = 294; // at 96 DPI

    void start_at(int dpi) {
        app.reset();
        fake.window.window_dpi = dpi;
        fake.window.surface_rect = {0, 0, DisplayScale{dpi}.scaled(surface_width),
                                    DisplayScale{dpi}.scaled(surface_height)};
        std::string items;
        for (const char* name : {"一", "二", "三"}) {
            write_data(std::string(name) + ".png", std::string("IMG") + name);
            items += item(name, make_target(std::string(name) + ".exe"), std::string(name) + ".png");
        }
        write_data("常用.ini", items);
        write_data("工具.ini", "");
        write_data("游戏.ini", "");
        start("上次打开=常用\r\n类别=常用#@#@#工具#@#@#游戏#@#@#\r\n横向图标列数=1\r\n");
    }

    // The key places, every number in the window's pixels: each top-bar button, the third
    // tab's click zone, the second item's cell, its icon and label origins and its selection
    // frame, the insertion mark before it, the grid's area.
    std::vector<int> key_places() {
        const DisplayScale& scale = probe().scale;
        const Catalogue& s = catalogue();
        const int w = fake.window.surface_rect.width, h = fake.window.surface_rect.height;
        std::vector<int> n;
        const auto corners = [&n](const Corners& c) {
            n.insert(n.end(), {c.left, c.top, c.right, c.bottom});
        };
        const auto zone = [&n](const Zone& z) { n.insert(n.end(), {z.x, z.y, z.reach_x, z.reach_y}); };
        for (const TopBarButton button : top_bar_buttons)
            corners(top_bar_button(scale, button, w));
        zone(tab_click_zone(scale, s.tabs.at(2)));
        Zone cell;
        EXPECT_TRUE(item_zone(scale, s, probe().pointer, false, 2, cell));
        zone(cell);
        const Point icon = item_icon_origin(scale, cell.x, cell.y);
        const Point label = item_label_origin(scale, cell.x, cell.y, probe().options.icon_size);
        n.insert(n.end(),
                 {icon.x, icon.y, item_icon_size(scale, probe().options.icon_size), label.x, label.y});
        corners(selection_frame_corners(scale, cell.x, cell.y, s.items.at(1).cell));
        corners(insertion_mark(scale, s, probe().pointer, false, 2));
        const Rect area = grid_area(scale, s, w, h);
        n.insert(n.end(), {area.x, area.y, area.width, area.height});
        return n;
    }
};

// Each measure is its 96-DPI self times the scale, give or take the pixel of rounding its
// parts were scaled with.
TEST_F(ScaledLayout, KeyPlacesAreThe96DpiOnesTimesTheScale) {
    start_at(96);
    const std::vector<int> at_96 = key_places();
    ASSERT_EQ(catalogue().tabs.size(), 3u);
    ASSERT_EQ(catalogue().items.size(), 3u);
    for (const int dpi : {144, 192}) {
        SCOPED_TRACE(std::to_string(dpi) + " dpi");
        start_at(dpi);
        const std::vector<int> scaled = key_places();
        ASSERT_EQ(scaled.size(), at_96.size());
        for (std::size_t k = 0; k < at_96.size(); ++k)
            EXPECT_NEAR(scaled[k], at_96[k] * dpi / 96.0, 1.0) << "number " << k << " of the places";
    }
}

// At 150 % a click where the third tab shows (its 96-DPI place times 1.5) opens it, and one on
// an item's scaled place selects that item; the unscaled place of the item lies in the top bar.
TEST_F(ScaledLayout, ClicksAt150PercentFindTabsAndItemsWhereTheyShow) {
    start_at(144);
    ASSERT_EQ(catalogue().items_left, DisplayScale{144}.scaled(4 * 6 + tab_name_padding))
        << "names of two characters, four bytes";
    // At 96 DPI the second item's cell begins at (44, 26 + 72): a point 20 pixels into it.
    const int item_x = (4 * 6 + tab_name_padding + items_area_margin + 20) * 3 / 2;
    const int item_y = (top_bar_height + 72 + 20) * 3 / 2;
    app->on_surface_left_down(item_x, item_y, 0);
    app->on_surface_left_up(item_x, item_y, 0);
    EXPECT_EQ(catalogue().selected_item, 2);
    EXPECT_EQ(item_at(window_context(), item_x, top_bar_height * 3 / 2 - 2), -1) << "in the top bar";

    // The third tab at 96 DPI: 2 pixels in, 26 + 2 * 20 down; a point 5 pixels into it.
    app->on_surface_left_down((2 + 2 + 5) * 3 / 2, (top_bar_height + 2 * tab_height + 5) * 3 / 2, 0);
    EXPECT_EQ(selected_tabs(), std::vector<std::string>{"游戏"});
}

// At 500 % with the largest icon and label lengths stored by hand, cells reach the int limit
// and every place worked out from them stays there rather than wrapping.
TEST(ScaledLayoutLimits, HugeCellsAt500PercentStayWithinTheIntRange) {
    const DisplayScale scale{480};
    const CellSize size = item_cell_size(max_icon_size, 2147483647, scale);
    EXPECT_EQ(size.width, 2147483647);
    EXPECT_EQ(size.height, (max_icon_size + 8) * 5);
    Catalogue grid;
    grid.items_left = 2147483647 - 100;
    grid.column_count = 2;
    grid.row_count = 10;
    for (int p = 0; p < 3; ++p)
        grid.items.push_back(named("i" + std::to_string(p), item_cell(size, p, false, 2, 10)));
    PointerState pointer;
    int ox = 0, oy = 0;
    ASSERT_TRUE(item_origin(scale, grid, pointer, false, 2, ox, oy));
    EXPECT_EQ(ox, 2147483647);
    EXPECT_EQ(item_label_origin(scale, ox, oy, max_icon_size).x, 2147483647);
    EXPECT_FALSE(item_on_surface(scale, max_icon_size, ox, oy, 2000, 2000));
    const Corners mark = insertion_mark(scale, grid, pointer, false, 4);
    EXPECT_GE(mark.right, mark.left);
    EXPECT_EQ(width_for_columns(scale, grid.items_left, size.width, 3), 2147483647);
    EXPECT_EQ(columns_that_fit(scale, 2000, 100, size.width), 1);
}

} // namespace
