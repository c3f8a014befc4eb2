// The colour and title commands of "设置" through the launcher.
#include <map>

#include "appearance/color_scheme.h"
#include "support/launcher_fixture.h"

using namespace korvane;
using namespace korvane::testing;

namespace {

constexpr Color rgb(int r, int g, int b) {
    return static_cast<Color>(r | g << 8 | b << 16);
}

struct ColourTest : LauncherFixture {
    void SetUp() override {
        for (const char* name : {"一", "二", "三"})
            write_data(std::string(name) + ".ini", "");
        start("类别=一|二|三|\r\n上次打开=二\r\n");
    }
    // The tabs' background colours by name.
    std::map<std::string, Color> tab_backs() {
        std::map<std::string, Color> backs;
        for (size_t i = 0; i < probe().catalogue.tabs.size(); ++i)
            backs[probe().catalogue.tabs[i].name] = probe().catalogue.tab_colors.at(i).back;
        return backs;
    }
};

TEST_F(ColourTest, ARandomColourRecoloursTheWindowAndIsStored) {
    ASSERT_EQ(selected_tabs(), (std::vector<std::string>{"二"}));
    fake.system.randoms = {207, 40, 15}; // lightness 30 + 15
    const int paints = fake.window.surface.copies_received;
    app->run_command(Command::random_colors);
    const Color chosen = color_of(hsl_to_rgb({207, 40, 45}));
    EXPECT_EQ(probe().colors.back_color, chosen);
    EXPECT_EQ(probe().colors.top_bar_color, derive_theme_color(chosen));
    EXPECT_EQ(tab_backs(), (std::map<std::string, Color>{{"一", chosen}, {"二", 0xFFFFFF}, {"三", chosen}}))
        << "the selected tab stays white";
    EXPECT_EQ(setting(settings_keys::back_color), std::to_string(chosen));
    EXPECT_GT(fake.window.surface.copies_received, paints);

    app.reset();
    make().on_created();
    EXPECT_EQ(probe().colors.back_color, chosen) << "kept at the next start";
}

TEST_F(ColourTest, TheColourChooserOpensOnTheColourAndItsPickIsHeld) {
    fake.dialogs.colors_chosen = {rgb(255, 255, 255), std::nullopt};
    app->run_command(Command::custom_color);
    ASSERT_EQ(fake.dialogs.colors_offered.size(), 1u);
    EXPECT_EQ(fake.dialogs.colors_offered[0], default_back_color);
    EXPECT_EQ(probe().colors.back_color, rgb(153, 153, 153));
    EXPECT_EQ(setting(settings_keys::back_color), std::to_string(rgb(153, 153, 153)));

    app->run_command(Command::custom_color); // cancelled
    EXPECT_EQ(fake.dialogs.colors_offered.back(), rgb(153, 153, 153));
    EXPECT_EQ(probe().colors.back_color, rgb(153, 153, 153));
}

TEST_F(ColourTest, TheTitleBoxSetsTheCaptionOrBringsTheProgramsOwnBack) {
    fake.dialogs.inputs = {std::string("我的工具")};
    app->run_command(Command::custom_title);
    ASSERT_EQ(fake.dialogs.asked.size(), 1u);
    EXPECT_EQ(fake.dialogs.asked[0].prompt, "新工具标题：");
    EXPECT_EQ(fake.dialogs.asked[0].title, "设置新标题");
    EXPECT_EQ(fake.dialogs.asked[0].initial, "Korvane V3.5");
    EXPECT_EQ(fake.window.caption_text, "我的工具");
    EXPECT_EQ(setting(settings_keys::title), "我的工具");
    app.reset();
    make().on_created();
    EXPECT_EQ(fake.window.caption_text, "我的工具") << "kept at the next start";

    fake.dialogs.inputs = {std::nullopt};
    app->run_command(Command::custom_title);
    EXPECT_EQ(fake.dialogs.asked.back().initial, "我的工具");
    EXPECT_EQ(fake.window.caption_text, "Korvane V3.5");
    EXPECT_EQ(fake.folder.read("data/data.s").find("标题=\r\n") != std::string::npos, true)
        << "an empty title is stored: the program's own next time too";
}

} // namespace
