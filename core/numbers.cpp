/*
 * Implements the launcher's number conversions and spells out each edge case the C library leaves
 * undefined: overflowing digit strings, zero divisors, NaN, and doubles or long longs outside the
 * int range.
 */
#include "core/numbers.h"

#include <climits>
#include <cmath>

namespace korvane {

namespace {

bool is_c_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

int to_int(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && is_c_space(s[i])) {
        ++i;
    }
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    // Accumulated as a magnitude that stops growing once it passes the int range, so any
    // number of digits is safe.
    const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
    long long magnitude = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        magnitude = magnitude * 10 + (s[i] - '0');
        // Clamping at each digit keeps magnitude small, so "99999999999" stops at 2147483647.
        if (magnitude > limit) {
            magnitude = limit;
        }
    }
    // For a negative number the limit is 2147483648, so "-99999999999" returns exactly INT_MIN.
    return static_cast<int>(negative ? -magnitude : magnitude);
}

std::string to_text(long long n) {
    return std::to_string(n);
}

double real_mod(double a, double b) {
    if (b == 0.0) {
        return 0.0;
    }
    return std::fmod(a, b);
}

int truncate_toward_zero(double x) {
    if (std::isnan(x)) {
        return 0;
    }
    // The range is checked in double before the cast, since converting an out-of-range double to
    // int is undefined.
    if (x >= static_cast<double>(INT_MAX)) {
        return INT_MAX;
    }
    if (x <= static_cast<double>(INT_MIN)) {
        return INT_MIN;
    }
    return static_cast<int>(x);
}

std::uint32_t rgb(int r, int g, int b) {
    // Masking before shifting keeps an out-of-range part from spilling into the next byte: 300
    // gives 44 and -1 gives 0xFF.
    auto byte = [](int v) { return static_cast<std::uint32_t>(v) & 0xFFu; };
    return byte(r) | (byte(g) << 8) | (byte(b) << 16);
}

int clamp_to_int(long long n) {
    return n < INT_MIN ? INT_MIN : n > INT_MAX ? INT_MAX : static_cast<int>(n);
}

} // namespace korvane
