// Icon groups read out of a program's own bytes against what the system's resource functions
// hand out of the same file loaded as data: the same icon file, group by group, for the test
// program and for the system's own programs and libraries; and the shell's icon groups, which
// take the quick way, the same as well.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/image/bytes.h"
#include "core/image/pe_icons.h"
#include "platform/win32/gbk.h"
#include "platform/win32/win32_files.h"
#include "platform/win32/win32_shell.h"
#include "support/own_folder.h"

namespace korvane::win32 {
namespace {

std::string system_folder() {
    wchar_t path[MAX_PATH] = {};
    UINT n = GetSystemDirectoryW(path, MAX_PATH);
    return to_gbk(std::wstring(path, n)) + "\\";
}

using Name = std::variant<WORD, std::wstring>;

BOOL CALLBACK add_name(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR names) noexcept {
    auto* list = reinterpret_cast<std::vector<Name>*>(names);
    if (IS_INTRESOURCE(name))
        list->emplace_back(static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name)));
    else
        list->emplace_back(std::wstring(name));
    return TRUE;
}

std::string_view resource(HMODULE module, const wchar_t* name, const wchar_t* type) {
    HRSRC found = FindResourceW(module, name, type);
    if (!found) return {};
    const DWORD size = SizeofResource(module, found);
    HGLOBAL loaded = LoadResource(module, found);
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data || size == 0) return {};
    return {static_cast<const char*>(data), size};
}

// Every icon group of the file as the resource functions give it, in enumeration order, as
// an icon file of the images there are.
std::vector<std::string> groups_by_system(const std::string& file) {
    std::vector<std::string> groups;
    HMODULE module = LoadLibraryExW(to_wide(file).c_str(), nullptr,
                                    LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!module) return groups;
    std::vector<Name> names;
    EnumResourceNamesW(module, MAKEINTRESOURCEW(14), &add_name, reinterpret_cast<LONG_PTR>(&names));
    for (const Name& name : names) {
        const wchar_t* n = std::holds_alternative<WORD>(name) ? MAKEINTRESOURCEW(std::get<WORD>(name))
                                                              : std::get<std::wstring>(name).c_str();
        const std::string_view group = resource(module, n, MAKEINTRESOURCEW(14));
        std::vector<std::pair<std::string_view, std::string_view>> images; // entry, data
        if (group.size() >= 6 && image::u16_at(group, 2) == 1) {
            const std::size_t count = image::u16_at(group, 4);
            for (std::size_t k = 0; k < count && 6 + 14 * (k + 1) <= group.size(); ++k) {
                const std::string_view entry = group.substr(6 + 14 * k, 14);
                const std::string_view data =
                    resource(module, MAKEINTRESOURCEW(image::u16_at(entry, 12)), MAKEINTRESOURCEW(3));
                if (!data.empty()) images.emplace_back(entry, data);
            }
            if (6 + 14 * count > group.size()) images.clear();
        }
        std::string icon;
        if (!images.empty()) {
            image::append_u16(icon, 0);
            image::append_u16(icon, 1);
            image::append_u16(icon, static_cast<std::uint32_t>(images.size()));
            std::size_t offset = 6 + 16 * images.size();
            for (const auto& [entry, data] : images) {
                icon.append(entry.substr(0, 3));
                icon.push_back('\0');
                icon.append(entry.substr(4, 4));
                image::append_u32(icon, static_cast<std::uint32_t>(data.size()));
                image::append_u32(icon, static_cast<std::uint32_t>(offset));
                offset += data.size();
            }
            for (const auto& image : images)
                icon.append(image.second);
        }
        groups.push_back(icon);
    }
    FreeLibrary(module);
    return groups;
}

TEST(PeIconsAgainstTheSystem, EveryGroupOfRealProgramsAndLibrariesComesOutAsTheSystemGivesIt) {
    Win32Files files;
    Win32Shell shell;
    const std::string sys = system_folder();
    std::vector<std::string> programs = {own_folder() + "\\korvane_shell_probe.exe", sys + "shell32.dll"};
    for (const char* name : {"user32.dll",   "comctl32.dll", "comdlg32.dll", "explorer.exe", "notepad.exe",
                             "regedit.exe",  "winecfg.exe",  "taskmgr.exe",  "cmd.exe",      "control.exe",
                             "msiexec.exe",  "wordpad.exe",  "winefile.exe", "iexplore.exe", "mshtml.dll",
                             "imageres.dll", "setupapi.dll", "msi.dll",      "oleaut32.dll", "wineboot.exe"})
        if (files.exists(sys + name)) programs.push_back(sys + name);
    int groups_compared = 0, read_ourselves = 0;
    for (const std::string& program : programs) {
        SCOPED_TRACE(program);
        const std::optional<std::string> bytes = files.read_all(program);
        ASSERT_TRUE(bytes.has_value());
        const std::vector<std::string> expected = groups_by_system(program);
        for (int position = 1; position <= static_cast<int>(expected.size()) + 1; ++position) {
            image::BytesSource source(*bytes);
            const image::PeIconGroup group = image::read_pe_icon_group(source, position);
            const std::string by_system =
                position <= static_cast<int>(expected.size()) ? expected[position - 1] : std::string();
            // The test program's groups (windres names them in capitals) are read without the system.
            if (program == programs[0])
                EXPECT_NE(group.status, image::PeIconGroup::Status::unreadable) << position;
            if (group.status != image::PeIconGroup::Status::unreadable) {
                ++read_ourselves;
                EXPECT_EQ(group.status == image::PeIconGroup::Status::no_such_group,
                          position > static_cast<int>(expected.size()))
                    << position;
                EXPECT_TRUE(group.icon_file == by_system) << position;
            }
            EXPECT_TRUE(shell.icon_group(program, position) == by_system) << position;
            ++groups_compared;
        }
    }
    // The quick way must be the one taken for ordinary programs, or it saves nothing; groups
    // with names the reader is not sure the system finds the same way are left to the system.
    EXPECT_GE(programs.size(), 4u);
    EXPECT_GE(read_ourselves * 10, groups_compared * 9);
    std::printf("%zu files, %d groups compared, %d read without the system\n", programs.size(),
                groups_compared, read_ourselves);
}

} // namespace
} // namespace korvane::win32
