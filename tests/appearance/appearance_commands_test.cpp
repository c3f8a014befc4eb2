// The colour and title commands of "设置" through the launcher.
#include <map>

#include "appearance/color_scheme.h"
#include "support/launcher_fixture.h"

using namespace korvane;
using namespace korvane::testing;

namespace {

// Packs red in the low byte and blue in the high one, so rgb(255, 0, 0) is 0x0000FF.
constexpr Color rgb(int r, int g, int b) {
    return static_cast<Color>(r | g << 8 | b << 16);
}

struct ColourTest : LauncherFixture {
    void SetUp() override {
        // Three empty tab files and a settings text that names them, with 二 the last one open.
        for (const char* name : {"一", "二", "三"})
            write_data(std::string(name) + ".ini", "");
        start("类别=一|二|三|\r\n上次打开=二\r\n");
    }
    // The tabs' background colours by name.
    std::map<std::string, Color> tab_backs() {
        std::map<std::string, Color> backs;
        // Pairs each tab's name with its colour by index, so tab_colors must run parallel to tabs.
        for (size_t i = 0; i < probe().catalogue.tabs.size(); ++i)
            backs[probe().catalogue.tabs[i].name] = probe().catalogue.tab_colors.at(i).back;
        return backs;
    }
};

TEST_F(ColourTest, ARandomColourRecoloursTheWindowAndIsStored) {
    ASSERT_EQ(selected_tabs(), (std::vector<std::string>{"二"}));
    fake.system.randoms = {207, 40, 15}; // lightness 30 + 15
    // Counted before the command, so the later check sees that at least one new copy reached the
    // surface.
    const int paints = fake.window.surface.copies_received;
    app->run_command(Command::random_colors);
    // Built from the hue, saturation and lightness that the three randoms give, so the launcher's
    // result is checked against the same conversion.
    const Color chosen = color_of(hsl_to_rgb({207, 40, 45}));
    EXPECT_EQ(probe().colors.back_color, chosen);
    EXPECT_EQ(probe().colors.top_bar_color, derive_theme_color(chosen));
    EXPECT_EQ(tab_backs(), (std::map<std::string, Color>{{"一", chosen}, {"二", 0xFFFFFF}, {"三", chosen}}))
        << "the selected tab stays white";
    EXPECT_EQ(setting(settings_keys::back_color), std::to_string(chosen));
    EXPECT_GT(fake.window.surface.copies_received, paints);

    // The launcher is destroyed and a new one is made over the same fake folder, so the colour
    // must come back from the settings.
    app.reset();
    make().on_created();
    EXPECT_EQ(probe().colors.back_color, chosen) << "kept at the next start";
}

TEST_F(ColourTest, TheColourChooserOpensOnTheColourAndItsPickIsHeld) {
    // The first opening picks white; the second is cancelled.
    fake.dialogs.colors_chosen = {rgb(255, 255, 255), std::nullopt};
    app->run_command(Command::custom_color);
    ASSERT_EQ(fake.dialogs.colors_offered.size(), 1u);
    EXPECT_EQ(fake.dialogs.colors_offered[0], default_back_color);
    // Picking white holds 153, 153, 153 rather than the pick, both in the window and in the
    // settings.
    EXPECT_EQ(probe().colors.back_color, rgb(153, 153, 153));
    EXPECT_EQ(setting(settings_keys::back_color), std::to_string(rgb(153, 153, 153)));

    app->run_command(Command::custom_color); // cancelled
    // The second opening offers the colour now held, and cancelling leaves that colour in place.
    EXPECT_EQ(fake.dialogs.colors_offered.back(), rgb(153, 153, 153));
    EXPECT_EQ(probe().colors.back_color, rgb(153, 153, 153));
}

TEST_F(ColourTest, TheTitleBoxSetsTheCaptionOrBringsTheProgramsOwnBack) {
    fake.dialogs.inputs = {std::string("我的工具")};
    app->run_command(Command::custom_title);
    ASSERT_EQ(fake.dialogs.asked.size(), 1u);
    EXPECT_EQ(fake.dialogs.asked[0].prompt, "新工具标题：");
    EXPECT_EQ(fake.dialogs.asked[0].title, "设置新标题");
    // With no title stored yet, the box starts on the program's own caption.
    EXPECT_EQ(fake.dialogs.asked[0].initial, "Korvane V3.5");
    EXPECT_EQ(fake.window.caption_text, "我的工具");
    EXPECT_EQ(setting(settings_keys::title), "我的工具");
    app.reset();
    make().on_created();
    EXPECT_EQ(fake.window.caption_text, "我的工具") << "kept at the next start";

    // nullopt answers the box as cancelled, which brings the program's own caption back.
    fake.dialogs.inputs = {std::nullopt};
    app->run_command(Command::custom_title);
    EXPECT_EQ(fake.dialogs.asked.back().initial, "我的工具");
    EXPECT_EQ(fake.window.caption_text, "Korvane V3.5");
    EXPECT_EQ(fake.folder.read("data/data.s").find("标题=\r\n") != std::string::npos, true)
        << "an empty title is stored: the program's own next time too";
}

// --- the chosen columns get the room they need -----------------------------------------------

// Three tabs of one Chinese character each: a tab column of 12 + 8 = 20 pixels. The default
// cell (icon 64, label length 16) is 182 wide, so n columns need 20 + 12 + 182 n pixels.
struct ColumnsTest : LauncherFixture {
    void SetUp() override {
        for (const char* name : {"一", "二", "三"})
            write_data(std::string(name) + ".ini", "");
        write_data("zub.s", std::string(1, '\0')); // not the first start: no thank-you panel
        start("类别=一|二|三|\r\n上次打开=二\r\n");
        fake.window.events = app.get(); // sizes are taken and stored as the system's would be
        // 20 is the tab column from the note above and the base of every width below.
        ASSERT_EQ(catalogue().items_left, 20);
    }
    Rect window() const { return fake.window.rect; }
    std::string stored(const char* key) const {
        return probe().settings.read(settings_keys::window_section, key);
    }
};

TEST_F(ColumnsTest, ChosenColumnsThatDoNotFitWidenTheWindowAndTheWidthIsStoredAsAResize) {
    // 318 holds one column (32 + 182 = 214) but not three.
    ASSERT_EQ(window(), (Rect{50, 50, 318, 294}));
    app->run_command(Command::one_column);
    EXPECT_EQ(window(), (Rect{50, 50, 318, 294})) << "one column fits";

    app->run_command(Command::three_columns);
    // 32 + 3 × 182 = 578.
    EXPECT_EQ(window(), (Rect{50, 50, 578, 294})) << "exactly as wide as three columns need, not rounded";
    EXPECT_EQ(catalogue().column_count, 3);
    EXPECT_EQ(setting(settings_keys::column_count), "3");
    // The width is stored only after the timers run, as it is after a resize.
    fake.timers.advance(1000);
    EXPECT_EQ(stored(settings_keys::width), "578");
    EXPECT_EQ(stored(settings_keys::height), "294");
    EXPECT_EQ(fake.window.surface_rect, (Rect{0, 0, 578, 294})) << "the surface follows";

    app->run_command(Command::two_columns);
    EXPECT_EQ(window(), (Rect{50, 50, 578, 294})) << "fewer columns never narrow the window";
    EXPECT_EQ(catalogue().column_count, 2);
}

TEST_F(ColumnsTest, TheWorkAreaCapsTheWidthAndTheColumnsLaidOutAreThoseThatFit) {
    // A work area 800 wide caps any widening.
    fake.system.work = Rect{0, 0, 800, 760};
    fake.dialogs.inputs = {std::string("6")};
    app->run_command(Command::custom_column_count);
    // Six columns would need 32 + 6 × 182 = 1124; the window stops at 800, and its left moves from
    // 50 to 0 to stay in the area.
    EXPECT_EQ(window(), (Rect{0, 50, 800, 294})) << "as wide as the work area, moved onto it";
    EXPECT_EQ(catalogue().column_count, 4) << "(800 - 32) / 182: the other items go to the rows below";
    EXPECT_EQ(setting(settings_keys::column_count), "6") << "the choice is stored as made";
    for (std::size_t i = 0; i < catalogue().items.size(); ++i)
        EXPECT_LE(catalogue().items[i].cell.x + catalogue().items[i].cell.width + 32, 800);
}

TEST_F(ColumnsTest, AStoredCountTheStoredSizeCannotHoldWidensTheWindowAtStart) {
    // Each launcher's pending work runs while it lives; then the next one starts.
    const auto restart = [this] {
        fake.timers.advance(2000);
        app.reset();
    };
    restart();
    // Four stored columns and a stored size of 318 × 300 at (100, 40).
    fake.folder.write("data/data.s", "[类别数据]\r\n类别=一|二|三|\r\n上次打开=二\r\n横向图标列数=4\r\n"
                                     "[窗口数据]\r\n左边=100\r\n顶边=40\r\n宽=318\r\n高=300\r\n");
    fake.window.rect = {50, 50, 318, 294};
    make();
    fake.window.events = app.get();
    app->on_created();
    fake.timers.advance(1000);
    // Position and height come from the settings; the width grows to 32 + 4 × 182 = 760.
    EXPECT_EQ(window(), (Rect{100, 40, 760, 300}));
    EXPECT_EQ(catalogue().column_count, 4);
    EXPECT_EQ(stored(settings_keys::width), "760");

    // No stored count (the first start's two columns) leaves the designed size alone.
    restart();
    fake.folder.write("data/data.s", "[类别数据]\r\n类别=一|二|三|\r\n上次打开=二\r\n");
    // Reset because the launcher before widened the fake window to 760.
    fake.window.rect = {50, 50, 318, 294};
    make();
    fake.window.events = app.get();
    app->on_created();
    EXPECT_EQ(window(), (Rect{50, 50, 318, 294}));
    // Nor does an automatic arrangement.
    restart();
    fake.folder.write("data/data.s", "[类别数据]\r\n横向图标列数=4\r\n自动竖排=T\r\n");
    // The run before left the window at its designed size, so no reset precedes this start.
    make();
    fake.window.events = app.get();
    app->on_created();
    EXPECT_EQ(window(), (Rect{50, 50, 318, 294}));
}

} // namespace
