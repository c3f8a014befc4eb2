/*
 * Draws the launcher's icon at any side and packs the sides of `sides` into one icon file.
 * draw_launcher_icon samples each pixel 4 x 4 times. The tile's coverage becomes the pixel's
 * alpha, and the largest cell coverage blends a top-to-bottom blue gradient toward white.
 * encode_launcher_icon draws each side and encodes sides above 64 as PNG. Smaller sides become a
 * single-image 32-bit icon whose header and directory entry are cut off. It then writes its own
 * header and directory in front of the images.
 */
#include "app/icon/launcher_icon.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/image/ico.h"
#include "core/image/png.h"

namespace korvane::icon {

namespace {

// Sixteen sample points per pixel, so coverage comes in steps of 1/16.
constexpr int samples = 4; // per pixel and axis

struct RoundedRect {
    double left, top, right, bottom, radius;
    // The point is clamped into the rectangle shrunk by the radius, and it is inside when within
    // the radius of that clamped point. Only the corners round off; a radius of 0 gives a plain
    // rectangle.
    bool contains(double x, double y) const {
        if (x < left || x > right || y < top || y > bottom) return false;
        const double cx = std::clamp(x, left + radius, right - radius);
        const double cy = std::clamp(y, top + radius, bottom - radius);
        return std::hypot(x - cx, y - cy) <= radius;
    }
};

// How much of pixel (x, y) the shape covers, from samples x samples points.
double coverage(const RoundedRect& r, int x, int y) {
    int inside = 0;
    for (int sy = 0; sy < samples; ++sy)
        for (int sx = 0; sx < samples; ++sx)
            if (r.contains(x + (sx + 0.5) / samples, y + (sy + 0.5) / samples)) ++inside;
    // A fraction from 0 (no sample inside) to 1 (all 16 inside).
    return static_cast<double>(inside) / (samples * samples);
}

// Linear blend rounded to the nearest whole number: t = 0 gives from, t = 1 gives to, and
// mix(0x4A, 0x24, 0.5) = 74 + (36 - 74) * 0.5 = 55.
unsigned mix(unsigned from, unsigned to, double t) {
    return static_cast<unsigned>(std::lround(from + (static_cast<double>(to) - from) * t));
}

// The tile runs from a lighter blue at the top to the launcher's own blue (#2C85D2) below.
constexpr unsigned top_r = 0x4A, top_g = 0x9D, top_b = 0xE4;
constexpr unsigned bottom_r = 0x24, bottom_g = 0x74, bottom_b = 0xC0;

} // namespace

image::Pixels draw_launcher_icon(int side) {
    const double s = side;
    // The tile is inset by 1/32 of the side all round, with corners of 22 % of the side; at side
    // 32 it spans 1..31 with radius 7.04.
    const RoundedRect tile{s / 32, s / 32, s - s / 32, s - s / 32, s * 0.22};

    // The grid: two cells and a gap across, centred, every edge on a whole pixel.
    const int cell = static_cast<int>(std::lround(s * 0.25));
    int gap = std::max(1, static_cast<int>(std::lround(s * 0.125)));
    // The gap grows by one when the space left is odd, so that pad is whole and both margins
    // match. At side 20: cell 5, gap lround(2.5) = 3, 20 - 10 - 3 = 7 is odd, so gap 4 and pad 3.
    if ((side - 2 * cell - gap) % 2 != 0) ++gap;
    const int pad = (side - 2 * cell - gap) / 2;
    // Below 24 pixels the cells are nearly square, since a proportional radius would eat most of a
    // 4- or 5-pixel cell.
    const double cell_radius = side < 24 ? 0.5 : cell * 0.22;
    std::vector<RoundedRect> cells;
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column) {
            // pad, cell and gap are integers, so every cell edge lies on a pixel boundary.
            const double left = pad + column * (cell + gap), top = pad + row * (cell + gap);
            cells.push_back({left, top, left + cell, top + cell, cell_radius});
        }

    // Every pixel starts as 0, and pixels the tile does not touch keep that value through the
    // continue below.
    image::Pixels p{side, side, std::vector<std::uint32_t>(static_cast<std::size_t>(side) * side, 0)};
    for (int y = 0; y < side; ++y) {
        // t is taken at the row's centre, so the gradient runs from near top_* in the first row to
        // near bottom_* in the last.
        const double t = (y + 0.5) / s;
        const unsigned r = mix(top_r, bottom_r, t), g = mix(top_g, bottom_g, t), b = mix(top_b, bottom_b, t);
        for (int x = 0; x < side; ++x) {
            const double ground = coverage(tile, x, y);
            if (ground <= 0) continue;
            double white = 0;
            // The maximum, not the sum, since the cells never overlap (the gap is at least 1).
            for (const RoundedRect& c : cells)
                white = std::max(white, coverage(c, x, y));
            // The colour is the row's blue moved toward white by cell coverage; alpha is the tile
            // coverage scaled to 0..255, so the tile's rim is anti-aliased.
            p.argb[static_cast<std::size_t>(y) * side + x] =
                image::make_argb(mix(r, 255, white), mix(g, 255, white), mix(b, 255, white),
                                 static_cast<unsigned>(std::lround(ground * 255)));
        }
    }
    return p;
}

std::string encode_launcher_icon() {
    // An icon file's header is 6 bytes and each directory entry 16 bytes.
    constexpr std::size_t header_size = 6, entry_size = 16;
    std::vector<std::string> images;
    for (int side : sides) {
        const image::Pixels picture = draw_launcher_icon(side);
        if (side > 64) {
            images.push_back(image::encode_png(picture));
        } else {
            // The 22 bytes of header and entry are dropped, leaving only the bitmap data; a result
            // no longer than that counts as a failed image.
            const std::string single = image::encode_ico32(picture);
            if (single.size() > header_size + entry_size)
                images.push_back(single.substr(header_size + entry_size));
            else
                images.emplace_back();
        }
        // One failed size makes the whole file empty, which make_icon reports.
        if (images.back().empty()) return {};
    }

    // Writes `value` little-endian into `bytes` bytes starting at `at`.
    auto put = [](std::string& out, std::size_t at, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    // Zero-filled, so the reserved fields and the colour count stay 0.
    std::string out(header_size + entry_size * sides.size(), '\0');
    // Type 1 at offset 2 marks an icon rather than a cursor.
    put(out, 2, 1, 2); // an icon
    put(out, 4, static_cast<std::uint32_t>(sides.size()), 2);
    for (std::size_t i = 0; i < sides.size(); ++i) {
        const std::size_t entry = header_size + entry_size * i;
        // Width and height are one byte each, and 256 & 0xFF is 0.
        out[entry] = out[entry + 1] = static_cast<char>(sides[i] & 0xFF); // 256 is written as 0
        put(out, entry + 4, 1, 2);                                        // planes
        put(out, entry + 6, 32, 2);                                       // bits per pixel
        put(out, entry + 8, static_cast<std::uint32_t>(images[i].size()), 4);
        // Images are appended in the order of the directory, so each one's offset is the length
        // written so far; the first starts at 6 + 16 * 8 = 134.
        put(out, entry + 12, static_cast<std::uint32_t>(out.size()), 4);
        out += images[i];
    }
    return out;
}

} // namespace korvane::icon
