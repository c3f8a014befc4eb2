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

// A top-down 32-bit DIB section and its pixels (B, G, R, A per pixel, premultiplied).
struct PremultipliedBitmap {
    OwnedBitmap handle;
    std::uint32_t* bits = nullptr;
    int width = 0, height = 0;

    static PremultipliedBitmap make(int width, int height); // empty handle on failure
    explicit operator bool() const { return handle.valid(); }
};

class Win32Image : public Image {
  public:
    // Nothing when the pixels are empty or the system has no memory for the bitmap. The
    // pixels are reduced, proportions kept, until the longer side is at most kept_side.
    static std::shared_ptr<Win32Image> from_pixels(image::Pixels pixels, int kept_side = kept_icon_side);

    // The picture's own size, as its file gives it.
    int width() const override { return width_; }
    int height() const override { return height_; }
    // True when some pixel is not fully opaque: such pictures are blended, not copied.
    bool has_alpha() const { return has_alpha_; }
    // The pixels kept: the picture itself, or a copy reduced to the side asked for, which is
    // the side an icon is drawn at (the chosen size at the window's scale). Icons are kept at
    // most kept_icon_side, the largest image an icon file holds: 128 pixels at 200 % is drawn
    // from it, and a larger size is stretched from it rather than decoded any larger.
    HBITMAP bitmap() const { return kept_.handle.get(); }
    int kept_width() const { return kept_.width; }
    int kept_height() const { return kept_.height; }
    static constexpr int kept_icon_side = 256;

    // The picture at width x height for blending: scaled with an area filter (smooth edges,
    // no lost thin lines when an icon shrinks), with pure white pixels made transparent when
    // asked. Icons are drawn at one size, so the last size asked is kept and reused.
    HBITMAP blend_ready(int width, int height, bool white_transparent) const;

  private:
    PremultipliedBitmap kept_;
    int width_ = 0, height_ = 0;
    bool has_alpha_ = false;
    mutable PremultipliedBitmap scaled_;
    mutable bool scaled_white_transparent_ = false;
};

// Decodes icon and picture files (ICO, PNG, BMP, JPEG) into images the GDI canvases draw.
class Win32ImageLoader : public ImageLoader {
  public:
    std::shared_ptr<Image> load_image(std::string_view bytes, int fit_side = 0) override;
};

} // namespace korvane::win32
