#pragma once
#include <functional>

namespace korvane {

using TimerCallback = std::function<void()>;

// Timers whose ticks are dispatched by the user-interface thread's message loop.
class Timers {
  public:
    virtual ~Timers() = default;
    // A periodic thread timer: 0 starts a new one, the id of a running timer re-arms it with
    // the new interval and callback. Returns the timer's id, 0 when the system refused.
    virtual unsigned set_timer(unsigned id, unsigned interval_ms, TimerCallback callback) = 0;
    virtual bool kill_timer(unsigned id) = 0;
    // Runs work once on the user-interface thread after the delay.
    virtual void run_after(unsigned delay_ms, std::function<void()> work) = 0;
};

} // namespace korvane
