#pragma once
// The window's colours: the top bar's colour derived from the background colour, through
// hue, saturation and lightness.
#include "platform/canvas.h"

namespace korvane {

class Launcher;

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

// Unselected tabs take back_color with white names; the top bar gets derive_theme_color.
void apply_color_scheme(Launcher& app);
// back_color with its hue turned by 18 degrees, more saturated, 20 points darker (lighter
// when very dark).
Color derive_theme_color(Color back_color);

}  // namespace korvane
