#include "platform/win32/win32_tray.h"

#include <algorithm>
#include <cwchar>

#include "core/image/bytes.h"
#include "core/text.h"
#include "platform/tray.h"
#include "platform/win32/dpi.h"
#include "platform/win32/gbk.h"

namespace korvane::win32 {

namespace {

constexpr UINT icon_id = 1;
constexpr UINT every_field = NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_INFO;
constexpr UINT icon_timeout_ms = 10000;
constexpr UINT balloon_timeout_ms = 3000;
constexpr DWORD icon_format_version = 0x30000;

// A GBK text cut to `limit` bytes on whole characters, into a fixed wide buffer.
template <std::size_t N> void put_text(wchar_t (&buffer)[N], const std::string& text, int limit) {
    const std::wstring wide = to_wide(korvane::text::left_whole(text, limit));
    const std::size_t n = std::min(wide.size(), N - 1);
    std::wmemcpy(buffer, wide.data(), n);
    buffer[n] = L'\0';
}

} // namespace

int tray_icon_side_for(int dpi) {
    return system_metric_for_dpi(SM_CXSMICON, dpi);
}

HICON icon_from_ico_file(const std::string& file, int side) {
    constexpr std::size_t header = 6, entry = 16;
    if (file.size() < header + entry || image::u16_at(file, 2) != 1 || image::u16_at(file, 4) < 1)
        return nullptr;
    const int width = static_cast<unsigned char>(file[header]);
    const int height = static_cast<unsigned char>(file[header + 1]);
    const std::uint32_t size = image::u32_at(file, header + 8);
    const std::uint32_t offset = image::u32_at(file, header + 12);
    if (offset > file.size() || size > file.size() - offset || size == 0) return nullptr;
    auto* bits = reinterpret_cast<PBYTE>(const_cast<char*>(file.data() + offset));
    const int own_width = width ? width : 256, own_height = height ? height : 256;
    return CreateIconFromResourceEx(bits, size, TRUE, icon_format_version, side > 0 ? side : own_width,
                                    side > 0 ? side : own_height, LR_DEFAULTCOLOR);
}

std::string icon_file_of_group(HMODULE module, WORD group_id, int side) {
    // A group directory: 6 bytes of header, then 14 bytes an image: width, height (0 for 256),
    // colours, reserved, planes, bits per pixel, the image's size and its RT_ICON id.
    constexpr std::size_t header = 6, group_entry = 14, file_entry = 16;
    auto resource = [module](LPCWSTR name, LPCWSTR type) -> std::string {
        HRSRC found = FindResourceW(module, name, type);
        HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
        const void* bytes = loaded ? LockResource(loaded) : nullptr;
        if (!bytes) return {};
        return std::string(static_cast<const char*>(bytes), SizeofResource(module, found));
    };
    const std::string group = resource(MAKEINTRESOURCEW(group_id), RT_GROUP_ICON);
    if (group.size() < header) return {};
    const std::size_t count =
        std::min<std::size_t>(image::u16_at(group, 4), (group.size() - header) / group_entry);
    auto width_of = [&group](std::size_t i) {
        const int width = static_cast<unsigned char>(group[header + i * group_entry]);
        return width ? width : 256;
    };
    // The image of the size, else the smallest larger one (shrunk, never stretched), else the
    // largest of all; the first of equals.
    auto better = [side](int width, int than) {
        if ((width >= side) != (than >= side)) return width >= side;
        return width >= side ? width < than : width > than;
    };
    std::size_t best = 0;
    for (std::size_t i = 1; i < count; ++i)
        if (better(width_of(i), width_of(best))) best = i;
    if (best >= count) return {};
    const std::size_t entry = header + best * group_entry;
    const std::string image = resource(MAKEINTRESOURCEW(image::u16_at(group, entry + 12)), RT_ICON);
    if (image.empty()) return {};
    std::string file(header + file_entry, '\0');
    file[2] = 1; // an icon file of one image
    file[4] = 1;
    file.replace(header, 8, group, entry, 8); // width to bits per pixel, as in the group
    const auto size = static_cast<std::uint32_t>(image.size());
    const auto offset = static_cast<std::uint32_t>(header + file_entry);
    for (int b = 0; b < 4; ++b) {
        file[header + 8 + b] = static_cast<char>((size >> (8 * b)) & 0xFF);
        file[header + 12 + b] = static_cast<char>((offset >> (8 * b)) & 0xFF);
    }
    return file + image;
}

Win32Tray::Win32Tray() : taskbar_created_(RegisterWindowMessageW(L"TaskbarCreated")) {
    data_.cbSize = sizeof(data_);
    data_.uID = icon_id;
}

Win32Tray::~Win32Tray() {
    remove();
}

bool Win32Tray::add(HWND window, const std::string& icon_file, const std::string& tip) {
    if (!IsWindow(window)) return false;
    icon_.reset(icon_from_ico_file(icon_file, tray_icon_side_for(window_dpi(window))));
    data_.hWnd = window;
    data_.uFlags = every_field;
    data_.uCallbackMessage = callback_message;
    // Without a picture of its own (a program without the icon resource) the system's
    // application icon stands in, so that there is still something to click.
    data_.hIcon = icon_ ? icon_.get() : LoadIconW(nullptr, IDI_APPLICATION);
    data_.uTimeout = icon_timeout_ms;
    data_.dwInfoFlags = NIIF_NONE;
    put_text(data_.szTip, tip, tray_tip_limit);
    data_.szInfo[0] = data_.szInfoTitle[0] = L'\0';
    added_ = Shell_NotifyIconW(NIM_ADD, &data_) != FALSE;
    return added_;
}

bool Win32Tray::remove() {
    data_.szInfo[0] = data_.szInfoTitle[0] = L'\0';
    if (!data_.hWnd) return false;
    const bool removed = Shell_NotifyIconW(NIM_DELETE, &data_) != FALSE;
    data_.hWnd = nullptr;
    added_ = false;
    return removed;
}

bool Win32Tray::show_balloon(const std::string& title, const std::string& text) {
    if (!added_) return false;
    data_.uFlags = every_field;
    data_.dwInfoFlags = NIIF_NONE;
    put_text(data_.szInfoTitle, title, tray_balloon_title_limit);
    put_text(data_.szInfo, text, tray_balloon_text_limit);
    data_.uTimeout = balloon_timeout_ms;
    return Shell_NotifyIconW(NIM_MODIFY, &data_) != FALSE;
}

} // namespace korvane::win32
