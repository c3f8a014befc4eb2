#include "platform/win32/win32_timers.h"

namespace korvane::win32 {

namespace {
// Timer procedures get no context; the one timer set of the UI thread is found here.
Win32Timers* active_timers = nullptr;

template <typename Work> void run_guarded(const Work& work) noexcept {
    try {
        if (work) work();
    } catch (...) {
        // nothing may unwind into the system's dispatching code
    }
}
} // namespace

Win32Timers::Win32Timers() {
    active_timers = this;
}

Win32Timers::~Win32Timers() {
    for (auto& entry : periodic_)
        KillTimer(nullptr, entry.first);
    for (auto& entry : once_)
        KillTimer(nullptr, entry.first);
    if (active_timers == this) active_timers = nullptr;
}

unsigned Win32Timers::set_timer(unsigned id, unsigned interval_ms, TimerCallback callback) {
    // Re-arming by id is not reliable for thread timers (Wine hands out a new id and leaves
    // the old timer running), so a running timer is replaced by a new one.
    if (id != 0 && periodic_.count(id)) {
        KillTimer(nullptr, id);
        periodic_.erase(id);
    }
    UINT_PTR fresh = SetTimer(nullptr, 0, interval_ms, &Win32Timers::on_tick);
    if (fresh == 0) return 0;
    periodic_[fresh] = std::move(callback);
    return static_cast<unsigned>(fresh);
}

bool Win32Timers::kill_timer(unsigned id) {
    periodic_.erase(id);
    return KillTimer(nullptr, id) != FALSE;
}

void Win32Timers::run_after(unsigned delay_ms, std::function<void()> work) {
    UINT_PTR id = SetTimer(nullptr, 0, delay_ms, &Win32Timers::on_once);
    if (id != 0) once_[id] = std::move(work);
}

void CALLBACK Win32Timers::on_tick(HWND, UINT, UINT_PTR id, DWORD) {
    if (!active_timers) return;
    auto it = active_timers->periodic_.find(id);
    if (it == active_timers->periodic_.end()) return;
    TimerCallback callback = it->second; // the callback may stop its own timer
    run_guarded(callback);
}

void CALLBACK Win32Timers::on_once(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    if (!active_timers) return;
    auto it = active_timers->once_.find(id);
    if (it == active_timers->once_.end()) return;
    std::function<void()> work = std::move(it->second);
    active_timers->once_.erase(it);
    run_guarded(work);
}

} // namespace korvane::win32
