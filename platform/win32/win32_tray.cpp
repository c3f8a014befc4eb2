#include "platform/win32/win32_tray.h"

#include <algorithm>
#include <cwchar>

#include "core/image/bytes.h"
#include "core/text.h"
#include "platform/tray.h"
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

HICON icon_from_ico_file(const std::string& file) {
    constexpr std::size_t header = 6, entry = 16;
    if (file.size() < header + entry || image::u16_at(file, 2) != 1 || image::u16_at(file, 4) < 1)
        return nullptr;
    const int width = static_cast<unsigned char>(file[header]);
    const int height = static_cast<unsigned char>(file[header + 1]);
    const std::uint32_t size = image::u32_at(file, header + 8);
    const std::uint32_t offset = image::u32_at(file, header + 12);
    if (offset > file.size() || size > file.size() - offset || size == 0) return nullptr;
    auto* bits = reinterpret_cast<PBYTE>(const_cast<char*>(file.data() + offset));
    return CreateIconFromResourceEx(bits, size, TRUE, icon_format_version, width ? width : 256,
                                    height ? height : 256, LR_DEFAULTCOLOR);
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
    icon_.reset(icon_from_ico_file(icon_file));
    data_.hWnd = window;
    data_.uFlags = every_field;
    data_.uCallbackMessage = callback_message;
    data_.hIcon = icon_.get();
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
