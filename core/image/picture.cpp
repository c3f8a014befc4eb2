/*
 * Chooses a decoder by the file's first bytes rather than its name, and makes a 24-bit BMP from
 * any picture it can decode; convert_picture_to_bmp24 uses decode_picture with its default pixel
 * limit.
 */
#include "core/image/picture.h"

#include "core/image/jpeg.h"
#include "core/image/png.h"

namespace korvane::image {

PictureFormat sniff_picture_format(std::string_view bytes) {
    constexpr std::string_view png_signature("\x89PNG\r\n\x1A\n", 8);
    constexpr std::string_view jpeg_signature("\xFF\xD8\xFF", 3);
    // substr from 0 never throws; input shorter than a signature gives a shorter view that cannot
    // match, so empty input comes out unknown.
    if (bytes.substr(0, 2) == "BM") return PictureFormat::bmp;
    if (bytes.substr(0, png_signature.size()) == png_signature) return PictureFormat::png;
    if (bytes.substr(0, jpeg_signature.size()) == jpeg_signature) return PictureFormat::jpeg;
    return PictureFormat::unknown;
}

std::optional<Pixels> decode_picture(std::string_view bytes, std::int64_t max_pixels) {
    switch (sniff_picture_format(bytes)) {
    case PictureFormat::bmp:
        return decode_bmp(bytes, max_pixels);
    case PictureFormat::png:
        return decode_png(bytes, max_pixels);
    case PictureFormat::jpeg:
        return decode_jpeg(bytes, max_pixels);
    case PictureFormat::unknown:
        break;
    }
    return std::nullopt;
}

std::optional<std::string> convert_picture_to_bmp24(std::string_view bytes) {
    const auto picture = decode_picture(bytes);
    if (!picture) return std::nullopt;
    std::string bmp = encode_bmp24(*picture);
    // An empty string from encode_bmp24 is treated as failure, so callers get no result rather
    // than an empty file.
    if (bmp.empty()) return std::nullopt;
    return bmp;
}

} // namespace korvane::image
