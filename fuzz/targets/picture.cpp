// Pictures of any format, as the background and the icon loader read them: decode_picture
// on any bytes (the format sniffed from the first bytes), and convert_picture_to_bmp24, which
// succeeds exactly when decoding does and keeps the picture's size. An icon file goes to
// decode_ico first, as the Win32 image loader does.
#include "core/image/picture.h"
#include "core/image/ico.h"
#include "fuzz/checks.h"

using namespace korvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = fuzz::bytes_of(data, size);
    if (image::looks_like_icon_file(bytes)) {
        if (const auto icon = image::decode_ico(bytes)) fuzz::check_picture(*icon);
    }
    const auto picture = image::decode_picture(bytes);
    FUZZ_CHECK(!picture || image::sniff_picture_format(bytes) != image::PictureFormat::unknown);
    if (picture) fuzz::check_picture(*picture);
    const auto bmp = image::convert_picture_to_bmp24(bytes);
    FUZZ_CHECK(bmp.has_value() == picture.has_value());
    if (!bmp) return 0;
    const auto back = image::decode_bmp(*bmp);
    FUZZ_CHECK(back && back->width == picture->width && back->height == picture->height);
    return 0;
}
