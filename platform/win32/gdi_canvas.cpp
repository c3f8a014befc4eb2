#include "platform/win32/gdi_canvas.h"

#include <algorithm>

#include "platform/win32/gbk.h"

namespace korvane::win32 {

GdiCanvas::GdiCanvas() {
    dc_ = CreateCompatibleDC(nullptr);
    SetBkMode(dc_, TRANSPARENT);
    SetTextColor(dc_, 0x010101);
    original_pen_ = SelectObject(dc_, GetStockObject(NULL_PEN));
    original_brush_ = SelectObject(dc_, GetStockObject(NULL_BRUSH));
    original_font_ = SelectObject(dc_, GetStockObject(DEFAULT_GUI_FONT));
}

GdiCanvas::~GdiCanvas() {
    SelectObject(dc_, original_pen_);
    SelectObject(dc_, original_brush_);
    SelectObject(dc_, original_font_);
    if (original_bitmap_) SelectObject(dc_, original_bitmap_);
    if (pen_) DeleteObject(pen_);
    if (brush_) DeleteObject(brush_);
    if (font_) DeleteObject(font_);
    if (bitmap_) DeleteObject(bitmap_);
    if (dc_) DeleteDC(dc_);
}

void GdiCanvas::resize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == width_ && height == height_ && bitmap_) return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP fresh = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!fresh) return;  // out of GDI memory: keep drawing on the old size

    // Keep what was drawn so far, so a resized surface does not flash empty until repainted.
    HDC old_dc = CreateCompatibleDC(dc_);
    HGDIOBJ previous = SelectObject(old_dc, fresh);
    PatBlt(old_dc, 0, 0, width, height, BLACKNESS);
    if (bitmap_) BitBlt(old_dc, 0, 0, std::min(width, width_), std::min(height, height_), dc_, 0, 0, SRCCOPY);
    SelectObject(old_dc, previous);
    DeleteDC(old_dc);

    HGDIOBJ before = SelectObject(dc_, fresh);
    if (!original_bitmap_) original_bitmap_ = before;
    if (bitmap_) DeleteObject(bitmap_);
    bitmap_ = fresh;
    bits_ = bits;
    width_ = width;
    height_ = height;
}

void GdiCanvas::set_pen_width(int width) {
    pen_width_ = width;
    pen_dirty_ = true;
}

void GdiCanvas::set_pen_color(Color color) {
    pen_color_ = color;
    pen_dirty_ = true;
}

void GdiCanvas::set_brush_color(Color color) {
    brush_color_ = color;
    brush_dirty_ = true;
}

void GdiCanvas::set_draw_mode(DrawMode mode) {
    int rop = R2_COPYPEN;
    if (mode == DrawMode::mask_pen) rop = R2_MASKPEN;
    if (mode == DrawMode::merge_pen) rop = R2_MERGEPEN;
    SetROP2(dc_, rop);
}

void GdiCanvas::set_text_color(Color color) { SetTextColor(dc_, color); }

void GdiCanvas::set_font_face(const std::string& face) {
    font_face_ = to_wide(face);
    font_dirty_ = true;
}

void GdiCanvas::set_font_size(int points) {
    font_points_ = points;
    font_dirty_ = true;
}

void GdiCanvas::set_font_bold(bool bold) {
    font_bold_ = bold;
    font_dirty_ = true;
}

void GdiCanvas::select_pen() {
    if (!pen_dirty_) return;
    HPEN fresh = CreatePen(PS_SOLID, std::max(pen_width_, 1), pen_color_);
    if (!fresh) return;
    SelectObject(dc_, fresh);
    if (pen_) DeleteObject(pen_);
    pen_ = fresh;
    pen_dirty_ = false;
}

void GdiCanvas::select_brush() {
    if (!brush_dirty_) return;
    HBRUSH fresh = CreateSolidBrush(brush_color_);
    if (!fresh) return;
    SelectObject(dc_, fresh);
    if (brush_) DeleteObject(brush_);
    brush_ = fresh;
    brush_dirty_ = false;
}

void GdiCanvas::select_font() {
    if (!font_dirty_) return;
    // Points to pixels at the screen's resolution, like a form's font does.
    HDC screen = GetDC(nullptr);
    int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    LOGFONTW lf{};
    lf.lfHeight = -MulDiv(font_points_, dpi, 72);
    lf.lfWeight = font_bold_ ? FW_BOLD : FW_NORMAL;
    lf.lfCharSet = GB2312_CHARSET;
    lf.lfQuality = DEFAULT_QUALITY;
    lstrcpynW(lf.lfFaceName, font_face_.c_str(), LF_FACESIZE);
    HFONT fresh = CreateFontIndirectW(&lf);
    if (!fresh) return;
    SelectObject(dc_, fresh);
    if (font_) DeleteObject(font_);
    font_ = fresh;
    font_dirty_ = false;
}

void GdiCanvas::clear() {
    HBRUSH brush = CreateSolidBrush(background_);
    RECT rc{0, 0, width_, height_};
    FillRect(dc_, &rc, brush);
    DeleteObject(brush);
}

void GdiCanvas::rectangle(int left, int top, int right, int bottom) {
    select_pen();
    select_brush();
    Rectangle(dc_, left, top, right, bottom);
}

void GdiCanvas::line(int x1, int y1, int x2, int y2) {
    select_pen();
    MoveToEx(dc_, x1, y1, nullptr);
    LineTo(dc_, x2, y2);
}

void GdiCanvas::ellipse(int left, int top, int right, int bottom) {
    select_pen();
    select_brush();
    Ellipse(dc_, left, top, right, bottom);
}

void GdiCanvas::text_out(int x, int y, const std::string& text) {
    select_font();
    std::wstring wide = to_wide(text);
    TextOutW(dc_, x, y, wide.c_str(), static_cast<int>(wide.size()));
}

int GdiCanvas::text_width(const std::string& text) {
    select_font();
    std::wstring wide = to_wide(text);
    SIZE size{};
    GetTextExtentPoint32W(dc_, wide.c_str(), static_cast<int>(wide.size()), &size);
    return size.cx;
}

void GdiCanvas::draw_image(const Image&, int, int, int, int, bool) {}

void GdiCanvas::copy_to(Canvas& target) const {
    auto* gdi = dynamic_cast<GdiCanvas*>(&target);
    if (!gdi) return;
    if (gdi->width_ != width_ || gdi->height_ != height_) gdi->resize(width_, height_);
    BitBlt(gdi->dc_, 0, 0, width_, height_, dc_, 0, 0, SRCCOPY);
    gdi->changed();
}

}  // namespace korvane::win32
