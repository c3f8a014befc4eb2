#include "core/image/resample.h"

#include <gtest/gtest.h>

namespace korvane::image {
namespace {

TEST(FittedExtent, ShrinksUntilBothLimitsHoldAndKeepsTheProportions) {
    struct Case {
        int width, height, max_side;
        std::int64_t max_pixels;
        Extent expected;
    };
    const Case cases[] = {
        {100, 50, 128, 1 << 20, {100, 50}}, // fits: kept as it is
        {256, 256, 48, 1 << 20, {48, 48}},  // an icon drawn at 48
        {8192, 4096, 4096, 8 << 20, {4096, 2048}},
        {4096, 8192, 4096, 8 << 20, {2048, 4096}},
        {16384, 16, 4096, 8 << 20, {4096, 4}}, // a thin strip by its longer side
        {4000, 4000, 4096, 4 << 20, {2048, 2048}},
        {5000, 1, 100, 1 << 20, {100, 1}}, // never thinner than a pixel
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const Extent got = fitted_extent(c.width, c.height, c.max_side, c.max_pixels);
        EXPECT_EQ(got.width, c.expected.width);
        EXPECT_EQ(got.height, c.expected.height);
        EXPECT_LE(static_cast<std::int64_t>(got.width) * got.height, c.max_pixels);
    }
}

TEST(Resample, ShrinkingAveragesAndKeepsAFlatColourExact) {
    // Two columns, black and white, halve into one grey; a flat picture stays that colour.
    const std::uint32_t black = make_argb(0, 0, 0), white = make_argb(255, 255, 255);
    const std::uint32_t pair[] = {black, white, black, white};
    std::uint32_t out[2] = {};
    resample(pair, 2, 2, out, 1, 2);
    EXPECT_EQ(red_of(out[0]), 128u);
    EXPECT_EQ(alpha_of(out[1]), 255u);

    std::vector<std::uint32_t> flat(300 * 200, make_argb(10, 200, 30));
    std::vector<std::uint32_t> small(7 * 5);
    resample(flat.data(), 300, 200, small.data(), 7, 5);
    for (std::uint32_t p : small)
        EXPECT_EQ(p, make_argb(10, 200, 30));
}

// Shrinks by powers of two take a shortcut; its values must be the general way's to the bit,
// translucent edges and ties between two steps included.
TEST(Resample, BlockShrinksGiveTheGeneralWaysValues) {
    struct Case {
        int sw, sh, dw, dh;
    };
    const Case cases[] = {
        {256, 256, 64, 64}, // a thumbnail drawn at the default icon size
        {128, 128, 64, 64}, // an icon at the same
        {256, 128, 64, 64}, // blocks of 4 x 2
        {64, 32, 64, 8},    // one axis kept
        {32, 32, 1, 1},     // a single block
        {2, 2, 1, 2},
    };
    std::uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sw) + "x" + std::to_string(c.sh) + " to " + std::to_string(c.dw) + "x" +
                     std::to_string(c.dh));
        std::vector<std::uint32_t> source(static_cast<std::size_t>(c.sw) * c.sh);
        for (std::uint32_t& p : source) {
            // Mostly opaque, some clear and some translucent, as icons are; values near
            // each other make halves between two steps frequent.
            const std::uint32_t r = next() >> 8;
            const unsigned alpha = r % 4 == 0 ? 0 : r % 4 == 1 ? (r >> 2) % 256 : 255;
            p = premultiplied(make_argb((r >> 4) % 4 + 100, (r >> 6) % 256, (r >> 14) % 2 * 255, alpha));
        }
        const std::size_t count = static_cast<std::size_t>(c.dw) * c.dh;
        std::vector<std::uint32_t> quick(count), general(count);
        resample(source.data(), c.sw, c.sh, quick.data(), c.dw, c.dh);
        resample_weighted(source.data(), c.sw, c.sh, general.data(), c.dw, c.dh);
        EXPECT_EQ(quick, general);
    }
}

} // namespace
} // namespace korvane::image
