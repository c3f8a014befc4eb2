#pragma once
// JPEG pictures through libjpeg, from and to memory.
#include <optional>
#include <string>
#include <string_view>

#include "core/image/pixels.h"

namespace korvane::image {

// Decodes a baseline or progressive JPEG file (grey, colour, CMYK; Huffman coding) to opaque
// pixels. Empty when the data is not a JPEG file, is damaged (libjpeg found corrupt data: a
// scan cut short or ended by a marker, a bad code or restart marker, scans out of order; only
// stray bytes between two segments are passed over), ends before the last row, is
// arithmetic-coded, holds too little data for the size it claims, has an absurd number of
// progressive scans or scans that would walk the picture too many times, needs more working
// memory than the decoder allows, or claims dimensions beyond the decoders' limits. These
// are refused before the picture is allocated wherever the header tells. Errors of the
// library never end the process and never print.
std::optional<Pixels> decode_jpeg(std::string_view file_bytes, std::int64_t max_pixels = max_picture_pixels);

// The picture (alpha dropped) as a colour JPEG file at quality 1..100; empty on failure.
// Tests and benchmarks make their inputs with it.
std::string encode_jpeg(const Pixels& picture, int quality = 90);

} // namespace korvane::image
