#include "system/donation.h"

#include <memory>

#include "window/docking.h"

namespace korvane {

namespace {

constexpr Color paper = 0xFFFFFF;
constexpr Color ink = 0x404040;
constexpr Color accent = 0xD2852C; // the launcher's own blue
constexpr Color coffee = 0x1E3C6E;

void paint_cup(Canvas& canvas, int left, int top) {
    canvas.set_pen_width(2);
    canvas.set_pen_color(accent);
    canvas.set_brush_color(paper);
    canvas.ellipse(left + 44, top + 22, left + 64, top + 44); // the handle, half hidden by the cup
    canvas.rectangle(left, top + 14, left + 52, top + 66);
    canvas.set_brush_color(coffee);
    canvas.rectangle(left + 4, top + 18, left + 48, top + 28);
    canvas.set_brush_color(accent);
    canvas.rectangle(left - 8, top + 66, left + 60, top + 72); // the saucer
    canvas.set_pen_width(1);
    for (int i = 0; i < 3; ++i) { // steam
        const int x = left + 12 + i * 14;
        canvas.line(x, top + 8, x + 4, top + 2);
        canvas.line(x + 4, top + 2, x, top - 4);
    }
}

} // namespace

void paint_donation_picture(Canvas& canvas) {
    canvas.set_background_color(paper);
    canvas.clear();
    paint_cup(canvas, 22, 40);
    canvas.set_font_face("微软雅黑");
    canvas.set_font_bold(false);
    canvas.set_text_color(ink);
    canvas.set_font_size(10);
    canvas.text_out(104, 30, "Korvane 是免费软件。");
    canvas.text_out(104, 54, "它帮你省下时间的话，");
    canvas.text_out(104, 78, "欢迎请作者喝杯咖啡。");
    canvas.set_font_bold(true);
    canvas.set_text_color(accent);
    canvas.text_out(104, 110, "谢谢你！");
}

void show_donation_panel(DonationContext& c) {
    if (c.panel.panel_visible()) return;
    const Rect r = c.window.bounds();
    c.donation.saved_window_size = {r.width, r.height};
    c.docking.store_size_instead(c.donation.saved_window_size);
    c.docking.set_window_size_exactly(donation_window_size);
    std::unique_ptr<Canvas> picture = c.surface.make_canvas();
    picture->resize(donation_layout.picture.width, donation_layout.picture.height);
    paint_donation_picture(*picture);
    c.panel.show_panel(donation_layout, donation_text::caption, donation_text::button, *picture);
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
