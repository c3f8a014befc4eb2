#pragma once
// Decoded pictures as plain pixel arrays, independent of any drawing surface.
//
// Every pixel is one 32-bit value 0xAARRGGBB: alpha in the top byte, then red, green and
// blue, with straight (not premultiplied) alpha. On a little-endian machine that is the
// byte order B, G, R, A of a 32-bit top-down DIB section, so the Win32 layer can copy rows
// as they are. Rows run from the top row down, each from left to right, with no padding.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace korvane::image {

struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb; // width * height values, top row first

    std::uint32_t at(int x, int y) const { return argb[static_cast<std::size_t>(y) * width + x]; }
};

// A decoder refuses pictures beyond these sizes before it allocates anything: a lying
// header must not make the launcher reserve gigabytes. 64 Mi pixels are 256 MiB decoded.
// A caller that knows how large a picture it can use passes a lower pixel count.
constexpr int max_picture_side = 16384;
constexpr std::int64_t max_picture_pixels = std::int64_t{64} << 20;

constexpr bool dimensions_acceptable(std::int64_t width, std::int64_t height,
                                     std::int64_t max_pixels = max_picture_pixels) {
    return width > 0 && height > 0 && width <= max_picture_side && height <= max_picture_side &&
           width * height <= std::min(max_pixels, max_picture_pixels);
}

constexpr std::uint32_t make_argb(unsigned red, unsigned green, unsigned blue, unsigned alpha = 255) {
    return (std::uint32_t{alpha & 0xFF} << 24) | (std::uint32_t{red & 0xFF} << 16) |
           (std::uint32_t{green & 0xFF} << 8) | std::uint32_t{blue & 0xFF};
}
constexpr unsigned alpha_of(std::uint32_t argb) {
    return argb >> 24;
}
constexpr unsigned red_of(std::uint32_t argb) {
    return (argb >> 16) & 0xFF;
}
constexpr unsigned green_of(std::uint32_t argb) {
    return (argb >> 8) & 0xFF;
}
constexpr unsigned blue_of(std::uint32_t argb) {
    return argb & 0xFF;
}

// The launcher's colours are COLORREF values, red in the low byte; alpha is dropped.
constexpr std::uint32_t to_colorref(std::uint32_t argb) {
    return red_of(argb) | (green_of(argb) << 8) | (blue_of(argb) << 16);
}

} // namespace korvane::image
