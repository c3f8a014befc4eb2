// Icon files: decode_ico on any bytes. Only what looks like an icon file decodes; a picture it
// gives is within the limits, and one that fits an icon comes back whole from encode_ico32.
#include "core/image/ico.h"
#include "fuzz/checks.h"

using namespace korvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = fuzz::bytes_of(data, size);
    const auto picture = image::decode_ico(bytes);
    if (!picture) return 0;
    FUZZ_CHECK(image::looks_like_icon_file(bytes));
    fuzz::check_picture(*picture);
    if (picture->width > 256 || picture->height > 256) return 0;
    const auto back = image::decode_ico(image::encode_ico32(*picture));
    FUZZ_CHECK(back && back->width == picture->width && back->height == picture->height);
    // A 32-bit image whose alpha bytes are all zero stands for its mask, which encode_ico32
    // sets wherever alpha is zero: then every pixel reads back transparent.
    bool any_alpha = false;
    for (const std::uint32_t pixel : picture->argb)
        any_alpha = any_alpha || image::alpha_of(pixel) != 0;
    if (any_alpha) {
        FUZZ_CHECK(back->argb == picture->argb);
    } else {
        for (const std::uint32_t pixel : back->argb)
            FUZZ_CHECK(pixel == 0);
    }
    return 0;
}
