#include "window/painting.h"

#include <algorithm>
#include <cstdlib>

#include "core/launcher.h"
#include "core/text.h"
#include "window/layout.h"

namespace korvane {
namespace {

constexpr Color white = 0xFFFFFF;
constexpr Color pure_red = 0x0000FF;
constexpr Color selected_tab_back = 0xFFFFFF;
constexpr Color marker_fill = 0x9696FF;     // RGB(255, 150, 150)
constexpr Color marker_outline = 0x1414FF;  // RGB(255, 20, 20)
constexpr int glyph_y = 6;
constexpr int title_x = 9, title_y = 2;
constexpr const char* title_face = "微软雅黑";
constexpr const char* glyph_face = "宋体";
constexpr const char* label_face = "微软雅黑";

struct TopBarGlyph {
    int button;
    const char* text;
    int x_from_right;  // the glyph's x is W minus this
};

// Drawn in this order: close, hide, then the three menus.
constexpr TopBarGlyph top_bar_glyphs[] = {
    {close_button, "×", 18},
    {hide_button, "－", 42},
    {settings_button, "设置", 80},
    {display_button, "显示", 108},
    {category_button, "类别", 136},
};

// Coordinates are worked out in reals (half an icon, half a tab's spare width) and cut toward
// zero at the end, so items scrolled above the top land where the hit-testing expects them.
int truncated(double value) { return static_cast<int>(value); }

struct Size2 {
    int width, height;
};

Size2 surface_size(Launcher& app) {
    Rect r = app.host.window.surface_bounds();
    return {r.width, r.height};
}

void fill_rectangle(Canvas& c, Color color, const Corners& r) {
    c.set_pen_color(color);
    c.set_brush_color(color);
    c.rectangle(r.left, r.top, r.right, r.bottom);
}

void paint_frame(Launcher& app, Canvas& back, Size2 size) {
    const LauncherState& s = app.state;
    const int w = size.width, h = size.height;
    back.clear();
    back.resize(w, h);
    back.set_pen_width(0);
    fill_rectangle(back, white, {0, 0, w, h});
    fill_rectangle(back, s.back_color, {0, 0, s.items_left + 12, h});
    back.set_pen_width(2);
    back.line(w - 1, 0, w - 1, h);
    back.set_pen_width(2);
    back.line(0, h - 1, w, h - 1);
    fill_rectangle(back, s.top_bar_color, {0, 0, w, top_bar_height});
}

void paint_top_bar(Launcher& app, Canvas& back, int w) {
    const LauncherState& s = app.state;
    back.set_text_color(white);
    back.set_font_bold(true);
    back.set_font_face(title_face);
    back.set_font_size(12);
    back.text_out(title_x, title_y, app.host.window.caption());
    back.set_font_face(glyph_face);
    back.set_font_size(9);
    if (s.hover_button == close_button) fill_rectangle(back, pure_red, top_bar_button(close_button, w));
    back.set_pen_color(s.back_color);
    back.set_brush_color(s.back_color);
    if (s.hover_button >= hide_button && s.hover_button <= category_button) {
        Corners r = top_bar_button(s.hover_button, w);
        back.rectangle(r.left, r.top, r.right, r.bottom);
    }
    for (const TopBarGlyph& glyph : top_bar_glyphs) back.text_out(w - glyph.x_from_right, glyph_y, glyph.text);
}

// Whether anything of an item at (ox, oy) can fall on a surface of the given size. Items
// scrolled out at the start are skipped before this; the rest start right of the tab column
// and below the top bar, so only items past the right or bottom edge are out of sight.
bool item_on_surface(const LauncherState& s, int ox, int oy, Size2 surface) {
    const int label_y = truncated(oy + s.icon_size / 2.0 - 2);
    const int left = std::min({ox + 1, ox + 4, ox + s.icon_size + 6});
    const int top = std::min({oy, oy + 4, label_y});
    return left < surface.width && top < surface.height;
}

// An item's drawing state is set whether or not it is in sight, so the state a later step
// finds is the same; only the drawing calls of an item wholly outside the surface are left
// out (the surface would clip every pixel of them), which keeps a paint of a large category
// as cheap as the part of it that shows.
void paint_item(Launcher& app, Canvas& back, std::size_t index, int ox, int oy, int selected, bool visible) {
    const LauncherState& s = app.state;
    const ItemCell& c = s.item_cells[index];
    const int i = static_cast<int>(index) + 1;
    const double half_icon = s.icon_size / 2.0;
    if (i == selected) {
        back.set_pen_width(2);
        back.set_pen_color(pure_red);
        back.set_brush_color(white);
        if (visible) back.rectangle(ox + 1, oy, ox + c.width, oy + c.height);
    }
    if (index < s.item_images.size()) {
        // An icon file that held no picture left an empty handle: no icon, but its marker.
        const auto& image = s.item_images[index];
        if (image && visible) back.draw_image(*image, ox + 4, oy + 4, s.icon_size, s.icon_size);
        bool target_exists = index >= s.item_target_exists.size() || s.item_target_exists[index] != 0;
        if (!target_exists) {
            back.set_draw_mode(DrawMode::copy_pen);
            back.set_pen_width(2);
            back.set_brush_color(marker_fill);
            back.set_pen_color(marker_outline);
            if (visible)
                back.ellipse(truncated(ox + 4 + half_icon), truncated(oy + 4 + half_icon), ox + 4 + s.icon_size,
                             oy + 4 + s.icon_size);
        }
    }
    if (visible && index < s.item_names.size()) {
        std::string label = fit_label(s.item_names[index], s.label_length);
        if (!label.empty()) back.text_out(ox + s.icon_size + 6, truncated(oy + half_icon - 2), label);
    }
}

void paint_items(Launcher& app, Canvas& back, int selected, Size2 surface) {
    const LauncherState& s = app.state;
    back.set_font_bold(false);
    back.set_font_face(label_face);
    back.set_text_color(s.label_color);
    for (std::size_t index = 0; index < s.item_cells.size(); ++index) {
        int x = 0, y = 0;
        if (!item_origin(app, static_cast<int>(index) + 1, x, y)) continue;
        paint_item(app, back, index, x, y, selected, item_on_surface(s, x, y, surface));
    }
}

void paint_tabs(Launcher& app, Canvas& back) {
    const LauncherState& s = app.state;
    for (std::size_t i = 0; i < s.tab_cells.size(); ++i) {
        const Rect& t = s.tab_cells[i];
        // The colour arrays are never emptied, so they are at least as long after a build;
        // a missing entry paints as an unselected tab.
        Color back_color = i < s.tab_back_colors.size() ? s.tab_back_colors[i] : s.back_color;
        Color text_color = i < s.tab_text_colors.size() ? s.tab_text_colors[i] : white;
        back.set_pen_width(0);
        back.set_pen_color(back_color);
        back.set_brush_color(back_color);
        back.set_text_color(text_color);
        back.rectangle(t.x + 2, t.y + top_bar_height, t.x + t.width + 10, t.y + t.height + top_bar_height);
        const std::string& name = i < s.tab_files.size() ? s.tab_files[i] : std::string();
        int name_width = back.text_width(name);
        back.text_out(truncated(t.x + (s.items_left - name_width) / 2.0 + 6), t.y + 28, name);
    }
}

}  // namespace

void paint_launcher(Launcher& app, int selected) {
    // The picture painter comes with the background composite; until then a window with a
    // background picture switched on is painted plain, which shows everything but the picture.
    paint_plain(app, selected);
}

// No pause before painting: the frame is built off-screen and copied in one block, so the
// window never shows half of it, and a wait here would stall every hover repaint.
void paint_plain(Launcher& app, int selected) {
    LauncherState& s = app.state;
    if (s.loading == 1) return;  // a reload is under way; its own paint shows the result
    if (!s.back_canvas) return;
    s.painting = 1;
    Canvas& back = *s.back_canvas;
    const Size2 size = surface_size(app);
    paint_frame(app, back, size);
    paint_top_bar(app, back, size.width);
    paint_items(app, back, selected, size);
    paint_tabs(app, back);
    back.copy_to(app.host.window.drawing_surface());
    s.painting = 0;
}

std::string fit_label(const std::string& text, int label_length) {
    if (text::length(text) < label_length) return text;
    std::string kept;
    for (const std::string& character : text::split_characters(text)) {
        if (text::length(kept) + text::length(character) >= label_length) {
            if (label_length <= 0) return "";
            return kept + "...";
        }
        kept += character;
    }
    return text;
}

}  // namespace korvane
