#pragma once
// Number conversions of the launcher. Stored numbers (settings, item fields, reminder times)
// are decimal texts of 32-bit integers.
#include <cstdint>
#include <string>
#include <string_view>

namespace korvane {

// Text to integer as C's atoi reads it: leading white space (blank, \t, \n, \v, \f, \r), an
// optional sign, then decimal digits up to the first non-digit; no digits give 0. Unlike
// atoi, whose result is undefined there, a value beyond the 32-bit range is clamped to
// INT_MAX or INT_MIN: the launcher's stored numbers are 32-bit.
int to_int(std::string_view s);

// Decimal text, "-" for negatives, no leading zeros.
std::string to_text(long long n);

// Remainder of a / b with the sign of a (as fmod): real_mod(-7.5, 2) is -1.5. A zero
// divisor gives 0 rather than NaN, so no NaN ever reaches a pixel coordinate.
double real_mod(double a, double b);

// x truncated toward zero, clamped to the int range; NaN gives 0.
int truncate_toward_zero(double x);

// n clamped to the int range: geometry is worked out in 64 bits and stored in ints.
int clamp_to_int(long long n);

// COLORREF of three colour bytes: red in the low byte, then green, then blue. Each argument
// is reduced to its low 8 bits, as the Windows RGB macro does.
std::uint32_t rgb(int r, int g, int b);

} // namespace korvane
