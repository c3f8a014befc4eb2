#include "platform/win32/win32_images.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/image/ico.h"
#include "core/image/picture.h"

namespace korvane::win32 {
namespace {

constexpr std::uint32_t opaque_white = 0xFFFFFFFFu;

std::uint32_t premultiplied(std::uint32_t argb) {
    const unsigned a = image::alpha_of(argb);
    if (a == 255) return argb;
    auto scale = [a](unsigned c) { return (c * a + 127) / 255; };
    return image::make_argb(scale(image::red_of(argb)), scale(image::green_of(argb)),
                            scale(image::blue_of(argb)), a);
}

// How the source pixels of one axis feed one destination pixel.
struct Taps {
    int first = 0;
    std::vector<float> weights;
};

// Shrinking averages every source pixel by the share of it the destination pixel covers;
// growing interpolates linearly between the two nearest source pixels.
std::vector<Taps> taps_for(int source, int destination) {
    std::vector<Taps> all(destination);
    const double scale = static_cast<double>(source) / destination;
    for (int d = 0; d < destination; ++d) {
        Taps& t = all[d];
        if (scale >= 1) {
            const double lo = d * scale, hi = (d + 1) * scale;
            t.first = static_cast<int>(lo);
            const int end = std::min(source, static_cast<int>(std::ceil(hi)));
            for (int s = t.first; s < end; ++s) {
                const double overlap = std::min<double>(s + 1, hi) - std::max<double>(s, lo);
                t.weights.push_back(static_cast<float>(overlap / scale));
            }
        } else {
            const double centre = std::clamp((d + 0.5) * scale - 0.5, 0.0, source - 1.0);
            t.first = static_cast<int>(centre);
            const float f = static_cast<float>(centre - t.first);
            t.weights.push_back(1 - f);
            if (t.first + 1 < source) t.weights.push_back(f);
        }
    }
    return all;
}

// Scales premultiplied pixels, rows first, then columns.
void resample(const std::uint32_t* source, int sw, int sh, std::uint32_t* out, int dw, int dh) {
    const std::vector<Taps> across = taps_for(sw, dw), down = taps_for(sh, dh);
    std::vector<float> rows(static_cast<std::size_t>(dw) * sh * 4);
    for (int y = 0; y < sh; ++y) {
        const std::uint32_t* line = source + static_cast<std::size_t>(y) * sw;
        for (int x = 0; x < dw; ++x) {
            float acc[4] = {0, 0, 0, 0};
            const Taps& t = across[x];
            for (std::size_t k = 0; k < t.weights.size(); ++k) {
                const std::uint32_t p = line[t.first + k];
                for (int c = 0; c < 4; ++c)
                    acc[c] += t.weights[k] * ((p >> (8 * c)) & 0xFF);
            }
            std::copy(acc, acc + 4, &rows[(static_cast<std::size_t>(y) * dw + x) * 4]);
        }
    }
    for (int y = 0; y < dh; ++y) {
        const Taps& t = down[y];
        for (int x = 0; x < dw; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (std::size_t k = 0; k < t.weights.size(); ++k) {
                const float* p = &rows[(static_cast<std::size_t>(t.first + k) * dw + x) * 4];
                for (int c = 0; c < 4; ++c)
                    acc[c] += t.weights[k] * p[c];
            }
            const unsigned alpha = static_cast<unsigned>(std::clamp(acc[3] + 0.5f, 0.0f, 255.0f));
            std::uint32_t value = alpha << 24;
            for (int c = 0; c < 3; ++c) {
                // a premultiplied channel never exceeds its alpha
                const unsigned v =
                    static_cast<unsigned>(std::clamp(acc[c] + 0.5f, 0.0f, static_cast<float>(alpha)));
                value |= v << (8 * c);
            }
            out[static_cast<std::size_t>(y) * dw + x] = value;
        }
    }
}

std::optional<image::Pixels> decode_any(std::string_view bytes) {
    if (image::looks_like_icon_file(bytes)) return image::decode_ico(bytes);
    return image::decode_picture(bytes);
}

} // namespace

PremultipliedBitmap PremultipliedBitmap::make(int width, int height) {
    PremultipliedBitmap b;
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

std::shared_ptr<Win32Image> Win32Image::from_pixels(const image::Pixels& pixels, int kept_side) {
    const std::size_t count = static_cast<std::size_t>(pixels.width) * pixels.height;
    if (pixels.width <= 0 || pixels.height <= 0 || pixels.argb.size() < count) return nullptr;
    auto picture = std::make_shared<Win32Image>();
    picture->width_ = pixels.width;
    picture->height_ = pixels.height;
    std::vector<std::uint32_t> native(count);
    // 0xAARRGGBB is the byte order B, G, R, A of the DIB: only the alpha needs applying.
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t p = pixels.argb[i];
        picture->has_alpha_ = picture->has_alpha_ || image::alpha_of(p) != 255;
        native[i] = premultiplied(p);
    }
    const int longer = std::max(pixels.width, pixels.height);
    const bool reduce = longer > kept_side && longer <= largest_icon_side;
    const int kw = reduce ? std::max(1, pixels.width * kept_side / longer) : pixels.width;
    const int kh = reduce ? std::max(1, pixels.height * kept_side / longer) : pixels.height;
    picture->kept_ = PremultipliedBitmap::make(kw, kh);
    if (!picture->kept_) return nullptr;
    GdiFlush();
    if (reduce)
        resample(native.data(), pixels.width, pixels.height, picture->kept_.bits, kw, kh);
    else
        std::copy(native.begin(), native.end(), picture->kept_.bits);
    return picture;
}

HBITMAP Win32Image::blend_ready(int width, int height, bool white_transparent) const {
    if (scaled_ && scaled_.width == width && scaled_.height == height &&
        scaled_white_transparent_ == white_transparent)
        return scaled_.handle.get();
    const std::size_t count = static_cast<std::size_t>(kept_.width) * kept_.height;
    std::vector<std::uint32_t> keyed;
    const std::uint32_t* source = kept_.bits;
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
        resample(source, kept_.width, kept_.height, fresh.bits, width, height);
    scaled_ = std::move(fresh);
    scaled_white_transparent_ = white_transparent;
    return scaled_.handle.get();
}

std::shared_ptr<Image> Win32ImageLoader::load_image(std::string_view bytes, int fit_side) {
    auto pixels = decode_any(bytes);
    if (!pixels) return nullptr; // no picture, cut short, or beyond the decoders' size limits
    const int kept_side =
        fit_side > 0 ? std::min(fit_side, Win32Image::kept_icon_side) : Win32Image::kept_icon_side;
    return Win32Image::from_pixels(*pixels, kept_side);
}

} // namespace korvane::win32
