#pragma once
// The launcher's own icon, drawn once for every size the shell asks for: a rounded tile in the
// launcher's blue holding a white two-by-two grid of items. The build turns these pictures into
// the program's icon resource; the notification area shows its 16-pixel image.
#include <array>
#include <string>

#include "core/image/pixels.h"

namespace korvane::icon {

// The sides of the icon group, smallest first: the small icon at 100 to 250 % display scale,
// the large one at the same scales, and the 256-pixel picture of large views.
inline constexpr std::array<int, 8> sides = {16, 20, 24, 32, 40, 48, 64, 256};

// The picture at one side, anti-aliased, the grid's cells on whole pixels.
image::Pixels draw_launcher_icon(int side);

// An icon file holding every picture of `sides`: 32-bit bitmaps up to 64 pixels, the
// 256-pixel one as PNG (as the shell expects at that size). Empty when an image fails.
std::string encode_launcher_icon();

} // namespace korvane::icon
