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
        return item_in_sight(app->catalogue, app->pointer, app->options.vertical(), app->options.icon_size,
                             static_cast<int>(index) + 1, s.width, s.height);
    }
    // What every item shows: "" while its look is to come, "none" without a picture, else the
    // bytes its picture was decoded from.
    std::vector<std::string> shown() const {
        std::vector<std::string> out;
        for (const Item& item : app->catalogue.items) {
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
    // Placeholder squares in the frame last shown.
    int placeholders_in_last_frame() const {
        int n = 0;
        for (const RecordingCanvas::Call& call : fake.window.surface.received_since_last_copy)
            if (call.op == "rectangle" && call.brush == 0xEEEEEE) ++n;
        return n;
    }
    void run_rounds() { fake.timers.advance(5000); }
};

TEST_F(ItemPictureTest, TheItemsInSightComeFirstAndTheRestFollowEachWithItsOwnPicture) {
    // The last item's target is gone: its marker comes with its picture.
    fake.folder.write("data/gone.png", "IMGgone");
    write_data("c.ini", many_items("i", 299) + item("gone", missing_target(), "gone.png"));
    start("上次打开=c\r\n");
    const auto& items = app->catalogue.items;
    ASSERT_EQ(items.size(), 300u);
    EXPECT_TRUE(items.back().target_exists) << "not looked for yet";
    std::size_t sight = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        if (in_sight(i)) {
            ++sight;
            EXPECT_FALSE(items[i].look_pending);
        }
    }
    ASSERT_GT(sight, 0u);
    EXPECT_LT(sight, 300u);
    EXPECT_EQ(fake.window.image_loader.loads, static_cast<int>(sight))
        << "nothing out of sight is decoded yet";
    EXPECT_EQ(placeholders_in_last_frame(), 0);

    run_rounds();
    std::vector<std::string> expected = own_pictures("i", 299);
    expected.push_back("IMGgone");
    EXPECT_EQ(shown(), expected);
    EXPECT_FALSE(items.back().target_exists);
    EXPECT_TRUE(items.front().target_exists);
    EXPECT_EQ(fake.window.image_loader.loads, 300);
    EXPECT_TRUE(fake.timers.pending_count() == 0) << "no rounds once every picture is made";
}

TEST_F(ItemPictureTest, MoreItemsInSightThanAFrameDecodesShowPlaceholdersUntilARoundPaintsThem) {
    // Small icons in a large window: more cells in sight than a frame decodes before it shows.
    fake.window.surface_rect = {0, 0, 1200, 1000};
    write_data("c.ini", many_items("i", 400));
    start("上次打开=c\r\n图片大小=16\r\n项目显示长度=2\r\n");
    std::size_t sight = 0;
    for (std::size_t i = 0; i < app->catalogue.items.size(); ++i)
        sight += in_sight(i) ? 1 : 0;
    ASSERT_GT(sight, pictures_before_a_frame);
    EXPECT_GT(placeholders_in_last_frame(), 0);

    run_rounds();
    EXPECT_EQ(placeholders_in_last_frame(), 0) << "a round repainted the items it gave pictures";
    EXPECT_EQ(shown(), own_pictures("i", 400));
}

TEST_F(ItemPictureTest, ScrollingShowsTheItemsScrolledIntoSightWithTheirPictures) {
    write_data("c.ini", many_items("i", 300));
    start("上次打开=c\r\n");
    on_surface_wheel(window_context(), -20);
    ASSERT_FALSE(in_sight(0));
    for (std::size_t i = 0; i < app->catalogue.items.size(); ++i)
        if (in_sight(i)) EXPECT_FALSE(app->catalogue.items[i].look_pending) << i;
    EXPECT_EQ(placeholders_in_last_frame(), 0);
}

TEST_F(ItemPictureTest, AnotherCategoryOpenedMidwayGetsOnlyItsOwnPictures) {
    write_data("a.ini", many_items("a", 200));
    write_data("b.ini", many_items("b", 200) + item("x", make_target("t.exe"), "nopicture.png"));
    write_data("nopicture.png", "not a picture");
    start("类别=a#@#@#b#@#@#\r\n上次打开=a\r\n");
    fake.timers.advance(3);
    int decoded_when_left = 0;
    for (const Item& item : app->catalogue.items)
        decoded_when_left += item.picture ? 1 : 0;
    ASSERT_LT(decoded_when_left, 200);
    open_category_by_name(catalogue_context(), "b");
    run_rounds();
    std::vector<std::string> expected = own_pictures("b", 200);
    expected.push_back("none");
    EXPECT_EQ(shown(), expected);

    // Going back: the pictures it had when it was left are kept and taken without decoding,
    // the rest decoded now.
    const int loads = fake.window.image_loader.loads;
    open_category_by_name(catalogue_context(), "a");
    run_rounds();
    EXPECT_EQ(shown(), own_pictures("a", 200));
    EXPECT_EQ(fake.window.image_loader.loads, loads + 200 - decoded_when_left);
}

} // namespace
