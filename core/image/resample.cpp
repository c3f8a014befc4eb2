/*
 * Scales premultiplied 32-bit pixels in two passes, first horizontal into a float buffer and then
 * vertical out of it, each driven by per-pixel Taps lists that taps_for builds once per axis.
 * resample first checks whether both axes shrink by a whole power-of-two factor and, if so,
 * averages blocks in integers; otherwise resample_weighted runs. premultiplied prepares
 * straight-alpha pixels for either path, and fitted_extent picks a destination size within side
 * and pixel limits.
 */
#include "core/image/resample.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace korvane::image {
namespace {

// How the source pixels of one axis feed one destination pixel.
struct Taps {
    // Index of the first source pixel used; weights[k] applies to source pixel first + k.
    int first = 0;
    std::vector<float> weights;
};

// Shrinking averages every source pixel by the share of it the destination pixel covers;
// growing interpolates linearly between the two nearest source pixels.
std::vector<Taps> taps_for(int source, int destination) {
    std::vector<Taps> all(destination);
    const double scale = static_cast<double>(source) / destination;
    for (int d = 0; d < destination; ++d) {
        Taps& t = all[d];
        if (scale >= 1) {
            // Shrink: destination pixel d covers source range [d*scale, (d+1)*scale), and each
            // touched source pixel weighs its covered length over scale, so the weights sum to 1.
            // For 5 to 2 (scale 2.5), pixel 0 gets 0.4, 0.4 and 0.2 from sources 0 to 2.
            const double lo = d * scale, hi = (d + 1) * scale;
            t.first = static_cast<int>(lo);
            const int end = std::min(source, static_cast<int>(std::ceil(hi)));
            for (int s = t.first; s < end; ++s) {
                const double overlap = std::min<double>(s + 1, hi) - std::max<double>(s, lo);
                t.weights.push_back(static_cast<float>(overlap / scale));
            }
        } else {
            // Grow: the destination centre mapped into source coordinates, clamped so edge pixels
            // repeat. For 2 to 4 (scale 0.5), d = 1 maps to 0.25, giving weights 0.75 and 0.25; d
            // = 3 clamps to 1.0 and keeps a single weight.
            const double centre = std::clamp((d + 0.5) * scale - 0.5, 0.0, source - 1.0);
            t.first = static_cast<int>(centre);
            const float f = static_cast<float>(centre - t.first);
            t.weights.push_back(1 - f);
            if (t.first + 1 < source) t.weights.push_back(f);
        }
    }
    return all;
}

bool is_power_of_two(int n) {
    return n > 0 && (n & (n - 1)) == 0;
}

int log2_of(int power_of_two) {
    int shift = 0;
    // Counts up until 1 << shift reaches the value, so the result is exact only for powers of two,
    // which shrinks_by_blocks ensures.
    while ((1 << shift) < power_of_two)
        ++shift;
    return shift;
}

// Blocks up to this many pixels: their sums stay exact in a float's 24 bits.
constexpr int max_block_pixels = 1 << 16;

// Whether each destination pixel is the mean of a whole block of source pixels, the block's
// sides being powers of two. The general way's weights are then one over a power of two, and
// every sum it makes is exact, so the mean rounded half up is what it gives.
bool shrinks_by_blocks(int sw, int sh, int dw, int dh) {
    if (dw <= 0 || dh <= 0 || sw % dw != 0 || sh % dh != 0) return false;
    const int across = sw / dw, down = sh / dh;
    return is_power_of_two(across) && is_power_of_two(down) && across * down <= max_block_pixels;
}

void shrink_by_blocks(const std::uint32_t* source, int sw, int sh, std::uint32_t* out, int dw, int dh) {
    const int across = sw / dw, down = sh / dh;
    const int shift = log2_of(across * down);
    // Adding half before the shift rounds the mean half up: a 2 x 2 block summing to 7 gives (7 +
    // 2) >> 2 = 2. Same-size input makes both zero, so pixels pass through with colour capped at
    // alpha.
    const std::uint32_t half = (1u << shift) >> 1;
    std::vector<std::uint32_t> sums(static_cast<std::size_t>(dw) * 4);
    for (int y = 0; y < dh; ++y) {
        std::fill(sums.begin(), sums.end(), 0u);
        for (int row = y * down; row < (y + 1) * down; ++row) {
            const std::uint32_t* line = source + static_cast<std::size_t>(row) * sw;
            for (int x = 0; x < dw; ++x) {
                const std::uint32_t* block = line + static_cast<std::size_t>(x) * across;
                std::uint32_t blue = 0, green = 0, red = 0, alpha = 0;
                for (int k = 0; k < across; ++k) {
                    const std::uint32_t p = block[k];
                    blue += p & 0xFF;
                    green += (p >> 8) & 0xFF;
                    red += (p >> 16) & 0xFF;
                    alpha += p >> 24;
                }
                std::uint32_t* sum = &sums[static_cast<std::size_t>(x) * 4];
                sum[0] += blue;
                sum[1] += green;
                sum[2] += red;
                sum[3] += alpha;
            }
        }
        for (int x = 0; x < dw; ++x) {
            const std::uint32_t* sum = &sums[static_cast<std::size_t>(x) * 4];
            const std::uint32_t alpha = (sum[3] + half) >> shift;
            std::uint32_t value = alpha << 24;
            for (int c = 0; c < 3; ++c) // a premultiplied channel never exceeds its alpha
                value |= std::min((sum[c] + half) >> shift, alpha) << (8 * c);
            out[static_cast<std::size_t>(y) * dw + x] = value;
        }
    }
}

} // namespace

std::uint32_t premultiplied(std::uint32_t argb) {
    const unsigned a = alpha_of(argb);
    // Opaque pixels are returned as they are; otherwise (c * a + 127) / 255 rounds to nearest, so
    // red 255 at alpha 128 becomes 128, and alpha 0 zeroes every colour.
    if (a == 255) return argb;
    auto scale = [a](unsigned c) { return (c * a + 127) / 255; };
    return make_argb(scale(red_of(argb)), scale(green_of(argb)), scale(blue_of(argb)), a);
}

void resample(const std::uint32_t* source, int sw, int sh, std::uint32_t* out, int dw, int dh) {
    if (shrinks_by_blocks(sw, sh, dw, dh))
        shrink_by_blocks(source, sw, sh, out, dw, dh);
    else
        resample_weighted(source, sw, sh, out, dw, dh);
}

void resample_weighted(const std::uint32_t* source, int sw, int sh, std::uint32_t* out, int dw, int dh) {
    const std::vector<Taps> across = taps_for(sw, dw), down = taps_for(sh, dh);
    // Every source row narrowed to dw pixels, four floats each, in the byte order of the word
    // (blue first, alpha last), so the vertical pass reads only this buffer.
    std::vector<float> rows(static_cast<std::size_t>(dw) * sh * 4);
    for (int y = 0; y < sh; ++y) {
        const std::uint32_t* line = source + static_cast<std::size_t>(y) * sw;
        for (int x = 0; x < dw; ++x) {
            float acc[4] = {0, 0, 0, 0};
            const Taps& t = across[x];
            for (std::size_t k = 0; k < t.weights.size(); ++k) {
                const std::uint32_t p = line[t.first + k];
                for (int c = 0; c < 4; ++c)
                    acc[c] += t.weights[k] * ((p >> (8 * c)) & 0xFF);
            }
            std::copy(acc, acc + 4, &rows[(static_cast<std::size_t>(y) * dw + x) * 4]);
        }
    }
    for (int y = 0; y < dh; ++y) {
        const Taps& t = down[y];
        for (int x = 0; x < dw; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (std::size_t k = 0; k < t.weights.size(); ++k) {
                const float* p = &rows[(static_cast<std::size_t>(t.first + k) * dw + x) * 4];
                for (int c = 0; c < 4; ++c)
                    acc[c] += t.weights[k] * p[c];
            }
            // Alpha is rounded and clamped first, because each colour channel is then capped at
            // it.
            const unsigned alpha = static_cast<unsigned>(std::clamp(acc[3] + 0.5f, 0.0f, 255.0f));
            std::uint32_t value = alpha << 24;
            for (int c = 0; c < 3; ++c) {
                // a premultiplied channel never exceeds its alpha
                const unsigned v =
                    static_cast<unsigned>(std::clamp(acc[c] + 0.5f, 0.0f, static_cast<float>(alpha)));
                value |= v << (8 * c);
            }
            out[static_cast<std::size_t>(y) * dw + x] = value;
        }
    }
}

Extent fitted_extent(int width, int height, int max_side, std::int64_t max_pixels) {
    const int longer = std::max(width, height);
    double scale = 1;
    if (longer > max_side) scale = static_cast<double>(max_side) / longer;
    // Area after the side limit; if it still exceeds max_pixels, the scale shrinks by the square
    // root so both sides share the cut: 1000 x 1000 with max_pixels 250000 becomes 500 x 500.
    const double area = static_cast<double>(width) * height * scale * scale;
    if (area > static_cast<double>(max_pixels)) scale *= std::sqrt(static_cast<double>(max_pixels) / area);
    // A picture already within both limits keeps its size; this never enlarges.
    if (scale >= 1) return {width, height};
    // Rounded down, so the limits hold after rounding.
    return {std::max(1, static_cast<int>(width * scale + 1e-9)),
            std::max(1, static_cast<int>(height * scale + 1e-9))};
}

} // namespace korvane::image
