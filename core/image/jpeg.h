#pragma once
// JPEG pictures through libjpeg, from and to memory.
#include <optional>
#include <string>
#include <string_view>

#include "core/image/pixels.h"

namespace korvane::image {

// Decodes a baseline or progressive JPEG file (grey, colour, CMYK) to opaque pixels. Empty
// when the data is not a JPEG file, is damaged, ends before the last row, has an absurd
// number of progressive scans, or claims dimensions beyond the decoders' limits. Errors of
// the library never end the process and never print.
std::optional<Pixels> decode_jpeg(std::string_view file_bytes);

// The picture (alpha dropped) as a colour JPEG file at quality 1..100; empty on failure.
// Tests and benchmarks make their inputs with it.
std::string encode_jpeg(const Pixels& picture, int quality = 90);

} // namespace korvane::image
