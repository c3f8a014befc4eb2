// BMP files: decode_bmp on any bytes. A picture it gives is within the limits, and what the
// launcher writes of it (encode_bmp24) reads back at the same size with its opaque pixels.
#include "core/image/bmp.h"
#include "fuzz/checks.h"

using namespace korvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto picture = image::decode_bmp(fuzz::bytes_of(data, size));
    if (!picture) return 0;
    fuzz::check_picture(*picture);
    const std::string written = image::encode_bmp24(*picture);
    FUZZ_CHECK(!written.empty());
    const auto back = image::decode_bmp(written);
    FUZZ_CHECK(back && back->width == picture->width && back->height == picture->height);
    for (std::size_t i = 0; i < picture->argb.size(); ++i)
        if (image::alpha_of(picture->argb[i]) == 255) FUZZ_CHECK(back->argb[i] == picture->argb[i]);
    return 0;
}
