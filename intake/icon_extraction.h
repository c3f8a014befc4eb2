#pragma once
// Icon files made from programs, libraries, icon files and pictures, written into the data
// folder. The shell does the extracting; this puts its results into the cache's formats.
#include <cstdint>
#include <string>
#include <vector>

#include "core/image/pixels.h"
#include "intake/intake.h"

namespace korvane {

// Stand-by icons of the system's shell library, by icon-group position.
namespace standby_icon {
inline constexpr int generic = 1;
inline constexpr int application = 3;
inline constexpr int folder = 4;
} // namespace standby_icon

// The position-th icon group of file as an icon file's bytes; empty when the file has no
// such group.
std::string extract_icon_group(IntakeContext& c, const std::string& file, int position);
// One of the shell library's stand-by icons, the same way.
std::string extract_standby_icon(IntakeContext& c, int position);
// The icon ExtractIcon gives for (file, index), drawn at 128x128 on white and encoded with
// white as the transparent colour; empty when there is none.
std::string extract_icon_by_index(IntakeContext& c, const std::string& file, int index);
// A 256x256 thumbnail of a picture as the bytes of a 24-bit BMP file; empty when the file is
// no picture.
std::string thumbnail_bytes(IntakeContext& c, const std::string& file);
// thumbnail_bytes written to target; false (nothing written) when the file is no picture or
// the write was refused.
[[nodiscard]] bool save_thumbnail(IntakeContext& c, const std::string& file, const std::string& target);
// An icon drawn by the launcher itself, for when not even the shell's stand-by icon can be
// had: every item keeps an icon file that shows something.
std::string builtin_icon_bytes();

// Pixel arrays as the painter blends them: 1-based COLORREF values, row by row from the
// top, each row from left to right.
namespace pixel_image {
// False when the picture has no pixels.
bool get_pixels(const image::Pixels& picture, std::vector<std::uint32_t>& colorrefs);
// False when width x height is not above 0 or the array is short; otherwise the picture is
// made anew at that size, opaque, from the array.
bool set_pixels(image::Pixels& picture, const std::vector<std::uint32_t>& colorrefs, int width, int height);
} // namespace pixel_image

} // namespace korvane
