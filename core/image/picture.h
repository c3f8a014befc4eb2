#pragma once
// Pictures of any of the launcher's three formats, and the conversion of a chosen picture
// to the 24-bit BMP file the launcher keeps.
#include <optional>
#include <string>
#include <string_view>

#include "core/image/bmp.h"
#include "core/image/pixels.h"

namespace korvane::image {

enum class PictureFormat { unknown, bmp, png, jpeg };

// The format by the file's first bytes, whatever its name says.
PictureFormat sniff_picture_format(std::string_view bytes);

// Decodes a BMP, PNG or JPEG file; empty when the format is none of these or decoding fails.
std::optional<Pixels> decode_picture(std::string_view bytes, std::int64_t max_pixels = max_picture_pixels);

// The picture as a 24-bit BMP file (see encode_bmp24: transparency is flattened over white).
std::optional<std::string> convert_picture_to_bmp24(std::string_view bytes);

} // namespace korvane::image
