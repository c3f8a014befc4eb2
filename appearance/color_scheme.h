#pragma once
// The window's colours: the top bar's colour derived from the background colour, through
// hue, saturation and lightness.
#include "core/values.h"
#include "settings/settings_file.h"

namespace korvane {

inline constexpr Color default_back_color = 13796652; // 0xD2852C
// A selected tab is white with an orange name; the others take the background colour with
// white names.
inline constexpr Color selected_tab_back_color = 0xFFFFFF;
inline constexpr Color selected_tab_text_color = 0xFF8800;
inline constexpr Color tab_text_color = 0xFFFFFF;

// The window's colours.
struct ColorScheme {
    Color back_color = 0;    // the tab column, unselected tabs, the hovered top-bar buttons
    Color top_bar_color = 0; // derived from back_color
    Color label_color = 0;   // the item labels
};

// Hue in degrees 0..360, saturation and lightness in percent 0..100.
struct Hsl {
    int hue = 0, saturation = 0, lightness = 0;
    friend bool operator==(const Hsl& a, const Hsl& b) {
        return a.hue == b.hue && a.saturation == b.saturation && a.lightness == b.lightness;
    }
};

// Channels 0..255.
struct Rgb {
    int red = 0, green = 0, blue = 0;
    friend bool operator==(const Rgb& a, const Rgb& b) {
        return a.red == b.red && a.green == b.green && a.blue == b.blue;
    }
};

Hsl rgb_to_hsl(int red, int green, int blue);
Rgb hsl_to_rgb(const Hsl& hsl);
Rgb color_channels(Color color);
Color color_of(const Rgb& rgb);

// The stored background colour (the default when none is stored) and the top bar derived
// from it.
void load_color_scheme(const SettingsFile& settings, ColorScheme& scheme);
// The top bar gets derive_theme_color of back_color.
void apply_color_scheme(ColorScheme& scheme);
// back_color with its hue turned by 18 degrees, more saturated, 20 points darker (lighter
// when very dark).
Color derive_theme_color(Color back_color);

// "随机更换颜色": a colour of any hue, saturation 0..50 and lightness 30..60, each drawn
// uniformly with both ends included. `random(n)` gives 0 <= k < n.
template <typename Random> Color random_back_color(Random&& random) {
    const int hue = random(361), saturation = random(51), lightness = 30 + random(31);
    return color_of(hsl_to_rgb({hue, saturation, lightness}));
}
// The colour picked in the colour chooser as the background takes it: through hue,
// saturation and lightness and back, the saturation held at 50 and the lightness at 60 at
// most, so the white labels stay readable (pure white becomes grey 153, 153, 153).
Color picked_back_color(Color picked);
// The new background colour, its top bar, and the stored "背景颜色".
void store_back_color(ColorScheme& scheme, SettingsFile& settings, Color back_color);

} // namespace korvane
