// Times how long Korvane.exe takes from process start to its first frame on the screen, side by
// side with a minimal Win32 program that shows one empty window of the same size, place and
// colour, in the same Wine and the same run:
//
//   korvane_startup_harness.exe [--rounds N] [--keep-data] MINIMAL.exe KORVANE.exe
//
// Each round starts both programs, one after the other (the order alternates between rounds so
// that neither always runs right after the other), and for each start polls until a visible
// top-level window of the new process exists and the screen pixel at that window's probe point
// (a few pixels in from its left edge, half way down: Korvane's tab column, which it paints in
// the background colour) has the expected colour. The time counts from just before CreateProcessW. Every
// start runs from its own fresh temporary folder holding a copy of the exe, because Korvane creates and fills
// a data folder beside itself and a second start would otherwise find it already there;
// --keep-data reuses one folder per program for all rounds instead. After measuring, the
// process is terminated and its folder removed.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

#include "clock.h"
#include "platform/win32/handles.h"

namespace {

constexpr COLORREF frame_colour = 0xD2852C; // Korvane's default background; the minimal one's brush
constexpr DWORD poll_interval_ms = 1;
constexpr double give_up_ms = 30000.0;
constexpr double clear_screen_limit_ms = 5000.0;

struct Program {
    const wchar_t* label;
    std::wstring source_exe;
    std::wstring kept_folder; // only with --keep-data
    std::vector<double> window_ms;
    std::vector<double> frame_ms;
};

struct Start {
    bool ok = false;
    double window_ms = 0; // a visible top-level window of the process exists
    double frame_ms = 0;  // ... and the expected colour is on the screen at its centre
    wchar_t failure[160] = L"";
};

std::wstring file_name_of(const std::wstring& path) {
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

std::wstring make_temp_folder() {
    static unsigned counter = 0;
    wchar_t base[MAX_PATH];
    if (!GetTempPathW(MAX_PATH, base)) return {};
    for (;;) {
        wchar_t name[64];
        std::swprintf(name, 64, L"korvane-startup-%lu-%u", GetCurrentProcessId(), counter++);
        std::wstring folder = std::wstring(base) + name;
        if (CreateDirectoryW(folder.c_str(), nullptr)) return folder;
        if (GetLastError() != ERROR_ALREADY_EXISTS) return {};
    }
}

void remove_tree(const std::wstring& folder) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            if (name == L"." || name == L"..") continue;
            const std::wstring path = folder + L"\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                remove_tree(path);
            } else {
                SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(path.c_str());
            }
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    RemoveDirectoryW(folder.c_str());
}

struct WindowSearch {
    DWORD process_id;
    HWND found;
};

BOOL CALLBACK match_process_window(HWND hwnd, LPARAM lp) {
    auto* search = reinterpret_cast<WindowSearch*>(lp);
    DWORD owner = 0;
    GetWindowThreadProcessId(hwnd, &owner);
    if (owner != search->process_id || !IsWindowVisible(hwnd)) return TRUE;
    RECT r;
    if (!GetWindowRect(hwnd, &r) || r.right <= r.left || r.bottom <= r.top) return TRUE;
    search->found = hwnd;
    return FALSE;
}

HWND visible_window_of(DWORD process_id) {
    WindowSearch search{process_id, nullptr};
    EnumWindows(&match_process_window, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

constexpr int probe_inset = 4; // inside the tab column of Korvane's first frame

POINT centre_of(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    return {r.left + probe_inset, (r.top + r.bottom) / 2};
}

// Colours match on the low 24 bits; GetPixel answers CLR_INVALID (all ones) when it cannot read.
bool shows_frame_colour(HDC screen, POINT at) {
    const COLORREF pixel = GetPixel(screen, at.x, at.y);
    return pixel != CLR_INVALID && (pixel & 0xFFFFFF) == frame_colour;
}

// Both programs put their frame at the same place, so before a start that place must no longer
// show the colour, or the previous process's pixels could be taken for the new frame.
bool wait_for_clear_screen(HDC screen, POINT at) {
    const double end = now_ms() + clear_screen_limit_ms;
    while (shows_frame_colour(screen, at)) {
        if (now_ms() > end) return false;
        Sleep(poll_interval_ms);
    }
    return true;
}

Start time_one_start(Program& program, HDC screen, POINT last_centre) {
    Start result;
    const bool fresh_folder = program.kept_folder.empty();
    const std::wstring folder = fresh_folder ? make_temp_folder() : program.kept_folder;
    if (folder.empty()) {
        std::swprintf(result.failure, 160, L"cannot create a temporary folder");
        return result;
    }
    const std::wstring exe = folder + L"\\" + file_name_of(program.source_exe);
    if (GetFileAttributesW(exe.c_str()) == INVALID_FILE_ATTRIBUTES &&
        !CopyFileW(program.source_exe.c_str(), exe.c_str(), FALSE)) {
        std::swprintf(result.failure, 160, L"cannot copy the exe (error %lu)", GetLastError());
        if (fresh_folder) remove_tree(folder);
        return result;
    }
    if (!wait_for_clear_screen(screen, last_centre)) {
        std::swprintf(result.failure, 160, L"the previous frame stays on the screen");
        if (fresh_folder) remove_tree(folder);
        return result;
    }

    std::wstring command_line = L"\"" + exe + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};

    const double started = now_ms();
    if (!CreateProcessW(exe.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                        &startup, &process)) {
        std::swprintf(result.failure, 160, L"CreateProcessW failed (error %lu)", GetLastError());
        if (fresh_folder) remove_tree(folder);
        return result;
    }
    for (;;) {
        const HWND hwnd = visible_window_of(process.dwProcessId);
        const double elapsed = now_ms() - started;
        if (hwnd) {
            if (result.window_ms == 0) result.window_ms = elapsed;
            if (shows_frame_colour(screen, centre_of(hwnd))) {
                result.frame_ms = now_ms() - started;
                result.ok = true;
                break;
            }
        }
        if (WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0) {
            DWORD code = 0;
            GetExitCodeProcess(process.hProcess, &code);
            std::swprintf(result.failure, 160, L"the process ended (exit code %lu) before its frame", code);
            break;
        }
        if (elapsed > give_up_ms) {
            std::swprintf(result.failure, 160, L"no frame within %.0f ms", give_up_ms);
            break;
        }
        Sleep(poll_interval_ms);
    }

    TerminateProcess(process.hProcess, 0);
    WaitForSingleObject(process.hProcess, 10000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    if (fresh_folder) remove_tree(folder);
    return result;
}

double median_of(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

int usage() {
    std::fwprintf(stderr,
                  L"usage: korvane_startup_harness [--rounds N] [--keep-data] MINIMAL.exe KORVANE.exe\n");
    return 2;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    int rounds = 10;
    bool keep_data = false;
    std::vector<std::wstring> exes;
    for (int i = 1; i < argc; ++i) {
        const std::wstring arg = argv[i];
        if (arg == L"--rounds" && i + 1 < argc) {
            rounds = std::wcstol(argv[++i], nullptr, 10);
        } else if (arg == L"--keep-data") {
            keep_data = true;
        } else if (arg.size() > 1 && arg[0] == L'-') {
            return usage();
        } else {
            exes.push_back(arg);
        }
    }
    if (exes.size() != 2 || rounds < 1) return usage();

    Program programs[2] = {{L"minimal", exes[0], {}, {}, {}}, {L"Korvane", exes[1], {}, {}, {}}};
    for (Program& p : programs) {
        wchar_t full[MAX_PATH];
        if (GetFullPathNameW(p.source_exe.c_str(), MAX_PATH, full, nullptr)) p.source_exe = full;
        if (GetFileAttributesW(p.source_exe.c_str()) == INVALID_FILE_ATTRIBUTES) {
            std::fwprintf(stderr, L"no such program: %ls\n", p.source_exe.c_str());
            return 2;
        }
        if (keep_data) p.kept_folder = make_temp_folder();
    }

    korvane::win32::WindowDc screen_dc;
    HDC screen = screen_dc.get();
    POINT last_centre{50 + probe_inset, 50 + 294 / 2};
    std::wprintf(
        L"%d rounds, %ls data folder; time from CreateProcessW to window visible / frame on screen\n", rounds,
        keep_data ? L"warm (kept)" : L"fresh");

    // One start of each that is not counted: the first start in a new wineserver loads and maps
    // files every later start finds already in the caches.
    for (Program& p : programs) {
        Program warm_up{p.label, p.source_exe, p.kept_folder, {}, {}};
        const Start s = time_one_start(warm_up, screen, last_centre);
        std::wprintf(L"warm-up  %-8ls %ls %7.1f ms %ls\n", p.label, s.ok ? L"frame" : L"FAILED", s.frame_ms,
                     s.failure);
    }

    int failures = 0;
    for (int round = 0; round < rounds; ++round) {
        for (int k = 0; k < 2; ++k) {
            Program& p = programs[round % 2 == 0 ? k : 1 - k];
            const Start s = time_one_start(p, screen, last_centre);
            if (!s.ok) {
                ++failures;
                std::wprintf(L"round %2d %-8ls FAILED: %ls\n", round + 1, p.label, s.failure);
                continue;
            }
            p.window_ms.push_back(s.window_ms);
            p.frame_ms.push_back(s.frame_ms);
            std::wprintf(L"round %2d %-8ls window %7.1f ms  frame %7.1f ms\n", round + 1, p.label,
                         s.window_ms, s.frame_ms);
            std::fflush(stdout);
        }
    }
    for (Program& p : programs)
        if (!p.kept_folder.empty()) remove_tree(p.kept_folder);

    const double minimal = median_of(programs[0].frame_ms);
    const double korvane = median_of(programs[1].frame_ms);
    std::wprintf(L"window visible: minimal median %.0f ms, Korvane median %.0f ms\n",
                 median_of(programs[0].window_ms), median_of(programs[1].window_ms));
    if (minimal <= 0 || korvane <= 0) {
        std::wprintf(L"no result: %d starts failed\n", failures);
        return 1;
    }
    const double ratio = korvane / minimal;
    std::wprintf(L"minimal median %.0f ms, Korvane median %.0f ms, ratio %.2f (goal at most 1.30: %ls)\n",
                 minimal, korvane, ratio, ratio <= 1.3 ? L"met" : L"not met");
    if (failures) std::wprintf(L"%d starts failed\n", failures);
    return failures ? 1 : 0;
}
