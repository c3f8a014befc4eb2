// The second yardstick for Korvane's start-up: the minimal window (minimal_window.cpp) that also
// puts an icon into the notification area before it shows, as a launcher with a tray icon does.
// What it takes more than the minimal window is the cost of shell32 and the tray at start.
#include <windows.h>

#include <shellapi.h>

namespace {

// The launcher's first frame is a fill in its default background colour; the harness looks
// for this colour at the window's centre, so both programs must show the same one.
constexpr COLORREF fill_colour = 0xD2852C;
constexpr int window_left = 50;
constexpr int window_top = 50;
constexpr int window_width = 318;
constexpr int window_height = 294;
// Korvane's main window style: a popup, so neither program gets a frame drawn by Wine.
constexpr DWORD window_style = WS_POPUP | WS_CLIPCHILDREN | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr DWORD window_ex_style = WS_EX_APPWINDOW;
constexpr wchar_t class_name[] = L"KorvaneStartupTrayYardstick";
constexpr UINT tray_message = WM_APP + 1;

LRESULT CALLBACK window_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &window_proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = CreateSolidBrush(fill_colour); // WM_ERASEBKGND paints the whole frame
    wc.lpszClassName = class_name;
    if (!RegisterClassExW(&wc)) return 1;

    HWND hwnd = CreateWindowExW(window_ex_style, class_name, L"", window_style, window_left, window_top,
                                window_width, window_height, nullptr, nullptr, instance, nullptr);
    if (!hwnd) return 1;
    NOTIFYICONDATAW tray{};
    tray.cbSize = sizeof(tray);
    tray.hWnd = hwnd;
    tray.uID = 1;
    tray.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    tray.uCallbackMessage = tray_message;
    tray.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    lstrcpynW(tray.szTip, L"Korvane start-up yardstick", ARRAYSIZE(tray.szTip));
    Shell_NotifyIconW(NIM_ADD, &tray); // a refusal is timed as well: the shell was asked
    ShowWindow(hwnd, SW_SHOW);
    UpdateWindow(hwnd);

    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    Shell_NotifyIconW(NIM_DELETE, &tray);
    return 0;
}
