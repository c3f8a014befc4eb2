/*
 * Checks, against fake windows and canvases that record every drawing call, how the launcher's
 * paint routine builds one frame. The frame starts with the ground, tab column, edge lines and top
 * bar with its title and button glyphs. The item grid follows, with icons, labels, missing-target
 * markers and the red selection frame, then the tabs and their names, or the hint of an empty
 * category. PaintFixture builds a two-tab launcher and reads back the calls of the last frame
 * copied to the surface, and layout helpers such as item_zone, top_bar_button, tab_painted and
 * grid_area supply the expected places. PictureFixture adds a background picture and checks the
 * blend with the frame beneath, when that blend is rebuilt, and what is drawn over it.
 */
#include "window/frame.h"
#include "window/painting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "core/image/pixels.h"
#include "window/composite.h"
#include "window/layout.h"

#include "support/launcher_fixture.h"

using namespace korvane;
using namespace korvane::testing;

namespace {

using Call = RecordingCanvas::Call;

// Colours are written with red in the low byte: the tests expect 0x0000FF for the red close
// highlight and the red selection frame.
constexpr Color back = 0xD2852C;
constexpr Color bar = 0x7D3016;
constexpr Color label = 0x000000;
// The surface size a test paints at unless it sets surface_rect; tests that try other sizes set
// these back afterwards.
constexpr int W = 318, H = 294;

// A launcher on fakes with two tabs (the second selected) and a back canvas that records.
struct PaintFixture : LauncherFixture {
    // Settings go into probe() after make() and give_canvases(). The catalogue gets two columns by
    // ten rows, so a horizontal grid wraps after every second item and a vertical one after every
    // tenth.
    void SetUp() override {
        fake.window.caption_text = "Korvane V3.5";
        make();
        give_canvases();
        probe().colors.back_color = back;
        probe().colors.top_bar_color = bar;
        probe().colors.label_color = label;
        probe().options.icon_size = 64;
        probe().options.label_length = 16;
        Catalogue& c = catalogue();
        c.column_count = 2;
        c.row_count = 10;
        c.items_left = 44;
        // Both tabs are 44 wide and 20 high at x 2, one under the other. tab_colors pairs a fill
        // with a name colour, and the second pair's white fill and orange name mark the tab the
        // tests treat as selected.
        c.tabs = {{"工具", {2, 0, 44, 20}}, {"游戏", {2, 20, 44, 20}}};
        c.tab_colors = {{back, 0xFFFFFF}, {0xFFFFFF, 0xFF8800}};
    }

    // n items in the grid of the current arrangement, each with an image and its target.
    void add_items(int n, bool vertical = false) {
        // The arrangement is set here so that every test adding items paints in the layout the
        // positions below were made for.
        probe().options.arrangement = vertical ? Arrangement::auto_vertical : Arrangement::fixed_columns;
        Catalogue& c = catalogue();
        for (int p = 0; p < n; ++p) {
            // Item p goes to column p mod 2 horizontally or row p mod 10 vertically: for p 12 that
            // is x 0, y 432 horizontally and x 182, y 144 vertically. Painted places are still
            // taken from item_zone, not from these rectangles.
            int x = vertical ? 182 * (p / c.row_count) : 182 * (p % c.column_count);
            int y = vertical ? 72 * (p % c.row_count) : 72 * (p / c.column_count);
            // Names count from item1, and both flags start true, so every item counts as loaded
            // with an existing target until a test clears one.
            c.items.push_back(Item{"item" + std::to_string(p + 1),
                                   {x, y, 182, 72},
                                   true,
                                   true,
                                   std::make_shared<FakeImage>(32, 32, "IMG")});
        }
    }
    // at() throws for an index past the items instead of reading outside them. The index is
    // 0-based, while zone_of and icon_of take 1-based item numbers.
    Item& nth_item(int index) { return catalogue().items.at(static_cast<size_t>(index)); }
    size_t tab_count() { return catalogue().tabs.size(); }
    // Assumes the painter's back canvas is a RecordingCanvas; the static cast does not check it.
    RecordingCanvas& back_canvas() { return static_cast<RecordingCanvas&>(*probe().painter.back_canvas); }

    // The calls of the last frame copied to the visible surface.
    const std::vector<Call>& frame() {
        // The surface keeps the calls of every paint so far, so each frame is cut out starting at
        // the last clear.
        const auto& calls = fake.window.surface.received;
        // Searching from the end finds the last clear. base() of a reverse iterator points one
        // past that element, so subtracting one makes the clear itself the first copied call,
        // which the tests read as f[0].
        frame_.assign(
            std::find_if(calls.rbegin(), calls.rend(), [](const Call& c) { return c.op == "clear"; }).base() -
                1,
            calls.end());
        // Each call to frame, ops or text reassigns frame_, so a reference from an earlier call
        // shows the same calls only while no paint has happened in between.
        return frame_;
    }
    std::vector<Call> ops(const std::string& op) {
        std::vector<Call> out;
        // Keeps the frame's order, so indexes into the result follow drawing order.
        for (const Call& c : frame())
            if (c.op == op) out.push_back(c);
        return out;
    }
    const Call* text(const std::string& t) {
        // Returns the first text call with exactly this string, or null. Texts drawn several
        // times, such as outlined labels, need a scan of their own.
        for (const Call& c : frame())
            if (c.op == "text" && c.text == t) return &c;
        return nullptr;
    }
    // Where the layout places item i (1-based) with the current scrolling; it must be painted.
    Zone zone_of(int i) {
        Zone z;
        // item_zone returns false for an item it does not paint; zone_of records that as a test
        // failure and still returns the default zone.
        EXPECT_TRUE(item_zone(probe().scale, catalogue(), probe().pointer, probe().options.vertical(), i, z))
            << "item " << i;
        return z;
    }
    // The icon drawn in the cell of item i, if any.
    std::optional<Call> icon_of(int i) {
        Zone z;
        if (!item_zone(probe().scale, catalogue(), probe().pointer, probe().options.vertical(), i, z))
            return std::nullopt;
        for (const Call& c : ops("image"))
            if (c.a > z.x && c.a < z.x + z.reach_x && c.b > z.y && c.b < z.y + z.reach_y) return c;
        return std::nullopt;
    }
    // Storage behind frame(), kept as a member so the returned reference outlives the call.
    std::vector<Call> frame_;
};

// Compares a call's four coordinates. For rectangles, lines and ellipses they are left, top, right
// and bottom; for images they are left, top, width and height, as the icon checks read c and d as
// the icon size.
bool at(const Call& c, int a, int b, int cc, int d) {
    return c.a == a && c.b == b && c.c == cc && c.d == d;
}

// A plain frame opens in a fixed order: clear, a white ground over the whole surface with no pen,
// the tab column in the back colour, the right and bottom edge lines at width 2, then the top bar.
TEST_F(PaintFixture, FrameAndTopBarAreDrawnInOrderWithTheirColours) {
    paint_launcher(window_context(), -1);
    ASSERT_EQ(fake.window.surface.copies_received, 1);
    const auto& f = frame();
    ASSERT_GE(f.size(), 6u);
    EXPECT_EQ(f[0].op, "clear");
    EXPECT_EQ(f[1].op, "rectangle");
    EXPECT_TRUE(at(f[1], 0, 0, W, H));
    EXPECT_EQ(f[1].pen, 0xFFFFFFu);
    EXPECT_EQ(f[1].brush, 0xFFFFFFu);
    EXPECT_EQ(f[1].pen_width, 0);
    EXPECT_TRUE(at(f[2], 0, 0, tab_column_right(probe().scale, catalogue()), H))
        << "tab column, up to the items area";
    EXPECT_EQ(f[2].brush, back);
    EXPECT_EQ(f[3].op, "line");
    EXPECT_TRUE(at(f[3], W - 1, 0, W - 1, H));
    EXPECT_TRUE(at(f[4], 0, H - 1, W, H - 1));
    for (int i : {3, 4}) {
        EXPECT_EQ(f[i].pen, back);
        EXPECT_EQ(f[i].pen_width, 2);
    }
    EXPECT_TRUE(at(f[5], 0, 0, W, top_bar_height)) << "top bar, over the tab column's top";
    EXPECT_EQ(f[5].pen, bar);
    EXPECT_EQ(f[5].brush, bar);

    const Call* title = text("Korvane V3.5");
    ASSERT_NE(title, nullptr);
    EXPECT_GT(title->a, 0);
    // The title must end before the leftmost button, the category menu; titles too long for that
    // room are checked in a test of their own.
    EXPECT_LT(title->a + back_canvas().text_width(title->text),
              top_bar_button(probe().scale, TopBarButton::category, W).left)
        << "left of the buttons";
    EXPECT_GE(title->b, 0);
    EXPECT_LT(title->b, top_bar_height);
    EXPECT_EQ(title->text_color, 0xFFFFFFu);
    EXPECT_EQ(title->font_face, "微软雅黑");
    EXPECT_EQ(title->font_size, 12);
    EXPECT_TRUE(title->bold);
    EXPECT_EQ(back_canvas().w, W) << "the back canvas takes the surface's size";
}

// Each button's glyph stands on its highlight, from the right: close, hide and the three menus.
TEST_F(PaintFixture, EachButtonsGlyphStandsOnItsHighlightInSimSunBold) {
    struct Glyph {
        TopBarButton button;
        const char* text;
    } glyphs[] = {{TopBarButton::close, "×"},
                  {TopBarButton::hide, "－"},
                  {TopBarButton::settings, "设置"},
                  {TopBarButton::display, "显示"},
                  {TopBarButton::category, "类别"}};
    // Two widths show that the glyphs follow the right edge, since each expected place is
    // recomputed from top_bar_button for the width under test.
    for (int width : {W, 500}) {
        fake.window.surface_rect = {0, 0, width, H};
        paint_launcher(window_context(), -1);
        std::vector<Call> texts = ops("text");
        ASSERT_GE(texts.size(), 6u);
        // The five glyphs follow the title in the table's order, from the right end of the bar
        // leftwards.
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(std::string(glyphs[i].text) + " at width " + std::to_string(width));
            const Call& c = texts[static_cast<size_t>(1 + i)]; // after the title, in this order
            EXPECT_EQ(c.text, glyphs[i].text);
            const Corners place = top_bar_button(probe().scale, glyphs[i].button, width);
            EXPECT_GE(c.a, place.left);
            EXPECT_LE(c.a + back_canvas().text_width(c.text), place.right);
            EXPECT_GT(c.b, place.top);
            EXPECT_LT(c.b, place.bottom);
            EXPECT_EQ(c.font_face, "宋体");
            EXPECT_EQ(c.font_size, 9);
            EXPECT_TRUE(c.bold);
            EXPECT_EQ(c.text_color, 0xFFFFFFu);
        }
    }
}

TEST_F(PaintFixture, EachHoveredButtonGetsItsHighlightAndNoOtherValueHighlightsAnything) {
    for (int width : {W, 500}) {
        fake.window.surface_rect = {0, 0, width, H};
        for (TopBarButton button : top_bar_buttons) {
            SCOPED_TRACE(std::to_string(static_cast<int>(button)) + " at width " + std::to_string(width));
            // Each button is hovered in turn. Its highlight is the fourth rectangle, and the frame
            // then has exactly one rectangle more than a frame without hover.
            probe().painter.hover_button = button;
            paint_launcher(window_context(), -1);
            std::vector<Call> rects = ops("rectangle");
            ASSERT_GE(rects.size(), 4u);
            const Call& highlight = rects[3]; // after the white ground, tab column and top bar
            const Corners place = top_bar_button(probe().scale, button, width);
            EXPECT_TRUE(at(highlight, place.left, place.top, place.right, place.bottom));
            const Color colour = button == TopBarButton::close ? 0x0000FF : back; // close in red
            EXPECT_EQ(highlight.pen, colour);
            EXPECT_EQ(highlight.brush, colour);
            EXPECT_EQ(rects.size(), 4u + tab_count());
        }
    }
    fake.window.surface_rect = {0, 0, W, H};
    // Values cast to the button type that name none of the hovered buttons above must highlight
    // nothing, leaving three base rectangles plus one per tab.
    for (int hover : {0, 6, -1}) {
        probe().painter.hover_button = static_cast<TopBarButton>(hover);
        paint_launcher(window_context(), -1);
        EXPECT_EQ(ops("rectangle").size(), 3u + tab_count()) << hover;
    }
}

TEST_F(PaintFixture, TabsAreDrawnLastWithTheirColoursAndCentredNames) {
    paint_launcher(window_context(), -1);
    const auto& f = frame();
    // With no items, the frame ends with the tabs: the first tab's name, then the selected tab's
    // rectangle and its name, so the selected tab is drawn last.
    const Call& first_name = f[f.size() - 3];
    const Call& selected = f[f.size() - 2];
    const Call& selected_name = f.back();
    EXPECT_EQ(selected.op, "rectangle");
    const Corners place = tab_painted(probe().scale, catalogue().tabs[1]);
    EXPECT_TRUE(at(selected, place.left, place.top, place.right, place.bottom));
    EXPECT_EQ(selected.brush, 0xFFFFFFu);
    EXPECT_EQ(selected.pen, 0xFFFFFFu);
    EXPECT_EQ(selected.pen_width, 0);
    // The name (4 bytes, 24 pixels) is centred on its tab, near its top.
    EXPECT_EQ(selected_name.text, "游戏");
    // The name is 24 pixels wide, so its left edge plus 12 must equal the tab's integer midpoint.
    EXPECT_EQ(selected_name.a + 24 / 2, (place.left + place.right) / 2);
    EXPECT_GT(selected_name.b, place.top);
    EXPECT_LT(selected_name.b, place.top + tab_height / 2);
    EXPECT_EQ(selected_name.text_color, 0xFF8800u);
    EXPECT_EQ(first_name.text, "工具");
    EXPECT_EQ(first_name.text_color, 0xFFFFFFu);
    EXPECT_FALSE(selected_name.bold);
    EXPECT_EQ(selected_name.font_face, "微软雅黑");
}

TEST_F(PaintFixture, TabNamePlaceIsComputedInRealsAndTruncated) {
    catalogue().tabs[0].name = "abc"; // 18 px in a 45 px column: 2 + 13.5 + 6 = 21.5
    // One pixel wider than the fixture's column, the centre lands on a half. The expected 21 for
    // 21.5 tells truncation apart from rounding to the nearest pixel.
    catalogue().items_left = 45;
    paint_launcher(window_context(), -1);
    ASSERT_NE(text("abc"), nullptr);
    EXPECT_EQ(text("abc")->a, 21);
}

// On the recording canvas every byte is 6 pixels wide: a name wider than the tab column, and a
// title wider than the top bar's room left of its buttons, are drawn cut on whole characters
// with "…"; the shortened name is centred as a name of its width is.
TEST_F(PaintFixture, ALongTabNameAndALongTitleAreShortenedWithAnEllipsis) {
    // Only the selected tab's name is too long; the first tab keeps its name, to show that a name
    // that fits is left whole.
    catalogue().tabs[1].name = "一个很长很长的类别名称"; // 132 px in a column of 44
    fake.window.caption_text = "Korvane V3.5 with a title far too long for its top bar";
    paint_launcher(window_context(), -1);
    const Call* name = text("一个…");
    ASSERT_NE(name, nullptr);
    const Corners place = tab_painted(probe().scale, catalogue().tabs[1]);
    // The shortened name is 36 pixels wide on the recording canvas, so its left edge plus 18
    // equals the tab's midpoint.
    EXPECT_EQ(name->a + 36 / 2, (place.left + place.right) / 2);
    ASSERT_NE(text("工具"), nullptr) << "a name that fits is drawn whole";
    const Call* title = text("Korvane V3.5 with a title…");
    ASSERT_NE(title, nullptr) << "167 px left of the buttons; the blank before the cut goes";
    EXPECT_LE(title->a + 26 * 6, top_bar_button(probe().scale, TopBarButton::category, W).left);
}

// Each item's icon and label are drawn in its cell as the layout places it, every one at the same
// spot of its cell: the icon at its size, the label right of it about the icon's middle.
TEST_F(PaintFixture, EachItemIsDrawnInItsCellWithItsIconAndLabel) {
    // Each arrangement starts from a fresh list of three items, so the cells differ in x for one
    // arrangement and in y for the other.
    for (bool vertical : {false, true}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        catalogue().items.clear();
        add_items(3, vertical);
        paint_launcher(window_context(), -1);
        std::vector<Call> images = ops("image");
        ASSERT_EQ(images.size(), 3u);
        int icon_dx = 0, icon_dy = 0;
        for (int i = 1; i <= 3; ++i) {
            SCOPED_TRACE(i);
            const Zone cell = zone_of(i);
            const Call& icon = images[static_cast<size_t>(i - 1)];
            EXPECT_EQ(icon.c, 64) << "stretched to the icon size";
            EXPECT_EQ(icon.d, 64);
            EXPECT_GT(icon.a, cell.x);
            EXPECT_GT(icon.b, cell.y);
            EXPECT_LE(icon.b + icon.d, cell.y + cell.reach_y);
            // The first item's icon offset within its cell becomes the reference that every later
            // item must match.
            if (i == 1) icon_dx = icon.a - cell.x, icon_dy = icon.b - cell.y;
            EXPECT_EQ(icon.a - cell.x, icon_dx);
            EXPECT_EQ(icon.b - cell.y, icon_dy);
            EXPECT_FALSE(icon.white_transparent);

            const Call* name = text("item" + std::to_string(i));
            ASSERT_NE(name, nullptr);
            EXPECT_GE(name->a, icon.a + icon.c) << "right of the icon";
            EXPECT_LT(name->a, cell.x + cell.reach_x);
            EXPECT_GT(name->b, icon.b);
            EXPECT_LT(name->b, icon.b + icon.d / 2)
                << "its top in the icon's upper half: centred on the icon";
            EXPECT_EQ(name->text_color, label);
            EXPECT_FALSE(name->bold);
            EXPECT_EQ(name->font_face, "微软雅黑");
            EXPECT_EQ(name->font_size, 9);
        }
        // Every target exists, so no missing-target marker may appear.
        EXPECT_TRUE(ops("ellipse").empty());
    }
}

// Scrolled, the grid shows from the first line not scrolled away, every item drawn where the
// layout places it now: the frame is exactly what an unscrolled grid of the later items shows.
TEST_F(PaintFixture, AScrolledGridDrawsItsItemsWhereTheLayoutPlacesThem) {
    struct Case {
        bool vertical;
        int count, scrolled, first_shown;
    } cases[] = {{true, 25, 2, 21}, {false, 5, 1, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vertical ? "vertical" : "horizontal");
        catalogue().items.clear();
        add_items(c.count, c.vertical);
        probe().options.icon_size = 33; // odd: half an icon is a real number
        // A large surface keeps every remaining item in view, so the only items left out are the
        // ones scrolled away.
        fake.window.surface_rect = {0, 0, 800, 600};
        probe().pointer.scroll_offset = -c.scrolled;
        paint_launcher(window_context(), -1);
        // 25 - 21 + 1 = 5 icons vertically, 5 - 3 + 1 = 3 horizontally.
        EXPECT_EQ(ops("image").size(), static_cast<size_t>(c.count - c.first_shown + 1));
        for (int i = 1; i < c.first_shown; ++i)
            EXPECT_EQ(text("item" + std::to_string(i)), nullptr) << i << " is scrolled away";
        std::vector<std::pair<int, int>> scrolled_labels;
        for (int i = c.first_shown; i <= c.count; ++i) {
            const Call* name = text("item" + std::to_string(i));
            ASSERT_NE(name, nullptr) << i;
            scrolled_labels.emplace_back(name->a, name->b);
        }
        const std::vector<Call> scrolled_icons = ops("image");

        // The same items as the start of an unscrolled grid land on the same spots.
        std::vector<Item> rest(catalogue().items.begin() + (c.first_shown - 1), catalogue().items.end());
        catalogue().items.clear();
        add_items(static_cast<int>(rest.size()), c.vertical);
        for (std::size_t k = 0; k < rest.size(); ++k)
            nth_item(static_cast<int>(k)).name = rest[k].name;
        probe().pointer.scroll_offset = 0;
        paint_launcher(window_context(), -1);
        for (std::size_t k = 0; k < rest.size(); ++k) {
            const Call* name = text(rest[k].name);
            ASSERT_NE(name, nullptr);
            EXPECT_EQ(std::make_pair(name->a, name->b), scrolled_labels[k]) << rest[k].name;
            // Icons are matched by their position in drawing order, which follows item order in
            // both frames.
            const Call icon = ops("image").at(k);
            EXPECT_TRUE(
                at(icon, scrolled_icons[k].a, scrolled_icons[k].b, scrolled_icons[k].c, scrolled_icons[k].d))
                << rest[k].name;
        }
    }
}

TEST_F(PaintFixture, ItemsWhollyPastTheRightOrBottomEdgeAreLeftOutButOnesCutByTheEdgeAreDrawn) {
    add_items(10); // rows at y 26, 98, 170, 242, 314: the fifth row starts below the surface (294)
    fake.window.surface_rect = {0, 0, 300, 294}; // the second column starts at x 238 + 1, inside
    // Item 10 lies out of sight. Its missing target must not produce a marker, and selecting it
    // must not produce a frame.
    nth_item(9).target_exists = false;
    paint_launcher(window_context(), 10);
    EXPECT_NE(text("item8"), nullptr) << "a row cut by the bottom edge is drawn";
    EXPECT_EQ(text("item9"), nullptr);
    EXPECT_EQ(text("item10"), nullptr);
    // Items 1 to 8 are drawn: four rows of two.
    EXPECT_EQ(ops("image").size(), 8u);
    EXPECT_TRUE(ops("ellipse").empty());
    EXPECT_EQ(ops("rectangle").size(), 3u + tab_count()) << "no frame for a selected item out of sight";

    fake.window.surface_rect = {0, 0, 238, 600}; // now the second column is wholly right of the edge
    paint_launcher(window_context(), -1);
    EXPECT_NE(text("item9"), nullptr);
    EXPECT_EQ(text("item10"), nullptr);
    // Only the first column is left: items 1, 3, 5, 7 and 9. The fifth row now fits inside the
    // 600-pixel height.
    EXPECT_EQ(ops("image").size(), 5u);
}

// The red frame goes around the selected item's cell as the layout places it (a pixel in from
// its left edge, so neighbouring frames never share a column), wherever scrolling took it.
TEST_F(PaintFixture, OnlyTheSelectedItemGetsTheRedFrameAroundItsCell) {
    struct Case {
        bool vertical;
        int scrolled, selected;
    } cases[] = {{false, 0, 2}, {false, 1, 4}, {true, 0, 12}, {true, 1, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.vertical ? "vertical" : "horizontal") + " scrolled " +
                     std::to_string(c.scrolled));
        catalogue().items.clear();
        add_items(20, c.vertical);
        fake.window.surface_rect = {0, 0, 800, 600};
        probe().pointer.scroll_offset = -c.scrolled;
        paint_launcher(window_context(), c.selected);
        std::vector<Call> rects = ops("rectangle");
        // The frame is found by its red pen, the only rectangle drawn with that pen here.
        auto frame_rect =
            std::find_if(rects.begin(), rects.end(), [](const Call& r) { return r.pen == 0x0000FF; });
        ASSERT_NE(frame_rect, rects.end());
        const Zone cell = zone_of(c.selected);
        EXPECT_TRUE(at(*frame_rect, cell.x + 1, cell.y, cell.x + cell.reach_x, cell.y + cell.reach_y));
        EXPECT_EQ(frame_rect->brush, 0xFFFFFFu);
        EXPECT_EQ(frame_rect->pen_width, 2);
        // Exactly one frame: three base rectangles, the frame and one per tab.
        EXPECT_EQ(rects.size(), 3u + 1 + tab_count());
    }
    fake.window.surface_rect = {0, 0, W, H};
    probe().pointer.scroll_offset = 0;
    // 0 and 21 fall outside items 1 to 20, and -1 selects nothing; none of them may draw a frame.
    for (int none : {-1, 0, 21}) {
        paint_launcher(window_context(), none);
        EXPECT_EQ(ops("rectangle").size(), 3u + tab_count()) << none;
    }
}

TEST_F(PaintFixture, MissingTargetGetsAMarkerAndTheTabsAfterItAreUntouched) {
    add_items(2);
    nth_item(1).target_exists = false;
    // With an odd icon size the marker's start is 33 / 2 = 16 in integers, so the marker runs from
    // 16 to 33 pixels into the icon both ways.
    probe().options.icon_size = 33;
    paint_launcher(window_context(), -1);
    std::vector<Call> marks = ops("ellipse");
    ASSERT_EQ(marks.size(), 1u);
    // On the lower right quarter of the icon of item 2, the item whose file is gone.
    const std::optional<Call> icon = icon_of(2);
    ASSERT_TRUE(icon);
    EXPECT_TRUE(at(marks[0], icon->a + 33 / 2, icon->b + 33 / 2, icon->a + 33, icon->b + 33));
    EXPECT_EQ(marks[0].pen, 0x1414FFu);
    EXPECT_EQ(marks[0].brush, 0x9696FFu);
    EXPECT_EQ(marks[0].pen_width, 2);
    EXPECT_EQ(marks[0].mode, DrawMode::copy_pen);

    // The selected tab is drawn after the marker. Its white fill, zero pen width and copy mode
    // show that the marker's pen, brush and mode were not left in effect.
    const auto& f = frame();
    const Call& selected_tab = f[f.size() - 2];
    EXPECT_EQ(selected_tab.brush, 0xFFFFFFu);
    EXPECT_EQ(selected_tab.pen, 0xFFFFFFu);
    EXPECT_EQ(selected_tab.pen_width, 0);
    EXPECT_EQ(selected_tab.mode, DrawMode::copy_pen);
    EXPECT_EQ(f.back().text_color, 0xFF8800u);
    const Call* second_label = text("item2");
    ASSERT_NE(second_label, nullptr);
    EXPECT_EQ(second_label->text_color, label);
}

TEST_F(PaintFixture, TheDrawModeLeftByAnEarlierPaintIsSetBackForTheMarker) {
    add_items(1);
    nth_item(0).target_exists = false;
    probe().painter.back_canvas->set_draw_mode(DrawMode::merge_pen); // what a picture paint may leave behind
    paint_launcher(window_context(), -1);
    ASSERT_EQ(ops("ellipse").size(), 1u);
    // Both the marker and the last call of the frame must be back in copy mode.
    EXPECT_EQ(ops("ellipse")[0].mode, DrawMode::copy_pen);
    EXPECT_EQ(frame().back().mode, DrawMode::copy_pen);
}

TEST_F(PaintFixture, AnItemWithoutAnImageGetsFrameAndLabelOnly) {
    add_items(2);
    nth_item(1).loaded = false; // no full load gave it a picture
    nth_item(1).target_exists = false;
    nth_item(0).name = "";
    // Item 2 is selected, which adds its frame even though it has no image.
    paint_launcher(window_context(), 2);
    EXPECT_EQ(ops("image").size(), 1u);
    EXPECT_TRUE(ops("ellipse").empty()) << "no image, no marker";
    EXPECT_NE(text("item2"), nullptr);
    EXPECT_EQ(ops("rectangle").size(), 3u + 1 + tab_count());
    // Six texts are the title and the five glyphs; after them comes the one label of item 2 and a
    // name per tab.
    EXPECT_EQ(ops("text").size(), 6u + 1 + tab_count()) << "an empty name draws no label";
}

TEST_F(PaintFixture, AnEmptyHandleDrawsNoIconButKeepsItsMarker) {
    add_items(1);
    // The picture is null while the item still counts as loaded. The icon is skipped but the
    // marker is kept, so the marker does not depend on the picture.
    nth_item(0).picture = nullptr;
    nth_item(0).target_exists = false;
    paint_launcher(window_context(), -1);
    EXPECT_TRUE(ops("image").empty());
    EXPECT_EQ(ops("ellipse").size(), 1u);
}

TEST_F(PaintFixture, AnEmptyCategoryPaintsFrameTopBarAndTabs) {
    paint_launcher(window_context(), -1);
    EXPECT_TRUE(ops("image").empty());
    EXPECT_TRUE(ops("ellipse").empty());
    // Three base rectangles plus the two tabs, and the six top bar texts plus the two tab names.
    EXPECT_EQ(ops("rectangle").size(), 3u + 2);
    EXPECT_EQ(ops("text").size(), 6u + 2);
    // The gate's painting flag is down again once the paint returns.
    EXPECT_FALSE(probe().gate.painting);
}

// The calls that draw the hint of an empty category: texts below the top bar (the button
// "类别" is a part of the hint's text too) that are parts of its text.
std::vector<Call> hint_calls(const std::vector<Call>& frame) {
    // The y filter drops the category button's glyph, which is also part of the hint. Texts are
    // matched as substrings, so a hint cut into lines is still found.
    const std::string hint = painting_text::empty_category_hint;
    std::vector<Call> out;
    for (const Call& c : frame)
        if (c.op == "text" && c.b >= top_bar_height && !c.text.empty() &&
            hint.find(c.text) != std::string::npos)
            out.push_back(c);
    return out;
}

TEST_F(PaintFixture, AnOpenCategoryWithoutItemsShowsTheHintCentredInTheGridInTheLabelColour) {
    // A category path makes the category count as open; with no items in it, the hint is shown.
    catalogue().category_path = "D:\\data\\工具.ini";
    paint_launcher(window_context(), -1);
    // 40 bytes at 6 pixels each: 240 of the 244 the grid's 260 leave between its side gaps.
    std::vector<Call> hint = hint_calls(frame());
    ASSERT_EQ(hint.size(), 1u);
    EXPECT_EQ(hint[0].text, painting_text::empty_category_hint);
    const Rect area = grid_area(probe().scale, catalogue(), W, H);
    EXPECT_EQ(area.x, 44 + 12);
    EXPECT_EQ(area.width, W - 2 - 56);
    // At W the area starts at 56 and is 260 wide, so the 240-pixel hint starts at 56 + (260 - 240)
    // / 2 = 66.
    EXPECT_EQ(hint[0].a, area.x + (area.width - 240) / 2);
    EXPECT_EQ(hint[0].b, area.y + (area.height - empty_hint_line_height) / 2);
    EXPECT_EQ(hint[0].text_color, label);
    EXPECT_EQ(hint[0].font_face, "微软雅黑");
    EXPECT_FALSE(hint[0].bold);

    // A narrower window: cut after the comma, the two lines centred one under the other.
    fake.window.surface_rect = {0, 0, 250, H};
    paint_launcher(window_context(), -1);
    hint = hint_calls(frame());
    ASSERT_EQ(hint.size(), 2u);
    EXPECT_EQ(hint[0].text, "把文件拖到这里，");
    EXPECT_EQ(hint[1].text, "它们就成为这个类别的项目");
    const Rect narrow = grid_area(probe().scale, catalogue(), 250, H);
    EXPECT_EQ(hint[0].a, narrow.x + (narrow.width - 16 * 6) / 2);
    EXPECT_EQ(hint[1].a, narrow.x + (narrow.width - 24 * 6) / 2);
    // The two lines are centred as a block vertically, while each line is centred on its own
    // width.
    EXPECT_EQ(hint[0].b, narrow.y + (narrow.height - 2 * empty_hint_line_height) / 2);
    EXPECT_EQ(hint[1].b, hint[0].b + empty_hint_line_height);
}

TEST_F(PaintFixture, TheHintIsNotShownWithItemsWithoutAnOpenCategoryOrWhileASearchIsTyped) {
    paint_launcher(window_context(), -1);
    EXPECT_TRUE(hint_calls(frame()).empty()) << "no category open";

    catalogue().category_path = "D:\\data\\工具.ini";
    add_items(1);
    paint_launcher(window_context(), -1);
    EXPECT_TRUE(hint_calls(frame()).empty()) << "a category with an item";

    catalogue().items.clear();
    // Search text is typed with its loads_seen matching the catalogue's loads.
    // shows_empty_category_hint must then return false even though the open category is empty.
    probe().search.text = "zz";
    probe().search.categories_read = true;
    probe().search.loads_seen = catalogue().loads;
    EXPECT_FALSE(shows_empty_category_hint(window_context()));
    paint_launcher(window_context(), -1);
    EXPECT_TRUE(hint_calls(frame()).empty()) << "the search shows its own result";
}

TEST(EmptyHintLines, TheWholeTextThenCutAtTheCommaThenByCharacters) {
    RecordingCanvas canvas; // 6 pixels a byte
    const std::string text = painting_text::empty_category_hint;
    // 240 is exactly the hint's width, so the whole hint fits on one line; one pixel less and the
    // text breaks after the comma.
    EXPECT_EQ(empty_hint_lines(canvas, text, 240), std::vector<std::string>{text});
    EXPECT_EQ(empty_hint_lines(canvas, text, 239),
              (std::vector<std::string>{"把文件拖到这里，", "它们就成为这个类别的项目"}));
    // At 100 pixels a line holds 16 bytes (96 pixels), so the part after the comma breaks again
    // between characters.
    EXPECT_EQ(empty_hint_lines(canvas, text, 100),
              (std::vector<std::string>{"把文件拖到这里，", "它们就成为这个类", "别的项目"}))
        << "as many characters as fit (16 bytes) a line";
    // A 5-pixel width holds no whole character, yet each line still takes one, so no text is lost.
    EXPECT_EQ(empty_hint_lines(canvas, "甲乙", 5), (std::vector<std::string>{"甲", "乙"}))
        << "at least one character a line";
}

TEST_F(PaintFixture, APaintDuringLoadingIsDroppedAndTheSurfaceKeepsItsFrame) {
    // While the gate reports loading, the paint is dropped before anything is drawn: nothing is
    // copied to the surface, the back canvas gets no call, and the painting flag is not left
    // raised.
    probe().gate.loading = true;
    paint_launcher(window_context(), -1);
    EXPECT_EQ(fake.window.surface.copies_received, 0);
    EXPECT_TRUE(back_canvas().calls.empty());
    EXPECT_FALSE(probe().gate.painting);
}

// The same launcher with a background picture shown. The recording canvases give every
// snapshot in one colour: the scratch surface (the scaled picture) and the back canvas (the
// frame beneath) get different ones, so the composite put back shows their blend.
struct PictureFixture : PaintFixture {
    void SetUp() override {
        PaintFixture::SetUp();
        add_items(3);
        // A 600 by 200 picture on the 318 by 294 window has to be cropped to the window's shape
        // before it is scaled.
        probe().background.picture = std::make_shared<FakeImage>(600, 200, "IMG");
        // A new generation value makes the next paint scale the picture again, as the caching test
        // checks.
        probe().background.generation = 1;
        probe().background.on = true;
        // Distinct snapshot colours make each layer's share visible in the blended pixel.
        scratch().snapshot_pixel = image::make_argb(0, 200, 255);
        back_canvas().snapshot_pixel = image::make_argb(5, 100, 255);
    }
    RecordingCanvas& scratch() { return static_cast<RecordingCanvas&>(*probe().painter.scratch_canvas); }
    // Each composite takes one snapshot of the back canvas, so its snapshot count is the number of
    // compositions.
    int compositions() { return back_canvas().snapshots; }
};

TEST_F(PictureFixture, TheFrameBeneathIsMixedWithTheCroppedPictureToTheUnit) {
    paint_launcher(window_context(), 2);
    const auto& f = frame();
    ASSERT_GE(f.size(), 7u);
    // Beneath the picture, the ground and the selected tab are grey instead of white, while the
    // tab column, top bar and unselected tab keep their colours.
    EXPECT_TRUE(at(f[1], 0, 0, W, H));
    EXPECT_EQ(f[1].brush, 0x808080u) << "grey ground";
    EXPECT_EQ(f[2].brush, back) << "tab column";
    EXPECT_EQ(f[5].brush, bar) << "top bar";
    EXPECT_EQ(f[6].brush, back) << "an unselected tab";
    EXPECT_EQ(f[7].brush, 0x808080u) << "the selected tab's white is grey beneath the picture";
    // The picture is 600 x 200 on a 318 x 294 window: the crop is 200 x 184 from (200, 2), so
    // the whole picture is drawn 1.59 times as wide and 1.5978 times as high, shifted by the
    // crop's corner.
    const std::vector<Call> drawn = scratch().calls;
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.back().op, "image");
    // The scaled values come out truncated toward zero: 200 × 294 / 184 is about 319.6 and -2 ×
    // 294 / 184 about -3.2, drawn as 319 and -3.
    EXPECT_TRUE(at(drawn.back(), -318, -3, 954, 319));

    // The composite put back spans the whole width, and any pixel of it holds the fixed blend of
    // the two snapshot colours.
    ASSERT_EQ(back_canvas().last_put.width, W);
    EXPECT_EQ(back_canvas().last_put.at(10, 10),
              image::make_argb(1, 160, 255)); // 0 over 5, 200 over 100, 255 over 255
    const auto pixels = ops("pixels");
    // The composite reaches the surface as exactly one pixels call.
    ASSERT_EQ(pixels.size(), 1u);
}

TEST_F(PictureFixture, TheCompositeIsMadeAgainOnlyWhenTheFrameBeneathOrThePictureChanges) {
    paint_launcher(window_context(), -1);
    ASSERT_EQ(compositions(), 1);
    probe().painter.hover_button = TopBarButton::settings;
    // Hover and selection changes reuse the kept composite and are drawn over it.
    paint_launcher(window_context(), 1);
    paint_launcher(window_context(), 2);
    EXPECT_EQ(compositions(), 1) << "a highlight or a selection is drawn over the kept composite";
    EXPECT_EQ(scratch().snapshots, 1);

    Catalogue& c = catalogue();
    // Swapping tab_colors moves the selection to the first tab, which changes the frame beneath;
    // two paints still make only one new composite.
    c.tab_colors = {{0xFFFFFF, 0xFF8800}, {back, 0xFFFFFF}};
    paint_launcher(window_context(), -1);
    paint_launcher(window_context(), -1);
    EXPECT_EQ(compositions(), 2) << "another tab selected: made once";
    EXPECT_EQ(scratch().snapshots, 1) << "the scaled picture is kept while the size stays";

    // A new back colour changes the frame beneath, so the composite is made again.
    probe().colors.back_color = 0x336699;
    paint_launcher(window_context(), -1);
    EXPECT_EQ(compositions(), 3) << "new colours show at once";

    // A new size rebuilds both the composite and the scaled picture.
    fake.window.surface_rect = {0, 0, 400, 300};
    paint_launcher(window_context(), -1);
    EXPECT_EQ(compositions(), 4);
    EXPECT_EQ(scratch().snapshots, 2) << "a new size scales the picture again";

    // A new generation scales the picture again, even at the same size.
    probe().background.generation = 2;
    paint_launcher(window_context(), -1);
    EXPECT_EQ(scratch().snapshots, 3) << "a new picture shows at once";
}

TEST_F(PictureFixture, HighlightSelectionIconsLabelsAndTabNamesOverThePicture) {
    probe().painter.hover_button = TopBarButton::display;
    nth_item(1).target_exists = false;
    paint_launcher(window_context(), 2);
    const auto& f = frame();
    // Every call after the pixels call is drawn over the composite. The first one is the hover
    // highlight, merged in rather than copied.
    auto after_pixels = std::find_if(f.begin(), f.end(), [](const Call& c) { return c.op == "pixels"; });
    ASSERT_NE(after_pixels, f.end());
    const Call& highlight = *(after_pixels + 1);
    EXPECT_EQ(highlight.op, "rectangle");
    EXPECT_EQ(highlight.mode, DrawMode::merge_pen);
    EXPECT_EQ(highlight.brush, 0x3232FFu);

    // The selection frame: masked to red, then red merged in, both around item 2.
    std::vector<Call> frames;
    for (const Call& c : f)
        if (c.op == "rectangle" && c.pen == 0x0000FFu && c.pen_width == 2) frames.push_back(c);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].mode, DrawMode::mask_pen);
    EXPECT_EQ(frames[0].brush, 0xFFFFFFu);
    EXPECT_EQ(frames[1].mode, DrawMode::merge_pen);
    EXPECT_EQ(frames[1].brush, 0x000000u);
    EXPECT_TRUE(at(frames[0], frames[1].a, frames[1].b, frames[1].c, frames[1].d));

    const auto images = ops("image");
    ASSERT_EQ(images.size(), 3u);
    // Icons drawn over the picture treat white as transparent.
    for (const Call& icon : images)
        EXPECT_TRUE(icon.white_transparent);
    ASSERT_EQ(ops("ellipse").size(), 1u) << "the marker of the item whose file is gone";

    // Each label: black one pixel to each side, then light grey at its place.
    std::vector<Call> label;
    for (const Call& c : f)
        if (c.op == "text" && c.text == "item1") label.push_back(c);
    // Four outline passes, then the label itself: one pixel right, left, below and above in black,
    // then light grey on top.
    ASSERT_EQ(label.size(), 5u);
    const int x = label[4].a, y = label[4].b;
    const std::vector<std::pair<int, int>> offsets = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(label[i].text_color, 0x000000u);
        EXPECT_EQ(std::make_pair(label[i].a, label[i].b), offsets[static_cast<size_t>(i)]);
    }
    EXPECT_EQ(label[4].text_color, 0xECECECu);

    std::vector<Call> selected_tab, other_tab;
    for (const Call& c : f) {
        if (c.op == "text" && c.text == "游戏") selected_tab.push_back(c);
        if (c.op == "text" && c.text == "工具") other_tab.push_back(c);
    }
    ASSERT_EQ(selected_tab.size(), 5u) << "the selected tab's name is outlined";
    EXPECT_TRUE(selected_tab[4].bold);
    EXPECT_EQ(selected_tab[4].text_color, 0xFF8800u);
    // The unselected tab's name gets no outline and stays white and regular.
    ASSERT_EQ(other_tab.size(), 1u);
    EXPECT_EQ(other_tab[0].text_color, 0xFFFFFFu);
    EXPECT_FALSE(other_tab[0].bold);
}

// At 200 % the outline is two pixels to each side.
TEST_F(PictureFixture, TheLabelsOutlineScalesWithTheWindow) {
    probe().scale = DisplayScale{192};
    paint_launcher(window_context(), -1);
    std::vector<Call> label;
    for (const Call& c : frame())
        if (c.op == "text" && c.text == "item1") label.push_back(c);
    // Still four outline passes plus the label; only their distance grows with the scale.
    ASSERT_EQ(label.size(), 5u);
    const int x = label[4].a, y = label[4].b;
    const std::vector<std::pair<int, int>> offsets = {{x + 2, y}, {x - 2, y}, {x, y + 2}, {x, y - 2}};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(std::make_pair(label[i].a, label[i].b), offsets[static_cast<size_t>(i)]);
}

TEST_F(PictureFixture, SwitchedOffThePlainPainterRuns) {
    // With the background switched off the picture is ignored: no composite is made, and the
    // ground is white again.
    probe().background.on = false;
    paint_launcher(window_context(), -1);
    EXPECT_EQ(compositions(), 0);
    EXPECT_EQ(frame()[1].brush, 0xFFFFFFu);
}

TEST(FitLabel, ShortensToTheLabelLengthWithoutCuttingACharacter) {
    struct Case {
        std::string text;
        int length;
        std::string expected;
    } cases[] = {
        {"abcdefghijklmnop", 16, "abcdefghijklmno..."},
        {"abcdefghijklmno", 16, "abcdefghijklmno"},
        {"一二三四五六七八", 16, "一二三四五六七..."},
        {"一二三四五六七八", 15, "一二三四五六七..."}, // the eighth would end past 15
        {"a一二三四五六七八", 16, "a一二三四五六七..."},
        {"ab\r\ncd", 4, "ab..."}, // CR LF counts as one character
        {"abc", 0, ""},
        {"abc", -3, ""},
        {"", 0, ""},
        {"", 16, ""},
        {"abcd", 1, "..."},
    };
    // 16 bytes at length 16 are cut to 15 plus three dots, while 15 bytes stand whole. Two-byte
    // characters are never split, so length 15 keeps the same seven. A length of zero or less
    // gives an empty string, but a length of 1 gives just the dots.
    for (const Case& c : cases)
        EXPECT_EQ(fit_label(c.text, c.length), c.expected) << c.text << " " << c.length;
}

} // namespace
