/*
 * Tests dragging an item with the left button: reordering within the open category, moving it onto
 * another category's tab, and the gestures that end a drag with nothing changed. The fixture
 * writes two category files and starts on "常用". It presses, moves and releases at points taken
 * from item_zone and tab_click_zone. Results are read back from the written files, the selection,
 * probe().pointer.drag, and the fake window's capture, drag and frame counters. The fake system
 * reports the button as held, and one case clears that to mimic a release the launcher never saw.
 */
#include "window/item_drag.h"

#include <functional>

#include "catalogue/item_order.h"
#include "support/launcher_fixture.h"
#include "window/layout.h"
#include "window/pointer.h"

using namespace korvane;
using namespace korvane::testing;

namespace {

using Names = std::vector<std::string>;

// A started launcher with the category "常用" open (items a, b, c) beside "工具" (item x).
struct ItemDragTest : LauncherFixture {
    // Section texts of the four items. Expected file contents are built by joining them in order.
    std::string a, b, c, x;
    // Numbers the targets and icon files t1, t2 and so on, so every unit gets distinct ones.
    int next_target = 0;

    std::string unit(const std::string& name) {
        const std::string id = "t" + std::to_string(++next_target);
        write_data(id + ".png", "IMG" + id);
        return item(name, make_target(id + ".exe"), id + ".png");
    }
    void SetUp() override {
        a = unit("a"), b = unit("b"), c = unit("c"), x = unit("x");
        write_data("常用.ini", a + b + c);
        write_data("工具.ini", x);
        start("上次打开=常用\r\n");
        // Dialogs shown while starting are cleared so they do not count as messages in the tests.
        fake.system.button_held = true;
        fake.dialogs.shown.clear();
    }

    // A point inside item i (1-based): fx and fy of the way across and down its cell.
    Point on_item(int i, double fx = 0.25, double fy = 0.5) {
        Zone z;
        // fx and fy are fractions of the zone's reach. on_item(1, 0.1) lies in the leading tenth
        // of item 1, which the cases expect to give spot.before == 1.
        EXPECT_TRUE(item_zone(probe().scale, catalogue(), probe().pointer, probe().options.vertical(), i, z));
        return {z.x + static_cast<int>(z.reach_x * fx), z.y + static_cast<int>(z.reach_y * fy)};
    }
    Point on_tab(const std::string& name) {
        for (const Tab& tab : catalogue().tabs) {
            if (tab.name != name) continue;
            const Zone z = tab_click_zone(probe().scale, tab);
            return {z.x + z.reach_x / 2, z.y + z.reach_y / 2};
        }
        ADD_FAILURE() << "no tab " << name;
        return {};
    }
    void down(Point p) { app->on_surface_left_down(p.x, p.y, 0); }
    void move(Point p) { app->on_surface_pointer_moved(p.x, p.y, 0); }
    void up(Point p) { app->on_surface_left_up(p.x, p.y, 0); }
    // Pressed on item i, then the pointer over `to` in a few steps (past the drag distance).
    void drag(int i, Point to) {
        const Point from = on_item(i);
        down(from);
        move({from.x + 2, from.y + 2});
        move({(from.x + to.x) / 2, (from.y + to.y) / 2});
        move(to);
    }

    std::string open_text() const { return read_data("常用.ini"); }
    std::string other_text() const { return read_data("工具.ini"); }
    const ItemDrag& held() { return probe().pointer.drag; }
};

TEST_F(ItemDragTest, GesturesMoveWhatTheyPointAtAndNothingElse) {
    struct Case {
        const char* what;
        std::function<void(ItemDragTest&)> gesture;
        std::string open_after, other_after;
        int selected; // afterwards, 1-based
    };
    // The moved item stays selected at its new place. c dropped before a gives c+a+b with item 1
    // selected. An item moved to another tab leaves the open category, so the selection is -1.
    const Case cases[] = {
        {"within the drag distance: a click",
         [](ItemDragTest& t) {
             const Point p = t.on_item(2);
             t.down(p);
             t.move({p.x + 3, p.y - 3});
             t.up({p.x + 3, p.y - 3});
         },
         a + b + c, x, 2},
        {"onto the leading half of the first item",
         [](ItemDragTest& t) {
             t.drag(3, t.on_item(1, 0.1));
             EXPECT_EQ(t.held().spot.before, 1);
             t.up(t.on_item(1, 0.1));
         },
         c + a + b, x, 1},
        {"onto the trailing half of the last item",
         [](ItemDragTest& t) {
             t.drag(1, t.on_item(3, 0.9));
             t.up(t.on_item(3, 0.9));
         },
         b + c + a, x, 3},
        {"onto a tab",
         [](ItemDragTest& t) {
             t.drag(2, t.on_tab("工具"));
             EXPECT_GT(t.held().spot.tab, 0);
             t.up(t.on_tab("工具"));
         },
         a + c, x + b, -1},
        {"onto its own tab",
         [](ItemDragTest& t) {
             t.drag(2, t.on_tab("常用"));
             t.up(t.on_tab("常用"));
         },
         a + b + c, x, 2},
        {"onto itself",
         [](ItemDragTest& t) {
             t.drag(2, t.on_item(2, 0.9));
             // DropSpot{} means no landing place: a drop on the item's own spot changes nothing.
             EXPECT_EQ(t.held().spot, DropSpot{}) << "no mark where it stands";
             t.up(t.on_item(2, 0.9));
         },
         a + b + c, x, 2},
        {"Esc during the drag",
         [](ItemDragTest& t) {
             t.drag(3, t.on_item(1, 0.1));
             t.app->on_surface_key(SurfaceKey::escape);
             EXPECT_TRUE(t.fake.window.visible) << "Esc ends the drag, not the window";
             t.up(t.on_item(1, 0.1));
         },
         a + b + c, x, 3},
        {"the capture taken away",
         [](ItemDragTest& t) {
             t.drag(3, t.on_tab("工具"));
             t.app->on_surface_capture_lost();
             t.up(t.on_tab("工具"));
         },
         a + b + c, x, 3},
        {"the button let go where the launcher did not see it",
         [](ItemDragTest& t) {
             t.drag(3, t.on_item(1, 0.1));
             t.fake.system.button_held = false;
             t.move(t.on_item(1, 0.2));
             t.up(t.on_item(1, 0.2));
         },
         a + b + c, x, 3},
    };
    // Each case starts from a+b+c and x. The files are rewritten and reloaded, the selection is
    // reset, and the held button is restored because one case clears it. The window's drag count
    // is recorded to prove the window itself never moved.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        write_data("常用.ini", a + b + c);
        write_data("工具.ini", x);
        app->run_command(Command::refresh_items);
        catalogue().selected_item = 0;
        fake.system.button_held = true;
        const std::size_t drags = fake.window.drags.size();

        k.gesture(*this);

        EXPECT_EQ(open_text(), k.open_after);
        EXPECT_EQ(other_text(), k.other_after);
        EXPECT_EQ(catalogue().selected_item, k.selected);
        // Whatever the gesture, the drag ends with no phase and the capture released.
        EXPECT_EQ(held().phase, ItemDragPhase::none);
        EXPECT_FALSE(fake.window.pointer_captured);
        EXPECT_EQ(fake.window.drags.size(), drags) << "the window never moves with an item";
        EXPECT_TRUE(messages().empty());
    }
}

TEST_F(ItemDragTest, AMoveWithinOneLandingPlacePaintsNothing) {
    drag(3, on_item(1, 0.1));
    // copies_received counts frames sent to the window. Moves that keep the same landing place
    // must not add one.
    const int frames = fake.window.surface.copies_received;
    move(on_item(1, 0.15));
    move(on_item(1, 0.2, 0.4));
    EXPECT_EQ(fake.window.surface.copies_received, frames);
    move(on_item(2, 0.1)); // a new place: the mark moves
    EXPECT_EQ(fake.window.surface.copies_received, frames + 1);
    up(on_item(2, 0.1));
    // c was dropped on the leading part of item 2, b, so it lands before b.
    EXPECT_EQ(item_names(), (Names{"a", "c", "b"}));
}

TEST_F(ItemDragTest, ANameTakenInTheOtherCategoryIsToldAndNothingMoves) {
    // An item named B in the other category blocks moving b, so the name check there ignores
    // letter case. Neither file changes and one message reports the conflict.
    write_data("工具.ini", x + unit("B"));
    const std::string other = other_text();
    drag(2, on_tab("工具"));
    up(on_tab("工具"));
    EXPECT_EQ(open_text(), a + b + c);
    EXPECT_EQ(other_text(), other);
    EXPECT_EQ(messages(), Names{"b" + std::string(item_order_text::name_conflict_suffix)});
}

TEST_F(ItemDragTest, AHideInTheMiddleOfADragEndsIt) {
    drag(3, on_item(1, 0.1));
    // Hiding ends the drag and releases the capture. The release that follows then moves nothing.
    hide_window(window_context()); // the hide button
    EXPECT_EQ(held().phase, ItemDragPhase::none);
    EXPECT_FALSE(fake.window.pointer_captured);
    up(on_item(1, 0.1));
    EXPECT_EQ(open_text(), a + b + c);
}

} // namespace
