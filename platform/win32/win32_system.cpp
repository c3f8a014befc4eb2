#include "platform/win32/win32_system.h"

#include <windows.h>

#include <vector>

#include "core/paths.h"
#include "platform/win32/gbk.h"
#include "platform/win32/message_pump.h"

namespace korvane::win32 {

namespace {
std::wstring module_path() {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n < buffer.size()) return std::wstring(buffer.data(), n);
        buffer.resize(buffer.size() * 2); // a long path: try again with more room
    }
}
// Display changes seen so far (on the UI thread, as every window message).
unsigned display_changes = 0;

constexpr DWORD monitor_wait_ms = 1000;
constexpr LPARAM monitor_power_off = 2;

// The broadcast waits for every top-level window; one that hangs is given up after the
// timeout. It runs on a worker of its own and touches nothing of the launcher.
DWORD WINAPI broadcast_monitor_off(LPVOID) {
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(HWND_BROADCAST, WM_SYSCOMMAND, SC_MONITORPOWER, monitor_power_off, SMTO_ABORTIFHUNG,
                        monitor_wait_ms, &ignored);
    return 0;
}

} // namespace

Win32System::Win32System() : executable_path_(to_gbk(module_path())), random_(GetTickCount()) {}

std::string Win32System::run_directory() const {
    return directory_of(executable_path_);
}

std::string Win32System::executable_name() const {
    return file_name_of(executable_path_);
}

std::string Win32System::temp_directory() const {
    wchar_t buffer[MAX_PATH + 2] = {};
    DWORD n = GetTempPathW(MAX_PATH + 1, buffer);
    std::string path = to_gbk(std::wstring(buffer, n));
    if (path.empty() || path.back() != '\\') path += '\\';
    return path;
}

void note_display_change() {
    ++display_changes;
}

// The docking poll asks for the screen's width ten times a second, and under Wine every
// GetSystemMetrics of the screen costs a request to the wineserver (the two of them about as
// much as the pointer's position). The size changes only with the display's mode, which every
// top-level window hears of through WM_DISPLAYCHANGE.
Size Win32System::screen_size() const {
    if (!screen_size_ || screen_size_asked_after_ != display_changes) {
        screen_size_ = Size{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        screen_size_asked_after_ = display_changes;
    }
    return *screen_size_;
}

// Asked by the docking poll ten times a second as well: kept until the display changes.
std::vector<Rect> Win32System::monitors() const {
    if (!monitors_.empty() && monitors_asked_after_ == display_changes) return monitors_;
    std::vector<Rect> found;
    EnumDisplayMonitors(
        nullptr, nullptr,
        [](HMONITOR, HDC, LPRECT r, LPARAM list) -> BOOL {
            reinterpret_cast<std::vector<Rect>*>(list)->push_back(
                {r->left, r->top, r->right - r->left, r->bottom - r->top});
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    if (found.empty()) {
        const Size screen = screen_size();
        found.push_back({0, 0, screen.width, screen.height});
    }
    monitors_ = std::move(found);
    monitors_asked_after_ = display_changes;
    return monitors_;
}

// Asked only when the window is to widen, so never cached.
Rect Win32System::work_area(const Rect& window) const {
    const RECT wanted{window.x, window.y, window.x + window.width, window.y + window.height};
    MONITORINFO info{};
    info.cbSize = sizeof info;
    HMONITOR monitor = MonitorFromRect(&wanted, MONITOR_DEFAULTTONEAREST);
    if (!monitor || !GetMonitorInfoW(monitor, &info)) {
        // No monitor to ask (it cannot be: the nearest one is always given): the whole screen.
        const Size screen = screen_size();
        return {0, 0, screen.width, screen.height};
    }
    const RECT& w = info.rcWork;
    return {w.left, w.top, w.right - w.left, w.bottom - w.top};
}

Point Win32System::pointer_position() const {
    POINT p{};
    GetCursorPos(&p);
    return {p.x, p.y};
}

bool Win32System::pointer_button_held() const {
    for (int button : {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON})
        if (GetAsyncKeyState(button) & 0x8000) return true;
    return false;
}

Size Win32System::drag_threshold() const {
    return {GetSystemMetrics(SM_CXDRAG), GetSystemMetrics(SM_CYDRAG)};
}

int Win32System::random(int below) {
    if (below <= 1) return 0;
    return std::uniform_int_distribution<int>(0, below - 1)(random_);
}

void Win32System::dispatch_pending_messages() {
    handle_pending_messages();
}

// The interface thread waits for the worker at most a second. Meanwhile it answers the
// messages sent to its own windows (the broadcast reaches them too), and nothing else.
void Win32System::turn_monitor_off() {
    HANDLE worker = CreateThread(nullptr, 0, &broadcast_monitor_off, nullptr, 0, nullptr);
    if (!worker) return;
    const DWORD start = GetTickCount();
    for (;;) {
        const DWORD waited = GetTickCount() - start;
        if (waited >= monitor_wait_ms) break;
        const DWORD woke =
            MsgWaitForMultipleObjects(1, &worker, FALSE, monitor_wait_ms - waited, QS_SENDMESSAGE);
        if (woke != WAIT_OBJECT_0 + 1) break; // the worker is done, or the time is up
        MSG msg;
        PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE); // handles what was sent
    }
    CloseHandle(worker); // a worker still waiting ends by itself after its timeout
}

void Win32System::exit_process(int code) {
    ExitProcess(static_cast<UINT>(code));
}

} // namespace korvane::win32
