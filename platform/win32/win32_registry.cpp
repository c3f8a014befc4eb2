/*
 * Reads, writes and removes text values under one of three registry roots. Names and values are
 * converted to wide text on the way in, and read values are converted back on the way out.
 * read_text first asks the value's size and then reads it, retrying when the value grows in
 * between. write_text creates the key if needed. remove_value deletes only the named value.
 */
#include "platform/win32/win32_registry.h"

#include <windows.h>

#include "platform/win32/gbk.h"
#include "platform/win32/handles.h"

namespace korvane::win32 {

namespace {

HKEY root_key(RegistryRoot root) {
    switch (root) {
    case RegistryRoot::local_machine:
        return HKEY_LOCAL_MACHINE;
    case RegistryRoot::classes_root:
        return HKEY_CLASSES_ROOT;
    // Every root other than the two named here, current_user included, maps to HKEY_CURRENT_USER.
    default:
        return HKEY_CURRENT_USER;
    }
}

} // namespace

std::optional<std::string> Win32Registry::read_text(RegistryRoot root, const std::string& key,
                                                    const std::string& name) const {
    std::wstring wide_key = to_wide(key);
    std::wstring wide_name = to_wide(name);
    // The value may grow between asking its size and reading it; ask again a few times.
    for (int attempt = 0; attempt < 4; ++attempt) {
        DWORD size = 0;
        LONG status = RegGetValueW(root_key(root), wide_key.c_str(), wide_name.c_str(), RRF_RT_REG_SZ,
                                   nullptr, nullptr, &size);
        // RRF_RT_REG_SZ takes expandable strings too, with their variables expanded.
        if (status != ERROR_SUCCESS) return std::nullopt; // missing key or value, or not a string
        // size is in bytes and already counts the terminator. For example, 12 bytes give 6
        // characters, plus one spare.
        std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
        DWORD got = static_cast<DWORD>(text.size() * sizeof(wchar_t));
        status = RegGetValueW(root_key(root), wide_key.c_str(), wide_name.c_str(), RRF_RT_REG_SZ, nullptr,
                              text.data(), &got);
        // The value grew after its size was asked. Asking again uses the new size. After four such
        // tries the read gives nothing.
        if (status == ERROR_MORE_DATA) continue;
        if (status != ERROR_SUCCESS) return std::nullopt;
        // got is the number of bytes written, terminator included. For "abc", 8 bytes become 4
        // characters, and stripping the trailing zeros leaves 3.
        text.resize(got / sizeof(wchar_t));
        while (!text.empty() && text.back() == L'\0')
            text.pop_back();
        return to_gbk(text);
    }
    return std::nullopt;
}

bool Win32Registry::write_text(RegistryRoot root, const std::string& key, const std::string& name,
                               const std::string& value) {
    RegistryKey opened;
    // Only the right to set values is asked for, and RegistryKey closes the handle when it leaves
    // scope.
    if (RegCreateKeyExW(root_key(root), to_wide(key).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_SET_VALUE, nullptr, opened.receive(), nullptr) != ERROR_SUCCESS) {
        return false; // e.g. no rights to the machine-wide keys
    }
    std::wstring text = to_wide(value);
    // For "abc" this is (3 + 1) * 2 = 8 bytes.
    auto bytes = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)); // with the terminating zero
    return RegSetValueExW(opened.get(), to_wide(name).c_str(), 0, REG_SZ,
                          reinterpret_cast<const BYTE*>(text.c_str()), bytes) == ERROR_SUCCESS;
}

bool Win32Registry::remove_value(RegistryRoot root, const std::string& key, const std::string& name) {
    // Only the value is deleted, and the key stays. A missing key or value returns false.
    return RegDeleteKeyValueW(root_key(root), to_wide(key).c_str(), to_wide(name).c_str()) == ERROR_SUCCESS;
}

} // namespace korvane::win32
