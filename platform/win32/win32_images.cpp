/*
 * Turns decoded icon and picture files into premultiplied DIB sections for GDI drawing. load_image
 * picks a pixel limit and a kept side from fit_side, decode_any picks the decoder, and from_pixels
 * premultiplies the pixels and reduces them into the kept bitmap. blend_ready then returns that
 * bitmap as it is, or a scaled and optionally white-keyed copy, which it caches in the mutable
 * scaled_ so that a const image can reuse it.
 */
#include "platform/win32/win32_images.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/image/ico.h"
#include "core/image/picture.h"
#include "core/image/resample.h"

namespace korvane::win32 {
namespace {

constexpr std::uint32_t opaque_white = 0xFFFFFFFFu;

// The icon decoder is tried only when the bytes look like an icon file; all other bytes go to the
// picture decoder, under the same pixel limit.
std::optional<image::Pixels> decode_any(std::string_view bytes, std::int64_t max_pixels) {
    if (image::looks_like_icon_file(bytes)) return image::decode_ico(bytes, max_pixels);
    return image::decode_picture(bytes, max_pixels);
}

} // namespace

PremultipliedBitmap PremultipliedBitmap::make(int width, int height) {
    PremultipliedBitmap b;
    // Non-positive sizes and a failed CreateDIBSection both give an empty bitmap with null bits
    // and zero size, which callers test through operator bool.
    if (width <= 0 || height <= 0) return b;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top-down rows, like the decoded pixels
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    b.handle.reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!b.handle) return b;
    b.bits = static_cast<std::uint32_t*>(bits);
    b.width = width;
    b.height = height;
    return b;
}

std::shared_ptr<Win32Image> Win32Image::from_pixels(image::Pixels pixels, int kept_side) {
    // The product is taken in size_t so that a large width times height cannot overflow int before
    // the length check.
    const std::size_t count = static_cast<std::size_t>(pixels.width) * pixels.height;
    if (pixels.width <= 0 || pixels.height <= 0 || pixels.argb.size() < count) return nullptr;
    auto picture = std::make_shared<Win32Image>();
    picture->width_ = pixels.width;
    picture->height_ = pixels.height;
    // 0xAARRGGBB is the byte order B, G, R, A of the DIB: only the alpha needs applying, in
    // place, so a large picture is never held twice over.
    for (std::uint32_t& p : pixels.argb) {
        picture->has_alpha_ = picture->has_alpha_ || image::alpha_of(p) != 255;
        p = image::premultiplied(p);
    }
    const image::Extent kept = image::fitted_extent(pixels.width, pixels.height, std::max(1, kept_side));
    picture->kept_ = PremultipliedBitmap::make(kept.width, kept.height);
    if (!picture->kept_) return nullptr;
    // GDI may still be batching work on a DIB section, so it is flushed before its bits are
    // written directly.
    GdiFlush();
    if (kept.width != pixels.width || kept.height != pixels.height)
        image::resample(pixels.argb.data(), pixels.width, pixels.height, picture->kept_.bits, kept.width,
                        kept.height);
    else
        std::copy(pixels.argb.begin(), pixels.argb.begin() + count, picture->kept_.bits);
    return picture;
}

HBITMAP Win32Image::blend_ready(int width, int height, bool white_transparent) const {
    // Drawn at the size it is kept (an icon at the icon size): the kept pixels serve as they
    // are, and no second copy is made.
    if (!white_transparent && width == kept_.width && height == kept_.height) {
        // Dropping the scaled copy here leaves only the kept bitmap in memory while the image is
        // drawn at its kept size.
        scaled_ = PremultipliedBitmap{};
        return kept_.handle.get();
    }
    if (scaled_ && scaled_.width == width && scaled_.height == height &&
        scaled_white_transparent_ == white_transparent)
        return scaled_.handle.get();
    const std::size_t count = static_cast<std::size_t>(kept_.width) * kept_.height;
    std::vector<std::uint32_t> keyed;
    const std::uint32_t* source = kept_.bits;
    // Keying is done on a copy of the kept pixels before scaling, so the resampler already blends
    // the new transparent pixels into their edges.
    if (white_transparent) {
        keyed.assign(kept_.bits, kept_.bits + count);
        std::replace(keyed.begin(), keyed.end(), opaque_white, 0u);
        source = keyed.data();
    }
    PremultipliedBitmap fresh = PremultipliedBitmap::make(width, height);
    if (!fresh) return nullptr;
    GdiFlush();
    if (width == kept_.width && height == kept_.height)
        std::copy(source, source + count, fresh.bits);
    else
        image::resample(source, kept_.width, kept_.height, fresh.bits, width, height);
    // The handle stays owned by the image and is returned again while later calls ask for the same
    // size and keying.
    scaled_ = std::move(fresh);
    scaled_white_transparent_ = white_transparent;
    return scaled_.handle.get();
}

std::shared_ptr<Image> Win32ImageLoader::load_image(std::string_view bytes, int fit_side) {
    // A positive fit_side marks an icon. For fit_side 48 the kept side is 48, and for 512 it is
    // capped at kept_icon_side, 256. A picture (fit_side 0) is kept at max_kept_picture_side under
    // its own pixel limit.
    const bool icon = fit_side > 0;
    auto pixels = decode_any(bytes, icon ? max_icon_file_pixels : max_kept_picture_pixels);
    if (!pixels) return nullptr; // no picture, cut short, or beyond the size limits
    const int kept_side = icon ? std::min(fit_side, Win32Image::kept_icon_side) : max_kept_picture_side;
    return Win32Image::from_pixels(std::move(*pixels), kept_side);
}

} // namespace korvane::win32
