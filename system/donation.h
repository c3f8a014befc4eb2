#pragma once
// The thank-you panel: a framed note with a picture inside the main window, which grows to
// hold it and gets its size back when the panel closes. Shown once on the first start and
// by "给作者捐助".
#include "core/values.h"
#include "platform/canvas.h"
#include "platform/drawing_surface.h"
#include "platform/inset_panel.h"
#include "platform/window.h"
#include "window/docking.h"

namespace korvane {

namespace donation_text {
inline constexpr const char* caption = "感谢使用 Korvane！喜欢它就请作者喝杯咖啡吧"; // 42 bytes
inline constexpr const char* button = "关闭面板";                                    // 8 bytes
} // namespace donation_text

// At 96 DPI; the panel shows them scaled for the window's DPI.
inline constexpr Size donation_window_size{314, 424};
inline constexpr InsetPanelLayout donation_layout{{16, 32, 280, 232}, {8, 16, 260, 152}, {192, 192, 72, 24}};

struct DonationPanel {
    Size saved_window_size; // the window's size before the panel enlarged it
};

struct DonationContext {
    DonationPanel& donation;
    WindowDocking& docking; // sizes the window and paints it for the new size
    const DisplayScale& scale;
    Window& window;
    DrawingSurface& surface; // makes the canvas the picture is drawn on
    InsetPanel& panel;
};

// Draws the panel's picture: a cup of coffee and a few words of thanks, at the scale (the
// canvas's fonts made for its DPI).
void paint_donation_picture(Canvas& canvas, const DisplayScale& scale);

// Keeps the window's size, enlarges the window and shows the panel. Shown already: nothing
// changes, so that the size kept is still the one from before. While the panel is up, the
// size kept is the one stored as the window's.
void show_donation_panel(DonationContext& c);
// The window's scale changed while the panel is up (from `before` to the context's): the size
// kept for afterwards is taken to the new scale, and the window and the panel are laid out
// again at it. Hidden: nothing.
void rescale_donation_panel(DonationContext& c, const DisplayScale& before);
// Hides the panel and gives the window the size it had before (held to the minimum size).
// Hidden already: nothing.
void close_donation_panel(DonationContext& c);

} // namespace korvane
