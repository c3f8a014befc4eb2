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

} // namespace
} // namespace korvane::image
