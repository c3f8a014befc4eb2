// What one dropped program costs under Wine, step by step: the calls adding makes on the real
// files and the real shell, each timed over COUNT copies of a program with icons (the
// copies are made first, so every call meets a file of its own, as a drop does).
//
//   korvane_drop_steps.exe PROGRAM [COUNT]
#include <windows.h>

#include <objidl.h>

#include <gdiplus.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "bench/win32/clock.h"
#include "core/image/pe_icons.h"
#include "intake/icon_files.h"
#include "platform/win32/gbk.h"
#include "platform/win32/win32_files.h"
#include "platform/win32/win32_shell.h"

using namespace korvane;

namespace {

// Runs step(i) for every copy and prints the mean time per call.
void time_step(const char* what, int count, const std::function<void(int)>& step) {
    const double start = now_ms();
    for (int i = 0; i < count; ++i)
        step(i);
    std::printf("  %-58s %8.3f ms\n", what, (now_ms() - start) / count);
    std::fflush(stdout);
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: korvane_drop_steps.exe PROGRAM [COUNT]\n");
        return 2;
    }
    const std::string program = win32::to_gbk(argv[1]);
    const int count = argc > 2 ? _wtoi(argv[2]) : 200;

    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);

    win32::Win32Files files;
    win32::Win32Shell shell;
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::string dir =
        win32::to_gbk(temp) + "korvane-drop-steps-" + std::to_string(GetCurrentProcessId());
    files.make_directory(dir);
    files.make_directory(dir + "\\data");
    const std::optional<std::string> program_bytes = files.read_all(program);
    if (!program_bytes) {
        std::fprintf(stderr, "cannot read the program\n");
        return 1;
    }
    std::vector<std::string> copies, icons;
    for (int i = 0; i < count; ++i) {
        copies.push_back(dir + "\\程序" + std::to_string(i) + ".exe");
        icons.push_back(dir + "\\data\\" + std::to_string(i) + ".ico");
        files.write_all(copies.back(), *program_bytes);
    }
    const std::string group = shell.icon_group(copies[0], 1);
    const std::string reduced = reduce_icon_bytes(group).bytes;
    std::printf("%d copies of a program of %zu bytes; its first icon group %zu bytes, reduced %zu\n", count,
                program_bytes->size(), group.size(), reduced.size());

    // Whether the quick way reads these files itself (else the shell falls back to the system's way).
    for (const std::string& file : {copies[0], shell.system_directory() + "shell32.dll"}) {
        const std::string bytes = files.read_all(file).value_or("");
        image::BytesSource source(bytes);
        for (int position : {1, 3}) {
            const image::PeIconGroup group = image::read_pe_icon_group(source, position);
            const char* status = group.status == image::PeIconGroup::Status::found ? "found"
                                 : group.status == image::PeIconGroup::Status::no_such_group
                                     ? "no such group"
                                     : "left to the system";
            std::printf("  %s, group %d: %s (%zu bytes)\n", file.c_str(), position, status,
                        group.icon_file.size());
        }
    }
    time_step("exists", count, [&](int i) { files.exists(copies[i]); });
    time_step("is_directory", count, [&](int i) { files.is_directory(copies[i]); });
    time_step("read_all of the program", count, [&](int i) { files.read_all(copies[i]); });
    time_step("Win32Shell::icon_group (position 1)", count, [&](int i) { shell.icon_group(copies[i], 1); });
    time_step("Win32Shell::icon_group of shell32.dll (position 3)", count,
              [&](int) { shell.icon_group(shell.system_directory() + "shell32.dll", 3); });
    // What the system's way costs before it has found a single resource.
    time_step("LoadLibraryEx as data, EnumResourceNames, FreeLibrary", count, [&](int i) {
        HMODULE module = LoadLibraryExW(win32::to_wide(copies[i]).c_str(), nullptr,
                                        LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        EnumResourceNamesW(
            module, MAKEINTRESOURCEW(14),
            [](HMODULE, LPCWSTR, LPWSTR, LONG_PTR) noexcept -> BOOL { return TRUE; }, 0);
        if (module) FreeLibrary(module);
    });
    time_step("Win32Shell::thumbnail (not a picture)", count,
              [&](int i) { shell.thumbnail(copies[i], 256, 256); });
    time_step("write_all of the reduced icon (atomic)", count,
              [&](int i) { files.write_all(icons[i], reduced); });
    time_step("read_all of an icon file", count, [&](int i) { files.read_all(icons[i]); });
    time_step("remove_file of an icon file", count, [&](int i) { files.remove_file(icons[i]); });

    // The same writes into a data folder that holds many files already, as a large drop's does.
    for (int held : {1000, 5000}) {
        const std::string full = dir + "\\full" + std::to_string(held);
        files.make_directory(full);
        for (int i = 0; i < held; ++i)
            files.write_all(full + "\\held" + std::to_string(i) + ".ico", reduced);
        const std::string what = "write_all beside " + std::to_string(held) + " files";
        time_step(what.c_str(), count,
                  [&](int i) { files.write_all(full + "\\" + std::to_string(i) + ".ico", reduced); });
        for (int i = 0; i < count; ++i)
            files.remove_file(full + "\\" + std::to_string(i) + ".ico");
        for (int i = 0; i < held; ++i)
            files.remove_file(full + "\\held" + std::to_string(i) + ".ico");
        RemoveDirectoryW(win32::to_wide(full).c_str());
    }

    for (const std::string& copy : copies)
        files.remove_file(copy);
    RemoveDirectoryW(win32::to_wide(dir + "\\data").c_str());
    RemoveDirectoryW(win32::to_wide(dir).c_str());
    Gdiplus::GdiplusShutdown(token);
    return 0;
}
