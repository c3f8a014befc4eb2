/*
 * Checks the colour arithmetic behind the appearance settings: integer RGB to HSL and back, the
 * top bar colour derived from the background, the recolouring of tabs when the background changes,
 * and the holding of picked and random colours to a readable range. Results are compared as whole
 * integers, so each expected value records the rounding the functions do.
 */
#include "appearance/color_scheme.h"

#include <gtest/gtest.h>

#include "catalogue/catalogue.h"

using namespace korvane;

namespace {

// Color packs red in the low byte, green in the next and blue in the third.
constexpr Color rgb(int r, int g, int b) {
    return static_cast<Color>(r | g << 8 | b << 16);
}

TEST(ColorScheme, RgbToHslOnKnownColours) {
    struct Case {
        Rgb rgb;
        Hsl hsl;
    } cases[] = {
        {{44, 133, 210}, {207, 65, 49}}, // the default background
        {{0, 0, 0}, {0, 0, 0}},
        {{255, 255, 255}, {0, 0, 100}},
        {{128, 128, 128}, {0, 0, 50}},
        {{255, 0, 0}, {0, 100, 50}},
        {{255, 0, 1}, {359, 100, 50}}, // red with a trace of blue wraps
                                       // below 360
        {{0, 255, 0}, {120, 100, 50}},
        {{0, 0, 255}, {240, 100, 50}},
        {{22, 48, 125}, {224, 70, 28}},
    };
    // A mismatch prints the input channels, so a failing case can be told from the others.
    for (const Case& c : cases)
        EXPECT_EQ(rgb_to_hsl(c.rgb.red, c.rgb.green, c.rgb.blue), c.hsl)
            << c.rgb.red << "," << c.rgb.green << "," << c.rgb.blue;
}

TEST(ColorScheme, HslToRgbOnKnownColours) {
    struct Case {
        Hsl hsl;
        Rgb rgb;
    } cases[] = {
        {{225, 70, 29}, {22, 48, 125}},   {{207, 65, 49}, {43, 133, 206}}, // the round trip loses a little
        {{0, 0, 60}, {153, 153, 153}},                                     // white held at lightness 60
        {{0, 100, 50}, {255, 0, 0}},      {{120, 100, 50}, {0, 255, 0}},   {{0, 0, 100}, {255, 255, 255}},
        {{0, 150, 150}, {255, 255, 255}}, // saturation and lightness held at 100
    };
    for (const Case& c : cases)
        EXPECT_EQ(hsl_to_rgb(c.hsl), c.rgb) << c.hsl.hue << "," << c.hsl.saturation << "," << c.hsl.lightness;
}

// Each expected colour is built with hsl_to_rgb and color_of, so the cases pin down the HSL the
// derivation picks rather than the conversion's rounding; 13796652 is 210 x 65536 + 133 x 256 +
// 44, the colour rgb(44, 133, 210).
TEST(ColorScheme, DerivedTopBarColour) {
    struct Case {
        Color back;
        Color derived;
    } cases[] = {
        {13796652, rgb(22, 48, 125)},                           // hue 207 -> 225, S 65 -> 70, L 49 -> 29
        {rgb(128, 128, 128), color_of(hsl_to_rgb({0, 0, 30}))}, // a grey keeps hue and saturation 0
        {rgb(20, 20, 20), color_of(hsl_to_rgb({0, 0, 27}))},    // very dark: 20 points lighter
        {rgb(0, 0, 0), color_of(hsl_to_rgb({0, 0, 20}))},
        {rgb(0, 0, 255), color_of(hsl_to_rgb({240, 70, 30}))},     // hue 240 stays
        {rgb(0, 255, 0), color_of(hsl_to_rgb({120, 70, 30}))},     // hue 120 stays
        {rgb(255, 128, 0), color_of(hsl_to_rgb({12, 70, 30}))},    // 30 -> 12, toward red
        {rgb(255, 0, 128), color_of(hsl_to_rgb({311, 70, 30}))},   // 329 -> 311, back toward 240
        {rgb(255, 16, 0), color_of(hsl_to_rgb({345, 70, 30}))},    // 3 - 18 wraps to 345
        {rgb(102, 102, 128), color_of(hsl_to_rgb({240, 41, 25}))}, // S 11 -> 41
    };
    for (const Case& c : cases)
        EXPECT_EQ(derive_theme_color(c.back), c.derived) << c.back;
}

TEST(ColorScheme, ApplyRecoloursUnselectedTabsAndDerivesTheTopBar) {
    ColorScheme scheme;
    scheme.back_color = rgb(0, 255, 0);
    Catalogue catalogue;
    catalogue.tabs = {{"a", {2, 0, 40, 20}}, {"b", {2, 20, 40, 20}}, {"c", {2, 40, 40, 20}}};
    // Entries whose back is 13796652 take the new back colour and white text, while the others
    // keep both colours, as the expected vectors show; the fourth entry has no tab and is left as
    // it was.
    catalogue.tab_colors = {{13796652, 0xFFFFFF},
                            {0xFFFFFF, 0xFF8800},
                            {13796652, 0x00FF00},
                            {0x123456, 0x654321}}; // the last from an older build
    // recolor_tabs takes the catalogue and the new colour, and the top bar colour comes from
    // apply_color_scheme.
    recolor_tabs(catalogue, scheme.back_color);
    apply_color_scheme(scheme);
    std::vector<Color> backs, texts;
    for (const TabColors& colors : catalogue.tab_colors) {
        backs.push_back(colors.back);
        texts.push_back(colors.text);
    }
    EXPECT_EQ(backs, (std::vector<Color>{rgb(0, 255, 0), 0xFFFFFF, rgb(0, 255, 0), 0x123456}));
    EXPECT_EQ(texts, (std::vector<Color>{0xFFFFFF, 0xFF8800, 0xFFFFFF, 0x654321}));
    EXPECT_EQ(scheme.top_bar_color, derive_theme_color(rgb(0, 255, 0)));
}

} // namespace

namespace {

TEST(ColorScheme, APickedColourIsHeldToReadableSaturationAndLightness) {
    struct Case {
        // Each case pairs a picked colour with the colour that is stored after holding, not with
        // the pick itself.
        Color picked, stored;
    } cases[] = {
        {rgb(255, 255, 255), rgb(153, 153, 153)}, // lightness 100 held at 60
        {rgb(44, 133, 210), rgb(62, 131, 187)},   // saturation 65 held at 50
        {rgb(0, 0, 0), rgb(0, 0, 0)},
        {rgb(100, 80, 60), color_of(hsl_to_rgb(rgb_to_hsl(100, 80, 60)))}, // within both: the round trip only
    };
    for (const Case& c : cases)
        EXPECT_EQ(picked_back_color(c.picked), c.stored) << c.picked;
    // the plain round trip of the default colour, without any holding
    EXPECT_EQ(color_of(hsl_to_rgb(rgb_to_hsl(44, 133, 210))), rgb(43, 133, 206));
}

TEST(ColorScheme, RandomColoursDrawHueSaturationAndLightnessInTheirRanges) {
    std::vector<int> asked_below;
    std::vector<int> answers = {360, 50, 30};
    // The fake draw records each bound it is asked for and returns the scripted answers in order,
    // so each answer is the largest its bound allows.
    auto random = [&](int below) {
        asked_below.push_back(below);
        const int n = answers.front();
        answers.erase(answers.begin());
        return n;
    };
    EXPECT_EQ(random_back_color(random), color_of(hsl_to_rgb({360, 50, 60})));
    // Bounds of 361, 51 and 31 mean the hue, saturation and lightness draws cover 0 to 360, 0 to
    // 50 and 0 to 30; the lightness draw of 30 ends as 60 in the result.
    EXPECT_EQ(asked_below, (std::vector<int>{361, 51, 31}));
}

} // namespace
