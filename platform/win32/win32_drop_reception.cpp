#include "platform/win32/win32_drop_reception.h"

#include "platform/win32/gbk.h"

namespace korvane::win32 {

namespace {

constexpr char unconvertible_replacement = '_'; // valid in file names and no wildcard

bool fits_gbk(std::wstring_view text) {
    return to_wide(to_gbk(text)) == text;
}

std::wstring_view last_element(std::wstring_view path) {
    size_t slash = path.find_last_of(L'\\');
    return slash == std::wstring_view::npos ? path : path.substr(slash + 1);
}

bool is_high_surrogate(wchar_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool is_low_surrogate(wchar_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// GBK text of `name` with one replacement character for each character GBK has not (a
// character outside the basic plane is one character, not two).
std::string gbk_with_replacements(std::wstring_view name) {
    std::string out;
    size_t i = 0;
    while (i < name.size()) {
        size_t length = 1;
        if (is_high_surrogate(name[i]) && i + 1 < name.size() && is_low_surrogate(name[i + 1])) length = 2;
        std::wstring_view character = name.substr(i, length);
        if (fits_gbk(character))
            out += to_gbk(character);
        else
            out += unconvertible_replacement;
        i += length;
    }
    return out;
}

std::wstring short_path_of(const std::wstring& long_path) {
    DWORD needed = GetShortPathNameW(long_path.c_str(), nullptr, 0);
    if (needed == 0) return {};
    std::wstring short_path(needed, L'\0');
    DWORD written = GetShortPathNameW(long_path.c_str(), short_path.data(), needed);
    if (written == 0 || written >= needed) return {};
    short_path.resize(written);
    return short_path;
}

void deliver(const DropCallback& callback, const std::vector<DroppedFile>& files) noexcept {
    if (!callback) return;
    const int count = static_cast<int>(files.size());
    for (int index = 1; index <= count; ++index) {
        try {
            callback(count, index, files[static_cast<size_t>(index) - 1]);
        } catch (...) {
            // One file that failed must not cost the others (the last one also ends the drop).
        }
    }
}

// What DragAcceptFiles does, on the window's extended style: the reception is installed while
// the launcher starts, and shell32 is loaded only once a drop or an icon needs it.
void accept_files(HWND window, bool accept) {
    const LONG_PTR ex_style = GetWindowLongPtrW(window, GWL_EXSTYLE);
    SetWindowLongPtrW(window, GWL_EXSTYLE,
                      accept ? ex_style | WS_EX_ACCEPTFILES : ex_style & ~WS_EX_ACCEPTFILES);
}

} // namespace

std::optional<DroppedFile> name_dropped_file(const std::wstring& long_path) {
    std::wstring_view name = last_element(long_path);
    if (fits_gbk(long_path)) return DroppedFile{to_gbk(long_path), to_gbk(name), {}};
    std::wstring short_path = short_path_of(long_path);
    // Without a short form in GBK the launcher could store no path that reaches the file; a
    // lossy one ("?" in place of a character) could even match other files. The file comes
    // without a path then, so that the user is told it cannot be added.
    if (short_path.empty() || !fits_gbk(short_path)) return DroppedFile{"", gbk_with_replacements(name), {}};
    return DroppedFile{to_gbk(short_path), gbk_with_replacements(name), {}};
}

std::vector<DroppedFile> dropped_files(HDROP drop) {
    std::vector<DroppedFile> files;
    POINT at{};
    DragQueryPoint(drop, &at); // in the client area of the window dropped on: the surface
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        // Asked for its length first, a name of any length arrives whole.
        const UINT length = DragQueryFileW(drop, i, nullptr, 0);
        if (length == 0) continue;
        std::wstring name(static_cast<size_t>(length) + 1, L'\0');
        const UINT copied = DragQueryFileW(drop, i, name.data(), length + 1);
        name.resize(copied);
        if (name.empty()) continue;
        if (auto file = name_dropped_file(name)) {
            file->at = {at.x, at.y};
            files.push_back(std::move(*file));
        }
    }
    return files;
}

bool DropReception::install(HWND window) {
    if (!IsWindow(window)) return false;
    if (window_ && window_ != window) remove();
    window_ = window;
    accept_files(window, true);
    return true;
}

bool DropReception::remove() {
    if (!window_) return false;
    if (IsWindow(window_)) accept_files(window_, false);
    window_ = nullptr;
    return true;
}

void DropReception::receive(HWND window, HDROP drop) noexcept {
    std::vector<DroppedFile> files;
    if (window == window_ && window_) {
        try {
            files = dropped_files(drop);
        } catch (...) {
            files.clear();
        }
    }
    // The names are copied: the drop's memory goes back before the launcher starts adding
    // items, which may take long and show message boxes.
    DragFinish(drop);
    deliver(callback_, files);
}

} // namespace korvane::win32
