#include "core/image/blend.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define KORVANE_BLEND_SSE2 1
#endif
// With GCC and Clang on x86 the same arithmetic runs twice as wide where the processor has
// AVX2, chosen when the program runs.
#if KORVANE_BLEND_SSE2 && defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define KORVANE_BLEND_AVX2 1
#endif

namespace korvane::image {
namespace {

constexpr std::uint32_t opaque = 0xFF000000u;

std::uint32_t blend_pixel(std::uint32_t p, std::uint32_t d) {
    std::uint32_t out = opaque;
    for (int shift = 0; shift < 24; shift += 8)
        out |= blend_byte((p >> shift) & 0xFF, (d >> shift) & 0xFF) << shift;
    return out;
}

#if KORVANE_BLEND_SSE2
// Eight bytes at a time in 16-bit lanes. With n = 6p + 4d (at most 2550) the exact result is
// n / 10 rounded down, less one when n is a multiple of 10 and p < d: a is a little above
// 0.6 and b a little below 0.4, and the difference, at most 255 * 2^-22, only matters when
// the sum lands on a whole number. Both at once: (n - [p < d]) / 10 rounded down, since
// taking one away changes the quotient only for a multiple of 10. For every such n below
// 2560, n / 10 rounded down is (n * 6554) >> 16.
__m128i blend_lanes(__m128i p, __m128i d) {
    __m128i n = _mm_add_epi16(_mm_mullo_epi16(p, _mm_set1_epi16(6)), _mm_slli_epi16(d, 2));
    n = _mm_add_epi16(n, _mm_cmpgt_epi16(d, p)); // the comparison is -1 where p < d
    return _mm_mulhi_epu16(n, _mm_set1_epi16(6554));
}

__m128i blend_block(__m128i p, __m128i d) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i low = blend_lanes(_mm_unpacklo_epi8(p, zero), _mm_unpacklo_epi8(d, zero));
    const __m128i high = blend_lanes(_mm_unpackhi_epi8(p, zero), _mm_unpackhi_epi8(d, zero));
    return _mm_or_si128(_mm_packus_epi16(low, high), _mm_set1_epi32(static_cast<int>(opaque)));
}
#endif

#if KORVANE_BLEND_AVX2
// n = 6p + 4d from the picture's and the drawing's bytes side by side, less one where p < d,
// then the quotient by 10 as in the narrow form.
__attribute__((target("avx2"))) __m256i blend_lanes_wide(__m256i side_by_side, __m256i below) {
    const __m256i n = _mm256_maddubs_epi16(side_by_side, _mm256_set1_epi16(0x0406)); // 6 for p, 4 for d
    return _mm256_mulhi_epu16(_mm256_sub_epi16(n, below), _mm256_set1_epi16(6554));
}

// The unpacking and packing work within each 128-bit half, so the pixels stay in place.
__attribute__((target("avx2"))) std::size_t blend_wide(const std::uint32_t* picture,
                                                       const std::uint32_t* drawing, std::uint32_t* out,
                                                       std::size_t count) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i one = _mm256_set1_epi8(1);
    const __m256i alpha = _mm256_set1_epi32(static_cast<int>(opaque));
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(picture + i));
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(drawing + i));
        const __m256i below = _mm256_min_epu8(_mm256_subs_epu8(d, p), one); // 1 where p < d
        const __m256i low = blend_lanes_wide(_mm256_unpacklo_epi8(p, d), _mm256_unpacklo_epi8(below, zero));
        const __m256i high = blend_lanes_wide(_mm256_unpackhi_epi8(p, d), _mm256_unpackhi_epi8(below, zero));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i),
                            _mm256_or_si256(_mm256_packus_epi16(low, high), alpha));
    }
    return i;
}

bool has_avx2() {
    static const bool available = __builtin_cpu_supports("avx2");
    return available;
}
#endif

} // namespace

std::vector<BlendWay> blend_ways() {
    std::vector<BlendWay> ways = {BlendWay::plain};
#if KORVANE_BLEND_SSE2
    ways.push_back(BlendWay::sse2);
#endif
#if KORVANE_BLEND_AVX2
    if (has_avx2()) ways.push_back(BlendWay::avx2);
#endif
    return ways;
}

void blend_pixels_by(BlendWay way, const std::uint32_t* picture, const std::uint32_t* drawing,
                     std::uint32_t* out, std::size_t count) {
    std::size_t i = 0;
#if KORVANE_BLEND_AVX2
    if (way == BlendWay::avx2) i = blend_wide(picture, drawing, out, count);
#endif
#if KORVANE_BLEND_SSE2
    if (way != BlendWay::plain) {
        for (; i + 4 <= count; i += 4) {
            const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(picture + i));
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(drawing + i));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), blend_block(p, d));
        }
    }
#endif
    for (; i < count; ++i)
        out[i] = blend_pixel(picture[i], drawing[i]);
}

void blend_pixels(const std::uint32_t* picture, const std::uint32_t* drawing, std::uint32_t* out,
                  std::size_t count) {
    static const BlendWay fastest = blend_ways().back();
    blend_pixels_by(fastest, picture, drawing, out, count);
}

Pixels blend_images(const Pixels& picture, const Pixels& drawing) {
    Pixels out;
    const std::size_t count =
        static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
    if (picture.width != drawing.width || picture.height != drawing.height || picture.argb.size() < count ||
        drawing.argb.size() < count)
        return out;
    out.width = picture.width;
    out.height = picture.height;
    out.argb.resize(count);
    blend_pixels(picture.argb.data(), drawing.argb.data(), out.argb.data(), count);
    return out;
}

} // namespace korvane::image
