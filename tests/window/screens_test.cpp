/*
 * Tests the choice of monitor edges and how windows on no monitor are brought back, first on the
 * pure functions and then through a launcher on two monitors. screen_edges finds the monitor
 * holding the window, or the nearest one, and reports its left, right and top. It also reports
 * which of those edges the window may dock at; an edge another monitor continues past cannot be
 * docked. rescued_origin tells where a window lying off every monitor should reappear, or nothing
 * when it can stay. MonitorsFixture then runs poll_tick, on_display_changed, save_window_geometry,
 * start_move_or_resize and show_from_edge on the two monitors. It checks docking and rescue, and
 * that the position stored in data/data.s stays the one the user chose.
 */
#include "window/screens.h"

#include <gtest/gtest.h>

#include "support/launcher_fixture.h"
#include "window/docking.h"
#include "window/pointer.h"

using namespace korvane;
using namespace korvane::testing;

namespace {

// Two monitors side by side, as the system lists them: the primary at (0, 0), a larger one
// to its right whose top lies 200 pixels higher.
const std::vector<Rect> side_by_side{{0, 0, 1280, 800}, {1280, -200, 1920, 1080}};

// Each expected ScreenEdges lists left, right, top, then dock_left, dock_right and dock_top.
TEST(Screens, EdgesAreThoseOfTheWindowsMonitorAndSharedOnesAreNone) {
    struct Case {
        const char* what;
        Rect window;
        ScreenEdges edges;
    } cases[] = {
        {"on the primary", {100, 100, 318, 294}, {0, 1280, 0, true, false, true}},
        {"mostly on the right-hand one", {1200, 100, 318, 294}, {1280, 3200, -200, false, true, true}},
        {"docked at its right edge", {3198, 100, 318, 294}, {1280, 3200, -200, false, true, true}},
        {"docked at its top, level with no monitor on the left",
         {2000, -490, 318, 294},
         {1280, 3200, -200, true, true, true}},
        {"off every monitor: the nearest", {-900, 100, 318, 294}, {0, 1280, 0, true, false, true}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const ScreenEdges e = screen_edges(side_by_side, k.window);
        EXPECT_EQ(e.left, k.edges.left);
        EXPECT_EQ(e.right, k.edges.right);
        EXPECT_EQ(e.top, k.edges.top);
        EXPECT_EQ(e.dock_left, k.edges.dock_left);
        EXPECT_EQ(e.dock_right, k.edges.dock_right);
        EXPECT_EQ(e.dock_top, k.edges.dock_top);
    }
    // A monitor above the primary's left half: the primary's top is an edge only beside it.
    const std::vector<Rect> stacked{{0, 0, 1280, 800}, {0, -768, 640, 768}};
    // x 100..418 lies partly under the monitor above (x 0..640), so no dock at the top. x 900 is
    // clear of it.
    EXPECT_FALSE(screen_edges(stacked, {100, 0, 318, 294}).dock_top);
    EXPECT_TRUE(screen_edges(stacked, {900, 0, 318, 294}).dock_top);
}

TEST(Screens, AWindowOnNoMonitorComesBackToTheSameEdgeOfTheNearest) {
    const std::vector<Rect> primary{{0, 0, 1280, 800}};
    struct Case {
        const char* what;
        Rect window;
        std::optional<Point> origin;
    } cases[] = {
        {"on the screen", {100, 100, 318, 294}, std::nullopt},
        {"docked at the left: it comes out there", {2 - 318, 100, 318, 294}, std::nullopt},
        {"docked right on a monitor unplugged", {3198, 100, 318, 294}, Point{1280 - 318, 100}},
        {"docked left on a monitor unplugged: it comes out of the primary's left edge",
         {-1920 + 2 - 318, 650, 318, 294},
         std::nullopt},
        {"docked at the top of a monitor above, unplugged", {300, -1100, 318, 294}, Point{300, 0}},
        {"its top bar above the screen", {500, -100, 318, 294}, Point{500, 0}},
        {"below every monitor", {400, 2000, 318, 294}, Point{(1280 - 318) / 2, (800 - 294) / 2}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Rect out = k.window;
        // The caller has already moved a window off the left edge back to x 0. out repeats that so
        // rescued_origin sees the same input.
        if (out.x < 0) out.x = 0; // brought out of the left edge
        // Worked values: a right-docked window comes back at 1280 - 318 = 962 with y kept. A
        // window above is pulled to y 0. One below every monitor is centred at (481, 253).
        const auto origin = rescued_origin(primary, k.window, out, 26);
        ASSERT_EQ(origin.has_value(), k.origin.has_value());
        if (!origin) continue;
        EXPECT_EQ(origin->x, k.origin->x);
        EXPECT_EQ(origin->y, k.origin->y);
    }
}

// A launcher on two monitors; no real start-up runs.
struct MonitorsFixture : LauncherFixture {
    void SetUp() override {
        make();
        give_canvases();
        // Pointing the window's events at the app lets moves and size changes made through
        // fake.window reach the launcher.
        fake.window.events = app.get();
        fake.system.screens = side_by_side;
        fake.system.screen = {1280, 800};
    }
    Rect& window() { return fake.window.rect; }
    void place(int left, int top) { window() = {left, top, 318, 294}; }
};

TEST_F(MonitorsFixture, TheWindowDocksOnlyAtEdgesOfTheDesktop) {
    struct Case {
        const char* what;
        int left, top;
        Point pointer;
        int left_after, top_after;
    } cases[] = {
        {"right edge of the right-hand monitor", 3200 - 318, 100, {2000, 500}, 3198, 100},
        {"docked there, pointer near", 3198, 100, {3190, 200}, 3200 - 318, 100},
        {"top of the right-hand monitor", 2000, -200, {2600, 500}, 2000, -200 + 4 - 294},
        {"docked there, pointer near", 2000, -200 + 4 - 294, {2100, -190}, 2000, -200},
        {"touching the edge between the two, from the right", 1280, 100, {2600, 500}, 1280, 100},
        {"touching it from the left", 1280 - 318, 100, {200, 600}, 1280 - 318, 100},
        {"top of the primary, with nothing above", 300, 0, {600, 600}, 300, 4 - 294},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        place(k.left, k.top);
        fake.system.pointer = k.pointer;
        poll_tick(window_context());
        EXPECT_EQ(window().x, k.left_after);
        EXPECT_EQ(window().y, k.top_after);
    }
}

TEST_F(MonitorsFixture, AWindowWhoseMonitorWentAwayIsBroughtBackAndItsStoredPlaceKept) {
    fake.folder.write("data/data.s", "");
    // The save writes x as "=3198" into data/data.s, and the checks below compare the whole file
    // with it.
    place(3198, 100); // docked at the right edge of the right-hand monitor
    save_window_geometry(window_context());
    const std::string stored = fake.folder.read("data/data.s");
    ASSERT_NE(stored.find("=3198\r\n"), std::string::npos);

    fake.system.screens = {{0, 0, 1280, 800}}; // unplugged
    // With the right-hand monitor gone, the window comes back to the primary's right edge at 962.
    // The stored file is still unchanged.
    app->on_display_changed();
    EXPECT_EQ(window().x, 1280 - 318) << "at the same edge of the monitor left";
    EXPECT_EQ(window().y, 100);
    save_window_geometry(window_context());
    EXPECT_EQ(fake.folder.read("data/data.s"), stored) << "the place stored stays the user's";

    // Docked and brought out again on the monitor left, the stored place still holds.
    fake.system.pointer = {200, 600};
    // With the pointer away it docks at 1280 - 2 = 1278 on the monitor left. Saving still keeps
    // the stored place.
    poll_tick(window_context());
    EXPECT_EQ(window().x, 1278);
    save_window_geometry(window_context());
    EXPECT_EQ(fake.folder.read("data/data.s"), stored);

    // Moved by the user, the window's place is stored as it is.
    fake.window.drag_moves_to = Point{400, 300};
    start_move_or_resize(window_context(), 10, 10);
    save_window_geometry(window_context());
    EXPECT_NE(fake.folder.read("data/data.s").find("=400\r\n"), std::string::npos);
}

TEST_F(MonitorsFixture, AStripLeftOnAMonitorThatWentAwayComesOutOnTheNearest) {
    fake.system.screens = {{-1920, 0, 1920, 1080}, {0, 0, 1280, 800}};
    place(-1920 + 2 - 318, 300); // docked at the left edge of the left-hand monitor
    fake.system.screens = {{0, 0, 1280, 800}};
    // With the left-hand monitor gone, the window moves out to x 0 and keeps y 300. The next tick
    // with the pointer away docks it at 2 - 318 = -316.
    app->on_display_changed();
    EXPECT_EQ(window().x, 0) << "out of the primary's left edge";
    EXPECT_EQ(window().y, 300);
    fake.system.pointer = {900, 600};
    poll_tick(window_context());
    EXPECT_EQ(window().x, 2 - 318) << "docked there once the pointer is away";
}

TEST_F(MonitorsFixture, TheHotkeyAndTheTrayNeverShowTheWindowOffEveryMonitor) {
    place(3198, 100);
    fake.window.visible = false;
    fake.system.screens = {{0, 0, 1280, 800}};
    // The window is shown on the primary at 962, y 100, not at its old place on the missing
    // monitor.
    show_from_edge(window_context()); // what the hotkey and the tray's "显示窗口" do
    EXPECT_TRUE(fake.window.visible);
    EXPECT_EQ(window().x, 1280 - 318);
    EXPECT_EQ(window().y, 100);
}

} // namespace
