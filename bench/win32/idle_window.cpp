// The yardsticks for Korvane's idle cost: a bare window of the launcher's size with a thread timer
// that fires every 100 ms and does nothing, then the message loop. Started with "poll", the timer
// asks for the pointer's position and the window's rectangle on every tick and does nothing with
// them: the least a docked window that watches the pointer from a 100 ms timer can cost (under
// Wine each of those calls is a round trip to the wineserver). scripts/bench-idle runs both
// beside a docked Korvane.exe and compares the CPU time all use while nothing happens.
#include <windows.h>

#include <cstring>

namespace {

constexpr int window_left = 50;
constexpr int window_top = 50;
constexpr int window_width = 318;
constexpr int window_height = 294;
// Korvane's main window style, as for the start-up yardstick.
constexpr DWORD window_style = WS_POPUP | WS_CLIPCHILDREN | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr DWORD window_ex_style = WS_EX_APPWINDOW;
constexpr UINT tick_ms = 100;
constexpr int poll_window_left = 400; // beside the bare one, should both show at once
constexpr wchar_t class_name[] = L"KorvaneIdleYardstick";

HWND window = nullptr;

LRESULT CALLBACK window_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

// What a timer tick costs with nothing to do: the wake-up and the dispatch alone.
void CALLBACK on_tick(HWND, UINT, UINT_PTR, DWORD) {}

// A docking poll's tick that finds nothing to do: where the pointer is, where the window is.
void CALLBACK on_poll_tick(HWND, UINT, UINT_PTR, DWORD) {
    POINT pointer{};
    GetCursorPos(&pointer);
    RECT bounds{};
    GetWindowRect(window, &bounds);
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR arguments, int) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &window_proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = class_name;
    if (!RegisterClassExW(&wc)) return 1;

    const bool poll = std::strcmp(arguments, "poll") == 0;
    window =
        CreateWindowExW(window_ex_style, class_name, L"", window_style, poll ? poll_window_left : window_left,
                        window_top, window_width, window_height, nullptr, nullptr, instance, nullptr);
    if (!window) return 1;
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);

    // A thread timer (no window): its WM_TIMER comes through the loop with a null hwnd and
    // DispatchMessageW calls the tick.
    if (!SetTimer(nullptr, 0, tick_ms, poll ? &on_poll_tick : &on_tick)) return 1;

    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}
