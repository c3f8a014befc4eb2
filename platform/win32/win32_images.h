#pragma once
// Pictures for the GDI canvases: decoded once into a 32-bit premultiplied DIB section, so
// drawing them is a plain block copy or an alpha blend.
#include <windows.h>

#include <memory>
#include <string_view>

#include "core/image/pixels.h"
#include "platform/canvas.h"
#include "platform/win32/handles.h"

namespace korvane::win32 {

struct BitmapTraits {
    using Handle = HBITMAP;
    static Handle empty() { return nullptr; }
    static bool is_valid(Handle h) { return h != nullptr; }
    static void close(Handle h) { DeleteObject(h); }
};
using OwnedBitmap = Owned<BitmapTraits>;

// A top-down 32-bit DIB section and its pixels (B, G, R, A per pixel, premultiplied).
struct PremultipliedBitmap {
    OwnedBitmap handle;
    std::uint32_t* bits = nullptr;
    int width = 0, height = 0;

    static PremultipliedBitmap make(int width, int height);  // empty handle on failure
    explicit operator bool() const { return handle.valid(); }
};

class Win32Image : public Image {
public:
    // Nothing when the pixels are empty or the system has no memory for the bitmap.
    static std::shared_ptr<Win32Image> from_pixels(const image::Pixels& pixels);

    int width() const override { return native_.width; }
    int height() const override { return native_.height; }
    // True when some pixel is not fully opaque: such pictures are blended, not copied.
    bool has_alpha() const { return has_alpha_; }
    HBITMAP bitmap() const { return native_.handle.get(); }

    // The picture at width x height for blending: scaled with an area filter (smooth edges,
    // no lost thin lines when an icon shrinks), with pure white pixels made transparent when
    // asked. Icons are drawn at one size, so the last size asked is kept and reused.
    HBITMAP blend_ready(int width, int height, bool white_transparent) const;

private:
    PremultipliedBitmap native_;
    bool has_alpha_ = false;
    mutable PremultipliedBitmap scaled_;
    mutable bool scaled_white_transparent_ = false;
};

// Decodes icon and picture files (ICO, PNG, BMP, JPEG) into images the GDI canvases draw.
class Win32ImageLoader : public ImageLoader {
public:
    std::shared_ptr<Image> load_image(std::string_view bytes) override;
};

}  // namespace korvane::win32
