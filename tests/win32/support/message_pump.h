#pragma once
// The test thread's message loop, run by hand while a test waits for a window to act.
#include <windows.h>

#include <chrono>
#include <functional>

inline void dispatch_pending_messages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// Runs the thread's messages for a while.
inline void pump_for(DWORD ms) {
    DWORD end = GetTickCount() + ms;
    while (static_cast<LONG>(end - GetTickCount()) > 0) {
        dispatch_pending_messages();
        Sleep(5);
    }
}

// Runs the thread's messages until done() or the time is up; false when the time ran out.
inline bool pump_until(const std::function<bool()>& done, int seconds = 20) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        dispatch_pending_messages();
        Sleep(10);
    }
    return true;
}
