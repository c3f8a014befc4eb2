#pragma once
// A drawing surface kept as a 32-bit DIB section selected into a memory DC, with the
// drawing state of the launcher's canvases. The bitmap is recreated only when the size
// changes; the original bitmap, pen, brush and font are selected back before deletion.
#include <windows.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>

#include "platform/canvas.h"
#include "platform/win32/handles.h"

namespace korvane::win32 {

class GdiCanvas : public Canvas {
  public:
    GdiCanvas();
    GdiCanvas(const GdiCanvas&) = delete;
    GdiCanvas& operator=(const GdiCanvas&) = delete;

    int width() const override { return width_; }
    int height() const override { return height_; }
    void resize(int width, int height) override;

    void set_background_color(Color color) override { background_ = color; }
    void set_pen_width(int width) override;
    void set_pen_color(Color color) override;
    void set_brush_color(Color color) override;
    void set_draw_mode(DrawMode mode) override;
    void set_text_color(Color color) override;
    void set_font_face(const std::string& face) override;
    void set_font_size(int points) override;
    void set_font_bold(bool bold) override;
    void set_dpi(int dpi) override;

    void clear() override;
    void rectangle(int left, int top, int right, int bottom) override;
    void line(int x1, int y1, int x2, int y2) override;
    void ellipse(int left, int top, int right, int bottom) override;
    void text_out(int x, int y, const std::string& text) override;
    int text_width(const std::string& text) override;
    void draw_image(const Image& image, int x, int y, int width, int height, bool white_transparent) override;
    void copy_to(Canvas& target) const override;
    void snapshot(image::Pixels& into) const override;
    void put_pixels(const image::Pixels& pixels) override;

    HDC dc() const { return dc_.get(); }
    // The whole picture onto a window's DC at its top left corner.
    void draw_on(HDC target) const { BitBlt(target, 0, 0, width_, height_, dc_.get(), 0, 0, SRCCOPY); }
    void* bits() const { return bits_; } // top-down 32-bit pixels, width() per row
    // Called after the pixels changed through copy_to; the visible surface repaints then.
    void set_on_changed(std::function<void()> on_changed) { on_changed_ = std::move(on_changed); }
    void changed() const {
        if (on_changed_) on_changed_();
    }

  private:
    using FontKey = std::tuple<std::wstring, int, bool, int>; // face, points, bold, DPI

    void select_pen();
    void select_font();

    MemoryDc dc_;
    MemoryDc picture_dc_; // holds an image's bitmap while it is drawn
    OwnedBitmap bitmap_;
    OwnedPen wide_pen_;                  // pens wider than one pixel; one-pixel pens use the DC pen
    std::map<FontKey, OwnedFont> fonts_; // a paint switches between three fonts
    // The DC's original brush, pen, font and bitmap go back in when these end, before the
    // owners above delete what is selected: nothing owned may be selected when deleted.
    ScopedSelect brush_selected_, pen_selected_, font_selected_;
    std::optional<ScopedSelect> bitmap_selected_; // from the first resize on
    void* bits_ = nullptr;
    int width_ = 0, height_ = 0;
    int dpi_ = 96;
    int stretch_mode_ = HALFTONE;

    Color background_ = 0xFFFFFF;
    int pen_width_ = 2;
    Color pen_color_ = 0xFFFFFF;
    Color brush_color_ = 0xFFFFFF;
    std::wstring font_face_ = L"微软雅黑";
    int font_points_ = 9;
    bool font_bold_ = false;
    bool pen_dirty_ = true, font_dirty_ = true;
    std::function<void()> on_changed_;
};

} // namespace korvane::win32
