// The icon cache's file formats (intake/icon_files.h) on any bytes: reduce_icon_bytes, which
// keeps a PNG entry exactly as it stood or makes a single-image icon file of the largest
// entry's data, and bitmap_to_icon, whose icon decodes to the bitmap's size with the
// transparent colour masked out. The first input byte chooses the transparent colour.
#include <algorithm>

#include "core/image/bmp.h"
#include "core/image/bytes.h"
#include "core/image/ico.h"
#include "fuzz/checks.h"
#include "intake/icon_files.h"

using namespace korvane;

namespace {

constexpr std::string_view png_signature("\x89PNG\r\n\x1A\n", 8);

void check_reduced(std::string_view file) {
    const ReducedIcon reduced = reduce_icon_bytes(file);
    if (reduced.extension == "png") {
        FUZZ_CHECK(reduced.bytes.substr(0, png_signature.size()) == png_signature);
        FUZZ_CHECK(file.find(reduced.bytes) != std::string_view::npos);
        return;
    }
    FUZZ_CHECK(reduced.extension == "ico");
    if (reduced.bytes.empty()) return;
    // One directory entry, 32 bits, its data right after the directory and copied unchanged.
    const std::string& icon = reduced.bytes;
    FUZZ_CHECK(icon.size() > 22 && image::looks_like_icon_file(icon));
    FUZZ_CHECK(image::u16_at(icon, 4) == 1 && image::u16_at(icon, 12) == 32);
    FUZZ_CHECK(image::u32_at(icon, 14) == icon.size() - 22 && image::u32_at(icon, 18) == 22);
    FUZZ_CHECK(file.find(std::string_view(icon).substr(22)) != std::string_view::npos);
    if (const auto picture = image::decode_ico(icon)) fuzz::check_picture(*picture);
}

void check_bitmap_icon(std::string_view file, std::uint32_t transparent) {
    const std::string icon = bitmap_to_icon(file, transparent);
    const auto bitmap = image::decode_bmp(file);
    if (icon.empty()) {
        FUZZ_CHECK(!bitmap || bitmap->width > max_encoded_icon_side ||
                   bitmap->height > max_encoded_icon_side);
        return;
    }
    FUZZ_CHECK(bitmap);
    const auto picture = image::decode_ico(icon);
    FUZZ_CHECK(picture && picture->width == bitmap->width && picture->height == bitmap->height);
    for (const std::uint32_t pixel : picture->argb) {
        const unsigned alpha = image::alpha_of(pixel);
        FUZZ_CHECK(alpha == 0 || alpha == 255);
        if (alpha == 255) FUZZ_CHECK(image::to_colorref(pixel) != transparent);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // White (the colour the launcher masks out), black or magenta.
    static const std::uint32_t colours[] = {0xFFFFFF, 0x000000, 0xFF00FF};
    const std::uint32_t transparent = colours[data[0] % 3];
    const std::string_view file = fuzz::bytes_of(data + 1, size - 1);
    check_reduced(file);
    check_bitmap_icon(file, transparent);
    return 0;
}
