#include "platform/win32/win32_drop_reception.h"

#include <map>

#include "platform/win32/gbk.h"

namespace korvane::win32 {

namespace {

// What a window was before its reception: put back when the reception comes off.
struct Subclass {
    LONG_PTR ex_style;
    LONG_PTR procedure;
};

// Window handle -> the window before its reception. Lives for the whole run, so that every
// installation and removal sees every earlier one.
std::map<HWND, Subclass>& subclass_registry() {
    static std::map<HWND, Subclass> registry;
    return registry;
}

// The procedure to forward to and the callback, kept on the window itself.
constexpr wchar_t previous_procedure_property[] = L"NewWindowsProc";
constexpr wchar_t callback_property[] = L"Subaddress";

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

void deliver(const DropCallback* callback, const std::vector<DroppedFile>& files) noexcept {
    if (!callback || !*callback) return;
    const int count = static_cast<int>(files.size());
    for (int index = 1; index <= count; ++index) {
        try {
            (*callback)(count, index, files[static_cast<size_t>(index) - 1]);
        } catch (...) {
            // One file that failed must not cost the others (the last one also ends the drop).
        }
    }
}

void receive_drop(HDROP drop, const DropCallback* callback) noexcept {
    std::vector<DroppedFile> files;
    try {
        files = dropped_files(drop);
    } catch (...) {
        files.clear();
    }
    // The names are copied: the drop's memory goes back before the launcher starts adding
    // items, which may take long and show message boxes.
    DragFinish(drop);
    deliver(callback, files);
}

} // namespace

std::optional<DroppedFile> name_dropped_file(const std::wstring& long_path) {
    std::wstring_view name = last_element(long_path);
    if (fits_gbk(long_path)) return DroppedFile{to_gbk(long_path), to_gbk(name)};
    std::wstring short_path = short_path_of(long_path);
    // Without a short form in GBK the launcher could store no path that reaches the file; a
    // lossy one ("?" in place of a character) could even match other files. The file comes
    // without a path then, so that the user is told it cannot be added.
    if (short_path.empty() || !fits_gbk(short_path)) return DroppedFile{"", gbk_with_replacements(name)};
    return DroppedFile{to_gbk(short_path), gbk_with_replacements(name)};
}

std::vector<DroppedFile> dropped_files(HDROP drop) {
    std::vector<DroppedFile> files;
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        // Asked for its length first, a name of any length arrives whole.
        const UINT length = DragQueryFileW(drop, i, nullptr, 0);
        if (length == 0) continue;
        std::wstring name(static_cast<size_t>(length) + 1, L'\0');
        const UINT copied = DragQueryFileW(drop, i, name.data(), length + 1);
        name.resize(copied);
        if (name.empty()) continue;
        if (auto file = name_dropped_file(name)) files.push_back(std::move(*file));
    }
    return files;
}

bool DropReception::install(HWND window, const DropCallback* callback) {
    auto& registry = subclass_registry();
    if (!IsWindow(window) || registry.count(window)) return false;
    const LONG_PTR ex_style = GetWindowLongPtrW(window, GWL_EXSTYLE);
    const LONG_PTR procedure = GetWindowLongPtrW(window, GWLP_WNDPROC);
    if (!procedure) return false;
    registry.emplace(window, Subclass{ex_style, procedure});
    // The properties come first: the new procedure may see a message as soon as it is set.
    SetPropW(window, previous_procedure_property, reinterpret_cast<HANDLE>(procedure));
    SetPropW(window, callback_property, const_cast<DropCallback*>(callback));
    SetWindowLongPtrW(window, GWL_EXSTYLE, ex_style | WS_EX_ACCEPTFILES);
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DropReception::drop_window_proc));
    return true;
}

bool DropReception::remove(HWND window) {
    auto& registry = subclass_registry();
    auto found = registry.find(window);
    if (found == registry.end()) return false;
    const Subclass before = found->second;
    registry.erase(found);
    if (IsWindow(window)) {
        SetWindowLongPtrW(window, GWLP_WNDPROC, before.procedure);
        SetWindowLongPtrW(window, GWL_EXSTYLE, before.ex_style);
        RemovePropW(window, previous_procedure_property);
        RemovePropW(window, callback_property);
    }
    return true;
}

bool DropReception::installed(HWND window) {
    return subclass_registry().count(window) != 0;
}

LRESULT CALLBACK DropReception::drop_window_proc(HWND window, UINT msg, WPARAM wp, LPARAM lp) noexcept {
    auto previous = reinterpret_cast<WNDPROC>(GetPropW(window, previous_procedure_property));
    if (msg == WM_DROPFILES) {
        // The drop ends here: the window's own procedure never sees it.
        receive_drop(reinterpret_cast<HDROP>(wp),
                     static_cast<const DropCallback*>(GetPropW(window, callback_property)));
        return 0;
    }
    // A window going away takes its reception with it: no properties left on a dead window,
    // and no registry entry that would refuse a later window given the same handle.
    if (msg == WM_NCDESTROY) remove(window);
    if (!previous) return DefWindowProcW(window, msg, wp, lp);
    return CallWindowProcW(previous, window, msg, wp, lp);
}

} // namespace korvane::win32
