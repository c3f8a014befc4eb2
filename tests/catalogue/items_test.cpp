/*
 * Tests how a category file's sections become launcher items. The fixture writes "c.ini" and its
 * icon files into the fake data folder, starts the launcher with that category open, and reads the
 * resulting items through probe(). The tests check grid cells, target and picture state, and the
 * yes/no question shown for an item whose target is gone, including what the answer does to the
 * file. They also check what reload_items, relayout_items and layout_items do afterwards. Fake
 * dialogs, sound, window and files record what the code did, so the checks count shown dialogs,
 * played waves and image loads.
 */
#include "catalogue/items.h"

#include "core/sounds.h"
#include "support/launcher_fixture.h"
#include "window/hover_tips.h"

using namespace korvane;
using namespace korvane::testing;

namespace {

using Names = std::vector<std::string>;
using Cells = std::vector<ItemCell>;

// Adds category-building helpers to the launcher fixture; each returns section text, so tests
// concatenate them into one category file before starting.
struct ItemTest : LauncherFixture {
    // Category "c" holding `sections`, opened at start with `settings`. Starting again drops
    // the launcher before (and its lock) first.
    void start_category(const std::string& sections, const std::string& settings = "") {
        app.reset();
        write_data("c.ini", sections);
        // The setting naming "c" always comes first, followed by whatever settings the test adds.
        start("上次打开=c\r\n" + settings);
    }
    // An item whose target and icon file exist.
    std::string good_item(const std::string& name) {
        // The icon's contents start with "IMG", like every icon file these tests expect to give a
        // picture; x.png, holding other text, ends up with none.
        write_data(name + ".png", "IMG" + name);
        return item(name, make_target(name + ".exe"), name + ".png");
    }
    std::string three_items() { return good_item("一") + good_item("二") + good_item("三"); }
    // The target is missing while the icon name still points at "<name>.png", which this helper
    // never writes.
    std::string vanished_item(const std::string& name) { return item(name, missing_target(), name + ".png"); }

    // The items' cells, whether their targets exist (1 or 0) and their pictures, in order.
    Cells item_cells() const { return fields(probe().catalogue.items, &Item::cell); }
    std::vector<int> targets_exist() const {
        std::vector<int> exist;
        for (const Item& i : probe().catalogue.items)
            exist.push_back(i.target_exists ? 1 : 0);
        return exist;
    }
    std::vector<std::shared_ptr<Image>> pictures() const {
        return fields(probe().catalogue.items, &Item::picture);
    }
};

// The default cell is 182 by 72. With two columns the third item wraps to y 72, and with the
// vertical arrangement each item moves down by 72. A column count of 0, or of text that is not a
// number, gives the same layout as 2.
TEST_F(ItemTest, ItemsFillRowsOrColumnsByTheArrangement) {
    struct Case {
        const char* settings;
        Cells cells;
    } cases[] = {
        {"横向图标列数=2\r\n", {{0, 0, 182, 72}, {182, 0, 182, 72}, {0, 72, 182, 72}}},
        {"自动竖排=T\r\n", {{0, 0, 182, 72}, {0, 72, 182, 72}, {0, 144, 182, 72}}},
        {"横向图标列数=3\r\n图片大小=32\r\n项目显示长度=4\r\n",
         {{0, 0, 66, 40}, {66, 0, 66, 40}, {132, 0, 66, 40}}},
        {"横向图标列数=0\r\n", {{0, 0, 182, 72}, {182, 0, 182, 72}, {0, 72, 182, 72}}},
        {"横向图标列数=abc\r\n", {{0, 0, 182, 72}, {182, 0, 182, 72}, {0, 72, 182, 72}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        // Each case restarts the launcher, so no state from an earlier case carries over.
        start_category(three_items(), c.settings);
        EXPECT_EQ(item_names(), (Names{"一", "二", "三"}));
        EXPECT_EQ(item_cells(), c.cells);
        EXPECT_EQ(targets_exist(), (std::vector<int>{1, 1, 1}));
        ASSERT_EQ(pictures().size(), 3u);
        for (const auto& image : pictures())
            EXPECT_NE(image, nullptr);
    }
}

TEST_F(ItemTest, TheEleventhSectionOfTenRowsStartsTheSecondColumn) {
    std::string sections;
    for (int i = 1; i <= 11; ++i)
        sections += good_item("i" + std::to_string(i));
    // With the vertical arrangement ten rows fit in a column, so index 10 (the eleventh item)
    // lands in column 1, row 0: x 182, y 0.
    start_category(sections, "自动竖排=T\r\n");
    ASSERT_EQ(item_cells().size(), 11u);
    EXPECT_EQ(item_cells()[10], (ItemCell{182, 0, 182, 72}));
    EXPECT_EQ(catalogue().row_count, 10);
}

TEST_F(ItemTest, AVanishedItemKeptAfterNoLeavesItsGridPlaceEmptyAndIsAskedAgain) {
    // The answer is not set to yes here, so 二 stays in the file but not in the items. 三 keeps the
    // third place, {0, 72} with two columns, which leaves 二's place {182, 0} empty.
    start_category(good_item("一") + vanished_item("二") + good_item("三"), "横向图标列数=2\r\n");
    ASSERT_EQ(fake.dialogs.shown.size(), 1u);
    EXPECT_EQ(fake.dialogs.shown[0].text, "二 项目文件不存在！是否删除项目？");
    EXPECT_EQ(fake.dialogs.shown[0].title, "读取错误");
    EXPECT_EQ(fake.dialogs.shown[0].buttons, Buttons::yes_no);
    EXPECT_EQ(item_names(), (Names{"一", "三"}));
    EXPECT_EQ(item_cells(), (Cells{{0, 0, 182, 72}, {0, 72, 182, 72}}));
    // The next reload finds 二 again and asks a second time.
    reload_items(catalogue_context());
    EXPECT_EQ(fake.dialogs.shown.size(), 2u);
    EXPECT_NE(read_data("c.ini").find("[二]"), std::string::npos);
}

TEST_F(ItemTest, AVanishedItemAnsweredYesIsDeletedAndTheOthersMoveUpAtTheNextReload) {
    fake.dialogs.answer = Answer::yes;
    start_category(good_item("一") + vanished_item("二") + good_item("三"), "横向图标列数=2\r\n");
    ASSERT_EQ(fake.dialogs.shown.size(), 1u);
    // Answering yes rewrites the file without the 二 section straight away, during the same load.
    EXPECT_EQ(read_data("c.ini"), good_item("一") + good_item("三"));
    EXPECT_EQ(item_names(), (Names{"一", "三"}));
    // Places were computed for three items when the load began, so 三 keeps index 2's place. Only
    // the reload gives it index 1's place {182, 0}, and nothing is asked then because 二 is gone
    // from the file.
    EXPECT_EQ(item_cells()[1], (ItemCell{0, 72, 182, 72})) << "this pass keeps the places it started with";
    reload_items(catalogue_context());
    EXPECT_EQ(item_cells()[1], (ItemCell{182, 0, 182, 72}));
    EXPECT_EQ(fake.dialogs.shown.size(), 1u);
}

// A missing icon file with a present target hides the item, and no dialog is shown.
TEST_F(ItemTest, AnItemWhoseIconFileIsGoneButWhoseTargetIsThereStaysHiddenWithoutAQuestion) {
    start_category(good_item("一") + item("二", make_target("二.exe"), "gone.png"));
    EXPECT_EQ(item_names(), Names{"一"});
    EXPECT_TRUE(fake.dialogs.shown.empty());
}

TEST_F(ItemTest, TargetsResolveTheRunDirectoryMarkerAndMarkMissingOnes) {
    write_data("i.png", "IMG");
    start_category(item("有", make_target("a.exe"), "i.png") + item("无", missing_target(), "i.png") +
                   item("记", "##APP##targets\\##APP##", "i.png"));
    // The third target resolves to run_dir\targets\run_dir\, which does not exist, so it counts as
    // missing.
    EXPECT_EQ(targets_exist(), (std::vector<int>{1, 0, 0}));
    // Each upper-case "##APP##" becomes run_dir() followed by a backslash, while the lower-case
    // "##app##" stays as text, so the marker is matched case-sensitively.
    EXPECT_EQ(probe().folder.resolve("##APP##a##app##\\##APP##"),
              run_dir() + "\\a##app##\\" + run_dir() + "\\");
}

// Only the two 双 sections and 坏 become items. The section without keys, the one whose lines lack
// "=", the icon outside the data folder and the empty name give none, and 坏 stays with no picture.
TEST_F(ItemTest, DamagedCategoryFilesShowWhatCanBeShown) {
    fake.folder.write("secret.png", "IMG outside");
    write_data("x.png", "not a picture");
    std::string sections = "[空]\r\n"                                             // no keys
                           "[半]\r\n文件位置\r\n图标hash\r\n"                     // keys without "="
                           + good_item("双") + item("双", missing_target(), "") + // duplicate section
                           item("外", make_target("o.exe"), "..\\secret.png") +   // outside the data folder
                           item("坏", make_target("b.exe"), "x.png") +            // no picture
                           "[]\r\n图标hash=x.png\r\n";                            // an empty name
    fake.dialogs.answer = Answer::yes;
    start_category(sections);
    EXPECT_EQ(item_names(), (Names{"双", "双", "坏"}));
    ASSERT_EQ(pictures().size(), 3u);
    EXPECT_EQ(pictures()[2], nullptr);
    EXPECT_EQ(fake.folder.read("secret.png"), "IMG outside");
    // No icon-cache entry mentions the outside file's name.
    for (const std::string& cached : probe().icons.names())
        EXPECT_EQ(cached.find("secret"), std::string::npos);
    // The item list and its per-item values keep equal lengths even when sections are dropped.
    EXPECT_EQ(item_names().size(), targets_exist().size());
    EXPECT_EQ(item_names().size(), item_cells().size());
}

TEST_F(ItemTest, AnOutsideIconNameIsNeverDeletedWithItsItem) {
    // Answering yes deletes the item and empties the category file, but the outside icon
    // "..\secret.png" keeps its contents.
    fake.folder.write("secret.png", "keep");
    fake.dialogs.answer = Answer::yes;
    start_category(item("外", missing_target(), "..\\secret.png"));
    EXPECT_EQ(fake.dialogs.shown.size(), 1u);
    EXPECT_EQ(read_data("c.ini"), "");
    EXPECT_EQ(fake.folder.read("secret.png"), "keep");
}

TEST_F(ItemTest, DeleteItemRemovesEverySectionOfTheNameAndItsIconFile) {
    // Both "一" sections go, including the one whose icon is "x"; 一.png is removed while 二.png
    // stays.
    start_category(good_item("一") + good_item("二") + item("一", missing_target(), "x"));
    EXPECT_TRUE(delete_item(catalogue_context(), "一"));
    EXPECT_EQ(read_data("c.ini"), good_item("二"));
    EXPECT_FALSE(data_exists("一.png"));
    EXPECT_TRUE(data_exists("二.png"));
}

TEST_F(ItemTest, EveryReloadPlaysTheReloadSoundUnlessSoundIsOffAndFocusesTheSurface) {
    start_category(three_items());
    ASSERT_EQ(fake.sound.played.size(), 1u);
    // The played wave is the exact reload sound and has the RIFF/WAVE header: "RIFF" at byte 0,
    // "WAVEfmt " at byte 8, and data beyond the 44 header bytes.
    const std::string& wave = fake.sound.played[0];
    EXPECT_EQ(wave, reload_sound_wave());
    EXPECT_EQ(wave.substr(0, 4), "RIFF");
    EXPECT_EQ(wave.substr(8, 8), "WAVEfmt ");
    EXPECT_GT(wave.size(), 44u);
    // Each reload also focuses the surface once more, so the count goes up by exactly one.
    int focused = fake.window.surface_focused;
    reload_items(catalogue_context());
    EXPECT_EQ(fake.sound.played.size(), 2u);
    EXPECT_EQ(fake.window.surface_focused, focused + 1);

    // Restarting with "声音=T" plays nothing, so the count stays at the 2 from before.
    start_category(three_items(), "声音=T\r\n");
    EXPECT_TRUE(fake.sound.played.size() == 2u) << "关闭声音 checked: silent";
}

// While painting, a reload only clears the loading flag: the emptied list stays empty and no sound
// plays. Once painting ends, the next reload fills all three items.
TEST_F(ItemTest, AReloadDuringAPaintIsDropped) {
    start_category(three_items());
    std::size_t sounds = fake.sound.played.size();
    probe().gate.painting = true;
    probe().gate.loading = true;
    catalogue().items.clear();
    reload_items(catalogue_context());
    EXPECT_TRUE(item_names().empty());
    EXPECT_FALSE(probe().gate.loading);
    EXPECT_EQ(fake.sound.played.size(), sounds);
    probe().gate.painting = false;
    reload_items(catalogue_context());
    EXPECT_EQ(item_names().size(), 3u);
    EXPECT_FALSE(probe().gate.loading);
}

TEST_F(ItemTest, AutoHorizontalColumnsFollowTheWindowWidth) {
    // No tabs but "c": items_left is 6 + 8, so the items start at 26 and each cell is 182 wide.
    struct Case {
        int width;
        int columns;
    } cases[] = {{318, 1}, {390, 2}, {389, 1}, {572, 3}, {10, 1}};
    start_category(three_items(), "自动横排=T\r\n");
    ASSERT_EQ(catalogue().items_left, 14);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        fake.window.rect.width = c.width;
        relayout_items(catalogue_context());
        EXPECT_EQ(catalogue().column_count, c.columns);
        ASSERT_EQ(item_cells().size(), 3u);
        // The second item's cell must equal what item_cell computes for the new column count and
        // 10 rows.
        EXPECT_EQ(item_cells()[1], item_cell({182, 72}, 1, false, c.columns, 10));
    }
}

TEST_F(ItemTest, AutoVerticalRowsFollowTheWindowHeightAndLayoutKeepsTheImages) {
    start_category(three_items(), "自动竖排=T\r\n");
    int loads = fake.window.image_loader.loads;
    struct Case {
        int height;
        int rows;
    } cases[] = {{294, 3}, {170, 2}, {97, 0 + 10}, {98, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        fake.window.rect.height = c.height;
        relayout_items(catalogue_context());
        EXPECT_EQ(catalogue().row_count, c.rows);
        EXPECT_EQ(item_cells()[2], item_cell({182, 72}, 2, true, 2, c.rows));
    }
    // Relayouts only move cells; the fake loader's count shows no picture was decoded again.
    EXPECT_EQ(fake.window.image_loader.loads, loads) << "a layout loads no pictures";
    EXPECT_EQ(pictures().size(), 3u);
}

TEST_F(ItemTest, WithNeitherAutomaticArrangementTheLayoutStays) {
    // With neither automatic setting, the column count stays at 2 however wide the window gets.
    start_category(three_items(), "横向图标列数=2\r\n");
    fake.window.rect.width = 2000;
    relayout_items(catalogue_context());
    EXPECT_EQ(catalogue().column_count, 2);
}

// A stored length of INT_MAX gives a cell width held at INT_MAX. Index 5 in two columns sits in
// column 1, whose x must stay INT_MAX rather than wrap.
TEST(ItemCells, HugeStoredSizesDoNotOverflow) {
    CellSize size = item_cell_size(64, 2147483647, DisplayScale{});
    EXPECT_EQ(size.width, 2147483647);
    EXPECT_EQ(item_cell(size, 5, false, 2, 10).x, 2147483647);
}

TEST(Sounds, BothSoundsAreShortPcmWaves) {
    for (const std::string* wave : {&reload_sound_wave(), &click_sound_wave()}) {
        ASSERT_GT(wave->size(), 44u);
        EXPECT_EQ(wave->substr(0, 4), "RIFF");
        EXPECT_EQ(wave->substr(36, 4), "data");
        // Reads a little-endian 32-bit field. Casting each byte to unsigned char before widening
        // keeps bytes of 0x80 or more from sign-extending.
        auto u32 = [&](size_t at) {
            return static_cast<unsigned>(static_cast<unsigned char>((*wave)[at])) |
                   static_cast<unsigned>(static_cast<unsigned char>((*wave)[at + 1])) << 8 |
                   static_cast<unsigned>(static_cast<unsigned char>((*wave)[at + 2])) << 16 |
                   static_cast<unsigned>(static_cast<unsigned char>((*wave)[at + 3])) << 24;
        };
        // The RIFF size at byte 4 counts everything after the first 8 bytes. The data size at byte
        // 40 counts everything after a 44-byte header, so the samples start right after it.
        EXPECT_EQ(u32(4), wave->size() - 8);
        EXPECT_EQ(u32(40), wave->size() - 44);
        // Duration assumes two bytes per sample frame, with the rate read at byte 24. For example,
        // 8820 data bytes at 44100 Hz are 4410 frames, which is 100 ms.
        double ms = (wave->size() - 44) / 2.0 / u32(24) * 1000;
        EXPECT_GE(ms, 55);
        EXPECT_LE(ms, 120);
    }
}

} // namespace

namespace {

TEST_F(ItemTest, IconFilesAreDecodedOncePerProcessAndSharedByTheirItems) {
    write_data("shared.png", "IMGshared");
    // Three items use two icon files, so the fake loader decodes twice. The two items sharing
    // shared.png hold the same image pointer, and two further reloads decode nothing.
    start_category(good_item("一") + item("二", make_target("二.exe"), "shared.png") +
                   item("三", make_target("三.exe"), "shared.png"));
    EXPECT_EQ(fake.window.image_loader.loads, 2) << "一.png and shared.png";
    ASSERT_EQ(pictures().size(), 3u);
    EXPECT_EQ(pictures()[1], pictures()[2]);
    reload_items(catalogue_context());
    reload_items(catalogue_context());
    EXPECT_EQ(fake.window.image_loader.loads, 2) << "a reload decodes nothing again";
    ASSERT_EQ(pictures().size(), 3u);
    EXPECT_NE(pictures()[0], nullptr);
}

} // namespace

namespace {

// A share that does not answer: every path on it is unreachable until it is back.
struct ShareAway : ForwardingFiles {
    using ForwardingFiles::ForwardingFiles;
    bool back = false;
    // rfind from position 0 matches only when p begins with \\away\, so this is a prefix test.
    static bool on_share(const std::string& p) { return p.rfind("\\\\away\\", 0) == 0; }
    // Paths off the share go to the wrapped file layer. On the share, existence follows back, and
    // path_state reports unreachable rather than absent while the share is away.
    bool exists(const std::string& p) const override { return on_share(p) ? back : inner_.exists(p); }
    PathState path_state(const std::string& p) const override {
        if (!on_share(p)) return inner_.path_state(p);
        return back ? PathState::present : PathState::unreachable;
    }
};

// A target that cannot be reached is not a target that is gone: its item shows with the grey
// marker and says so in its tip, even when its icon file is gone too; nothing is asked about
// it, nothing is written, and it keeps its place through a relayout. Only a target that is
// definitely gone is asked about. When the share is back, the marker goes at the next load.
TEST_F(ItemTest, AnUnreachableTargetIsNeverTakenForAVanishedOne) {
    // Wraps the fake files so only share paths change; start receives it at the launch below.
    ShareAway away(fake.files);
    write_data("远.png", "IMG远");
    const std::string sections = good_item("一") + item("远", "\\\\away\\share\\tool.exe", "远.png") +
                                 item("丢", "\\\\away\\share\\丢.exe", "gone.png") + vanished_item("三");
    write_data("c.ini", sections);
    start("上次打开=c\r\n", &away);
    EXPECT_EQ(item_names(), (Names{"一", "远", "丢"}));
    ASSERT_EQ(messages(), std::vector<std::string>{"三 项目文件不存在！是否删除项目？"})
        << "asked about 三 alone";
    // 远 and 丢 both have share targets, so both are marked unreachable, while 一 is not.
    const auto unreachable = fields(probe().catalogue.items, &Item::target_unreachable);
    EXPECT_EQ(unreachable, (std::vector<bool>{false, true, true}));
    EXPECT_EQ(targets_exist(), (std::vector<int>{1, 1, 1})) << "no red marker for what may be there";
    EXPECT_EQ(probe().catalogue.items[2].picture, nullptr);
    // The tip gives the name, the target path and the unreachable note, each on its own line.
    EXPECT_EQ(tip_text_of(window_context(), {TipSubject::item, 3}),
              "丢\n\\\\away\\share\\丢.exe\n暂时无法访问");
    EXPECT_EQ(read_data("c.ini"), sections) << "no icon made again, nothing deleted";
    // The missing icon gone.png is not recreated while the target cannot be reached.
    EXPECT_FALSE(data_exists("gone.png"));

    layout_items(catalogue_context());
    EXPECT_EQ(item_names(), (Names{"一", "远", "丢"}));

    away.back = true;
    // Clearing the recorded dialogs lets any dialog from the coming reload be seen on its own.
    fake.dialogs.shown.clear();
    reload_items(catalogue_context());
    // Index 1 is 远, whose target now reads as present.
    EXPECT_FALSE(probe().catalogue.items.at(1).target_unreachable);
}

} // namespace
