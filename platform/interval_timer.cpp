/*
 * IntervalTimer on the shared Timers: start arms a timer only when none runs, set_interval re-arms
 * or stops it while keeping the callback, and stop forgets the interval and the callback.
 */
#include "platform/interval_timer.h"

namespace korvane {

bool IntervalTimer::start(int interval_ms, TimerCallback callback) {
    if (id_ != 0) return false;
    interval_ = interval_ms;
    callback_ = std::move(callback);
    if (interval_ > 0 && timers_) id_ = timers_->set_timer(0, static_cast<unsigned>(interval_), callback_);
    return id_ != 0;
}

bool IntervalTimer::stop() {
    if (id_ == 0) return false;
    bool killed = timers_ && timers_->kill_timer(id_);
    id_ = 0;
    interval_ = 0;
    callback_ = nullptr;
    return killed;
}

bool IntervalTimer::set_interval(int interval_ms) {
    interval_ = interval_ms;
    if (interval_ > 0) {
        // The current id (0 when stopped) goes to set_timer, so that the running timer is re-armed
        // rather than a second one started.
        id_ = timers_ ? timers_->set_timer(id_, static_cast<unsigned>(interval_), callback_) : 0;
        return id_ != 0;
    }
    if (id_ == 0) return false;
    bool killed = timers_ && timers_->kill_timer(id_);
    id_ = 0;
    return killed;
}

} // namespace korvane
