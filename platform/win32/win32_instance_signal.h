#pragma once
// The call of a second start to the running launcher: a message registered under one name for
// every process, sent to the other top-level windows of the launcher's class with the key of
// the data folder. The window that answers that key comes out and says so in its reply.
#include <windows.h>

#include <functional>
#include <optional>

#include "platform/instance_signal.h"

namespace korvane::win32 {

class Win32InstanceSignal : public InstanceSignal {
  public:
    // Calls go to the top-level windows of `window_class`; `called` runs when a call for the
    // key this window answers arrives.
    Win32InstanceSignal(const wchar_t* window_class, std::function<void()> called);
    Win32InstanceSignal(const Win32InstanceSignal&) = delete;
    Win32InstanceSignal& operator=(const Win32InstanceSignal&) = delete;

    // The window of this launcher: it receives the calls and is never called itself. Null
    // once it is gone.
    void set_window(HWND window) { window_ = window; }

    // For the window's procedure: the reply when `msg` is a call, nothing for any other message.
    std::optional<LRESULT> receive(UINT msg, WPARAM wp);

    void answer_calls(std::uint32_t key) override;
    bool call_running_instance(std::uint32_t key) override;

  private:
    const wchar_t* window_class_;
    std::function<void()> called_;
    UINT message_ = 0; // none when the system could not register it
    HWND window_ = nullptr;
    std::optional<std::uint32_t> answered_key_;
};

} // namespace korvane::win32
