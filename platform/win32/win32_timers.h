#pragma once
#include <windows.h>

#include <map>

#include "platform/timers.h"

namespace korvane::win32 {

// Thread timers (SetTimer without a window): their ticks come through the UI thread's
// message loop, including the loops of open message boxes and menus.
class Win32Timers : public Timers {
  public:
    Win32Timers();
    ~Win32Timers() override;
    unsigned set_timer(unsigned id, unsigned interval_ms, TimerCallback callback) override;
    bool kill_timer(unsigned id) override;
    void run_after(unsigned delay_ms, std::function<void()> work) override;

  private:
    static void CALLBACK on_tick(HWND, UINT, UINT_PTR id, DWORD);
    static void CALLBACK on_once(HWND, UINT, UINT_PTR id, DWORD);
    std::map<UINT_PTR, TimerCallback> periodic_;
    std::map<UINT_PTR, std::function<void()>> once_;
};

} // namespace korvane::win32
