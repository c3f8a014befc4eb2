#pragma once
// BMP files: reading the kinds the launcher meets in pictures and icons, writing the one
// kind it stores (24 bits per pixel, uncompressed, bottom-up).
#include <optional>
#include <string>
#include <string_view>

#include "core/image/pixels.h"

namespace korvane::image {

// Decodes a whole BMP file ("BM", file header, bitmap header, palette, pixels): 1, 4 and 8
// bits with a palette, 16 and 32 bits as 5-5-5 / BGRX or with colour masks, 24 bits;
// bottom-up and top-down. Run-length compressed files are refused. A 32-bit file whose
// fourth bytes are all zero is opaque (old writers leave that byte zero). Empty when the
// data is not such a file, is cut short, or claims dimensions beyond the decoders' limits.
std::optional<Pixels> decode_bmp(std::string_view file_bytes, std::int64_t max_pixels = max_picture_pixels);

// The picture as a 24-bit uncompressed bottom-up BMP file: the 14-byte file header, the
// 40-byte bitmap header, then the rows, each padded to a multiple of 4 bytes. Pixels that
// are not opaque are composited over white, the launcher's canvas colour. Empty when the
// picture has no pixels or its array does not hold width * height values.
std::string encode_bmp24(const Pixels& picture);

} // namespace korvane::image
