// PNG files: decode_png on any bytes. A picture it gives is within the limits, and encoding it
// again gives back every pixel exactly (8-bit straight alpha both ways).
#include "core/image/png.h"
#include "fuzz/checks.h"

using namespace korvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto picture = image::decode_png(fuzz::bytes_of(data, size));
    if (!picture) return 0;
    fuzz::check_picture(*picture);
    const auto back = image::decode_png(image::encode_png(*picture));
    FUZZ_CHECK(back && back->width == picture->width && back->height == picture->height);
    FUZZ_CHECK(back->argb == picture->argb);
    return 0;
}
