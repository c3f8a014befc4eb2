/*
 * Converts colours between the packed form, RGB channels and HSL, in single precision with a
 * tolerance, and derives the top bar's colour from the background colour. load_color_scheme and
 * store_back_color set back_color and then call apply_color_scheme, so top_bar_color is recomputed
 * from it. Every conversion truncates toward zero rather than rounding.
 */
#include "appearance/color_scheme.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/numbers.h"

namespace korvane {
namespace {

// The conversions work in single precision and treat reals within 1e-7 of each other as
// equal, so that the colours they produce (and store) stay the same from run to run.
constexpr float tolerance = 1e-7f;
bool same(float a, float b) {
    return std::fabs(a - b) <= tolerance;
}
bool below(float a, float b) {
    return a < b && !same(a, b);
}
bool above(float a, float b) {
    return a > b && !same(a, b);
}
bool at_most(float a, float b) {
    return !above(a, b);
}
bool at_least(float a, float b) {
    return !below(a, b);
}

int truncated(float value) {
    return static_cast<int>(value);
}

// The channel that is largest picks the 120-degree sector. With red largest and green below blue,
// 360 is added to keep the hue positive. Pure blue (0, 0, 1) gives 60 * 0 / 1 + 240 = 240.
float hue_of(float r, float g, float b, float mx, float mn) {
    const float d = mx - mn;
    if (same(mx, mn)) return 0;
    if (same(mx, r) && at_least(g, b)) return 60 * (g - b) / d;
    if (same(mx, r)) return 60 * (g - b) / d + 360;
    if (same(mx, g)) return 60 * (b - r) / d + 120;
    return 60 * (r - g) / d + 240;
}

// t is first wrapped into 0..1, then the piecewise ramp gives p, a rise to q, q, or a fall back to
// p.
float channel(float p, float q, float t) {
    if (below(t, 0)) t += 1;
    if (above(t, 1)) t -= 1;
    if (below(6 * t, 1)) return p + (q - p) * 6 * t;
    if (below(2 * t, 1)) return q;
    if (below(3 * t, 2)) return p + (q - p) * (2.0f / 3.0f - t) * 6;
    return p;
}

// Compares the distance to 0 (h itself) with the distance to 240. Hue 30 (a = 30, b = 210) becomes
// 12, hue 200 becomes 218, and hue 300 becomes 282. Hue 120 is equally far from both and does not
// move.
int turned_hue(int h) {
    if (h == 0) return h;
    const int a = h, b = std::abs(240 - h);
    if (a < b)
        h -= 18; // toward red below 120
    else if (b < a && h < 240)
        h += 18; // toward blue at 240 above 120
    else if (b < a && h > 240)
        h -= 18;
    if (h > 360) h -= 360;
    if (h < 0) h += 360;
    return h;
}

// Plus 30, capped at 70: 20 becomes 50, and 50 becomes 70.
int raised_saturation(int s) {
    if (s == 0) return s; // greys stay grey
    return s + 30 >= 70 ? 70 : s + 30;
}

// 0..20 rises by 20, 21..40 all become 20, and above 40 drops by 20.
int shifted_lightness(int l) {
    if (l <= 20) return l + 20;
    if (l > 40) return l - 20;
    return 20;
}

} // namespace

Hsl rgb_to_hsl(int red, int green, int blue) {
    const float r = red / 255.0f, g = green / 255.0f, b = blue / 255.0f;
    const float mx = std::max({r, g, b}), mn = std::min({r, g, b});
    const float d = mx - mn;
    float h = hue_of(r, g, b, mx, mn);
    const float l = (mx + mn) / 2;
    float s = 0;
    // Saturation stays 0 for black and for greys, which also keeps the divisions below from
    // dividing by zero.
    if (!same(l, 0) && !same(mx, mn)) s = at_most(l, 0.5f) ? d / (mx + mn) : d / (2 - mx - mn);
    h = std::clamp(h, 0.0f, 360.0f);
    s = std::min(s, 1.0f);
    const float held_l = std::min(l, 1.0f);
    const float s100 = 100 * s, l100 = 100 * held_l;
    return {truncated(h), truncated(s100), truncated(l100)};
}

Rgb hsl_to_rgb(const Hsl& hsl) {
    const float h = hsl.hue / 360.0f;
    const float s = std::clamp(hsl.saturation / 100.0f, 0.0f, 1.0f);
    const float l = std::clamp(hsl.lightness / 100.0f, 0.0f, 1.0f);
    if (same(s, 0)) {
        const float grey = 255 * l;
        return {truncated(grey), truncated(grey), truncated(grey)};
    }
    const float q = below(l, 0.5f) ? l * (1 + s) : l + s - l * s;
    const float p = 2 * l - q;
    const float third = 0.3333333f;
    const float red = 255 * channel(p, q, h + third);
    const float green = 255 * channel(p, q, h);
    const float blue = 255 * channel(p, q, h - third);
    return {truncated(red), truncated(green), truncated(blue)};
}

// Packed as 0x00BBGGRR with red in the low byte: default_back_color 0xD2852C gives red 0x2C, green
// 0x85, blue 0xD2.
Rgb color_channels(Color color) {
    return {static_cast<int>(color & 255), static_cast<int>((color >> 8) & 255),
            static_cast<int>(color >> 16)};
}

// Each channel is masked to 8 bits, so an out-of-range channel wraps instead of spilling into the
// next one.
Color color_of(const Rgb& rgb) {
    return static_cast<Color>(rgb.red & 255) | static_cast<Color>(rgb.green & 255) << 8 |
           static_cast<Color>(rgb.blue & 255) << 16;
}

void load_color_scheme(const SettingsFile& settings, ColorScheme& scheme) {
    std::string color = settings.read(settings_keys::back_color);
    // An empty stored value means the default; any other text is read by to_int.
    scheme.back_color = color.empty() ? default_back_color : static_cast<Color>(to_int(color));
    apply_color_scheme(scheme);
}

Color picked_back_color(Color picked) {
    const Rgb channels = color_channels(picked);
    Hsl hsl = rgb_to_hsl(channels.red, channels.green, channels.blue);
    // Only lowers: a darker or greyer pick passes unchanged.
    hsl.saturation = std::min(hsl.saturation, 50);
    hsl.lightness = std::min(hsl.lightness, 60);
    return color_of(hsl_to_rgb(hsl));
}

void store_back_color(ColorScheme& scheme, SettingsFile& settings, Color back_color) {
    scheme.back_color = back_color;
    apply_color_scheme(scheme);
    // Stored as the packed number in decimal, as load_color_scheme reads it back.
    settings.write(settings_keys::back_color, std::to_string(back_color));
}

void apply_color_scheme(ColorScheme& scheme) {
    scheme.top_bar_color = derive_theme_color(scheme.back_color);
}

// The default background (44, 133, 210) converts to HSL (207, 65, 49) and becomes (225, 70, 29):
// hue 207 is nearer 240 and below it, so plus 18; saturation 65 + 30 is capped at 70; lightness
// above 40 drops by 20.
Color derive_theme_color(Color back_color) {
    const Rgb channels = color_channels(back_color);
    Hsl hsl = rgb_to_hsl(channels.red, channels.green, channels.blue);
    hsl.hue = turned_hue(hsl.hue);
    hsl.saturation = raised_saturation(hsl.saturation);
    hsl.lightness = shifted_lightness(hsl.lightness);
    return color_of(hsl_to_rgb(hsl));
}

} // namespace korvane
