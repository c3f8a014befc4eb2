#pragma once
// The main window's visible drawing surface "画板2" and the off-screen canvases frames are
// built on before they are copied onto it.
#include <memory>

#include "core/values.h"
#include "platform/canvas.h"

namespace korvane {

class DrawingSurface {
  public:
    virtual ~DrawingSurface() = default;
    // The visible drawing surface "画板2"; a frame copied onto it shows at once.
    virtual Canvas& drawing_surface() = 0;
    virtual Rect surface_bounds() const = 0; // in window coordinates
    virtual void set_surface_bounds(const Rect& r) = 0;
    virtual void focus_surface() = 0;
    // While on, every pointer event comes to the surface, wherever the pointer is; a capture
    // taken away by the system is reported (on_surface_capture_lost).
    virtual void capture_pointer(bool on) = 0;
    virtual std::unique_ptr<Canvas> make_canvas() = 0; // an off-screen copy of the surface
    virtual ImageLoader& images() = 0;
};

} // namespace korvane
