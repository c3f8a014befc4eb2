/*
 * Shows the thank-you panel inside the main window. Showing it keeps the window's size and has the
 * docking code store that size in place of the enlarged one. It then grows the window to the
 * panel's scaled size and hands the panel a freshly painted picture. A change of scale while the
 * panel is up converts the kept size and lays everything out again; closing hides the panel, ends
 * the substitution and restores the kept size. Every measure is given at 96 DPI and scaled before
 * use.
 */
#include "system/donation.h"

#include <memory>

#include "window/docking.h"

namespace korvane {

namespace {

constexpr Color paper = 0xFFFFFF;
constexpr Color ink = 0x404040;
constexpr Color accent = 0xD2852C; // the launcher's own blue
constexpr Color coffee = 0x1E3C6E;

// The picture's measures are at 96 DPI: `at` scales one.
struct Scaled {
    const DisplayScale& scale;
    // Holds the scale by reference, so a Scaled lasts no longer than the call that makes it.
    int operator()(int v) const { return scale.scaled(v); }
};

void paint_cup(Canvas& canvas, const Scaled& at, int left, int top) {
    canvas.set_pen_width(at(2));
    canvas.set_pen_color(accent);
    canvas.set_brush_color(paper);
    // the handle, half hidden by the cup
    canvas.ellipse(at(left + 44), at(top + 22), at(left + 64), at(top + 44));
    canvas.rectangle(at(left), at(top + 14), at(left + 52), at(top + 66));
    canvas.set_brush_color(coffee);
    canvas.rectangle(at(left + 4), at(top + 18), at(left + 48), at(top + 28));
    canvas.set_brush_color(accent);
    canvas.rectangle(at(left - 8), at(top + 66), at(left + 60), at(top + 72)); // the saucer
    canvas.set_pen_width(at(1));
    for (int i = 0; i < 3; ++i) { // steam
        // With left 22, as the picture uses, the three wisps start at x = 34, 48 and 62, each
        // zig-zagging up from top + 8 to top - 4.
        const int x = left + 12 + i * 14;
        canvas.line(at(x), at(top + 8), at(x + 4), at(top + 2));
        canvas.line(at(x + 4), at(top + 2), at(x), at(top - 4));
    }
}

Rect scaled_rect(const DisplayScale& scale, const Rect& r) {
    return {scale.scaled(r.x), scale.scaled(r.y), scale.scaled(r.width), scale.scaled(r.height)};
}

} // namespace

void paint_donation_picture(Canvas& canvas, const DisplayScale& scale) {
    const Scaled at{scale};
    canvas.set_background_color(paper);
    canvas.clear();
    paint_cup(canvas, at, 22, 40);
    canvas.set_font_face("微软雅黑");
    canvas.set_font_bold(false);
    canvas.set_text_color(ink);
    canvas.set_font_size(10);
    canvas.text_out(at(104), at(30), "Korvane 是免费软件。");
    canvas.text_out(at(104), at(54), "它帮你省下时间的话，");
    canvas.text_out(at(104), at(78), "欢迎请作者喝杯咖啡。");
    canvas.set_font_bold(true);
    canvas.set_text_color(accent);
    canvas.text_out(at(104), at(110), "谢谢你！");
}

namespace {

// The window at the panel's size and the panel in it, at the window's scale.
void lay_out_panel(DonationContext& c) {
    c.docking.set_window_size_exactly(
        {c.scale.scaled(donation_window_size.width), c.scale.scaled(donation_window_size.height)});
    const InsetPanelLayout layout{scaled_rect(c.scale, donation_layout.frame),
                                  scaled_rect(c.scale, donation_layout.picture),
                                  scaled_rect(c.scale, donation_layout.button)};
    std::unique_ptr<Canvas> picture = c.surface.make_canvas();
    // The canvas is sized to the scaled picture rect and given the window's DPI before painting,
    // so the text lands at the same scale as the shapes.
    picture->resize(layout.picture.width, layout.picture.height);
    picture->set_dpi(c.scale.dpi);
    paint_donation_picture(*picture, c.scale);
    c.panel.show_panel(layout, donation_text::caption, donation_text::button, *picture);
}

} // namespace

void show_donation_panel(DonationContext& c) {
    if (c.panel.panel_visible()) return;
    const Rect r = c.window.bounds();
    c.donation.saved_window_size = {r.width, r.height};
    // Set before lay_out_panel resizes the window, so the enlarged size never stands as the stored
    // one.
    c.docking.store_size_instead(c.donation.saved_window_size);
    lay_out_panel(c);
}

void rescale_donation_panel(DonationContext& c, const DisplayScale& before) {
    if (!c.panel.panel_visible()) return;
    Size& kept = c.donation.saved_window_size;
    // Taken back to 96 DPI through the old scale, then out through the new one.
    kept = {c.scale.scaled(before.unscaled(kept.width)), c.scale.scaled(before.unscaled(kept.height))};
    c.docking.store_size_instead(kept);
    // Hidden so that lay_out_panel can show it again with a layout built at the new scale.
    c.panel.hide_panel();
    lay_out_panel(c);
}

void close_donation_panel(DonationContext& c) {
    if (!c.panel.panel_visible()) return;
    c.panel.hide_panel();
    c.docking.store_size_instead(std::nullopt);
    // Never below the minimum, where the top bar holds its buttons and its title (shortened
    // when it must be) whole.
    c.docking.set_window_size_exactly(held_to_minimum_size(c.scale, c.donation.saved_window_size));
}

} // namespace korvane
