#include "core/image/png.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "core/image/bytes.h"

namespace korvane::image {
namespace {

// After the 8-byte signature, chunks: length (4 bytes, big-endian), type (4), data, CRC (4).
// The header chunk comes first: width, height, bit depth, colour type, ...
constexpr std::size_t first_chunk = 8;
constexpr std::size_t header_end = first_chunk + 8 + 13;

// Deflate codes at best the longest match, 258 bytes, in two bits (the shortest possible
// codes for a length and a distance): compressed data expands at most 1032 times.
constexpr std::uint64_t deflate_max_expansion = 1032;

int samples_per_pixel(int colour_type) {
    switch (colour_type) {
    case PNG_COLOR_TYPE_GRAY:
    case PNG_COLOR_TYPE_PALETTE:
        return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return 2;
    case PNG_COLOR_TYPE_RGB:
        return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA:
        return 4;
    default:
        return 0;
    }
}

// Whether the file's image data (its IDAT chunks, as far as the file holds them) can expand
// to the rows its header claims, at least width * height * bits per pixel / 8 bytes. A file
// that cannot is refused before the pixels are allocated and libpng walks them; such a file
// would fail anyway, at its end, after all that work.
bool data_can_hold_picture(std::string_view file, std::uint32_t width, std::uint32_t height) {
    if (file.size() < header_end) return false;
    const std::uint64_t bits_per_pixel = static_cast<std::uint64_t>(static_cast<std::uint8_t>(file[24])) *
                                         samples_per_pixel(static_cast<std::uint8_t>(file[25]));
    std::uint64_t compressed = 0;
    for (std::size_t at = first_chunk; at + 8 <= file.size();) {
        const std::uint64_t length = u32_big_endian_at(file, at);
        const std::string_view type = file.substr(at + 4, 4);
        if (type == "IDAT") compressed += std::min<std::uint64_t>(length, file.size() - (at + 8));
        if (type == "IEND") break;
        at += 8 + length + 4;
    }
    const std::uint64_t raw_bytes = (std::uint64_t{width} * height * bits_per_pixel + 7) / 8;
    return raw_bytes <= compressed * deflate_max_expansion;
}

bool little_endian() {
    const std::uint32_t probe = 1;
    unsigned char first = 0;
    std::memcpy(&first, &probe, 1);
    return first == 1;
}

// 0xAARRGGBB words lie in memory as B, G, R, A on a little-endian machine and as A, R, G, B
// on a big-endian one; libpng writes either order straight into the pixel array.
png_uint_32 memory_format_of_argb() {
    return little_endian() ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
}

// Owns a png_image so that every way out of a function frees libpng's state. libpng's own
// error handling stays inside the simplified calls: they return 0 and never jump out.
class PngImage {
  public:
    PngImage() {
        std::memset(&image_, 0, sizeof image_);
        image_.version = PNG_IMAGE_VERSION;
    }
    ~PngImage() { png_image_free(&image_); }
    PngImage(const PngImage&) = delete;
    PngImage& operator=(const PngImage&) = delete;
    png_image* operator->() { return &image_; }
    png_image* get() { return &image_; }

  private:
    png_image image_;
};

} // namespace

std::optional<Pixels> decode_png(std::string_view file_bytes, std::int64_t max_pixels) {
    PngImage image;
    if (!png_image_begin_read_from_memory(image.get(), file_bytes.data(), file_bytes.size()))
        return std::nullopt;
    if (!dimensions_acceptable(image->width, image->height, max_pixels)) return std::nullopt;
    if (!data_can_hold_picture(file_bytes, image->width, image->height)) return std::nullopt;
    image->format = memory_format_of_argb();

    Pixels picture;
    picture.width = static_cast<int>(image->width);
    picture.height = static_cast<int>(image->height);
    try {
        picture.argb.resize(static_cast<std::size_t>(picture.width) * picture.height);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    if (!png_image_finish_read(image.get(), nullptr, picture.argb.data(), 0, nullptr)) return std::nullopt;
    return picture;
}

std::string encode_png(const Pixels& picture) {
    if (!dimensions_acceptable(picture.width, picture.height) ||
        picture.argb.size() < static_cast<std::size_t>(picture.width) * picture.height)
        return {};
    PngImage image;
    image->width = static_cast<png_uint_32>(picture.width);
    image->height = static_cast<png_uint_32>(picture.height);
    image->format = memory_format_of_argb();

    // The first call measures, the second writes.
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(image.get(), nullptr, &size, 0, picture.argb.data(), 0, nullptr))
        return {};
    std::string out(size, '\0');
    if (!png_image_write_to_memory(image.get(), out.data(), &size, 0, picture.argb.data(), 0, nullptr))
        return {};
    out.resize(size);
    return out;
}

} // namespace korvane::image
