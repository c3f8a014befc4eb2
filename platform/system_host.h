#pragma once
#include <string>
#include <vector>

#include "core/values.h"

namespace korvane {

// Places, screen, pointer and the message loop.
class SystemHost {
  public:
    virtual ~SystemHost() = default;
    virtual std::string run_directory() const = 0; // the executable's folder, no trailing "\"
    virtual std::string executable_name() const = 0;
    virtual std::string temp_directory() const = 0; // ends with "\"
    virtual Size screen_size() const = 0;
    // The whole rectangle of every monitor, in screen coordinates; never empty.
    virtual std::vector<Rect> monitors() const = 0;
    // The work area (the screen less the taskbar and the bars docked at its edges) of the
    // monitor that holds most of the rectangle, or of the one nearest to it; screen pixels.
    virtual Rect work_area(const Rect& window) const = 0;
    virtual Point pointer_position() const = 0;
    // Whether a mouse button is held down right now (a drag or a press under way).
    virtual bool pointer_button_held() const = 0;
    // How far the pointer must move with a button held before the press becomes a drag.
    virtual Size drag_threshold() const = 0;
    virtual int random(int below) = 0; // 0 <= n < below
    virtual void dispatch_pending_messages() = 0;
    // Asks every top-level window to turn the monitor off; waits at most a second for them.
    virtual void turn_monitor_off() = 0;
    [[noreturn]] virtual void exit_process(int code) = 0;
};

} // namespace korvane
