// JPEG files: decode_jpeg on any bytes. A picture it gives is within the limits, and a small
// one encoded again decodes at the same size (larger ones are left out only to keep each run
// short).
#include "core/image/jpeg.h"
#include "fuzz/checks.h"

using namespace korvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto picture = image::decode_jpeg(fuzz::bytes_of(data, size));
    if (!picture) return 0;
    fuzz::check_picture(*picture);
    if (picture->argb.size() > 65536) return 0;
    const auto back = image::decode_jpeg(image::encode_jpeg(*picture));
    FUZZ_CHECK(back && back->width == picture->width && back->height == picture->height);
    return 0;
}
