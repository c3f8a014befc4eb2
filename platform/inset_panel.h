#pragma once
// A framed panel shown inside the main window above its drawing surface: a caption, a
// picture and one button. Its button's click reaches the launcher as
// MainWindowEvents::on_panel_button.
#include <string>

#include "core/values.h"

namespace korvane {

class Canvas;

// In the window's pixels.
struct InsetPanelLayout {
    Rect frame;   // window coordinates
    Rect picture; // relative to the frame
    Rect button;  // relative to the frame
};

class InsetPanel {
  public:
    virtual ~InsetPanel() = default;
    // Shows the panel, the picture copied from `picture` (drawn at the picture's size).
    virtual void show_panel(const InsetPanelLayout& layout, const std::string& caption,
                            const std::string& button_text, const Canvas& picture) = 0;
    virtual void hide_panel() = 0;
    virtual bool panel_visible() const = 0;
};

} // namespace korvane
