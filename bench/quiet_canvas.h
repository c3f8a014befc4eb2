/*
 * A canvas that keeps only its size and draws nothing, so a benchmark times the painter's own work
 * without any drawing. Text widths come from byte counts, six pixels a byte, so labels shorten the
 * same way on every run.
 */
#pragma once
// A canvas for benchmarks: it measures text at 6 pixels a byte and draws nothing, so painting
// costs next to nothing.
#include <string>

#include "platform/canvas.h"

namespace korvane::bench {

struct QuietCanvas : Canvas {
    int w = 0, h = 0;
    int width() const override { return w; }
    int height() const override { return h; }
    void resize(int width, int height) override { w = width, h = height; }
    void set_background_color(Color) override {}
    void set_pen_width(int) override {}
    void set_pen_color(Color) override {}
    void set_brush_color(Color) override {}
    void set_draw_mode(DrawMode) override {}
    void set_text_color(Color) override {}
    void set_font_face(const std::string&) override {}
    void set_font_size(int) override {}
    void set_font_bold(bool) override {}
    void set_dpi(int) override {}
    void clear() override {}
    void rectangle(int, int, int, int) override {}
    void line(int, int, int, int) override {}
    void ellipse(int, int, int, int) override {}
    void text_out(int, int, const std::string&) override {}
    // A three-byte UTF-8 character measures 18 pixels, an ASCII letter 6.
    int text_width(const std::string& text) override { return static_cast<int>(text.size()) * 6; }
    void draw_image(const Image&, int, int, int, int, bool) override {}
    void copy_to(Canvas&) const override {}
    void snapshot(image::Pixels&) const override {}
    void put_pixels(const image::Pixels&) override {}
};

} // namespace korvane::bench
