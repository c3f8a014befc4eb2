#pragma once
// Drawing surfaces of the launcher: the visible surface of the main window and the
// off-screen canvases every frame is built on. A canvas keeps its drawing state (colours,
// pen, brush, draw mode, font) from call to call, like a device context does.
#include <memory>
#include <string>
#include <string_view>

#include "core/image/pixels.h"
#include "core/values.h"

namespace korvane {

// A loaded picture (an icon or the background picture).
class Image {
  public:
    virtual ~Image() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
};

// Turns image file bytes (ICO, PNG, BMP, JPEG) into images the canvases can draw.
class ImageLoader {
  public:
    virtual ~ImageLoader() = default;
    // Nothing when the bytes are no picture (or an absurd one). With a fit_side, the bytes
    // are an icon drawn at most that large: a file of more than max_icon_file_pixels is
    // refused, and a larger picture may be kept reduced to fit_side. Without (0), they are a
    // picture drawn over a window: one of more than max_kept_picture_pixels is refused, and it
    // is kept with its longer side at most max_kept_picture_side. The sizes an Image reports
    // are the file's own either way.
    virtual std::shared_ptr<Image> load_image(std::string_view bytes, int fit_side = 0) = 0;
};

// What a picture file the launcher reads may hold. An icon is drawn at 256 pixels at most
// (2048 x 2048 decode in 16 MiB); a window picture never needs more than a 4096 x 2048 screen
// (32 MiB). The launcher's own background file is made within these bounds.
inline constexpr std::int64_t max_icon_file_pixels = std::int64_t{4} << 20;
inline constexpr int max_kept_picture_side = 4096;
inline constexpr std::int64_t max_kept_picture_pixels = std::int64_t{8} << 20;

// How pen and brush pixels combine with what is there.
enum class DrawMode { copy_pen, mask_pen, merge_pen };

class Canvas {
  public:
    virtual ~Canvas() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual void resize(int width, int height) = 0;

    // Drawing state. Starting values: background 0xFFFFFF; pen solid, width 2, 0xFFFFFF;
    // brush 0xFFFFFF; copy pen; text 0x010101 on a transparent background; font "微软雅黑",
    // 9 points, regular. Pen widths 0 and 1 both draw one pixel.
    virtual void set_background_color(Color color) = 0;
    virtual void set_pen_width(int width) = 0;
    virtual void set_pen_color(Color color) = 0;
    virtual void set_brush_color(Color color) = 0;
    virtual void set_draw_mode(DrawMode mode) = 0;
    virtual void set_text_color(Color color) = 0;
    virtual void set_font_face(const std::string& face) = 0; // GBK face name
    virtual void set_font_size(int points) = 0;
    virtual void set_font_bold(bool bold) = 0;
    // The DPI fonts are made for: a font of n points is n * dpi / 72 pixels high. Until set,
    // the screen's.
    virtual void set_dpi(int dpi) = 0;

    // Fills the whole canvas with the background colour.
    virtual void clear() = 0;
    // GDI conventions: corners as left, top, right, bottom; outlined with the pen and
    // filled with the brush.
    virtual void rectangle(int left, int top, int right, int bottom) = 0;
    virtual void line(int x1, int y1, int x2, int y2) = 0;
    virtual void ellipse(int left, int top, int right, int bottom) = 0;
    // Text placed by its top-left corner, in the text colour, without a background box.
    virtual void text_out(int x, int y, const std::string& text) = 0;
    virtual int text_width(const std::string& text) = 0;
    // The image stretched to width × height at x, y; pictures with an alpha channel are
    // blended over what is there. With white_transparent, pixels of exactly 0xFFFFFF are
    // not drawn.
    virtual void draw_image(const Image& image, int x, int y, int width, int height,
                            bool white_transparent = false) = 0;
    // Copies the whole canvas onto another one at 0,0 in one block; the visible surface
    // shows it at once.
    virtual void copy_to(Canvas& target) const = 0;
    // The canvas's pixels, top row first, into `into` (its storage is reused). The alpha
    // bytes are whatever drawing left there.
    virtual void snapshot(image::Pixels& into) const = 0;
    // Pixels of the canvas's own size become its contents; others change nothing.
    virtual void put_pixels(const image::Pixels& pixels) = 0;
};

} // namespace korvane
