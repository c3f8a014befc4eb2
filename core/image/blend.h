#pragma once
// Mixing a background picture into a drawn frame: every colour byte of the result is
// trunc(p * a + d * b) in double precision, where p is the picture's byte, d the drawing's,
// a is 0.6 held in single precision and b = 1 - a rounded to single precision (0.39999998).
//
// Both factors are multiples of 2^-24 (a = 10066330 / 2^24, b = 6710886 / 2^24, a + b = 1),
// so the double-precision sum is exact and its integer part is the same as
// (p * 10066330 + d * 6710886) >> 24 in 32-bit integers. The blend works on whole rows with
// that integer form: no floating point per pixel.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/image/pixels.h"

namespace korvane::image {

// The result byte for a picture byte p over a drawn byte d (each 0..255): 0 over 5 gives 1.
constexpr unsigned blend_byte(unsigned p, unsigned d) {
    return (p * 10066330u + d * 6710886u) >> 24;
}

// out[i] = the blend of picture[i] over drawing[i], byte by byte for red, green and blue; the
// result is opaque. `out` may be the same array as either input.
void blend_pixels(const std::uint32_t* picture, const std::uint32_t* drawing, std::uint32_t* out,
                  std::size_t count);

// The ways this build and processor can blend, the fastest last (the result is the same).
enum class BlendWay { plain, sse2, avx2 };
std::vector<BlendWay> blend_ways();
void blend_pixels_by(BlendWay way, const std::uint32_t* picture, const std::uint32_t* drawing,
                     std::uint32_t* out, std::size_t count);

// The blend of two pictures of the same size; empty when their sizes differ.
Pixels blend_images(const Pixels& picture, const Pixels& drawing);

} // namespace korvane::image
