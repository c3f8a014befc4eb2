#include "window/composite.h"

#include <gtest/gtest.h>

using namespace korvane;

namespace {

TEST(BackgroundCrop, EachShapeOfWindowAndPicture) {
    struct Case {
        const char* what;
        int W, H, iw, ih;
        Crop expected;
    } cases[] = {
        // r = 300 / 480 = 0.625: a crop as wide as the picture is high, from near the top
        {"landscape on landscape", 480, 300, 1000, 400, {300, 18, 400, 250}},
        // r = 300 / 480: the full width of the picture, centred up and down
        {"portrait on landscape", 480, 300, 400, 1000, {0, 375, 400, 250}},
        // r = 240 / 400 = 0.6: a crop as high as the picture is wide, from near the left
        {"portrait on portrait", 240, 400, 500, 1200, {25, 350, 300, 500}},
        // r = 0.6: the full height, centred across
        {"landscape on portrait", 240, 400, 1000, 500, {350, 0, 300, 500}},
        // equal sides count as landscape
        {"square picture on landscape", 480, 300, 800, 800, {0, 37, 800, 500}},
        {"square picture on portrait", 240, 400, 800, 800, {160, 0, 480, 800}},
        {"square window, landscape picture", 300, 300, 900, 600, {150, 0, 600, 600}},
        {"square window, portrait picture", 300, 300, 600, 900, {0, 150, 600, 600}},
        // a picture a pixel high leaves at least one pixel to stretch, never a zero divisor
        {"thin picture", 480, 300, 2000, 1, {999, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Crop crop = background_crop(c.W, c.H, c.iw, c.ih);
        EXPECT_EQ(crop.x, c.expected.x);
        EXPECT_EQ(crop.y, c.expected.y);
        EXPECT_EQ(crop.width, c.expected.width);
        EXPECT_EQ(crop.height, c.expected.height);
    }
}

TEST(BackgroundCrop, ThePictureIsPlacedSoThatTheCropFillsTheSurface) {
    // crop 400 x 250 from (300, 18): scale 480 / 400 = 1.2 across and 300 / 250 = 1.2 down
    const Placement at = background_placement(480, 300, 1000, 400);
    EXPECT_EQ(at.x, -360);
    EXPECT_EQ(at.y, -21);
    EXPECT_EQ(at.width, 1200);
    EXPECT_EQ(at.height, 480);
}

} // namespace
