#pragma once
// The launcher's main window: a borderless window covered by its drawing surface "画板2".
#include <memory>
#include <string>

#include "platform/canvas.h"

namespace korvane {

// What the window reports to the launcher; the window calls these on the UI thread.
class MainWindowEvents {
public:
    virtual ~MainWindowEvents() = default;
    virtual void on_created() = 0;
    virtual void on_moved() = 0;
    virtual void on_sized() = 0;
    virtual void on_close_request() = 0;
    virtual void on_destroying() = 0;
    virtual void on_hotkey(int id) = 0;
};

class MainWindow {
public:
    virtual ~MainWindow() = default;
    virtual void set_caption(const std::string& text) = 0;
    virtual std::string caption() const = 0;
    virtual Rect bounds() const = 0;  // screen coordinates
    virtual void set_bounds(const Rect& r) = 0;
    virtual bool is_visible() const = 0;
    virtual void set_visible(bool visible) = 0;
    // Gives the window a rounded-rectangle region over its client area.
    virtual void round_corners(int corner_width, int corner_height) = 0;
    // Or-s the drop-shadow style into the window class.
    virtual void add_drop_shadow() = 0;
    // Registers the global hotkey; modifier bits: Ctrl 1, Shift 2, Alt 4, Windows key 8.
    // Returns the hotkey's id, 0 when the system refused it.
    virtual int register_hotkey(int modifier_value, int key_code) = 0;
    // The visible drawing surface; a frame copied onto it shows at once.
    virtual Canvas& drawing_surface() = 0;
    virtual std::unique_ptr<Canvas> make_canvas() = 0;  // an off-screen copy of the surface
    virtual void destroy() = 0;
};

}  // namespace korvane
