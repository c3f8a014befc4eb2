/*
 * Answers DPI questions for the launcher's windows. It prefers the per-window and per-DPI user32
 * functions and falls back to the screen's DPI and the system-DPI measures where those functions
 * are absent. Each optional function is looked up once, on first use, into a function-local
 * static. frame_for_dpi rescales the system-DPI frame through DisplayScale when the per-DPI
 * adjustment is missing. ControlFont::fit combines window_dpi and gui_font_for_dpi to keep a
 * control's font at its parent's DPI.
 */
#include "platform/win32/dpi.h"

#include <utility>

#include "platform/win32/handles.h"

namespace korvane::win32 {

namespace {

// A function of user32 that older systems lack: null there.
template <class Function> Function user32_function(const char* name) {
    // GetModuleHandleW takes no reference, so nothing is freed here; a name user32 does not export
    // gives null from GetProcAddress.
    const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    return user32 ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name)))
                  : nullptr;
}

using DpiForWindow = UINT(WINAPI*)(HWND);
using MetricsForDpi = int(WINAPI*)(int, UINT);
using AdjustForDpi = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);

} // namespace

int system_dpi() {
    // When GetDC fails, standard_dpi is returned instead.
    if (WindowDc screen; screen) return GetDeviceCaps(screen.get(), LOGPIXELSY);
    return standard_dpi;
}

int window_dpi(HWND window) {
    // Looked up once per process on the first call; the static's initialisation is thread-safe.
    static const auto dpi_for_window = user32_function<DpiForWindow>("GetDpiForWindow");
    // A zero from GetDpiForWindow falls through to the screen's DPI.
    if (dpi_for_window && window)
        if (const UINT dpi = dpi_for_window(window); dpi > 0) return static_cast<int>(dpi);
    return system_dpi();
}

int system_metric_for_dpi(int index, int dpi) {
    static const auto metrics_for_dpi = user32_function<MetricsForDpi>("GetSystemMetricsForDpi");
    if (metrics_for_dpi && dpi > 0) return metrics_for_dpi(index, static_cast<UINT>(dpi));
    return GetSystemMetrics(index);
}

OwnedFont gui_font_for_dpi(int dpi) {
    if (dpi == standard_dpi) return {};
    LOGFONTW face{};
    if (!GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof face, &face)) return {};
    // Negative asks for the character height. For example, 8 points at 144 DPI gives MulDiv(8,
    // 144, 72) = 16, so lfHeight is -16.
    face.lfHeight = -MulDiv(8, dpi, 72);
    face.lfWidth = 0;
    return OwnedFont(CreateFontIndirectW(&face));
}

RECT frame_for_dpi(DWORD style, DWORD ex_style, int dpi) {
    static const auto adjust_for_dpi = user32_function<AdjustForDpi>("AdjustWindowRectExForDpi");
    // An empty client rectangle, so the adjusted result is only the frame amounts.
    RECT r{};
    if (adjust_for_dpi && dpi > 0 && adjust_for_dpi(&r, style, FALSE, ex_style, static_cast<UINT>(dpi)))
        return r;
    AdjustWindowRectEx(&r, style, FALSE, ex_style);
    // Made for the system's DPI: its share at another DPI, by the same rule as every measure.
    const int system = system_dpi();
    // At the system's DPI, or with no DPI to scale to, the system measure stands as it is.
    if (dpi == system || dpi <= 0) return r;
    // Each side goes from the system DPI back to its 96-DPI measure, then to the target DPI.
    const DisplayScale to{dpi}, from{system};
    return {to.scaled(from.unscaled(r.left)), to.scaled(from.unscaled(r.top)),
            to.scaled(from.unscaled(r.right)), to.scaled(from.unscaled(r.bottom))};
}

void ControlFont::fit(HWND control, HWND parent) {
    const int dpi = window_dpi(parent);
    // After forget, dpi_ is 0 and never equals a real DPI, so the font is always set again.
    if (dpi == dpi_) return;
    OwnedFont font = gui_font_for_dpi(dpi);
    // FALSE: the control is not redrawn now.
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(gui_font_or_stock(font)), FALSE);
    font_ = std::move(font); // the old one only now that the control lets go of it
    dpi_ = dpi;
}

} // namespace korvane::win32
