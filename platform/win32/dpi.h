#pragma once
// The DPI of the launcher's windows and the system measures at a DPI. The functions that
// answer per window and per DPI came with Windows 10 (1607) and are looked up when first
// used; before them every window has the screen's DPI, and the system's measures are those of
// that DPI.
#include <windows.h>

#include "core/display_scale.h"
#include "platform/win32/handles.h"

namespace korvane::win32 {

// The window's DPI: 96 at 100 %, 144 at 150 %; the screen's without a window.
int window_dpi(HWND window);
// The window's display scale, by which its 96-DPI measures become its pixels.
inline DisplayScale window_scale(HWND window) {
    return display_scale_for(window_dpi(window));
}
// The DPI the system's own measures and fonts are made for (the screen's).
int system_dpi();
// A system measure (SM_CXSMICON ...) at a DPI.
int system_metric_for_dpi(int index, int dpi);
// The system's GUI font (DEFAULT_GUI_FONT) is made for 96 DPI; at another DPI its face at the
// same 8 points for that DPI. Empty at 96 DPI, where the stock font itself serves.
OwnedFont gui_font_for_dpi(int dpi);
// The font gui_font_for_dpi gave, or the stock font for none.
inline HFONT gui_font_or_stock(const OwnedFont& font) {
    return font ? font.get() : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// The GUI font of a control, kept at the DPI of its parent window: made again only when that
// DPI changed since the last fit, and let go of only once the control holds the new one.
class ControlFont {
  public:
    void fit(HWND control, HWND parent);
    // The control was made again: its next fit gives it the font whatever the DPI.
    void forget() { dpi_ = 0; }

  private:
    OwnedFont font_; // at a DPI other than 96; the system's GUI font at 96
    int dpi_ = 0;
};

// The frame a window of these styles has around its client area at a DPI: the amounts
// AdjustWindowRectEx adds on each side (left and top negative).
RECT frame_for_dpi(DWORD style, DWORD ex_style, int dpi);

} // namespace korvane::win32
