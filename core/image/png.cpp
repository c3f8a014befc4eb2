#include "core/image/png.h"

#include <png.h>

#include <cstring>
#include <new>

namespace korvane::image {
namespace {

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

std::optional<Pixels> decode_png(std::string_view file_bytes) {
    PngImage image;
    if (!png_image_begin_read_from_memory(image.get(), file_bytes.data(), file_bytes.size()))
        return std::nullopt;
    if (!dimensions_acceptable(image->width, image->height)) return std::nullopt;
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
