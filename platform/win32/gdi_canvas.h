#pragma once
// A drawing surface kept as a 32-bit DIB section selected into a memory DC. The bitmap is
// recreated only when the size changes; the original bitmap is selected back before the
// DIB is deleted.
#include <windows.h>

#include <functional>

#include "platform/canvas.h"

namespace korvane::win32 {

class GdiCanvas : public Canvas {
public:
    GdiCanvas();
    ~GdiCanvas() override;
    GdiCanvas(const GdiCanvas&) = delete;
    GdiCanvas& operator=(const GdiCanvas&) = delete;

    int width() const override { return width_; }
    int height() const override { return height_; }
    void resize(int width, int height) override;
    void clear(Color background) override;
    void fill_rect(const Rect& r, Color color) override;
    void copy_to(Canvas& target) const override;

    HDC dc() const { return dc_; }
    // Called after the pixels changed through copy_to; the visible surface repaints then.
    void set_on_changed(std::function<void()> on_changed) { on_changed_ = std::move(on_changed); }
    void changed() const {
        if (on_changed_) on_changed_();
    }

private:
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ original_bitmap_ = nullptr;
    int width_ = 0, height_ = 0;
    std::function<void()> on_changed_;
};

}  // namespace korvane::win32
