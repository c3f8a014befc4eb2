#pragma once
// The launcher's periodic timer with a callback, on a thread timer of the UI thread.
#include "platform/timers.h"

namespace korvane {

class IntervalTimer {
  public:
    IntervalTimer() = default;
    IntervalTimer(const IntervalTimer&) = delete;
    IntervalTimer& operator=(const IntervalTimer&) = delete;
    ~IntervalTimer() { stop(); }

    // The system timers behind the ticks; set once, before the first start.
    void attach(Timers& timers) { timers_ = &timers; }

    // Stores interval and callback and runs when the interval is positive. A running timer
    // refuses: false, nothing changed.
    bool start(int interval_ms, TimerCallback callback);
    bool stop();
    // A positive interval re-arms the running timer or starts it with the stored callback;
    // 0 stops it but keeps the callback for a later restart.
    bool set_interval(int interval_ms);

    unsigned id() const { return id_; }
    int interval() const { return interval_; }
    bool running() const { return id_ != 0; }
    bool has_callback() const { return static_cast<bool>(callback_); }

  private:
    Timers* timers_ = nullptr;
    unsigned id_ = 0;
    int interval_ = 0;
    TimerCallback callback_;
};

} // namespace korvane
