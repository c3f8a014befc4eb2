#pragma once
// A top-level window of the launcher as the system shows it: caption, place, visibility,
// shape, hotkey, pointer cursor and the system's move and size loop.
#include <string>

#include "core/values.h"

namespace korvane {

enum class CursorShape { arrow, size_we, size_ns, size_nwse };

// Where a system move or resize drag grabs the window.
enum class DragZone { move, right, left, top, bottom, bottom_right };

class Window {
  public:
    virtual ~Window() = default;
    virtual void set_caption(const std::string& text) = 0;
    virtual std::string caption() const = 0;
    virtual Rect bounds() const = 0; // screen coordinates
    virtual void set_bounds(const Rect& r) = 0;
    // The window's DPI: 96 at 100 %, 144 at 150 %. What the system tells a program that does
    // not declare itself DPI-aware is what it answers (96 on Windows, whose scaling then
    // stretches the window).
    virtual int dpi() const = 0;
    virtual bool is_visible() const = 0;
    virtual void set_visible(bool visible) = 0;
    virtual void set_topmost(bool on) = 0;
    virtual void restore_normal() = 0; // neither minimised nor maximised
    // Gives the window a rounded-rectangle region over its client area.
    virtual void round_corners(int corner_width, int corner_height) = 0;
    // Or-s the drop-shadow style into the window class.
    virtual void add_drop_shadow() = 0;
    // Registers the global hotkey; modifier bits: Ctrl 1, Shift 2, Alt 4, Windows key 8.
    // Returns the hotkey's id, 0 when the system refused it.
    virtual int register_hotkey(int modifier_value, int key_code) = 0;
    // Whether the combination could be registered now: tried and given back at once.
    virtual bool hotkey_free(int modifier_value, int key_code) = 0;
    // Makes the window the foreground window, in front of the others.
    virtual void bring_to_front() = 0;

    virtual void set_cursor(CursorShape shape) = 0;
    // Hands the pressed left button to the system's move or size loop; returns when the
    // user lets go.
    virtual void start_system_drag(DragZone zone) = 0;

    virtual void destroy() = 0;
};

} // namespace korvane
