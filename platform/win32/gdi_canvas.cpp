#include "platform/win32/gdi_canvas.h"

#include <algorithm>
#include <cstring>

#include "platform/win32/gbk.h"
#include "platform/win32/win32_images.h"

namespace korvane::win32 {

namespace {

// Icons are stretched with the halftone filter on true-colour displays; on 16-bit and
// smaller displays it only adds dithering noise and time.
int stretch_mode_for_display(HDC screen) {
    return GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES) > 16 ? HALFTONE : COLORONCOLOR;
}

} // namespace

// Brushes are all solid: the DC brush takes any colour without a new object per colour.
GdiCanvas::GdiCanvas()
    : dc_(CreateCompatibleDC(nullptr)), picture_dc_(CreateCompatibleDC(nullptr)),
      brush_selected_(dc_.get(), GetStockObject(DC_BRUSH)), pen_selected_(dc_.get(), GetStockObject(DC_PEN)),
      font_selected_(dc_.get(), GetStockObject(DEFAULT_GUI_FONT)) {
    if (WindowDc screen; screen) {
        dpi_ = GetDeviceCaps(screen.get(), LOGPIXELSY);
        stretch_mode_ = stretch_mode_for_display(screen.get());
    }
    HDC dc = dc_.get();
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, 0x010101);
    SetStretchBltMode(dc, stretch_mode_);
    SetBrushOrgEx(dc, 0, 0, nullptr); // halftone stretching needs the brush origin reset after the mode
    SetDCBrushColor(dc, brush_color_);
}

void GdiCanvas::resize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == width_ && height == height_ && bitmap_) return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    OwnedBitmap fresh(CreateDIBSection(dc_.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!fresh) return; // out of GDI memory: keep drawing on the old size

    // Keep what was drawn so far, so a resized surface does not flash empty until repainted.
    {
        MemoryDc copy_dc(CreateCompatibleDC(dc_.get()));
        ScopedSelect into(copy_dc.get(), fresh.get());
        PatBlt(copy_dc.get(), 0, 0, width, height, BLACKNESS);
        if (bitmap_)
            BitBlt(copy_dc.get(), 0, 0, std::min(width, width_), std::min(height, height_), dc_.get(), 0, 0,
                   SRCCOPY);
    }
    if (bitmap_selected_)
        SelectObject(dc_.get(), fresh.get());
    else
        bitmap_selected_.emplace(dc_.get(), fresh.get());
    bitmap_ = std::move(fresh); // the old bitmap is no longer selected: safe to delete
    bits_ = bits;
    width_ = width;
    height_ = height;
}

void GdiCanvas::set_pen_width(int width) {
    if (width == pen_width_) return;
    pen_width_ = width;
    pen_dirty_ = true;
}

void GdiCanvas::set_pen_color(Color color) {
    if (color == pen_color_) return;
    pen_color_ = color;
    pen_dirty_ = true;
}

void GdiCanvas::set_brush_color(Color color) {
    brush_color_ = color;
    SetDCBrushColor(dc_.get(), color);
}

void GdiCanvas::set_draw_mode(DrawMode mode) {
    int rop = R2_COPYPEN;
    if (mode == DrawMode::mask_pen) rop = R2_MASKPEN;
    if (mode == DrawMode::merge_pen) rop = R2_MERGEPEN;
    SetROP2(dc_.get(), rop);
}

void GdiCanvas::set_text_color(Color color) {
    SetTextColor(dc_.get(), color);
}

void GdiCanvas::set_font_face(const std::string& face) {
    std::wstring wide = to_wide(face);
    if (wide == font_face_) return;
    font_face_ = std::move(wide);
    font_dirty_ = true;
}

void GdiCanvas::set_font_size(int points) {
    if (points == font_points_) return;
    font_points_ = points;
    font_dirty_ = true;
}

void GdiCanvas::set_font_bold(bool bold) {
    if (bold == font_bold_) return;
    font_bold_ = bold;
    font_dirty_ = true;
}

void GdiCanvas::select_pen() {
    if (!pen_dirty_) return;
    HDC dc = dc_.get();
    if (pen_width_ <= 1) { // widths 0 and 1 both draw one pixel
        SelectObject(dc, GetStockObject(DC_PEN));
        SetDCPenColor(dc, pen_color_);
    } else {
        OwnedPen fresh(CreatePen(PS_SOLID, pen_width_, pen_color_));
        if (!fresh) return;
        SelectObject(dc, fresh.get());
        wide_pen_ = std::move(fresh); // the previous wide pen is deselected by now
    }
    pen_dirty_ = false;
}

void GdiCanvas::set_dpi(int dpi) {
    if (dpi <= 0 || dpi == dpi_) return;
    dpi_ = dpi;
    font_dirty_ = true;
}

void GdiCanvas::select_font() {
    if (!font_dirty_) return;
    FontKey key{font_face_, font_points_, font_bold_, dpi_};
    auto found = fonts_.find(key);
    if (found == fonts_.end()) {
        // Points to pixels at the window's DPI (until told, the screen's, like a form's font).
        LOGFONTW lf{};
        lf.lfHeight = -MulDiv(font_points_, dpi_, 72);
        lf.lfWeight = font_bold_ ? FW_BOLD : FW_NORMAL;
        lf.lfCharSet = GB2312_CHARSET;
        lf.lfQuality = DEFAULT_QUALITY;
        lstrcpynW(lf.lfFaceName, font_face_.c_str(), LF_FACESIZE);
        OwnedFont fresh(CreateFontIndirectW(&lf));
        if (!fresh) return;
        found = fonts_.emplace(std::move(key), std::move(fresh)).first;
    }
    SelectObject(dc_.get(), found->second.get());
    font_dirty_ = false;
}

void GdiCanvas::clear() {
    HDC dc = dc_.get();
    SetDCBrushColor(dc, background_);
    PatBlt(dc, 0, 0, width_, height_, PATCOPY);
    SetDCBrushColor(dc, brush_color_);
}

void GdiCanvas::rectangle(int left, int top, int right, int bottom) {
    select_pen();
    Rectangle(dc_.get(), left, top, right, bottom);
}

void GdiCanvas::line(int x1, int y1, int x2, int y2) {
    select_pen();
    MoveToEx(dc_.get(), x1, y1, nullptr);
    LineTo(dc_.get(), x2, y2);
}

void GdiCanvas::ellipse(int left, int top, int right, int bottom) {
    select_pen();
    Ellipse(dc_.get(), left, top, right, bottom);
}

void GdiCanvas::text_out(int x, int y, const std::string& text) {
    if (text.empty()) return;
    select_font();
    std::wstring wide = to_wide(text);
    TextOutW(dc_.get(), x, y, wide.c_str(), static_cast<int>(wide.size()));
}

int GdiCanvas::text_width(const std::string& text) {
    select_font();
    std::wstring wide = to_wide(text);
    SIZE size{};
    GetTextExtentPoint32W(dc_.get(), wide.c_str(), static_cast<int>(wide.size()), &size);
    return size.cx;
}

void GdiCanvas::draw_image(const Image& image, int x, int y, int width, int height, bool white_transparent) {
    const auto* picture = dynamic_cast<const Win32Image*>(&image);
    if (!picture || width <= 0 || height <= 0) return;
    HDC dc = dc_.get();
    HDC source = picture_dc_.get();
    if (!picture->has_alpha() && !white_transparent) {
        ScopedSelect held(source, picture->bitmap());
        if (width == picture->kept_width() && height == picture->kept_height()) {
            BitBlt(dc, x, y, width, height, source, 0, 0, SRCCOPY);
        } else {
            SetStretchBltMode(dc, stretch_mode_);
            SetBrushOrgEx(dc, 0, 0, nullptr);
            StretchBlt(dc, x, y, width, height, source, 0, 0, picture->kept_width(), picture->kept_height(),
                       SRCCOPY);
        }
        return;
    }
    // Transparent pictures: blended from a copy made once at the drawn size, where white
    // pixels are already cleared when white is to show the frame beneath.
    HBITMAP ready = picture->blend_ready(width, height, white_transparent);
    if (!ready) return;
    ScopedSelect held(source, ready);
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    AlphaBlend(dc, x, y, width, height, source, 0, 0, width, height, blend);
}

void GdiCanvas::copy_to(Canvas& target) const {
    auto* gdi = dynamic_cast<GdiCanvas*>(&target);
    if (!gdi) return;
    if (gdi->width_ != width_ || gdi->height_ != height_) gdi->resize(width_, height_);
    BitBlt(gdi->dc_.get(), 0, 0, width_, height_, dc_.get(), 0, 0, SRCCOPY);
    gdi->changed();
}

// The DIB section's rows are top-down 32-bit pixels, the layout of image::Pixels.
void GdiCanvas::snapshot(image::Pixels& into) const {
    const std::size_t count = static_cast<std::size_t>(width_) * height_;
    into.width = width_;
    into.height = height_;
    into.argb.resize(count);
    if (!bits_) return;
    GdiFlush(); // drawing still queued must reach the bits first
    std::memcpy(into.argb.data(), bits_, count * sizeof(std::uint32_t));
}

void GdiCanvas::put_pixels(const image::Pixels& pixels) {
    const std::size_t count = static_cast<std::size_t>(width_) * height_;
    if (!bits_ || pixels.width != width_ || pixels.height != height_ || pixels.argb.size() < count) return;
    GdiFlush();
    std::memcpy(bits_, pixels.argb.data(), count * sizeof(std::uint32_t));
}

} // namespace korvane::win32
