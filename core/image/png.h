#pragma once
// PNG pictures through libpng's simplified interface, from and to memory.
#include <optional>
#include <string>
#include <string_view>

#include "core/image/pixels.h"

namespace korvane::image {

// Decodes a PNG file of any colour type and depth to 8-bit straight-alpha pixels (a
// transparent colour key becomes alpha). Empty when the data is not a PNG file, is damaged
// or cut short, or claims dimensions beyond the decoders' limits. A file whose compressed
// image data is too small to expand to the rows it claims (deflate expands data at most 1032
// times) is refused before the picture is allocated.
std::optional<Pixels> decode_png(std::string_view file_bytes, std::int64_t max_pixels = max_picture_pixels);

// The picture as an 8-bit RGBA PNG file; empty on failure. Tests and benchmarks make their
// inputs with it.
std::string encode_png(const Pixels& picture);

} // namespace korvane::image
