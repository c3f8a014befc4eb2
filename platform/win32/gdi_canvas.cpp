#include "platform/win32/gdi_canvas.h"

#include <algorithm>

namespace korvane::win32 {

GdiCanvas::GdiCanvas() {
    dc_ = CreateCompatibleDC(nullptr);
}

GdiCanvas::~GdiCanvas() {
    if (original_bitmap_) SelectObject(dc_, original_bitmap_);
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
    width_ = width;
    height_ = height;
}

void GdiCanvas::clear(Color background) {
    fill_rect({0, 0, width_, height_}, background);
}

void GdiCanvas::fill_rect(const Rect& r, Color color) {
    HBRUSH brush = CreateSolidBrush(color);
    RECT rc{r.x, r.y, r.x + r.width, r.y + r.height};
    FillRect(dc_, &rc, brush);
    DeleteObject(brush);
}

void GdiCanvas::copy_to(Canvas& target) const {
    auto* gdi = dynamic_cast<GdiCanvas*>(&target);
    if (!gdi) return;
    if (gdi->width_ != width_ || gdi->height_ != height_) gdi->resize(width_, height_);
    BitBlt(gdi->dc_, 0, 0, width_, height_, dc_, 0, 0, SRCCOPY);
    gdi->changed();
}

}  // namespace korvane::win32
