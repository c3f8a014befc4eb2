/*
 * Drives the launcher's pointer handlers and checks the state and records they leave behind. The
 * handlers covered are surface moves, left and right presses, the wheel, focus loss and
 * window-level moves. PointerFixture writes tabs, one column of items and colours straight into
 * the probe's catalogue instead of loading them. Each test then reads the probe and what
 * fake.window, fake.dialogs and fake.sound recorded, such as drags, popups, hint text and sounds
 * played. Repaints are counted through frames(), so a test compares the count before and after an
 * event. FolderPreviewFixture also writes an items file, so a right click can resolve each item's
 * target on disk.
 */
#include <gtest/gtest.h>

#include "core/sounds.h"
#include "support/launcher_fixture.h"
#include "window/pointer.h"

using namespace korvane;
using namespace korvane::testing;

namespace {

// A launcher on a 318 x 294 window with three tabs and a grid of items, as the catalogue
// leaves it after loading a category; no real start-up runs.
struct PointerFixture : LauncherFixture {
    // add_items stacks cells of cell_w by cell_h from y 0, so item i's cell starts at (i - 1) * 72
    // and the surface helpers below add the offsets to it.
    static constexpr int cell_w = 182, cell_h = 72; // icon size 64, label length 16

    // Every value a later test depends on is set here, so each test starts from three tabs, three
    // items and tab 1 highlighted.
    void SetUp() override {
        make();
        give_canvases();
        probe().options.icon_size = 64;
        probe().options.label_length = 16;
        probe().colors.back_color = 0xD2852C;
        // Starts with no item under the pointer, so the first hover over item 2 in the swap-hint
        // tests is a change.
        probe().pointer.hover_item = -1;
        Catalogue& c = catalogue();
        // items_left shifts every item's x on the surface, so item_x reads it rather than using a
        // constant.
        c.items_left = 40;
        c.column_count = 1;
        c.row_count = 10;
        const char* names[] = {"常用", "工具", "游戏"};
        for (int i = 0; i < 3; ++i) {
            c.tabs.push_back({names[i], {0, i * 24, 40, 22}});
            // The first tab gets the white back and 0xFF8800 text that a tab click later moves to
            // the clicked tab. The others get the window's back colour and white text.
            c.tab_colors.push_back(i == 0 ? TabColors{0xFFFFFF, 0xFF8800}
                                          : TabColors{probe().colors.back_color, 0xFFFFFF});
        }
        add_items(3);
    }

    // Items in one column, as the horizontal arrangement with one column lays them out.
    void add_items(int n) {
        // Clearing first lets a test call add_items again to replace the three items with 6 or 20.
        catalogue().items.clear();
        for (int i = 0; i < n; ++i)
            catalogue().items.push_back({"item" + std::to_string(i + 1), {0, i * cell_h, cell_w, cell_h}});
    }
    // The surface point inside item i (1-based), unscrolled.
    int item_x(int) const { return probe().catalogue.items_left + 12 + 20; }
    // Aims 20 pixels into item i's cell below the 26 rows above the grid. Item 2 gives 26 + 72 +
    // 20 = 118. y 26 is the first row outside the top bar buttons in the hit-test cases.
    int item_y(int i) const { return 26 + (i - 1) * cell_h + 20; }

    // A left click: the press, then the button up where it went down.
    void click(int x, int y) {
        // Both halves go to the same point, because item selection happens on the button up (see
        // ItemClickSelectsWithOneClickSound).
        app->on_surface_left_down(x, y, 0);
        app->on_surface_left_up(x, y, 0);
    }

    // Each repaint copies one frame to the surface, so this count rising is how the tests tell
    // that a repaint happened.
    int frames() const { return fake.window.surface.copies_received; }
    PointerState& pointer() { return probe().pointer; }
    // These follow the order of catalogue.tab_colors, including entries past the last tab, so a
    // test can check those entries are left alone.
    std::vector<Color> tab_back_colors() const {
        return fields(probe().catalogue.tab_colors, &TabColors::back);
    }
    std::vector<Color> tab_text_colors() const {
        return fields(probe().catalogue.tab_colors, &TabColors::text);
    }
};

// --- hit zones ---------------------------------------------------------------------------------

TEST(PointerHitTest, RectanglesTouchingCountAsOverlapping) {
    // The arguments read as a small rectangle at (10, 10) sized 1 x 1 against (11, 11) sized 5 x
    // 5. Its far corner 11,11 touches the near corner, which counts as a hit.
    EXPECT_EQ(point_in_rect(10, 10, 1, 1, 11, 11, 5, 5), 1)
        << "a point one left and above the corner touches";
    EXPECT_EQ(point_in_rect(16, 16, 1, 1, 11, 11, 5, 5), 1) << "the far edge is bx + bw";
    // 9 + 1 = 10 stays short of bx 11. Likewise 17 lies beyond bx + bw = 16, so neither overlaps.
    EXPECT_EQ(point_in_rect(9, 12, 1, 1, 11, 11, 5, 5), 0);
    EXPECT_EQ(point_in_rect(17, 12, 1, 1, 11, 11, 5, 5), 0);
    // A zero-size point 1e-7 past the bottom edge still hits, but 1e-3 past it misses. The
    // tolerance therefore lies between the two.
    EXPECT_EQ(point_in_rect(12, 16.0000001, 0, 0, 11, 11, 5, 5), 1) << "within the tolerance";
    EXPECT_EQ(point_in_rect(12, 16.001, 0, 0, 11, 11, 5, 5), 0);
}

TEST(PointerHitTest, TopBarButtonsAreTestedFromTheRightAtWidth318) {
    struct Case {
        int x, y;
        TopBarButton button;
    } cases[] = {
        {317, 0, TopBarButton::close},     {293, 25, TopBarButton::close},
        {292, 10, TopBarButton::hide},     {269, 10, TopBarButton::hide},
        {268, 10, TopBarButton::settings}, {237, 10, TopBarButton::settings},
        {236, 10, TopBarButton::display},  {209, 10, TopBarButton::display},
        {208, 10, TopBarButton::category}, {181, 10, TopBarButton::category},
        {180, 10, TopBarButton::none},     {292, 26, TopBarButton::none},
        {317, 26, TopBarButton::none},
    };
    for (const Case& c : cases)
        EXPECT_EQ(top_bar_button_at(DisplayScale{}, c.x, c.y, 318), c.button) << "at " << c.x << "," << c.y;
}

// Three repaints in all: entering close, moving to hide, and leaving the buttons. Moves that keep
// the same button, or stay over the items, paint nothing.
TEST_F(PointerFixture, HoverRepaintsOnlyWhenTheHighlightedButtonChanges) {
    int before = frames();
    app->on_surface_pointer_moved(300, 10, 0);
    EXPECT_EQ(probe().painter.hover_button, TopBarButton::close);
    EXPECT_EQ(frames(), before + 1);
    app->on_surface_pointer_moved(310, 12, 0);
    EXPECT_EQ(frames(), before + 1) << "still over the same button: no repaint";
    app->on_surface_pointer_moved(280, 12, 0);
    EXPECT_EQ(probe().painter.hover_button, TopBarButton::hide);
    EXPECT_EQ(frames(), before + 2);
    app->on_surface_pointer_moved(100, 150, 0);
    EXPECT_EQ(probe().painter.hover_button, TopBarButton::none);
    EXPECT_EQ(frames(), before + 3);
    app->on_surface_pointer_moved(110, 160, 0);
    app->on_surface_pointer_moved(120, 170, 0);
    EXPECT_EQ(frames(), before + 3) << "moving over the items paints nothing";
}

// The starting value untracked differs from none. So even a first move that lands on no button is
// a change and repaints once.
TEST_F(PointerFixture, FirstMoveOutsideTheButtonsTurnsTheStartingHoverIntoNone) {
    ASSERT_EQ(probe().painter.hover_button, TopBarButton::untracked);
    int before = frames();
    app->on_surface_pointer_moved(100, 150, 0);
    EXPECT_EQ(probe().painter.hover_button, TopBarButton::none);
    EXPECT_EQ(frames(), before + 1);
}

// --- presses -------------------------------------------------------------------------------------

TEST_F(PointerFixture, APressBesideTheItemsLetsTheSystemMoveTheWindowFirst) {
    // y = 190 + 72 + 20 = 282 is 40 pixels below item 3's cell, which ends at 26 + 216 = 242. It
    // is also above the bottom border zone, which starts at 289.
    app->on_surface_left_down(item_x(1), item_y(3) + cell_h + 20, 0); // the empty grid
    ASSERT_EQ(fake.window.drags.size(), 1u);
    EXPECT_EQ(fake.window.drags[0], DragZone::move);
    EXPECT_FALSE(pointer().resizing);
    EXPECT_EQ(fake.window.rect, (Rect{50, 50, 318, 294})) << "a press without movement leaves the window";

    // A press on an item holds the pointer for a drag of the item: the window stays.
    app->on_surface_left_down(item_x(1), item_y(1), 0);
    EXPECT_EQ(fake.window.drags.size(), 1u);
    // The capture is released on the button up below. The drag list stays at one entry, so no
    // window move started for the item press.
    EXPECT_TRUE(fake.window.pointer_captured);
    app->on_surface_left_up(item_x(1), item_y(1), 0);
    EXPECT_FALSE(fake.window.pointer_captured);
}

TEST_F(PointerFixture, CloseAsksWhetherToExitWithTheWindowOutOfTheWay) {
    // With the answer no, the window comes back visible and topmost and docking's dialog flag is
    // cleared. Only the question itself is shown with the window hidden.
    fake.dialogs.answer = Answer::no;
    app->on_surface_left_down(305, 10, 0);
    ASSERT_EQ(fake.dialogs.shown.size(), 1u);
    EXPECT_EQ(fake.dialogs.shown[0].text, "是否要退出程序？");
    EXPECT_EQ(fake.dialogs.shown[0].buttons, Buttons::yes_no);
    EXPECT_FALSE(fake.dialogs.shown[0].window_visible) << "the window hides while the question is up";
    EXPECT_TRUE(fake.window.visible);
    EXPECT_TRUE(fake.window.topmost);
    EXPECT_FALSE(probe().docking.dialog_active);

    fake.dialogs.answer = Answer::yes;
    // With yes, the window is destroyed before the exit is raised. The test checks destroyed after
    // catching ProcessExit.
    EXPECT_THROW(app->on_surface_left_down(305, 10, 0), ProcessExit);
    EXPECT_TRUE(fake.window.destroyed);
}

TEST_F(PointerFixture, CloseOnlyHidesWhenHideOnCloseIsChecked) {
    // With hide_on_close set, no question is asked; the window is hidden and not destroyed.
    probe().options.hide_on_close = true;
    app->on_surface_left_down(305, 10, 0);
    EXPECT_TRUE(fake.dialogs.shown.empty());
    EXPECT_FALSE(fake.window.visible);
    EXPECT_FALSE(fake.window.destroyed);
}

TEST_F(PointerFixture, HideButtonRestoresAndHides) {
    // x 292 is the leftmost column of the close zone's neighbour, hide. The window is restored
    // once and then hidden.
    app->on_surface_left_down(292, 10, 0);
    EXPECT_EQ(fake.window.restores, 1);
    EXPECT_FALSE(fake.window.visible);
    EXPECT_TRUE(fake.dialogs.shown.empty());
}

TEST_F(PointerFixture, MenuButtonsPopTheirMenusAndRunTheChosenCommand) {
    // x 268, 220 and 190 fall in the settings, display and category zones of the hit-test table.
    // The popups are recorded in press order.
    app->on_surface_left_down(268, 10, 0);
    app->on_surface_left_down(220, 10, 0);
    app->on_surface_left_down(190, 10, 0);
    EXPECT_EQ(fake.window.popups,
              (std::vector<MenuName>{MenuName::settings, MenuName::display, MenuName::category}));

    // The next popup returns exit_program. Carrying it out raises ProcessExit from inside the
    // press handler.
    fake.window.popup_answers = {Command::exit_program};
    EXPECT_THROW(app->on_surface_left_down(268, 10, 0), ProcessExit) << "the chosen command is carried out";
}

TEST_F(PointerFixture, TabClickRecoloursTheTabsAndResetsTheScroll) {
    // A non-zero offset shows that the tab click resets it to 0.
    pointer().scroll_offset = -1;
    catalogue().tab_colors.push_back({0x123456, 0x654321}); // an entry left from an earlier build of the tabs
    // Tab rectangles are drawn 26 lower than stored. y 55 is 5 into the rect at y 24, the second
    // tab, and selected_tab counts from 1.
    app->on_surface_left_down(10, 24 + 26 + 5, 0);          // tab 2
    EXPECT_EQ(catalogue().selected_tab, 2);
    EXPECT_EQ(pointer().scroll_offset, 0);
    // Only the three entries with a tab are recoloured. The selected one takes white back and
    // 0xFF8800 text, the others the window's back colour and white text. The fourth entry keeps
    // its values.
    EXPECT_EQ(tab_back_colors(), (std::vector<Color>{0xD2852C, 0xFFFFFF, 0xD2852C, 0x123456}));
    EXPECT_EQ(tab_text_colors(), (std::vector<Color>{0xFFFFFF, 0xFF8800, 0xFFFFFF, 0x654321}));
    EXPECT_TRUE(fake.sound.played.empty());
}

TEST_F(PointerFixture, ItemClickSelectsWithOneClickSound) {
    int before = frames();
    app->on_surface_left_down(item_x(2), item_y(2), 0);
    // Nothing is selected yet, so after the press selected_item still holds its starting 0.
    EXPECT_EQ(catalogue().selected_item, 0) << "a press is a click once the button is up";
    app->on_surface_left_up(item_x(2), item_y(2), 0);
    EXPECT_EQ(catalogue().selected_item, 2);
    EXPECT_GT(frames(), before);
    ASSERT_EQ(fake.sound.played.size(), 1u);
    // One click sound per selection, and the sound played is exactly click_sound_wave().
    EXPECT_EQ(fake.sound.played[0], std::string(click_sound_wave()));

    // With sound_off the selection still changes, but played keeps its single entry.
    probe().options.sound_off = true;
    click(item_x(3), item_y(3));
    EXPECT_EQ(catalogue().selected_item, 3);
    EXPECT_EQ(fake.sound.played.size(), 1u) << "silent with the sound switched off";
}

TEST_F(PointerFixture, ClickOutsideEveryItemClearsTheSelectionOnce) {
    // Clearing sets -1 and repaints once. A second click on empty space with nothing selected does
    // not repaint.
    catalogue().selected_item = 2;
    int before = frames();
    app->on_surface_left_down(item_x(1), item_y(3) + cell_h + 20, 0); // below the last item
    EXPECT_EQ(catalogue().selected_item, -1);
    EXPECT_EQ(frames(), before + 1);
    app->on_surface_left_down(item_x(1), item_y(3) + cell_h + 20, 0);
    EXPECT_EQ(frames(), before + 1) << "nothing selected: nothing to repaint";
    EXPECT_TRUE(fake.sound.played.empty());
}

TEST_F(PointerFixture, ScrolledAwayItemsCannotBeClicked) {
    add_items(6);
    pointer().scroll_offset = -2; // horizontal, one column: items 1 and 2 are scrolled away
    // With offset -2 and one column, the first row shown is item 3. The point aimed at item 1's
    // row therefore selects item 3.
    click(item_x(1), item_y(1));
    EXPECT_EQ(catalogue().selected_item, 3) << "the first row on view is item 3";
}

TEST_F(PointerFixture, RightClickOnTheTabColumnPopsTheCategoryMenu) {
    // A right press on a tab both selects it and pops the category menu.
    app->on_surface_right_down(10, 24 + 26 + 5, 0); // tab 2, in its left-button zone too
    EXPECT_EQ(catalogue().selected_tab, 2);
    EXPECT_EQ(fake.window.popups, std::vector<MenuName>{MenuName::category});

    // Up in the top bar the right zone of tab 1 still holds, its left zone does not.
    app->on_surface_right_down(10, 5, 0);
    EXPECT_EQ(catalogue().selected_tab, 2) << "tab 1 is not selected from the top bar";
    EXPECT_EQ(fake.window.popups, (std::vector<MenuName>{MenuName::category, MenuName::category}));
}

TEST_F(PointerFixture, RightClickOutsideTabsAndItemsAreaDoesNothing) {
    // The right button has no top-bar action: no popup, no drag and no dialog follow from the
    // close button's zone.
    app->on_surface_right_down(300, 10, 0); // the close button
    EXPECT_TRUE(fake.window.popups.empty());
    EXPECT_TRUE(fake.window.drags.empty());
    EXPECT_TRUE(fake.dialogs.shown.empty());
}

struct FolderPreviewFixture : PointerFixture {
    void SetUp() override {
        PointerFixture::SetUp();
        // item1's target is the tools folder, item2's is a file inside it and item3's does not
        // exist. The expected preview directory below shows ##APP## resolving to the fake folder.
        fake.folder.write("tools/readme.txt", "x");
        fake.folder.write(
            "data/items.ini",
            "[item1]\r\n文件位置=##APP##tools\r\n[item2]\r\n文件位置=##APP##tools\\readme.txt\r\n"
            "[item3]\r\n文件位置=##APP##gone\r\n");
        // The right-click handler reads item targets from category_path, so it must point at the
        // file written above.
        catalogue().category_path = fake.folder.native() + "\\data\\items.ini";
    }
    bool preview_offered() const { return probe().folder_preview.preview_offered; }
};

TEST_F(FolderPreviewFixture, RightClickOnAFolderItemOffersThePreview) {
    ASSERT_FALSE(preview_offered());
    app->on_surface_right_down(item_x(1), item_y(1), 0);
    EXPECT_EQ(catalogue().selected_item, 1) << "the right click selects like a left click";
    EXPECT_TRUE(preview_offered());
    // Menu visibility is checked only after sync_menus, which carries preview_offered over into
    // the item menu.
    app->sync_menus();
    EXPECT_TRUE(probe().menus.visible(MenuName::item, menu_text::preview_contents));
    // The offered directory is the resolved folder with a trailing backslash.
    EXPECT_EQ(probe().folder_preview.preview_directory, fake.folder.native() + "\\tools\\");
    EXPECT_EQ(fake.window.popups, std::vector<MenuName>{MenuName::item});
}

TEST_F(FolderPreviewFixture, RightClickOnAFileOrMissingTargetLeavesThePreviewAlone) {
    // A marker value shows that a file target or a missing target leaves the earlier directory
    // untouched. Each right click still selects the item and pops the item menu.
    probe().folder_preview.preview_directory = "kept";
    for (int item : {2, 3}) {
        app->on_surface_right_down(item_x(item), item_y(item), 0);
        EXPECT_EQ(catalogue().selected_item, item);
        EXPECT_FALSE(preview_offered());
        EXPECT_EQ(probe().folder_preview.preview_directory, "kept");
    }
    app->sync_menus();
    EXPECT_FALSE(probe().menus.visible(MenuName::item, menu_text::preview_contents));
    EXPECT_EQ(fake.window.popups, (std::vector<MenuName>{MenuName::item, MenuName::item}));
}

// --- the wheel ------------------------------------------------------------------------------------

// 20 items in the vertical arrangement with ten rows: two columns can be scrolled away, and
// then no item is on view. The window is tall enough for exactly ten rows, so the relayout
// the wheel asks for changes nothing.
TEST_F(PointerFixture, WheelIsClampedBetweenTheFirstAndTheLastColumn) {
    // 26 + 10 * 72 = 746 fits exactly ten rows.
    fake.window.rect.height = fake.window.surface_rect.height = 26 + 10 * cell_h;
    // With 20 items in ten rows there are two columns, so the offset runs from 0 down to -2.
    probe().options.arrangement = Arrangement::auto_vertical;
    add_items(20);
    struct Step {
        int notches, offset;
        bool repaints;
    } steps[] = {
        {-1, -1, true}, {-1, -2, true}, {-1, -2, false}, {-5, -2, false},
        {1, -1, true},  {5, 0, true},   {1, 0, false},   {-9, -2, true},
    };
    // Tracing the steps gives -1, -2, then -2 twice more, clamped. Then -1, and 0 clamped from -6.
    // Then 0, then -2 clamped from -9. A repaint happens exactly when the clamped offset differs
    // from the last one.
    for (const Step& step : steps) {
        int before = frames();
        app->on_surface_wheel(step.notches, 0);
        EXPECT_EQ(pointer().scroll_offset, step.offset) << "after " << step.notches;
        EXPECT_EQ(pointer().last_scroll_offset, step.offset);
        EXPECT_EQ(frames() > before, step.repaints) << "after " << step.notches << " to " << step.offset;
    }
}

TEST_F(PointerFixture, WheelUpAtTheTopRepaintsOnlyAfterATabClickResetTheOffset) {
    // The wheel compares against last_scroll_offset, not scroll_offset. A wheel up at 0 still
    // repaints when the two disagree.
    pointer().last_scroll_offset = -1; // a tab click has set scroll_offset to 0 behind the wheel's back
    int before = frames();
    app->on_surface_wheel(1, 0);
    EXPECT_EQ(pointer().scroll_offset, 0);
    EXPECT_GT(frames(), before);
}

TEST_F(PointerFixture, WheelBeforeTheFirstLayoutStaysAtTheTop) {
    // With no rows or columns there is nothing to scroll past, and even three notches down leave
    // the offset at 0.
    catalogue().items.clear(); // no layout has made the items yet
    catalogue().row_count = 0;
    catalogue().column_count = 0;
    app->on_surface_wheel(-3, 0);
    EXPECT_EQ(pointer().scroll_offset, 0);
}

// --- the swap hint ----------------------------------------------------------------------------------

TEST_F(PointerFixture, SwapHintAsksForASelectionFirstAndSitsAboveThePointer) {
    // With the surface at the window's origin, surface and window coordinates match for the hint's
    // rectangle.
    fake.window.surface_rect = {0, 0, 318, 294};
    app->on_surface_pointer_moved(100, 150, 0); // leave the starting hover behind
    // Ctrl alone over an item with nothing selected shows the hint that asks for a selection
    // first, and records item 2 as hovered.
    app->on_surface_pointer_moved(item_x(2), item_y(2), key_ctrl);
    EXPECT_TRUE(pointer().swap_hint_on);
    EXPECT_EQ(pointer().hover_item, 2);
    ASSERT_TRUE(fake.window.hint_shown);
    EXPECT_EQ(fake.window.hint_text, "先选择项目！");
    const int width = 12 * 6; // twelve GBK bytes
    // The hint is centred on the pointer with its bottom 2 above it. At item 2 that is {72 - 36,
    // 118 - 15, 72, 13}.
    EXPECT_EQ(fake.window.hint_rect, (Rect{item_x(2) - width / 2, item_y(2) - 13 - 2, width, 13}));

    app->on_surface_pointer_moved(item_x(2), item_y(2), 0);
    EXPECT_FALSE(fake.window.hint_shown) << "Ctrl let go";
    EXPECT_FALSE(pointer().swap_hint_on);
}

// At 200 % the hint is twice as wide and high as at 96 DPI, and twice as far above the pointer.
TEST_F(PointerFixture, SwapHintIsMeasuredAtTheWindowsScale) {
    // The result is {128, 270, 144, 26}: x 200 minus half of 144, and y 300 minus 26 and minus the
    // doubled gap of 4.
    probe().scale = DisplayScale{192};
    app->on_surface_pointer_moved(100, 150, 0);
    app->on_surface_pointer_moved(200, 300, key_ctrl);
    ASSERT_TRUE(fake.window.hint_shown);
    EXPECT_EQ(fake.window.hint_text, "先选择项目！");
    EXPECT_EQ(fake.window.hint_rect, (Rect{200 - 12 * 6, 300 - 26 - 4, 2 * 12 * 6, 26}));
}

TEST_F(PointerFixture, SwapHintNamesThePartnerUnderThePointer) {
    catalogue().selected_item = 1;
    app->on_surface_pointer_moved(100, 150, 0);
    app->on_surface_pointer_moved(item_x(3), item_y(3), key_ctrl);
    // The hint text is one pixel measure of 6 per byte wider than the bare name, giving 66 here.
    // The hovered item becomes the swap partner in drag_item_name.
    EXPECT_EQ(fake.window.hint_text, "交换：item3");
    EXPECT_EQ(fake.window.hint_rect.width, 11 * 6);
    EXPECT_EQ(catalogue().drag_item_name, "item3");

    // Over empty space the text is empty, but the last partner is kept.
    app->on_surface_pointer_moved(item_x(1), item_y(3) + cell_h + 20, key_ctrl); // empty space
    EXPECT_EQ(fake.window.hint_text, "");
    EXPECT_EQ(catalogue().drag_item_name, "item3") << "a Ctrl click on empty space still swaps with it";

    // Over the selected item the hint shows its own name and the partner is cleared.
    app->on_surface_pointer_moved(item_x(1), item_y(1), key_ctrl); // the selected item itself
    EXPECT_EQ(fake.window.hint_text, "item1");
    EXPECT_EQ(catalogue().drag_item_name, "");

    // Adding Shift to Ctrl removes the hint altogether.
    app->on_surface_pointer_moved(item_x(3), item_y(3), key_ctrl | key_shift);
    EXPECT_FALSE(fake.window.hint_shown) << "only Ctrl alone shows the hint";
}

TEST_F(PointerFixture, CtrlClickEndsTheHintAndThenSelectsTheItemUnderThePointer) {
    // The Ctrl click really swaps: the three items live in an open category file.
    const std::string data = fake.folder.native() + "\\data\\";
    fake.files.make_directory(fake.folder.native() + "\\data");
    std::string sections;
    for (int i = 1; i <= 3; ++i) {
        const std::string n = "item" + std::to_string(i);
        fake.files.write_all(data + n + ".png", "IMG" + n);
        sections += "[" + n + "]\r\n文件位置=" + data + n +
                    ".png\r\n运行参数=null\r\n图标位置=null\r\n图标hash=" + n + ".png\r\n";
    }
    fake.files.write_all(data + "常用.ini", sections);
    // The data directory must be the one the app resolves, so that the images and the .ini it
    // opens are these.
    ASSERT_EQ(probe().folder.dir(), data);
    catalogue().category_path = data + "常用.ini";
    catalogue().selected_item = 1;
    app->on_surface_pointer_moved(100, 150, 0);
    app->on_surface_pointer_moved(item_x(3), item_y(3), key_ctrl);
    // The Ctrl press swaps item1 and item3 in the file, ends the hint, clears the partner and
    // selects the item under the pointer.
    app->on_surface_left_down(item_x(3), item_y(3), key_ctrl);
    EXPECT_FALSE(fake.window.hint_shown);
    EXPECT_FALSE(pointer().swap_hint_on);
    EXPECT_EQ(catalogue().drag_item_name, "");
    EXPECT_EQ(catalogue().selected_item, 3);
    EXPECT_EQ(item_names(), (std::vector<std::string>{"item3", "item2", "item1"})) << "swapped in the file";
}

TEST_F(PointerFixture, LosingTheFocusHidesTheHint) {
    catalogue().selected_item = 1;
    app->on_surface_pointer_moved(100, 150, 0);
    app->on_surface_pointer_moved(item_x(3), item_y(3), key_ctrl);
    // A focus loss alone ends the hint, with no key release or move.
    app->on_surface_focus_lost();
    EXPECT_FALSE(fake.window.hint_shown);
    EXPECT_FALSE(pointer().swap_hint_on);
}

// --- moving and resizing ---------------------------------------------------------------------------

TEST_F(PointerFixture, BorderZonesChooseTheEdgeAndTheCursor) {
    // Window 318 x 294.
    struct Case {
        // Right zone x 313..317 and left x 0..5. Top y 0..5 stops at x 307. Bottom y 289..293,
        // with bottom_right from x 309. The right zone starts at y 11, so (317, 10) is none.
        int x, y;
        BorderZone zone;
        CursorShape cursor;
    } cases[] = {
        {313, 100, BorderZone::right, CursorShape::size_we},
        {317, 11, BorderZone::right, CursorShape::size_we},
        {312, 100, BorderZone::none, CursorShape::arrow},
        {317, 10, BorderZone::none, CursorShape::arrow},
        {0, 100, BorderZone::left, CursorShape::size_we},
        {5, 283, BorderZone::left, CursorShape::size_we},
        {6, 100, BorderZone::none, CursorShape::arrow},
        {100, 0, BorderZone::top, CursorShape::size_ns},
        {0, 5, BorderZone::top, CursorShape::size_ns},
        {307, 5, BorderZone::top, CursorShape::size_ns},
        {308, 5, BorderZone::none, CursorShape::arrow},
        {100, 289, BorderZone::bottom, CursorShape::size_ns},
        {100, 288, BorderZone::none, CursorShape::arrow},
        {0, 293, BorderZone::bottom, CursorShape::size_ns},
        {309, 289, BorderZone::bottom_right, CursorShape::size_nwse},
        {317, 293, BorderZone::bottom_right, CursorShape::size_nwse},
    };
    for (const Case& c : cases) {
        // The cursor is reset before each move so that the previous case's resize cursor cannot
        // carry over.
        fake.window.cursor = CursorShape::arrow;
        app->on_window_pointer_moved(c.x, c.y);
        EXPECT_EQ(pointer().resize_edge, c.zone) << "at " << c.x << "," << c.y;
        EXPECT_EQ(fake.window.cursor, c.cursor) << "at " << c.x << "," << c.y;
        // The window-level move also records the pointer position the press handlers use later.
        EXPECT_EQ(pointer().pointer_x, c.x);
        EXPECT_EQ(pointer().pointer_y, c.y);
    }
}

// At 150 % the zones are 9 pixels deep and the side zones keep 15 from the corners.
TEST_F(PointerFixture, BorderZonesScaleWithTheWindow) {
    probe().scale = DisplayScale{144};
    const struct {
        int x, y;
        BorderZone zone;
    } cases[] = {
        {310, 100, BorderZone::right},  {309, 100, BorderZone::none},         {8, 100, BorderZone::left},
        {9, 100, BorderZone::none},     {317, 15, BorderZone::none},          {100, 8, BorderZone::top},
        {100, 286, BorderZone::bottom}, {304, 286, BorderZone::bottom_right},
    };
    // Each case is a fresh move, so resize_edge reflects only that point at the 144 scale.
    for (const auto& c : cases) {
        app->on_window_pointer_moved(c.x, c.y);
        EXPECT_EQ(pointer().resize_edge, c.zone) << "at " << c.x << "," << c.y;
    }
}

TEST_F(PointerFixture, PressInABorderZoneResizesFromThatEdge) {
    fake.window.surface_rect = {0, 0, 318, 294};
    // The move comes first because the press reads the edge recorded by it. Here that edge is
    // right, so the press starts a right resize and sets resizing.
    app->on_surface_pointer_moved(315, 150, 0);
    app->on_surface_left_down(315, 150, 0);
    ASSERT_EQ(fake.window.drags.size(), 1u);
    EXPECT_EQ(fake.window.drags[0], DragZone::right);
    EXPECT_TRUE(pointer().resizing);

    // The window-level handlers follow the same path: move, then press starts the drag for the
    // recorded zone.
    app->on_window_pointer_moved(315, 290);
    app->on_window_left_down(315, 290);
    EXPECT_EQ(fake.window.drags.back(), DragZone::bottom_right);
    app->on_window_pointer_moved(150, 150);
    app->on_window_left_down(150, 150);
    EXPECT_EQ(fake.window.drags.back(), DragZone::move);
}

TEST_F(PointerFixture, SurfaceEventsMeasureTheBorderInWindowCoordinates) {
    // The surface starts 4 right of the window, so 4 is added to surface x before the border zones
    // are tested.
    fake.window.surface_rect = {4, 0, 310, 294}; // a surface not at the window's origin
    app->on_surface_pointer_moved(1, 150, 0);
    // x 2 becomes 6, just past the left zone's 0..5.
    EXPECT_EQ(pointer().resize_edge, BorderZone::left) << "x 1 on the surface is x 5 in the window";
    app->on_surface_pointer_moved(2, 150, 0);
    EXPECT_EQ(pointer().resize_edge, BorderZone::none);
    EXPECT_EQ(pointer().pointer_x, 6);
    // The button up records the translated point too: 20 becomes 24, and y is unchanged because
    // the surface's top is 0.
    app->on_surface_left_up(20, 30, 0);
    EXPECT_EQ(pointer().pointer_x, 24);
    EXPECT_EQ(pointer().pointer_y, 30);
}

} // namespace
