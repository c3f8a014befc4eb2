#include "window/painting.h"

#include <algorithm>
#include <cstdlib>

#include "core/numbers.h"
#include "core/text.h"
#include "intake/drops.h"
#include "window/layout.h"

namespace korvane {
namespace {

constexpr Color white = 0xFFFFFF;
constexpr Color black = 0x000000;
constexpr Color grey = 0x808080;
constexpr Color pure_red = 0x0000FF;
constexpr Color picture_highlight = 0x3232FF; // RGB(255, 50, 50)
constexpr Color picture_label = 0xECECEC;
constexpr Color marker_fill = 0x9696FF;    // RGB(255, 150, 150)
constexpr Color marker_outline = 0x1414FF; // RGB(255, 20, 20)
constexpr Color placeholder_fill = 0xEEEEEE;
constexpr Color unreachable_fill = 0xC8C8C8;    // RGB(200, 200, 200)
constexpr Color unreachable_outline = 0x787878; // RGB(120, 120, 120)
constexpr Color placeholder_outline = 0xD4D4D4;
constexpr int search_mark_width = 4; // the strip on a tab whose category holds items found
constexpr const char* title_face = "微软雅黑";
constexpr const char* glyph_face = "宋体";
constexpr const char* label_face = "微软雅黑";
// Tab names are painted and measured in this face; the canvas then goes back to the face the
// rest of the launcher measures with.
constexpr const char* tab_face = "微软雅黑";
constexpr const char* plain_face = "宋体";

struct TopBarGlyph {
    TopBarButton button;
    const char* text;
};

// Drawn in this order: close, hide, then the three menus.
void outlined_text(const DisplayScale& scale, Canvas& back, int x, int y, const std::string& text,
                   Color color);

constexpr TopBarGlyph top_bar_glyphs[] = {
    {TopBarButton::close, "×"},      {TopBarButton::hide, "－"},       {TopBarButton::settings, "设置"},
    {TopBarButton::display, "显示"}, {TopBarButton::category, "类别"},
};

void draw_glyphs(const DisplayScale& scale, Canvas& back, int surface_width) {
    for (const TopBarGlyph& glyph : top_bar_glyphs) {
        const Point at = top_bar_glyph_origin(scale, glyph.button, surface_width);
        back.text_out(at.x, at.y, glyph.text);
    }
}

// The text as it fits in `room` pixels in the canvas's font of the moment, cut with "…".
std::string fitted(Canvas& canvas, const std::string& text, int room) {
    return text::shortened_to_width(text, room,
                                    [&canvas](const std::string& t) { return canvas.text_width(t); });
}

Size surface_size(const WindowContext& w) {
    Rect r = w.surface.surface_bounds();
    return {r.width, r.height};
}

void fill_rectangle(Canvas& c, Color color, const Corners& r) {
    c.set_pen_color(color);
    c.set_brush_color(color);
    c.rectangle(r.left, r.top, r.right, r.bottom);
}

// The ground (white, or grey beneath a picture), the tab column, the right and bottom borders
// and the top bar.
void paint_frame(const WindowContext& wc, Canvas& back, Size size, Color ground = white) {
    const int w = size.width, h = size.height;
    back.clear();
    back.resize(w, h);
    back.set_pen_width(0);
    fill_rectangle(back, ground, {0, 0, w, h});
    fill_rectangle(back, wc.colors.back_color, {0, 0, tab_column_right(wc.scale, wc.catalogue), h});
    back.set_pen_width(wc.scale.scaled(2));
    back.line(w - 1, 0, w - 1, h);
    back.set_pen_width(wc.scale.scaled(2));
    back.line(0, h - 1, w, h - 1);
    fill_rectangle(back, wc.colors.top_bar_color, {0, 0, w, top_bar_bottom(wc.scale)});
}

// The window's title, or while a drop of several files is added, how far it has come.
// The search text as far as it fits left of the top bar's buttons in the title's face: a long
// one shows its end.
std::string fitted_search_title(const WindowContext& wc, Canvas& back, int surface_width) {
    const int room = top_bar_title_room(wc.scale, surface_width);
    std::size_t characters = text::split_characters(wc.search.text).size();
    std::string title = search_title(wc.search, characters);
    while (characters > 0 && back.text_width(title) > room)
        title = search_title(wc.search, --characters);
    return title;
}

// Set the title's face before: the text is fitted in it, so that it never runs into the
// buttons (the search text shows its end, the title and a drop's count their start).
std::string top_bar_title(const WindowContext& wc, Canvas& back, int surface_width) {
    std::string progress = drop_progress_text(wc.intake);
    if (!progress.empty()) return fitted(back, progress, top_bar_title_room(wc.scale, surface_width));
    if (searching(wc.search)) return fitted_search_title(wc, back, surface_width);
    return fitted(back, wc.window.caption(), top_bar_title_room(wc.scale, surface_width));
}

void paint_top_bar(const WindowContext& wc, Canvas& back, int w) {
    const TopBarButton hover = wc.painter.hover_button;
    const Color back_color = wc.colors.back_color;
    back.set_text_color(white);
    back.set_font_bold(true);
    back.set_font_face(title_face);
    back.set_font_size(12);
    back.text_out(top_bar_title_origin(wc.scale).x, top_bar_title_origin(wc.scale).y,
                  top_bar_title(wc, back, w));
    back.set_font_face(glyph_face);
    back.set_font_size(9);
    if (hover == TopBarButton::close)
        fill_rectangle(back, pure_red, top_bar_button(wc.scale, TopBarButton::close, w));
    back.set_pen_color(back_color);
    back.set_brush_color(back_color);
    if (hover >= TopBarButton::hide && hover <= TopBarButton::category) {
        Corners r = top_bar_button(wc.scale, hover, w);
        back.rectangle(r.left, r.top, r.right, r.bottom);
    }
    draw_glyphs(wc.scale, back, w);
}

// The marker on the lower right quarter of the icon of an item whose file is gone, red, or
// grey when the file could not be reached. Its drawing state is set even when the item is out
// of sight.
void paint_missing_marker(const DisplayScale& scale, Canvas& back, int ox, int oy, int icon_size,
                          bool visible, bool unreachable = false) {
    back.set_draw_mode(DrawMode::copy_pen);
    back.set_pen_width(scale.scaled(2));
    back.set_brush_color(unreachable ? unreachable_fill : marker_fill);
    back.set_pen_color(unreachable ? unreachable_outline : marker_outline);
    if (visible) {
        const Corners r = missing_marker_corners(scale, ox, oy, icon_size);
        back.ellipse(r.left, r.top, r.right, r.bottom);
    }
}

// A plain square where the icon of an item goes while its picture is still to come. Its
// drawing state is set even when the item is out of sight.
void paint_picture_placeholder(const DisplayScale& scale, Canvas& back, int ox, int oy, int icon_size,
                               bool visible) {
    back.set_draw_mode(DrawMode::copy_pen);
    back.set_pen_width(scale.scaled(1));
    back.set_pen_color(placeholder_outline);
    back.set_brush_color(placeholder_fill);
    if (visible) {
        const Corners r = picture_placeholder_corners(scale, ox, oy, icon_size);
        back.rectangle(r.left, r.top, r.right, r.bottom);
    }
}

// An item's drawing state is set whether or not it is in sight, so the state a later step
// finds is the same; only the drawing calls of an item wholly outside the surface are left
// out (the surface would clip every pixel of them), which keeps a paint of a large category
// as cheap as the part of it that shows.
void paint_item(const WindowContext& wc, Canvas& back, std::size_t index, int ox, int oy, int selected,
                bool visible) {
    const Item& item = shown_grid(wc).items[index];
    const ItemCell& c = item.cell;
    const int icon_size = wc.options.icon_size;
    const int i = static_cast<int>(index) + 1;
    if (i == selected) {
        back.set_pen_width(wc.scale.scaled(2));
        back.set_pen_color(pure_red);
        back.set_brush_color(white);
        // A cell is as wide as the label length asks, which may reach the int limit.
        if (visible) {
            const Corners r = selection_frame_corners(wc.scale, ox, oy, c);
            back.rectangle(r.left, r.top, r.right, r.bottom);
        }
    }
    if (item.loaded) {
        // An icon file that held no picture left an empty handle: no icon, but its marker.
        const auto& image = item.picture;
        if (image && visible) {
            const Point at = item_icon_origin(wc.scale, ox, oy);
            back.draw_image(*image, at.x, at.y, item_icon_size(wc.scale, icon_size),
                            item_icon_size(wc.scale, icon_size));
        }
        if (item.look_pending && !image)
            paint_picture_placeholder(wc.scale, back, ox, oy, icon_size, visible);
        if (!item.target_exists || item.target_unreachable)
            paint_missing_marker(wc.scale, back, ox, oy, icon_size, visible, item.target_unreachable);
    }
    if (visible) {
        std::string label = fit_label(item.name, wc.options.label_length);
        const Point at = item_label_origin(wc.scale, ox, oy, icon_size);
        if (!label.empty()) back.text_out(at.x, at.y, label);
    }
}

void paint_items(const WindowContext& wc, Canvas& back, int selected, Size surface) {
    const Catalogue& catalogue = shown_grid(wc);
    back.set_font_bold(false);
    back.set_font_face(label_face);
    back.set_text_color(wc.colors.label_color);
    for (std::size_t index = 0; index < catalogue.items.size(); ++index) {
        int x = 0, y = 0;
        if (!item_origin(wc.scale, catalogue, wc.pointer, wc.options.vertical(), static_cast<int>(index) + 1,
                         x, y))
            continue;
        paint_item(wc, back, index, x, y, selected,
                   item_on_surface(wc.scale, wc.options.icon_size, x, y, surface.width, surface.height));
    }
}

// The hint of an empty category, centred in the grid's area in the labels' face and colour;
// over a picture outlined as the labels are.
void paint_empty_category_hint(const WindowContext& wc, Canvas& back, Size surface, bool over_picture) {
    if (!shows_empty_category_hint(wc)) return;
    back.set_draw_mode(DrawMode::copy_pen);
    back.set_font_bold(false);
    back.set_font_face(label_face);
    const Rect area = grid_area(wc.scale, wc.catalogue, surface.width, surface.height);
    const std::vector<std::string> lines =
        empty_hint_lines(back, painting_text::empty_category_hint, empty_hint_room(wc.scale, area));
    const int count = static_cast<int>(lines.size());
    for (int i = 0; i < count; ++i) {
        const std::string& line = lines[static_cast<std::size_t>(i)];
        const Point at = empty_hint_line_origin(wc.scale, area, back.text_width(line), i, count);
        if (over_picture) {
            outlined_text(wc.scale, back, at.x, at.y, line, picture_label);
        } else {
            back.set_text_color(wc.colors.label_color);
            back.text_out(at.x, at.y, line);
        }
    }
}

// While a search is typed, a red strip down the left of every tab whose category holds items
// found.
void paint_search_marks(const WindowContext& wc, Canvas& back) {
    if (!searching(wc.search)) return;
    const Catalogue& s = wc.catalogue;
    const std::vector<bool> marked = tabs_with_matches(wc.search, s);
    back.set_pen_width(0);
    for (std::size_t i = 0; i < s.tabs.size(); ++i) {
        if (!marked[i]) continue;
        const Corners r = tab_painted(wc.scale, s.tabs[i]);
        fill_rectangle(back, pure_red,
                       {r.left, r.top + wc.scale.scaled(1), r.left + wc.scale.scaled(search_mark_width),
                        r.bottom - wc.scale.scaled(1)});
    }
}

void paint_tabs(const WindowContext& wc, Canvas& back) {
    const Catalogue& s = wc.catalogue;
    for (std::size_t i = 0; i < s.tabs.size(); ++i) {
        const Tab& tab = s.tabs[i];
        // The colours are never emptied, so there are at least as many after a build; a
        // missing entry paints as an unselected tab.
        Color back_color = i < s.tab_colors.size() ? s.tab_colors[i].back : wc.colors.back_color;
        Color text_color = i < s.tab_colors.size() ? s.tab_colors[i].text : tab_text_color;
        back.set_pen_width(0);
        back.set_pen_color(back_color);
        back.set_brush_color(back_color);
        back.set_text_color(text_color);
        const Corners r = tab_painted(wc.scale, tab);
        back.rectangle(r.left, r.top, r.right, r.bottom);
        const std::string name = fitted(back, tab.name, tab_name_room(s));
        const Point at = tab_name_origin(wc.scale, s, tab, back.text_width(name));
        back.text_out(at.x, at.y, name);
    }
    paint_search_marks(wc, back);
}

// While an item is dragged: a red bar where it will land in the grid, or a red frame round
// the tab it will move to.
void paint_drag_marks(const WindowContext& wc, Canvas& back) {
    const ItemDrag& d = wc.pointer.drag;
    if (d.phase != ItemDragPhase::dragging) return;
    const Catalogue& s = wc.catalogue;
    if (d.spot.before > 0) {
        const Corners r = insertion_mark(wc.scale, s, wc.pointer, wc.options.vertical(), d.spot.before);
        if (r.right > r.left) {
            back.set_pen_width(0);
            fill_rectangle(back, pure_red, r);
        }
    }
    if (d.spot.tab > 0 && d.spot.tab <= static_cast<int>(s.tabs.size())) {
        const Corners r = tab_painted(wc.scale, s.tabs[static_cast<size_t>(d.spot.tab - 1)]);
        const int w = wc.scale.scaled(2);
        back.set_pen_width(0);
        fill_rectangle(back, pure_red, {r.left, r.top, r.right, r.top + w});
        fill_rectangle(back, pure_red, {r.left, r.bottom - w, r.right, r.bottom});
        fill_rectangle(back, pure_red, {r.left, r.top, r.left + w, r.bottom});
        fill_rectangle(back, pure_red, {r.right - w, r.top, r.right, r.bottom});
    }
}

// --- the painter over a background picture ------------------------------------------------------

// Text with a dark outline, readable on any picture: black one pixel (at 96 DPI) to each side,
// then the text itself in its colour.
void outlined_text(const DisplayScale& scale, Canvas& back, int x, int y, const std::string& text,
                   Color color) {
    const int d = scale.scaled(1);
    back.set_text_color(black);
    back.text_out(x + d, y, text);
    back.text_out(x - d, y, text);
    back.text_out(x, y + d, text);
    back.text_out(x, y - d, text);
    back.set_text_color(color);
    back.text_out(x, y, text);
}

// A tab's colour in the frame beneath the picture: the white of the selected tab is grey there.
Color tab_back_under_picture(const WindowContext& wc, std::size_t i) {
    const Catalogue& s = wc.catalogue;
    const Color back = i < s.tab_colors.size() ? s.tab_colors[i].back : wc.colors.back_color;
    return back == white ? grey : back;
}

// The frame the picture is mixed into: grey ground, the tab column, the borders, the top bar
// and the tabs without their names.
void paint_frame_under_picture(const WindowContext& wc, Canvas& back, Size size) {
    paint_frame(wc, back, size, grey);
    const Catalogue& s = wc.catalogue;
    for (std::size_t i = 0; i < s.tabs.size(); ++i) {
        back.set_pen_width(0);
        fill_rectangle(back, tab_back_under_picture(wc, i), tab_painted(wc.scale, s.tabs[i]));
    }
}

// Everything the frame beneath the picture is drawn from: while it stays the same, so does
// the composite.
std::vector<long long> frame_key(const WindowContext& wc, Size size) {
    const Catalogue& s = wc.catalogue;
    std::vector<long long> key = {size.width, size.height, wc.colors.back_color, wc.colors.top_bar_color,
                                  tab_column_right(wc.scale, s)};
    for (std::size_t i = 0; i < s.tabs.size(); ++i) {
        const Corners r = tab_painted(wc.scale, s.tabs[i]);
        key.insert(key.end(), {r.left, r.top, r.right, r.bottom, tab_back_under_picture(wc, i)});
    }
    return key;
}

// The picture's crop, stretched over the scratch surface, as pixels.
void scale_picture(WindowContext& wc, Size size) {
    Composite& composite = wc.painter.composite;
    Canvas& scratch = *wc.painter.scratch_canvas;
    const Image& picture = *wc.background.picture;
    const Placement at = background_placement(size.width, size.height, picture.width(), picture.height());
    scratch.resize(size.width, size.height);
    scratch.clear();
    scratch.draw_image(picture, at.x, at.y, at.width, at.height);
    scratch.snapshot(composite.picture);
    scratch.resize(1, 1); // its pixels are kept in the composite; the surface need not hold them too
    composite.picture_generation = wc.background.generation;
}

// The composite on the back canvas: the frame mixed with the picture. It is made again only
// when the frame beneath or the picture changed; otherwise the frame is not even drawn (a hover
// highlight or an item is drawn over the kept composite).
void compose_background(WindowContext& wc, Canvas& back, Size size) {
    Composite& composite = wc.painter.composite;
    back.resize(size.width, size.height);
    size = {back.width(), back.height()}; // a canvas is never smaller than 1 x 1
    std::vector<long long> key = frame_key(wc, size);
    const bool same_picture = holds_picture(composite, wc.background.generation, size);
    if (!same_picture || !holds_frame(composite, key)) {
        paint_frame_under_picture(wc, back, size);
        if (!same_picture) scale_picture(wc, size);
        back.snapshot(composite.frame);
        mix_picture_into_frame(composite, std::move(key));
    }
    back.put_pixels(composite.blended);
}

void paint_top_bar_over_picture(const WindowContext& wc, Canvas& back, int w) {
    const TopBarButton hover = wc.painter.hover_button;
    back.set_pen_color(picture_highlight);
    back.set_brush_color(picture_highlight);
    back.set_draw_mode(DrawMode::merge_pen);
    if (hover >= TopBarButton::close && hover <= TopBarButton::category) {
        const Corners r = top_bar_button(wc.scale, hover, w);
        back.rectangle(r.left, r.top, r.right, r.bottom);
    }
    back.set_draw_mode(DrawMode::copy_pen);
    back.set_text_color(white);
    back.set_font_bold(true);
    back.set_font_face(title_face);
    back.set_font_size(12);
    back.text_out(top_bar_title_origin(wc.scale).x, top_bar_title_origin(wc.scale).y,
                  top_bar_title(wc, back, w));
    back.set_font_face(glyph_face);
    back.set_font_size(9);
    draw_glyphs(wc.scale, back, w);
}

// The selection frame in pure red over an untouched interior: the frame masked down to its
// red channel, then the red channel set.
void paint_selection_over_picture(const DisplayScale& scale, Canvas& back, const Corners& r, bool visible) {
    back.set_pen_width(scale.scaled(2));
    back.set_pen_color(pure_red);
    back.set_draw_mode(DrawMode::mask_pen);
    back.set_brush_color(white);
    if (visible) back.rectangle(r.left, r.top, r.right, r.bottom);
    back.set_draw_mode(DrawMode::merge_pen);
    back.set_brush_color(black);
    if (visible) back.rectangle(r.left, r.top, r.right, r.bottom);
}

void paint_items_over_picture(const WindowContext& wc, Canvas& back, int selected, Size surface) {
    const Catalogue& catalogue = shown_grid(wc);
    const int icon_size = wc.options.icon_size;
    back.set_pen_color(white);
    back.set_brush_color(white);
    back.set_font_bold(false);
    back.set_font_face(label_face);
    back.set_text_color(wc.colors.label_color);
    for (std::size_t index = 0; index < catalogue.items.size(); ++index) {
        int ox = 0, oy = 0;
        const int i = static_cast<int>(index) + 1;
        if (!item_origin(wc.scale, catalogue, wc.pointer, wc.options.vertical(), i, ox, oy)) continue;
        const bool visible = item_on_surface(wc.scale, icon_size, ox, oy, surface.width, surface.height);
        const Item& item = catalogue.items[index];
        if (i == selected)
            paint_selection_over_picture(wc.scale, back, selection_frame_corners(wc.scale, ox, oy, item.cell),
                                         visible);
        if (!item.loaded) continue;
        if (item.picture && visible) {
            const Point at = item_icon_origin(wc.scale, ox, oy);
            back.draw_image(*item.picture, at.x, at.y, item_icon_size(wc.scale, icon_size),
                            item_icon_size(wc.scale, icon_size), true);
        }
        if (item.look_pending && !item.picture)
            paint_picture_placeholder(wc.scale, back, ox, oy, icon_size, visible);
        if (!item.target_exists || item.target_unreachable)
            paint_missing_marker(wc.scale, back, ox, oy, icon_size, visible, item.target_unreachable);
    }
    back.set_draw_mode(DrawMode::copy_pen);
    for (std::size_t index = 0; index < catalogue.items.size(); ++index) {
        int ox = 0, oy = 0;
        if (!item_origin(wc.scale, catalogue, wc.pointer, wc.options.vertical(), static_cast<int>(index) + 1,
                         ox, oy))
            continue;
        if (!item_on_surface(wc.scale, icon_size, ox, oy, surface.width, surface.height)) continue;
        const std::string label = fit_label(catalogue.items[index].name, wc.options.label_length);
        const Point at = item_label_origin(wc.scale, ox, oy, icon_size);
        if (!label.empty()) outlined_text(wc.scale, back, at.x, at.y, label, picture_label);
    }
}

void paint_tab_names_over_picture(const WindowContext& wc, Canvas& back) {
    const Catalogue& s = wc.catalogue;
    for (std::size_t i = 0; i < s.tabs.size(); ++i) {
        const Tab& tab = s.tabs[i];
        const Color text_color = i < s.tab_colors.size() ? s.tab_colors[i].text : tab_text_color;
        back.set_pen_width(0);
        // Placed by the width of the name in the regular face, as it always was; the selected
        // name is fitted in the bold face it is drawn in.
        const std::string name = fitted(back, tab.name, tab_name_room(s));
        const Point at = tab_name_origin(wc.scale, s, tab, back.text_width(name));
        if (text_color == selected_tab_text_color) {
            back.set_font_bold(true);
            outlined_text(wc.scale, back, at.x, at.y, fitted(back, tab.name, tab_name_room(s)), text_color);
            back.set_font_bold(false);
        } else {
            back.set_text_color(text_color);
            back.text_out(at.x, at.y, name);
        }
    }
    paint_search_marks(wc, back);
}

} // namespace

void draw_launcher(WindowContext& w, int selected) {
    if (searching(w.search)) selected = w.search.selected; // the found items have a selection of their own
    if (w.background.on && w.background.picture && w.painter.scratch_canvas) {
        paint_over_background(w, selected);
        return;
    }
    // Without a picture the composite's frames are of no use: their memory goes.
    if (!w.painter.composite.blended.argb.empty()) w.painter.composite = Composite{};
    paint_plain(w, selected);
}

void paint_over_background(WindowContext& w, int selected) {
    if (w.gate.loading) return; // a reload is under way; its own paint shows the result
    if (!w.painter.back_canvas) return;
    PaintingScope painting(w.gate);
    Canvas& back = *w.painter.back_canvas;
    compose_background(w, back, surface_size(w));
    const Size size{back.width(), back.height()};
    paint_top_bar_over_picture(w, back, size.width);
    paint_items_over_picture(w, back, selected, size);
    paint_empty_category_hint(w, back, size, true);
    paint_tab_names_over_picture(w, back);
    paint_drag_marks(w, back);
    back.copy_to(w.surface.drawing_surface());
}

// No pause before painting: the frame is built off-screen and copied in one block, so the
// window never shows half of it, and a wait here would stall every hover repaint.
void paint_plain(WindowContext& w, int selected) {
    if (w.gate.loading) return; // a reload is under way; its own paint shows the result
    if (!w.painter.back_canvas) return;
    PaintingScope painting(w.gate);
    Canvas& back = *w.painter.back_canvas;
    const Size size = surface_size(w);
    paint_frame(w, back, size);
    paint_top_bar(w, back, size.width);
    paint_items(w, back, selected, size);
    paint_empty_category_hint(w, back, size, false);
    paint_tabs(w, back);
    paint_drag_marks(w, back);
    back.copy_to(w.surface.drawing_surface());
}

bool shows_empty_category_hint(const WindowContext& w) {
    return !searching(w.search) && !w.catalogue.category_path.empty() && w.catalogue.items.empty();
}

std::vector<std::string> empty_hint_lines(Canvas& canvas, const std::string& text, int room) {
    if (canvas.text_width(text) <= room) return {text};
    const std::vector<std::string> characters = text::split_characters(text);
    const auto comma = std::find(characters.begin(), characters.end(), std::string("，"));
    if (comma != characters.end()) {
        std::string first, second;
        for (auto it = characters.begin(); it != characters.end(); ++it)
            (it <= comma ? first : second) += *it;
        if (!second.empty() && canvas.text_width(first) <= room && canvas.text_width(second) <= room)
            return {first, second};
    }
    std::vector<std::string> lines;
    std::string line;
    for (const std::string& character : characters) {
        if (!line.empty() && canvas.text_width(line + character) > room)
            lines.push_back(std::move(line)), line.clear();
        line += character;
    }
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

int Painter::widest_tab_text(const std::vector<std::string>& names) {
    Canvas* canvas = back_canvas.get();
    if (!canvas) return 0;
    canvas->set_font_face(tab_face);
    int widest = 0;
    for (const std::string& name : names)
        widest = std::max(widest, canvas->text_width(name));
    canvas->set_font_face(plain_face);
    return widest;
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

} // namespace korvane
