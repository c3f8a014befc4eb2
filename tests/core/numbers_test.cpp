/*
 * Tests the number helpers: to_int reads leading digits as atoi does and clamps the result to the
 * 32-bit range, to_text writes decimals, real_mod keeps the sign of the dividend,
 * truncate_toward_zero clamps and maps NaN to 0, and rgb packs three bytes.
 */
#include "core/numbers.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

namespace korvane {
namespace {

// "1e5" stops at 'e' and gives 1. "2147483648" is one above INT_MAX and clamps to it. The long run
// of zeros before 1 must not count as overflow, because only significant digits push the value up.
TEST(NumbersToInt, ReadsLikeAtoiAndClampsTo32Bits) {
    const struct {
        std::string text;
        int expected;
    } cases[] = {
        {"", 0},
        {"abc", 0},
        {"42", 42},
        {" -12abc", -12},
        {"+7", 7},
        {"\t\n\v\f\r 5", 5},
        {"007", 7},
        {"12 34", 12},
        {"1e5", 1},
        {"- 5", 0},
        {"+-5", 0},
        {"-", 0},
        {"３", 0}, // full-width digits are not digits
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-2147483649", INT_MIN},
        {"99999999999", INT_MAX},
        {"-99999999999999999999999999", INT_MIN},
        {"0000000000000000000000000001", 1},
    };
    for (const auto& c : cases) {
        // Shows the text being read in any failure message.
        SCOPED_TRACE("to_int(\"" + c.text + "\")");
        EXPECT_EQ(to_int(c.text), c.expected);
    }
}

TEST(NumbersToText, WritesPlainDecimals) {
    EXPECT_EQ(to_text(0), "0");
    EXPECT_EQ(to_text(-5), "-5");
    EXPECT_EQ(to_text(1234567890123LL), "1234567890123");
    // The expected digits are 9223372036854775808, one more than LLONG_MAX, so this magnitude has
    // no positive long long.
    EXPECT_EQ(to_text(LLONG_MIN), "-9223372036854775808");
}

TEST(NumbersRealMod, KeepsTheSignOfTheDividend) {
    EXPECT_DOUBLE_EQ(real_mod(7.5, 2), 1.5);
    // -7.5 divided by 2 truncates to -3 with a remainder of -1.5; the sign follows the dividend,
    // not the divisor.
    EXPECT_DOUBLE_EQ(real_mod(-7.5, 2), -1.5);
    EXPECT_DOUBLE_EQ(real_mod(7.5, -2), 1.5);
    EXPECT_DOUBLE_EQ(real_mod(6, 3), 0);
    // A zero divisor yields 0 rather than NaN.
    EXPECT_DOUBLE_EQ(real_mod(5, 0), 0);
}

TEST(NumbersTruncate, TowardZeroWithinIntRange) {
    EXPECT_EQ(truncate_toward_zero(2.9), 2);
    EXPECT_EQ(truncate_toward_zero(-2.9), -2);
    EXPECT_EQ(truncate_toward_zero(-0.5), 0);
    // Truncating 2147483647.5 gives exactly INT_MAX; larger values clamp to INT_MAX and NaN
    // becomes 0.
    EXPECT_EQ(truncate_toward_zero(2147483647.5), INT_MAX);
    EXPECT_EQ(truncate_toward_zero(1e20), INT_MAX);
    EXPECT_EQ(truncate_toward_zero(-1e20), INT_MIN);
    EXPECT_EQ(truncate_toward_zero(std::nan("")), 0);
}

TEST(NumbersRgb, PutsRedInTheLowByte) {
    // Red goes to the low byte, green to the middle byte and blue to the high byte, so (0xFF,
    // 0x88, 0) becomes 0x0088FF.
    EXPECT_EQ(rgb(0xFF, 0x88, 0x00), 0x0088FFu);
    EXPECT_EQ(rgb(1, 2, 3), 0x030201u);
    EXPECT_EQ(rgb(255, 255, 255), 0xFFFFFFu);
    // 257 masks to 0x01 and -1 masks to 0xFF.
    EXPECT_EQ(rgb(256 + 1, -1, 0), 0x00FF01u); // each part masked to a byte
}

} // namespace
} // namespace korvane
