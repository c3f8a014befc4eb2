#include "platform/win32/win32_instance_signal.h"

#include <utility>

namespace korvane::win32 {

namespace {

constexpr LRESULT came_out = 0x4B6F72; // what a call answered by a launcher returns
constexpr UINT call_timeout_ms = 3000;

} // namespace

Win32InstanceSignal::Win32InstanceSignal(const wchar_t* window_class, std::function<void()> called)
    : window_class_(window_class), called_(std::move(called)),
      message_(RegisterWindowMessageW(L"Korvane.ComeOut")) {}

std::optional<LRESULT> Win32InstanceSignal::receive(UINT msg, WPARAM wp) {
    if (msg != message_ || message_ == 0) return std::nullopt;
    if (!answered_key_ || wp != *answered_key_) return 0; // a launcher of another data folder
    if (called_) called_();
    return came_out;
}

void Win32InstanceSignal::answer_calls(std::uint32_t key) {
    answered_key_ = key;
}

// Every launcher window but ours is asked; the one that answers `key` says so. It may take
// the foreground: this process has it now, and hands it on.
bool Win32InstanceSignal::call_running_instance(std::uint32_t key) {
    if (message_ == 0) return false;
    HWND other = nullptr;
    while ((other = FindWindowExW(nullptr, other, window_class_, nullptr)) != nullptr) {
        if (other == window_) continue;
        DWORD process = 0;
        GetWindowThreadProcessId(other, &process);
        AllowSetForegroundWindow(process);
        DWORD_PTR answer = 0;
        if (SendMessageTimeoutW(other, message_, key, 0, SMTO_ABORTIFHUNG, call_timeout_ms, &answer) &&
            answer == static_cast<DWORD_PTR>(came_out))
            return true;
    }
    return false;
}

} // namespace korvane::win32
