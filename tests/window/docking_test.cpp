/*
 * Tests for the launcher's docking poll, for moving the window out of the way while a box is up,
 * and for the size rules, all run against a fixture of fake window, system, timer, dialog and
 * folder objects. A test places the fake window and pointer, then runs poll_tick once or many
 * times, or advances the fake timers, and reads back the fake window's place and flags and the
 * launcher's docking state. The positions assume a 318 x 294 window on a 1280 x 800 screen, and
 * the state carried in docking() lasts from one tick to the next.
 */
#include <gtest/gtest.h>

#include "support/launcher_fixture.h"
#include "window/docking.h"

using namespace korvane;
using namespace korvane::testing;

namespace {

// A 318 x 294 launcher on a 1280 x 800 screen; no real start-up runs.
struct DockingFixture : LauncherFixture {
    void SetUp() override {
        // make() builds the launcher and give_canvases() gives it drawing targets; the window's
        // events then go to the launcher, so a set_bounds on the fake window runs its size and
        // save handling.
        make();
        give_canvases();
        fake.window.events = app.get();
    }
    Docking& docking() { return probe().docking; }
    void place(int left, int top) { fake.window.rect = {left, top, 318, 294}; }
    void pointer_at(int x, int y) { fake.system.pointer = {x, y}; }
    // Calls the poll directly, without timers, so a test controls exactly how many ticks run.
    void ticks(int n) {
        for (int i = 0; i < n; ++i)
            poll_tick(window_context());
    }
    Rect& window() { return fake.window.rect; }
    // Counts the frames copied to the fake drawing surface, which is how the tests see a repaint.
    int frames() const { return fake.window.surface.copies_received; }
};

// --- docking ------------------------------------------------------------------------------------

TEST_F(DockingFixture, TheWindowDocksAtTheEdgeItTouchesAndComesBackWhenThePointerIsNear) {
    // Worked from the cases: 2 - 318 = -316 leaves a 2-pixel strip at the left, 1278 = 1280 - 2 at
    // the right, and 4 - 294 leaves 4 pixels at the top; the pointer brings a side-docked window
    // out from 22 pixels and a top-docked one from 24.
    struct Case {
        const char* what;
        int left, top;
        Point pointer;
        int left_after, top_after;
    } cases[] = {
        {"left edge, pointer 30 px right of the window", 0, 100, {348, 200}, 2 - 318, 100},
        {"docked left, pointer 22 px from the screen edge", 2 - 318, 100, {22, 200}, 0, 100},
        {"docked left, pointer 23 px from the screen edge", 2 - 318, 100, {23, 200}, 2 - 318, 100},
        {"docked left, pointer level with it but 21 px below",
         2 - 318,
         100,
         {10, 100 + 294 + 21},
         2 - 318,
         100},
        {"past the left edge", -40, 100, {600, 400}, 2 - 318, 100},
        {"right edge", 1280 - 318, 100, {500, 200}, 1278, 100},
        {"docked right, pointer 22 px from the screen edge", 1278, 100, {1258, 200}, 1280 - 318, 100},
        {"docked right, pointer 23 px from the screen edge", 1278, 100, {1257, 200}, 1278, 100},
        {"top edge", 300, 0, {600, 500}, 300, 4 - 294},
        {"docked at the top, pointer 24 px from the top", 300, 4 - 294, {400, 24}, 300, 0},
        {"docked at the top, pointer 25 px from the top", 300, 4 - 294, {400, 25}, 300, 4 - 294},
        {"at no edge", 100, 100, {900, 700}, 100, 100},
        {"at no edge, pointer near", 100, 100, {90, 90}, 100, 100},
    };
    // The cases share one fixture, so each case sets the window and pointer again before its
    // single tick.
    for (const Case& c : cases) {
        place(c.left, c.top);
        pointer_at(c.pointer.x, c.pointer.y);
        poll_tick(window_context());
        EXPECT_EQ(window().x, c.left_after) << c.what;
        EXPECT_EQ(window().y, c.top_after) << c.what;
        EXPECT_TRUE(fake.window.visible) << c.what;
    }
}

// At 150 % a docked window keeps 3 pixels on screen at a side and 6 at the top, and the
// pointer brings it out from 30 pixels away.
TEST_F(DockingFixture, TheStripAndTheNearnessScaleWithTheWindow) {
    // 144 dots per inch is 150 % of 96: the strips grow from 2 to 3 and from 4 to 6, and the
    // nearness from 22 to 33 and from 24 to 36, so right docking gives 1280 - 3 = 1277.
    probe().scale = DisplayScale{144};
    const struct {
        const char* what;
        int left, top;
        Point pointer;
        int left_after, top_after;
    } cases[] = {
        {"left edge", 0, 100, {600, 200}, 3 - 318, 100},
        {"docked left, pointer 33 px from the screen edge", 3 - 318, 100, {33, 200}, 0, 100},
        {"docked left, pointer 34 px from the screen edge", 3 - 318, 100, {34, 200}, 3 - 318, 100},
        {"right edge", 1280 - 318, 100, {500, 200}, 1277, 100},
        {"docked right, pointer 33 px from the screen edge", 1277, 100, {1247, 200}, 1280 - 318, 100},
        {"top edge", 300, 0, {600, 500}, 300, 6 - 294},
        {"docked at the top, pointer 36 px from the top", 300, 6 - 294, {400, 36}, 300, 0},
        {"docked at the top, pointer 37 px from the top", 300, 6 - 294, {400, 37}, 300, 6 - 294},
    };
    for (const auto& c : cases) {
        place(c.left, c.top);
        pointer_at(c.pointer.x, c.pointer.y);
        poll_tick(window_context());
        EXPECT_EQ(window().x, c.left_after) << c.what;
        EXPECT_EQ(window().y, c.top_after) << c.what;
    }
}

TEST_F(DockingFixture, ADockedWindowStaysVisibleAndOnTop) {
    place(0, 100);
    pointer_at(600, 400);
    ticks(3);
    EXPECT_EQ(window().x, -316);
    EXPECT_TRUE(fake.window.visible);
    EXPECT_TRUE(fake.window.topmost);
}

TEST_F(DockingFixture, AWindowJustBroughtOutWaitsForThePointerBeforeDocking) {
    place(0, 100);
    // As if the window had just been brought out, with the tick count still running from before.
    docking().window_shown = true;
    docking().poll_ticks = 42;
    pointer_at(600, 400);
    ticks(5);
    EXPECT_EQ(window().x, 0) << "the pointer has not been near yet";
    // (100, 200) lies inside the window at (0, 100); that visit clears window_shown and
    // poll_ticks, so the next tick with the pointer away docks the window.
    pointer_at(100, 200);
    poll_tick(window_context());
    EXPECT_FALSE(docking().window_shown);
    EXPECT_EQ(docking().poll_ticks, 0);
    pointer_at(600, 400);
    poll_tick(window_context());
    EXPECT_EQ(window().x, -316);
}

TEST_F(DockingFixture, AHiddenWindowIsNeitherDockedNorBroughtOut) {
    place(-316, 100);
    fake.window.visible = false;
    pointer_at(5, 200);
    ticks(3);
    EXPECT_EQ(window().x, -316);
    EXPECT_FALSE(fake.window.visible);
    EXPECT_EQ(fake.system.pointer_queries, 0) << "nothing follows the pointer: it is not asked for";

    // Even while hidden, an open preview list makes the poll ask for the pointer once, and the
    // list is closed because the pointer is not over it.
    fake.window.preview_shown = true; // a preview list still up is closed when the pointer leaves it
    ticks(1);
    EXPECT_EQ(fake.system.pointer_queries, 1);
    EXPECT_FALSE(fake.window.preview_shown);
}

TEST_F(DockingFixture, WhileADialogIsUpThePollKeepsTheWindowHidden) {
    place(100, 100);
    // While dialog_active is set, the poll hides the window and drops topmost instead of docking
    // it.
    docking().dialog_active = true;
    pointer_at(900, 700);
    poll_tick(window_context());
    EXPECT_FALSE(fake.window.visible);
    EXPECT_FALSE(fake.window.topmost);
}

TEST_F(DockingFixture, TheBackgroundHideComesOnThe301stTickAway) {
    probe().options.auto_hide = true;
    place(100, 100);
    pointer_at(900, 700);
    // A 100 ms poll timer: 30000 ms is 300 ticks with the window still out, and the next 100 ms is
    // the 301st tick, which hides it and resets poll_ticks.
    docking().poll_timer.start(100, [this] { poll_tick(window_context()); });
    fake.timers.advance(30000);
    EXPECT_TRUE(fake.window.visible) << "300 ticks away";
    fake.timers.advance(100);
    EXPECT_FALSE(fake.window.visible) << "the 301st tick";
    EXPECT_EQ(docking().poll_ticks, 0);
}

TEST_F(DockingFixture, WithoutAutoHideTheWindowStaysOut) {
    place(100, 100);
    pointer_at(900, 700);
    // auto_hide is not set here, so even 1000 ticks with the pointer far away leave the window
    // out.
    ticks(1000);
    EXPECT_TRUE(fake.window.visible);
}

// After the hotkey brought the window out and the pointer visited it, the countdown runs out on
// the 101st tick after the pointer left, docked meanwhile or visited again; the window hides at
// the first tick from then on with the pointer away and no button held.
TEST_F(DockingFixture, AfterAHotkeyShowTheWindowHidesTenSecondsAfterThePointerLeft) {
    place(0, 100);
    docking().hotkey_shown = true;
    docking().window_shown = true;
    pointer_at(100, 200);
    poll_tick(window_context());
    // The first tick with the pointer over the window sets pointer_visited; the countdown starts
    // only once the pointer has left.
    EXPECT_TRUE(docking().pointer_visited);
    EXPECT_FALSE(docking().hide_countdown_on);

    pointer_at(900, 700);
    ticks(50);
    EXPECT_TRUE(docking().hide_countdown_on);
    EXPECT_EQ(window().x, -316) << "it docks meanwhile";
    pointer_at(10, 200);
    ticks(50);
    EXPECT_TRUE(fake.window.visible) << "100 ticks after the pointer left";
    EXPECT_EQ(window().x, 0) << "the returning pointer brings it out, but does not stop the countdown";
    // The pointer stays at (10, 200) over the brought-out window, so the countdown runs out
    // without a hide.
    ticks(150);
    EXPECT_TRUE(fake.window.visible) << "run out, but never hidden from under the pointer";
    fake.system.button_held = true; // a drag of the window under way, the pointer away from it
    pointer_at(900, 700);
    probe().pointer.resizing = true;
    ticks(5);
    EXPECT_TRUE(fake.window.visible) << "nor in the middle of a drag";
    fake.system.button_held = false;
    poll_tick(window_context());
    EXPECT_FALSE(fake.window.visible);
    EXPECT_FALSE(probe().pointer.resizing) << "no press outlives the hide";
    EXPECT_FALSE(docking().hotkey_shown);
    EXPECT_FALSE(docking().pointer_visited);
    EXPECT_FALSE(docking().hide_countdown_on);
    EXPECT_EQ(docking().poll_ticks, 0);
}

TEST_F(DockingFixture, TheSwapHintGoesWhenThePointerLeavesTheWindow) {
    place(100, 100);
    fake.window.show_hint("hint", {0, 0, 24, 13});
    probe().pointer.swap_hint_on = true;
    catalogue().drag_item_name = "item3";
    pointer_at(200, 200);
    poll_tick(window_context());
    EXPECT_TRUE(fake.window.hint_shown);
    pointer_at(900, 200);
    // (900, 200) lies right of the window's edge at 100 + 318 = 418, so the pointer has left: the
    // hint goes, and the swap state and the dragged item's name are cleared.
    poll_tick(window_context());
    EXPECT_FALSE(fake.window.hint_shown);
    EXPECT_FALSE(probe().pointer.swap_hint_on);
    EXPECT_EQ(catalogue().drag_item_name, "");
}

// --- out of the way around boxes ---------------------------------------------------------------------

TEST_F(DockingFixture, HideToEdgeAndShowFromEdgeReturnTheWindowToItsEdge) {
    struct Case {
        const char* what;
        int left, top;
        int hidden_left, hidden_top;
    } cases[] = {
        {"left", 0, 100, 2 - 318, 100},
        {"right", 1280 - 318, 100, 1278, 100},
        {"top", 300, 0, 300, 2 - 294},
        {"no edge", 100, 100, 100, 100},
    };
    for (const Case& c : cases) {
        place(c.left, c.top);
        fake.window.topmost = true;
        // hide_to_edge keeps 2 pixels at the top as well as at the sides (2 - 294 = -292), unlike
        // the 4-pixel top strip of docking; a window at no edge stays where it is but is still
        // hidden.
        hide_to_edge(window_context());
        EXPECT_EQ(window().x, c.hidden_left) << c.what;
        EXPECT_EQ(window().y, c.hidden_top) << c.what;
        EXPECT_FALSE(fake.window.visible) << c.what;
        EXPECT_FALSE(fake.window.topmost) << c.what;
        // show_from_edge puts the window back exactly where it stood, visible and topmost, and
        // marks it as just shown.
        show_from_edge(window_context());
        EXPECT_EQ(window().x, c.left) << c.what;
        EXPECT_EQ(window().y, c.top) << c.what;
        EXPECT_TRUE(fake.window.visible) << c.what;
        EXPECT_TRUE(fake.window.topmost) << c.what;
        EXPECT_TRUE(docking().window_shown);
    }
}

TEST_F(DockingFixture, BoxesAreShownWithTheWindowOutOfTheWay) {
    place(0, 100);
    // The fake records this value when a box is shown: false means the window was hidden and
    // dialog_active was set while the box was up.
    fake.dialogs.window_visible = [this] { return fake.window.visible || !docking().dialog_active; };
    fake.dialogs.answer = Answer::yes;
    EXPECT_EQ(probe().boxes.message_box("text", Buttons::yes_no, "title"), Answer::yes);
    ASSERT_EQ(fake.dialogs.shown.size(), 1u);
    EXPECT_FALSE(fake.dialogs.shown[0].window_visible) << "hidden, with dialog_active set";
    EXPECT_EQ(fake.dialogs.shown[0].title, "title");
    EXPECT_FALSE(docking().dialog_active);
    EXPECT_TRUE(fake.window.visible);
    EXPECT_EQ(window().x, 0);

    fake.dialogs.inputs = {std::string("typed")};
    EXPECT_EQ(probe().boxes.input_box("prompt", "title", "initial"), std::optional<std::string>("typed"));
    ASSERT_EQ(fake.dialogs.asked.size(), 1u);
    EXPECT_EQ(fake.dialogs.asked[0].initial, "initial");
    EXPECT_FALSE(docking().dialog_active);
    EXPECT_TRUE(fake.window.visible);
}

// --- size rules ------------------------------------------------------------------------------------

TEST_F(DockingFixture, SizesBelowTheMinimumAreCorrectedAtOnce) {
    struct Case {
        int width, height, width_after, height_after;
    } cases[] = {
        {199, 294, 240, 294}, {241, 294, 240, 294}, {318, 100, 316, 160},
        {200, 160, 200, 160}, {150, 50, 240, 160},  {403, 300, 400, 300},
    };
    for (const Case& c : cases) {
        place(50, 50);
        fake.window.set_bounds({50, 50, c.width, c.height});
        EXPECT_EQ(window().width, c.width_after) << c.width << "x" << c.height;
        EXPECT_EQ(window().height, c.height_after) << c.width << "x" << c.height;
        EXPECT_EQ(fake.window.surface_rect, (Rect{0, 0, c.width_after, c.height_after}));
    }
}

// At 150 % a border drag sizes the window in steps of 6 pixels, and the minimum is 300 x 240.
TEST_F(DockingFixture, TheWidthStepAndTheMinimumScaleWithTheWindow) {
    probe().scale = DisplayScale{144};
    const struct {
        int width, height, width_after, height_after;
    } cases[] = {{605, 450, 600, 450}, {606, 450, 606, 450}, {299, 450, 360, 450}, {477, 200, 474, 240}};
    for (const auto& c : cases) {
        place(50, 50);
        fake.window.set_bounds({50, 50, c.width, c.height});
        EXPECT_EQ(window().width, c.width_after) << c.width << "x" << c.height;
        EXPECT_EQ(window().height, c.height_after) << c.width << "x" << c.height;
    }
}

TEST_F(DockingFixture, EverySizeChangeRoundsTheCorners) {
    int before = fake.window.roundings;
    fake.window.set_bounds({50, 50, 400, 300});
    fake.window.set_bounds({50, 50, 404, 300});
    EXPECT_EQ(fake.window.roundings, before + 2);
}

TEST_F(DockingFixture, ABorderResizeLaysOutAndPaintsOnceAfterTheLastSizeEvent) {
    probe().pointer.resizing = true;
    int before = frames();
    for (int i = 0; i < 6; ++i) {
        // Each size event restarts a 100 ms wait; the events come 30 ms apart, so the wait never
        // runs out during the loop.
        fake.window.set_bounds({50, 50, 320 + 4 * i, 300});
        fake.timers.advance(30);
    }
    EXPECT_EQ(frames(), before) << "nothing while the drag goes on";
    fake.timers.advance(69);
    EXPECT_EQ(frames(), before);
    // The last event was 30 + 69 + 1 = 100 ms ago, so the single relayout and repaint happen now
    // and the change count is reset.
    fake.timers.advance(1);
    EXPECT_EQ(frames(), before + 1) << "100 ms after the last size event";
    EXPECT_EQ(docking().size_change_count, 0);
    fake.timers.advance(2000);
    EXPECT_EQ(frames(), before + 1);
}

TEST_F(DockingFixture, SizeChangesOutsideABorderResizeDoNotRelayout) {
    int before = frames();
    fake.window.set_bounds({50, 50, 400, 300});
    fake.timers.advance(500);
    EXPECT_EQ(frames(), before);
    EXPECT_EQ(docking().size_change_count, 0);
}

TEST_F(DockingFixture, MovesAndSizesAreSavedOnceTheyHaveSettled) {
    // The settings file is created empty first, so the read below sees only what the save writes
    // there.
    fake.folder.write("data/data.s", "");
    ASSERT_EQ(probe().folder.settings_path(), fake.folder.native() + "\\data\\data.s");
    fake.window.set_bounds({70, 50, 318, 294});
    fake.window.set_bounds({70, 50, 400, 300});
    // Saving waits until 1000 ms after the last move or size: at 999 ms the file is still empty,
    // and at 1000 ms it holds the left edge of 70.
    fake.timers.advance(999);
    EXPECT_EQ(fake.folder.read("data/data.s"), "");
    fake.timers.advance(1);
    EXPECT_NE(fake.folder.read("data/data.s").find("=70\r\n"), std::string::npos);
}

} // namespace
