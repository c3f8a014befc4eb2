#pragma once
// Icon files (".ico"): the directory and its images, as the icon cache holds them.
#include <optional>
#include <string>
#include <string_view>

#include "core/image/pixels.h"

namespace korvane::image {

// True when the bytes start like an icon file: reserved 0, type 1, at least one image.
bool looks_like_icon_file(std::string_view bytes);

// Decodes the image an icon file shows best: the largest entry, at equal size the one with
// the most bits per pixel, the first of equals in directory order. PNG entries go through
// decode_png; bitmap entries (1, 4, 8, 24 or 32 bits, colour rows then the AND mask, the
// header's height counting both) get their transparency from the alpha bytes of a 32-bit
// image, or from the mask when those are all zero or the image has fewer bits. When the
// chosen image cannot be decoded the next best one is tried. Empty when the file is cut
// short, its directory points outside the file (a lying directory refuses the whole
// file), or no image decodes.
std::optional<Pixels> decode_ico(std::string_view file_bytes, std::int64_t max_pixels = max_picture_pixels);

// An icon file with one 32-bit bitmap image of the picture (sides of 1 to 256), its AND mask
// set where the picture is fully transparent. 16x16 gives 1150 bytes.
std::string encode_ico32(const Pixels& picture);

} // namespace korvane::image
