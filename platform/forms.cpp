#include "platform/forms.h"

#include "core/numbers.h"

namespace korvane {

namespace {

// The length between two scaled edges; a length that had pixels keeps at least one.
int scaled_length(int from, int to, int length) {
    const long long scaled = static_cast<long long>(to) - from;
    return clamp_to_int(length > 0 && scaled < 1 ? 1 : scaled);
}

} // namespace

Rect form_rect_on_screen(const DisplayScale& scale, const Rect& r) {
    const int left = scale.scaled(r.x), top = scale.scaled(r.y);
    const int right = scale.scaled(static_cast<long long>(r.x) + r.width);
    const int bottom = scale.scaled(static_cast<long long>(r.y) + r.height);
    return {left, top, scaled_length(left, right, r.width), scaled_length(top, bottom, r.height)};
}

} // namespace korvane
