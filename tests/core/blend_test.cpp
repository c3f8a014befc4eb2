/*
 * Checks the picture-over-drawing byte blend against a reference computed in double precision. All
 * 65536 byte pairs go through blend_byte, then the same pairs packed into pixels go through every
 * BlendWay of blend_pixels_by. blend_images is checked too, including the empty result it gives
 * when sizes differ.
 */
#include "core/image/blend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace korvane::image {
namespace {

// The blend as the picture composite defines it: double-precision arithmetic on the two
// single-precision factors.
unsigned blend_by_definition(unsigned p, unsigned d) {
    const float a = 0.6f;
    const float b = 1.0f - a;
    // Each float factor is widened to double before multiplying, trunc drops the fraction, and &
    // 0xFF keeps one byte. For example, 255 over 255 sums to just above 255 and stays 255.
    return static_cast<unsigned>(std::trunc(p * static_cast<double>(a) + d * static_cast<double>(b))) & 0xFF;
}

TEST(Blend, EveryPairOfBytesMatchesTheDefinitionWholeRowsIncluded) {
    EXPECT_EQ(1.0f - 0.6f, 0.39999998f);
    EXPECT_EQ(blend_byte(0, 5), 1u); // 0 * 0.6 + 5 * 0.39999998 = 1.9999999
    std::vector<std::uint32_t> picture, drawing;
    for (unsigned p = 0; p < 256; ++p) {
        for (unsigned d = 0; d < 256; ++d) {
            ASSERT_EQ(blend_byte(p, d), blend_by_definition(p, d)) << p << " over " << d;
            // each pair in each channel, with different pairs in the other channels
            picture.push_back(make_argb(p, 255 - p, d, 7));
            drawing.push_back(make_argb(d, p, 255 - d, 200));
        }
    }
    picture.push_back(make_argb(0, 0, 0)); // a count that is not a multiple of the block
    drawing.push_back(make_argb(5, 5, 5));
    // Each way blends 65537 pixels, the last one left over after whole blocks.
    for (BlendWay way : blend_ways()) {
        std::vector<std::uint32_t> out(picture.size());
        blend_pixels_by(way, picture.data(), drawing.data(), out.data(), out.size());
        for (std::size_t i = 0; i < out.size(); ++i) {
            const std::uint32_t p = picture[i], d = drawing[i];
            const std::uint32_t expected = make_argb(blend_by_definition(red_of(p), red_of(d)),
                                                     blend_by_definition(green_of(p), green_of(d)),
                                                     blend_by_definition(blue_of(p), blue_of(d)));
            ASSERT_EQ(out[i], expected) << "pixel " << i << " way " << static_cast<int>(way);
        }
        // The extra pixel, 0 over 5, gives 1 in every channel, as blend_byte(0, 5) does.
        EXPECT_EQ(out.back(), make_argb(1, 1, 1));
    }
}

TEST(Blend, ImagesOfDifferentSizesGiveNothing) {
    Pixels picture{2, 1, {make_argb(200, 0, 0), make_argb(0, 0, 0)}};
    Pixels drawing{2, 1, {make_argb(100, 0, 0), make_argb(255, 255, 255)}};
    Pixels blended = blend_images(picture, drawing);
    ASSERT_EQ(blended.width, 2);
    // 200 over 100 gives about 120.0000048 + 39.999998 = 160.0000028, truncated to 160.
    EXPECT_EQ(blended.at(0, 0), make_argb(160, 0, 0));
    EXPECT_EQ(blended.at(1, 0), make_argb(101, 101, 101)); // 255 * 0.39999998 = 101.99999
    // Changing the drawing's width alone is enough for the sizes to differ.
    drawing.width = 1;
    EXPECT_TRUE(blend_images(picture, drawing).argb.empty());
}

} // namespace
} // namespace korvane::image
