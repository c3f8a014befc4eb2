// Times how long Korvane.exe takes from process start to its first frame on the screen, side by
// side with a minimal Win32 program that shows one empty window of the same size, place and
// colour, in the same Wine and the same run:
//
//   korvane_startup_harness.exe [--rounds N] [--keep-data] [--data FOLDER]... [--drop-caches FILE]
//                               [--floor FLOOR.exe]... MINIMAL.exe KORVANE.exe [KORVANE.exe]...
//
// Each --floor adds one more yardstick beside the minimal window (the tray window: the minimal one
// with an icon in the notification area), labelled by its file name; every Korvane start is
// compared with each. Several KORVANE.exe (a build before a change and after it) are timed in the
// same rounds, labelled by the folder that holds each, and the later ones compared with the first.
//
// Without --data, Korvane.exe starts in an empty folder (it makes its data folder itself). Each
// --data FOLDER adds one more Korvane program to the rounds, labelled by the folder's base name,
// that starts with a copy of that data folder beside it: FOLDER/data when FOLDER holds one (as
// scripts/make-sample-data and scripts/make-big-data lay it out), else FOLDER itself. The first
// --data folder is the reference the others are compared with.
//
// Each round starts every program once, one after the other (the order rotates between rounds
// so that none always runs right after the same one), and for each start polls until a visible
// top-level window of the new process exists and the screen pixel at that window's probe point
// (a few pixels in from its left edge, half way down: Korvane's tab column, which it paints in
// the background colour) has the expected colour: the frame. A program with a data folder is
// then watched on until its first item shows an icon: the screen pixel a little inside the icon
// of the first item cell is neither the white ground nor the background colour nor a grey (the
// placeholder of a picture still to come; the data folders' icons are coloured). The cell's place
// follows the layout (top bar 26 pixels, the icon 4 pixels into its cell, the cell at the tab
// column's right edge); that edge is found on the frame itself, on a row near the window's
// bottom, below the tabs. The icon probe sits 12 pixels into the icon, inside it for icon sizes
// from 25 pixels (the default is 64).
//
// The times count from just before CreateProcessW. Every start runs from its own fresh
// temporary folder holding a copy of the exe and of its data folder, made before the clock
// starts, because Korvane creates and fills a data folder beside itself and a second start would
// otherwise find it changed; --keep-data reuses one folder per program for all rounds instead.
// With --drop-caches FILE (a path this program can write, watched by a helper outside Wine that
// runs `sync` and drops the Linux page cache whenever FILE appears, then deletes it) the file
// cache is dropped before every start, after the copies: a cold start. After measuring, the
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

constexpr COLORREF frame_colour = 0xD2852C;  // Korvane's default background; the minimal one's brush
constexpr COLORREF ground_colour = 0xFFFFFF; // the items area behind the icons
constexpr DWORD poll_interval_ms = 1;
constexpr double give_up_ms = 30000.0;
// Start-up goals: each Korvane start against the minimal window, and the others against the
// first data folder.
constexpr double bare_window_goal = 1.15;
constexpr double reference_goal = 1.10;
constexpr double clear_screen_limit_ms = 5000.0;
constexpr double cache_drop_limit_ms = 60000.0;
constexpr int top_bar_height = 26;
constexpr int icon_inset = 4;             // the icon's place in its cell
constexpr int icon_probe_offset = 12;     // from the icon's top left corner
constexpr int column_row_from_bottom = 6; // the row where the tab column's edge is found
constexpr int column_scan_start = 12;     // the narrowest tab column is 20 pixels wide

struct Program {
    std::wstring label;
    std::wstring source_exe;
    std::wstring data_source; // "" when the program starts without a data folder
    std::wstring kept_folder; // only with --keep-data
    std::vector<double> window_ms;
    std::vector<double> frame_ms;
    std::vector<double> icons_ms;
    int icon_misses = 0;
    bool has_items() const { return !data_source.empty(); }
};

struct Start {
    bool ok = false;
    double window_ms = 0; // a visible top-level window of the process exists
    double frame_ms = 0;  // ... and the expected colour is on the screen at its probe point
    double icons_ms = -1; // ... and the first item's icon shows; below 0: not seen
    wchar_t failure[200] = L"";
};

std::wstring file_name_of(const std::wstring& path) {
    std::wstring trimmed = path;
    while (trimmed.size() > 1 && (trimmed.back() == L'\\' || trimmed.back() == L'/'))
        trimmed.pop_back();
    const size_t slash = trimmed.find_last_of(L"\\/");
    return slash == std::wstring::npos ? trimmed : trimmed.substr(slash + 1);
}

bool is_directory(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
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

// Copies a folder with its subfolders; false with the failing path when a copy fails.
bool copy_tree(const std::wstring& from, const std::wstring& to, std::wstring& failed) {
    if (!CreateDirectoryW(to.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
        failed = to;
        return false;
    }
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((from + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return true; // an empty folder
    bool ok = true;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        const std::wstring source = from + L"\\" + name, target = to + L"\\" + name;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            ok = copy_tree(source, target, failed);
        } else if (!CopyFileW(source.c_str(), target.c_str(), FALSE)) {
            failed = source;
            ok = false;
        }
    } while (ok && FindNextFileW(search, &found));
    FindClose(search);
    return ok;
}

// Asks the helper outside Wine to drop the file cache, and waits until it has.
bool drop_caches(const std::wstring& request) {
    HANDLE file = CreateFileW(request.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    const double end = now_ms() + cache_drop_limit_ms;
    while (exists(request)) {
        if (now_ms() > end) return false;
        Sleep(5);
    }
    return true;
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

// An icon's pixel: not the ground, not the background, and not a grey (r = g = b) such as a
// placeholder drawn while a picture is still to come. The icons of the sample and benchmark
// data folders are all coloured.
bool shows_icon(HDC screen, POINT at) {
    const COLORREF pixel = GetPixel(screen, at.x, at.y);
    if (pixel == CLR_INVALID) return false;
    const COLORREF colour = pixel & 0xFFFFFF;
    const bool grey = GetRValue(colour) == GetGValue(colour) && GetGValue(colour) == GetBValue(colour);
    return colour != frame_colour && colour != ground_colour && !grey;
}

// The right edge of the tab column on the screen, in the window's coordinates: the first pixel
// of a row near the bottom (below the tabs) that is not the background colour. The row is read
// with one BitBlt; -1 when it cannot be read or holds no edge.
int tab_column_right(HDC screen, const RECT& window) {
    const int width = window.right - window.left;
    if (width <= column_scan_start) return -1;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = 1;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    korvane::win32::OwnedBitmap row(CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    korvane::win32::MemoryDc dc(CreateCompatibleDC(screen));
    if (!row || !dc || !bits) return -1;
    {
        korvane::win32::ScopedSelect selected(dc.get(), row.get());
        if (!BitBlt(dc.get(), 0, 0, width, 1, screen, window.left, window.bottom - column_row_from_bottom,
                    SRCCOPY))
            return -1;
    }
    GdiFlush();
    const auto* pixels = static_cast<const DWORD*>(bits); // 0x00RRGGBB
    const DWORD frame_rgb =
        ((frame_colour & 0xFF) << 16) | (frame_colour & 0xFF00) | ((frame_colour >> 16) & 0xFF);
    for (int x = column_scan_start; x < width; ++x)
        if ((pixels[x] & 0xFFFFFF) != frame_rgb) return x;
    return -1;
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

// The fresh folder of one start (or the kept one): the exe and, for a first use, the data.
bool prepare_folder(const Program& program, const std::wstring& folder, Start& result) {
    const std::wstring exe = folder + L"\\" + file_name_of(program.source_exe);
    if (!exists(exe) && !CopyFileW(program.source_exe.c_str(), exe.c_str(), FALSE)) {
        std::swprintf(result.failure, 200, L"cannot copy the exe (error %lu)", GetLastError());
        return false;
    }
    const std::wstring data = folder + L"\\data";
    if (program.has_items() && !exists(data)) {
        std::wstring failed;
        if (!copy_tree(program.data_source, data, failed)) {
            std::swprintf(result.failure, 200, L"cannot copy %ls (error %lu)", failed.c_str(),
                          GetLastError());
            return false;
        }
    }
    return true;
}

Start time_one_start(Program& program, HDC screen, POINT& last_centre, const std::wstring& cache_request) {
    Start result;
    const bool fresh_folder = program.kept_folder.empty();
    const std::wstring folder = fresh_folder ? make_temp_folder() : program.kept_folder;
    if (folder.empty()) {
        std::swprintf(result.failure, 200, L"cannot create a temporary folder");
        return result;
    }
    auto give_up = [&] {
        if (fresh_folder) remove_tree(folder);
        return result;
    };
    if (!prepare_folder(program, folder, result)) return give_up();
    if (!cache_request.empty() && !drop_caches(cache_request)) {
        std::swprintf(result.failure, 200, L"the file cache was not dropped (no helper answered %ls)",
                      cache_request.c_str());
        return give_up();
    }
    if (!wait_for_clear_screen(screen, last_centre)) {
        std::swprintf(result.failure, 200, L"the previous frame stays on the screen");
        return give_up();
    }

    const std::wstring exe = folder + L"\\" + file_name_of(program.source_exe);
    std::wstring command_line = L"\"" + exe + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};

    const double started = now_ms();
    if (!CreateProcessW(exe.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                        &startup, &process)) {
        std::swprintf(result.failure, 200, L"CreateProcessW failed (error %lu)", GetLastError());
        return give_up();
    }
    POINT icon_probe{-1, -1}; // found once the frame is there
    for (;;) {
        const HWND hwnd = visible_window_of(process.dwProcessId);
        const double elapsed = now_ms() - started;
        if (hwnd && !result.ok) {
            if (result.window_ms == 0) result.window_ms = elapsed;
            if (shows_frame_colour(screen, centre_of(hwnd))) {
                result.frame_ms = now_ms() - started;
                result.ok = true;
                last_centre = centre_of(hwnd);
                if (!program.has_items()) break;
                RECT r{};
                GetWindowRect(hwnd, &r);
                const int column_right = tab_column_right(screen, r);
                if (column_right < 0) {
                    std::swprintf(result.failure, 200, L"no tab column edge on the frame");
                    break;
                }
                icon_probe = {r.left + column_right + icon_inset + icon_probe_offset,
                              r.top + top_bar_height + icon_inset + icon_probe_offset};
            }
        }
        if (result.ok && shows_icon(screen, icon_probe)) {
            result.icons_ms = now_ms() - started;
            break;
        }
        if (WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0) {
            DWORD code = 0;
            GetExitCodeProcess(process.hProcess, &code);
            std::swprintf(result.failure, 200, L"the process ended (exit code %lu) before its %ls", code,
                          result.ok ? L"first icon" : L"frame");
            break;
        }
        if (elapsed > give_up_ms) {
            std::swprintf(result.failure, 200, L"no %ls within %.0f ms", result.ok ? L"icon" : L"frame",
                          give_up_ms);
            break;
        }
        Sleep(poll_interval_ms);
    }

    TerminateProcess(process.hProcess, 0);
    WaitForSingleObject(process.hProcess, 10000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return give_up();
}

double median_of(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void print_start(const wchar_t* what, const Program& p, const Start& s) {
    if (!s.ok) {
        std::wprintf(L"%ls %-10ls FAILED: %ls\n", what, p.label.c_str(), s.failure);
        return;
    }
    wchar_t icons[32] = L"    n/a";
    if (p.has_items()) {
        if (s.icons_ms >= 0)
            std::swprintf(icons, 32, L"%7.1f ms", s.icons_ms);
        else
            std::swprintf(icons, 32, L"   none");
    }
    std::wprintf(L"%ls %-10ls window %7.1f ms  frame %7.1f ms  first icons %ls%ls%ls\n", what,
                 p.label.c_str(), s.window_ms, s.frame_ms, icons, s.failure[0] ? L"  " : L"", s.failure);
    std::fflush(stdout);
}

int usage() {
    std::fwprintf(stderr,
                  L"usage: korvane_startup_harness [--rounds N] [--keep-data] [--data FOLDER]... "
                  L"[--drop-caches FILE] [--floor FLOOR.exe]... MINIMAL.exe KORVANE.exe [KORVANE.exe]...\n");
    return 2;
}

std::wstring full_path(const std::wstring& path) {
    wchar_t full[MAX_PATH];
    return GetFullPathNameW(path.c_str(), MAX_PATH, full, nullptr) ? std::wstring(full) : path;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    int rounds = 10;
    bool keep_data = false;
    std::wstring cache_request;
    std::vector<std::wstring> exes, data_folders, floors;
    for (int i = 1; i < argc; ++i) {
        const std::wstring arg = argv[i];
        if (arg == L"--rounds" && i + 1 < argc) {
            rounds = std::wcstol(argv[++i], nullptr, 10);
        } else if (arg == L"--keep-data") {
            keep_data = true;
        } else if (arg == L"--data" && i + 1 < argc) {
            data_folders.push_back(argv[++i]);
        } else if (arg == L"--drop-caches" && i + 1 < argc) {
            cache_request = full_path(argv[++i]);
        } else if (arg == L"--floor" && i + 1 < argc) {
            floors.push_back(argv[++i]);
        } else if (arg.size() > 1 && arg[0] == L'-') {
            return usage();
        } else {
            exes.push_back(arg);
        }
    }
    if (exes.size() < 2 || rounds < 1) return usage();

    // The yardsticks first (the minimal window, then each floor), then every Korvane start.
    std::vector<Program> programs;
    programs.push_back({L"minimal", full_path(exes[0]), {}, {}, {}, {}, {}, 0});
    for (const std::wstring& floor : floors) {
        std::wstring label = file_name_of(floor);
        label = label.substr(0, label.rfind(L'.'));
        programs.push_back({label, full_path(floor), {}, {}, {}, {}, {}, 0});
    }
    const size_t yardsticks = programs.size();
    for (size_t e = 1; e < exes.size(); ++e) {
        const std::wstring exe = full_path(exes[e]);
        // One Korvane is "Korvane"; several are told apart by the folder each lies in.
        const std::wstring name =
            exes.size() == 2 ? L"Korvane" : file_name_of(exe.substr(0, exe.find_last_of(L"\\/")));
        if (data_folders.empty()) programs.push_back({name, exe, {}, {}, {}, {}, {}, 0});
        for (const std::wstring& folder : data_folders) {
            const std::wstring source = full_path(folder);
            const std::wstring data = is_directory(source + L"\\data") ? source + L"\\data" : source;
            if (!exists(data + L"\\data.s")) {
                std::fwprintf(stderr, L"no data folder (data.s) in %ls\n", source.c_str());
                return 2;
            }
            const std::wstring label =
                exes.size() == 2 ? file_name_of(source) : name + L":" + file_name_of(source);
            programs.push_back({label, exe, data, {}, {}, {}, {}, 0});
        }
    }
    for (Program& p : programs) {
        if (!exists(p.source_exe)) {
            std::fwprintf(stderr, L"no such program: %ls\n", p.source_exe.c_str());
            return 2;
        }
        if (keep_data) p.kept_folder = make_temp_folder();
    }

    korvane::win32::WindowDc screen_dc;
    HDC screen = screen_dc.get();
    POINT last_centre{50 + probe_inset, 50 + 294 / 2};
    std::wprintf(L"%d rounds, %ls data folder, %ls file cache; time from CreateProcessW to window visible / "
                 L"frame on screen / first item's icon on screen\n",
                 rounds, keep_data ? L"warm (kept)" : L"fresh",
                 cache_request.empty() ? L"warm" : L"cold (dropped)");

    // One start of each that is not counted: the first start in a new wineserver loads and maps
    // files every later start finds already in the caches.
    for (const Program& p : programs) {
        Program warm_up = p;
        print_start(L"warm-up ", p, time_one_start(warm_up, screen, last_centre, cache_request));
    }

    int failures = 0;
    const size_t n = programs.size();
    for (int round = 0; round < rounds; ++round) {
        for (size_t k = 0; k < n; ++k) {
            Program& p = programs[(k + static_cast<size_t>(round)) % n];
            const Start s = time_one_start(p, screen, last_centre, cache_request);
            wchar_t what[16];
            std::swprintf(what, 16, L"round %2d", round + 1);
            print_start(what, p, s);
            if (!s.ok) {
                ++failures;
                continue;
            }
            p.window_ms.push_back(s.window_ms);
            p.frame_ms.push_back(s.frame_ms);
            if (s.icons_ms >= 0)
                p.icons_ms.push_back(s.icons_ms);
            else if (p.has_items())
                ++p.icon_misses;
        }
    }
    for (Program& p : programs)
        if (!p.kept_folder.empty()) remove_tree(p.kept_folder);

    std::wprintf(L"medians of %d rounds      window    frame  first icons\n", rounds);
    for (const Program& p : programs) {
        wchar_t icons[48] = L"      n/a";
        if (p.has_items() && !p.icons_ms.empty())
            std::swprintf(icons, 48, L"%6.0f ms%ls", median_of(p.icons_ms),
                          p.icon_misses ? L" (some none)" : L"");
        else if (p.has_items())
            std::swprintf(icons, 48, L"     none");
        std::wprintf(L"  %-20ls %6.0f ms %6.0f ms %ls\n", p.label.c_str(), median_of(p.window_ms),
                     median_of(p.frame_ms), icons);
    }
    const double minimal = median_of(programs[0].frame_ms);
    bool complete = minimal > 0;
    for (size_t k = 1; k < n; ++k) {
        const Program& p = programs[k];
        const double korvane = median_of(p.frame_ms);
        if (minimal <= 0 || korvane <= 0) {
            complete = false;
            continue;
        }
        const double ratio = korvane / minimal;
        if (k < yardsticks) {
            std::wprintf(L"%ls/minimal frame ratio %.2f\n", p.label.c_str(), ratio);
            continue;
        }
        std::wprintf(L"%ls/minimal frame ratio %.2f (goal at most %.2f: %ls)\n", p.label.c_str(), ratio,
                     bare_window_goal, ratio <= bare_window_goal ? L"met" : L"not met");
        for (size_t f = 1; f < yardsticks; ++f) {
            const double floor = median_of(programs[f].frame_ms);
            if (floor > 0)
                std::wprintf(L"%ls/%ls frame ratio %.2f\n", p.label.c_str(), programs[f].label.c_str(),
                             korvane / floor);
        }
    }
    if (n > yardsticks + 1) {
        const Program& reference = programs[yardsticks];
        for (size_t k = yardsticks + 1; k < n; ++k) {
            const Program& p = programs[k];
            const double frame = median_of(p.frame_ms), frame_ref = median_of(reference.frame_ms);
            const double icons = median_of(p.icons_ms), icons_ref = median_of(reference.icons_ms);
            std::wprintf(L"%ls/%ls ratio: frame %.2f, first icons ", p.label.c_str(), reference.label.c_str(),
                         frame_ref > 0 ? frame / frame_ref : 0.0);
            if (icons > 0 && icons_ref > 0)
                std::wprintf(L"%.2f", icons / icons_ref);
            else
                std::wprintf(L"n/a");
            std::wprintf(L" (goal at most %.2f for both)\n", reference_goal);
        }
    }
    if (!complete) std::wprintf(L"no result: %d starts failed\n", failures);
    if (failures) std::wprintf(L"%d starts failed\n", failures);
    return failures || !complete ? 1 : 0;
}
