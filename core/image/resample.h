#pragma once
// Scaling of decoded pictures, for keeping them at the size they are drawn rather than the
// size their file gives.
#include <cstdint>

#include "core/image/pixels.h"

namespace korvane::image {

// Pixels with straight alpha turned to premultiplied alpha (each colour times its alpha).
std::uint32_t premultiplied(std::uint32_t argb);

// Scales premultiplied pixels (or opaque ones) from sw x sh to dw x dh, rows first, then
// columns: shrinking averages every source pixel by the share of it each destination pixel
// covers (smooth edges, no lost thin lines), growing interpolates between the two nearest.
// No side may be zero. A shrink by a power of two on both axes (a 256-pixel icon drawn at 64)
// takes a shortcut in whole numbers that gives exactly the values of the general way.
void resample(const std::uint32_t* source, int sw, int sh, std::uint32_t* out, int dw, int dh);

// The general way, for any sizes: weighted sums in floats.
void resample_weighted(const std::uint32_t* source, int sw, int sh, std::uint32_t* out, int dw, int dh);

struct Extent {
    int width = 0;
    int height = 0;
};

// The size of a width x height picture scaled down, proportions kept, until its longer side
// is at most max_side and it has at most max_pixels pixels; the size itself when it already
// fits. Neither side drops below 1.
Extent fitted_extent(int width, int height, int max_side, std::int64_t max_pixels = max_picture_pixels);

} // namespace korvane::image
