#include "appearance/display_scale.h"

#include <gtest/gtest.h>

#include <climits>

using namespace korvane;

namespace {

struct ScaleCase {
    int dpi;
    long long measure;
    int scaled;
};

// Rounded to nearest with halves away from zero on both sides of zero; a positive measure
// keeps at least one pixel.
TEST(DisplayScale, ScalesA96DpiMeasureRoundedToNearest) {
    const ScaleCase cases[] = {
        {96, 7, 7},    {96, 0, 0},  {120, 7, 9}, {144, 7, 11}, {144, -7, -11}, {144, 2, 3},    {192, 64, 128},
        {240, 26, 65}, {144, 1, 2}, {24, 1, 1},  {24, 2, 1},   {24, -1, 0},    {480, 20, 100},
    };
    for (const ScaleCase& c : cases)
        EXPECT_EQ(DisplayScale{c.dpi}.scaled(c.measure), c.scaled) << c.dpi << " dpi, " << c.measure;
}

// A cell as wide as the largest label length asks (7 pixels a character) at 500 % and at the
// highest DPI held: no overflow, the int limit.
TEST(DisplayScale, HugeMeasuresStopAtTheIntLimit) {
    const long long widest_cell = 7LL * INT_MAX + 70;
    EXPECT_EQ(DisplayScale{480}.scaled(widest_cell), INT_MAX);
    EXPECT_EQ(display_scale_for(INT_MAX).scaled(widest_cell), INT_MAX);
    EXPECT_EQ(DisplayScale{480}.scaled(-widest_cell), INT_MIN);
    EXPECT_EQ(DisplayScale{480}.scaled(INT_MAX / 5), INT_MAX / 5 * 5);
}

TEST(DisplayScale, StoredSizesGoBackToTheir96DpiMeasure) {
    for (const int dpi : {96, 120, 144, 168, 192, 480})
        for (const int size : {1, 26, 318, 400, 1277})
            EXPECT_EQ(DisplayScale{dpi}.unscaled(DisplayScale{dpi}.scaled(size)), size)
                << dpi << " dpi, " << size;
    EXPECT_EQ(DisplayScale{144}.unscaled(600), 400);
}

TEST(DisplayScale, TheSystemsDpiIsTakenWithinReason) {
    EXPECT_EQ(display_scale_for(144).dpi, 144);
    EXPECT_EQ(display_scale_for(0).dpi, standard_dpi);
    EXPECT_EQ(display_scale_for(-5).dpi, standard_dpi);
    EXPECT_EQ(display_scale_for(100000).dpi, max_dpi);
}

} // namespace
