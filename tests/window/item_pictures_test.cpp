#include "window/item_pictures.h"

#include "catalogue/categories.h"
#include "support/launcher_fixture.h"
#include "window/layout.h"
#include "window/pointer.h"

using namespace korvane;
using namespace korvane::testing;

namespace {

struct ItemPictureTest : LauncherFixture {
    // A category of `count` items, each with an icon file of its own ("IMG" and its name).
    std::string many_items(const std::string& prefix, int count) {
        std::string sections;
        const std::string target = make_target("t.exe");
        for (int i = 0; i < count; ++i) {
            const std::string name = prefix + std::to_string(i);
            fake.folder.write("data/" + name + ".png", "IMG" + name); // plain names: no flush per file
            sections += item(name, target, name + ".png");
        }
        return sections;
    }
    bool in_sight(std::size_t index) {
        const Rect s = fake.window.surface_rect;
        return item_in_sight(probe().scale, probe().catalogue, probe().pointer, probe().options.vertical(),
                             probe().options.icon_size, static_cast<int>(index) + 1, s.width, s.height);
    }
    // What every item shows: "" while its look is to come, "none" without a picture, else the
    // bytes its picture was decoded from.
    std::vector<std::string> shown() const {
        std::vector<std::string> out;
        for (const Item& item : probe().catalogue.items) {
            if (item.look_pending)
                out.push_back("");
            else if (!item.picture)
                out.push_back("none");
            else
                out.push_back(static_cast<const FakeImage&>(*item.picture).bytes);
        }
        return out;
    }
    std::vector<std::string> own_pictures(const std::string& prefix, int count) const {
        std::vector<std::string> out;
        for (int i = 0; i < count; ++i)
            out.push_back("IMG" + prefix + std::to_string(i));
        return out;
    }
    // Positions of the items in sight, from the first to the last.
    std::pair<std::size_t, std::size_t> sight() {
        std::size_t first = probe().catalogue.items.size(), last = 0;
        for (std::size_t i = 0; i < probe().catalogue.items.size(); ++i)
            if (in_sight(i)) {
                first = std::min(first, i);
                last = i;
            }
        return {first, last};
    }
    int items_holding_pictures() const {
        int n = 0;
        for (const Item& item : probe().catalogue.items)
            n += item.picture ? 1 : 0;
        return n;
    }
    // Placeholder squares in the frame last shown.
    int placeholders_in_last_frame() const {
        int n = 0;
        for (const RecordingCanvas::Call& call : fake.window.surface.received_since_last_copy)
            if (call.op == "rectangle" && call.brush == 0xEEEEEE) ++n;
        return n;
    }
    void run_rounds() { fake.timers.advance(5000); }
    // Scrolls a category of 1,000 items from its start to its end and back, a line at a time.
    void scroll_through_and_back(bool vertical) {
        write_data("c.ini", many_items("i", 1000));
        start("上次打开=c\r\n");
        if (vertical) app->run_command(Command::toggle_auto_vertical);
        ASSERT_EQ(probe().options.vertical(), vertical);
        run_rounds();
        const auto [first, last] = sight();
        const int screen = static_cast<int>(last - first + 1);
        int most_held = 0, shown_without_own_picture = 0;
        // On until an item of the last line shows (further turns scroll the grid out of sight).
        for (int offset = 1; offset != probe().pointer.scroll_offset && sight().second < 990;) {
            offset = probe().pointer.scroll_offset;
            on_surface_wheel(window_context(), -1);
            run_rounds();
            most_held = std::max(most_held, items_holding_pictures());
            const std::vector<std::string> now = shown();
            const std::vector<std::string> own = own_pictures("i", 1000);
            for (std::size_t i = 0; i < now.size(); ++i)
                if (in_sight(i) && now[i] != own[i]) ++shown_without_own_picture;
        }
        EXPECT_FALSE(in_sight(0));
        EXPECT_GE(sight().second, 990u) << "scrolled to the last line";
        EXPECT_EQ(shown_without_own_picture, 0);
        EXPECT_LE(most_held, 7 * screen) << "the items in sight and three screens either side at most";
        EXPECT_EQ(probe().catalogue.items.front().picture, nullptr);
        EXPECT_TRUE(probe().catalogue.items.front().look_pending)
            << "its picture comes again when it nears sight";

        // Back at the start, the first items show their own pictures once more.
        on_surface_wheel(window_context(), 1000);
        EXPECT_EQ(placeholders_in_last_frame(), 0);
        run_rounds();
        EXPECT_EQ(shown()[0], "IMGi0");
    }
};

TEST_F(ItemPictureTest, TheItemsInSightComeFirstThenTwoScreensAfterThemEachWithItsOwnPicture) {
    // The tenth item's target is gone: its marker comes with its picture.
    const std::string target = make_target("t.exe");
    std::string sections = many_items("i", 9);
    fake.folder.write("data/gone.png", "IMGgone");
    sections += item("gone", missing_target(), "gone.png");
    for (int i = 10; i < 300; ++i) {
        fake.folder.write("data/i" + std::to_string(i) + ".png", "IMGi" + std::to_string(i));
        sections += item("i" + std::to_string(i), target, "i" + std::to_string(i) + ".png");
    }
    write_data("c.ini", sections);
    start("上次打开=c\r\n");
    const auto& items = probe().catalogue.items;
    ASSERT_EQ(items.size(), 300u);
    EXPECT_TRUE(items[9].target_exists) << "not looked for yet";
    const auto [first, last] = sight();
    ASSERT_EQ(first, 0u);
    ASSERT_LT(last, 9u) << "the tenth item starts out of sight";
    for (std::size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(items[i].look_pending, i > last) << i;
    EXPECT_EQ(fake.window.image_loader.loads, static_cast<int>(last + 1))
        << "nothing out of sight is decoded yet";
    EXPECT_EQ(placeholders_in_last_frame(), 0);

    run_rounds();
    const std::size_t screen = last + 1, made = 3 * screen;
    std::vector<std::string> expected = own_pictures("i", 300);
    expected[9] = "IMGgone";
    for (std::size_t i = made; i < expected.size(); ++i)
        expected[i] = "";
    EXPECT_EQ(shown(), expected) << "two screens of items after those in sight, no more";
    EXPECT_FALSE(items[9].target_exists);
    EXPECT_TRUE(items.front().target_exists);
    EXPECT_EQ(fake.window.image_loader.loads, static_cast<int>(made));
    EXPECT_TRUE(fake.timers.pending_count() == 0) << "no rounds once the pictures near sight are made";
}

TEST_F(ItemPictureTest, MoreItemsInSightThanAFrameDecodesShowPlaceholdersUntilARoundPaintsThem) {
    // Small icons in a large window: more cells in sight than a frame decodes before it shows.
    fake.window.surface_rect = {0, 0, 1200, 1000};
    write_data("c.ini", many_items("i", 200));
    start("上次打开=c\r\n图片大小=16\r\n项目显示长度=2\r\n");
    std::size_t sight = 0;
    for (std::size_t i = 0; i < probe().catalogue.items.size(); ++i)
        sight += in_sight(i) ? 1 : 0;
    ASSERT_GT(sight, pictures_before_a_frame);
    EXPECT_GT(placeholders_in_last_frame(), 0);

    run_rounds();
    EXPECT_EQ(placeholders_in_last_frame(), 0) << "a round repainted the items it gave pictures";
    EXPECT_EQ(shown(), own_pictures("i", 200)) << "the window shows more than a third of them";
}

TEST_F(ItemPictureTest, ScrollingShowsTheItemsScrolledIntoSightWithTheirPictures) {
    write_data("c.ini", many_items("i", 300));
    start("上次打开=c\r\n");
    on_surface_wheel(window_context(), -20);
    ASSERT_FALSE(in_sight(0));
    for (std::size_t i = 0; i < probe().catalogue.items.size(); ++i)
        if (in_sight(i)) {
            EXPECT_FALSE(probe().catalogue.items[i].look_pending) << i;
        }
    EXPECT_EQ(placeholders_in_last_frame(), 0);
}

TEST_F(ItemPictureTest, PicturesFarFromSightAreLetGoSoScrollingThroughHoldsAFewScreensOfThem) {
    scroll_through_and_back(false);
}

TEST_F(ItemPictureTest, ItemsRunningDownTheColumnsKeepAFewScreensOfPicturesToo) {
    scroll_through_and_back(true);
}

TEST_F(ItemPictureTest, AnotherCategoryOpenedMidwayGetsOnlyItsOwnPictures) {
    // Both fit in the pictures made around sight.
    write_data("a.ini", many_items("a", 20));
    write_data("b.ini", many_items("b", 20) + item("x", make_target("t.exe"), "nopicture.png"));
    write_data("nopicture.png", "not a picture");
    start("类别=a#@#@#b#@#@#\r\n上次打开=a\r\n");
    int decoded_when_left = 0;
    for (const Item& item : probe().catalogue.items)
        decoded_when_left += item.picture ? 1 : 0;
    ASSERT_LT(decoded_when_left, 20);
    open_category_by_name(catalogue_context(), "b");
    run_rounds();
    std::vector<std::string> expected = own_pictures("b", 20);
    expected.push_back("none");
    EXPECT_EQ(shown(), expected);

    // Going back: the pictures it had when it was left are kept and taken without decoding,
    // the rest decoded now.
    const int loads = fake.window.image_loader.loads;
    open_category_by_name(catalogue_context(), "a");
    run_rounds();
    EXPECT_EQ(shown(), own_pictures("a", 20));
    EXPECT_EQ(fake.window.image_loader.loads, loads + 20 - decoded_when_left);
}

} // namespace
