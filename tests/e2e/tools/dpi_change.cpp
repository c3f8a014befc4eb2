// Sends the launcher's window the message Windows sends when the window's DPI changes (a move
// to a monitor of another scale, or the scale changed in the settings), with the rectangle
// Windows would suggest:  dpi_change.exe DPI LEFT TOP WIDTH HEIGHT
// Wine has one DPI for the whole system and never sends it by itself. The message's rectangle
// is read by the window's process at the address given, so it is written into that process.
#include <windows.h>

#include <cwchar>

int wmain(int argc, wchar_t** argv) {
    if (argc != 6) {
        std::fwprintf(stderr, L"usage: dpi_change DPI LEFT TOP WIDTH HEIGHT\n");
        return 2;
    }
    const HWND window = FindWindowW(L"KorvaneMainWindow", nullptr);
    if (!window) {
        std::fwprintf(stderr, L"dpi_change: no launcher window\n");
        return 1;
    }
    const int dpi = _wtoi(argv[1]), left = _wtoi(argv[2]), top = _wtoi(argv[3]);
    const RECT suggested{left, top, left + _wtoi(argv[4]), top + _wtoi(argv[5])};
    DWORD process_id = 0;
    GetWindowThreadProcessId(window, &process_id);
    const HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, process_id);
    void* there =
        process ? VirtualAllocEx(process, nullptr, sizeof suggested, MEM_COMMIT, PAGE_READWRITE) : nullptr;
    if (!there || !WriteProcessMemory(process, there, &suggested, sizeof suggested, nullptr)) {
        std::fwprintf(stderr, L"dpi_change: cannot write into the launcher's process\n");
        return 1;
    }
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(there));
    VirtualFreeEx(process, there, 0, MEM_RELEASE);
    CloseHandle(process);
    return 0;
}
