#include "core/display_scale.h"

#include <algorithm>

#include "core/numbers.h"

namespace korvane {

namespace {

// n * num / den rounded to nearest, halves away from zero; den > 0. The values come from
// 32-bit measures and DPIs, so the product stays far inside 64 bits.
long long rounded_ratio(long long n, long long num, long long den) {
    const long long p = n * num;
    return p >= 0 ? (p + den / 2) / den : -((-p + den / 2) / den);
}

long long held(int dpi) {
    return std::clamp(dpi, 1, max_dpi);
}

} // namespace

int DisplayScale::scaled(long long v) const {
    const long long s = rounded_ratio(v, held(dpi), standard_dpi);
    return clamp_to_int(v > 0 && s < 1 ? 1 : s);
}

int DisplayScale::unscaled(long long v) const {
    const long long s = rounded_ratio(v, standard_dpi, held(dpi));
    return clamp_to_int(v > 0 && s < 1 ? 1 : s);
}

DisplayScale display_scale_for(int dpi) {
    return {dpi > 0 ? std::min(dpi, max_dpi) : standard_dpi};
}

} // namespace korvane
