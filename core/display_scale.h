#pragma once
// A display scale: a DPI, and the one rule that turns a measure given at 96 DPI into pixels at
// that DPI. The launcher's window has one (appearance/display_scale.h); the system layer's own
// windows (forms, tips, the hint, the panel) scale their 96-DPI measures for their own DPI by
// the same rule.
namespace korvane {

inline constexpr int standard_dpi = 96;
inline constexpr int max_dpi = 960; // 1000 %, well past the largest scale Windows offers

struct DisplayScale {
    int dpi = standard_dpi;

    // A 96-DPI measure in the window's pixels: v * dpi / 96, rounded to nearest (halves away
    // from zero), in 64 bits and clamped to the int range, so that a cell as wide as a huge
    // label length still fits at 500 % (v within ±2^40). A positive measure never becomes 0.
    int scaled(long long v) const;
    // The window's pixels as a 96-DPI measure, by the same rounding: what is stored.
    int unscaled(long long v) const;
};

// The DPI as it is taken: 0 or below (none reported) counts as 96, and it is held to max_dpi.
DisplayScale display_scale_for(int dpi);

} // namespace korvane
