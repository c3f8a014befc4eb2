// Shortcut files: read through the shell's link object, written through the script host's
// shell object by automation.
#include <windows.h>

#include <objbase.h>
#include <oleauto.h>
#include <shlobj.h>
#include <wrl/client.h>

#include <vector>

#include "platform/win32/com.h"
#include "platform/win32/gbk.h"
#include "platform/win32/win32_shell.h"

namespace korvane::win32 {

using Microsoft::WRL::ComPtr;

namespace {

// Room for the longest path the system takes, and for long argument texts.
constexpr int link_text_room = 32768;

// A text the link object writes into a buffer of the given room.
template <class Fill> std::wstring link_text(Fill fill) {
    std::vector<wchar_t> buffer(link_text_room, L'\0');
    if (FAILED(fill(buffer.data(), link_text_room))) return {};
    buffer.back() = L'\0';
    return buffer.data();
}

// The target's path. A shortcut file keeps it twice: in its item list, with names in
// Unicode, and as a plain path in the system's ANSI code page. A "?" cannot be part of a
// path; it stands for a character that code page lacks (Wine reads the ANSI copy), so the
// item list's path is taken then.
std::wstring link_target(IShellLinkW* link) {
    std::wstring path = link_text([&](wchar_t* b, int n) { return link->GetPath(b, n, nullptr, 0); });
    if (path.find(L'?') == std::wstring::npos) return path;
    PIDLIST_ABSOLUTE items = nullptr;
    if (FAILED(link->GetIDList(&items)) || !items) return path;
    std::vector<wchar_t> buffer(link_text_room, L'\0');
    if (SHGetPathFromIDListEx(items, buffer.data(), static_cast<DWORD>(buffer.size()), GPFIDL_DEFAULT)) {
        buffer.back() = L'\0';
        path = buffer.data();
    }
    CoTaskMemFree(items);
    return path;
}

// An automation argument that owns what it holds.
class Argument {
  public:
    explicit Argument(const std::string& gbk_text) {
        VariantInit(&value_);
        value_.vt = VT_BSTR;
        std::wstring wide = to_wide(gbk_text);
        value_.bstrVal = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
    }
    explicit Argument(long number) {
        VariantInit(&value_);
        value_.vt = VT_I4;
        value_.lVal = number;
    }
    ~Argument() { VariantClear(&value_); }
    Argument(const Argument&) = delete;
    Argument& operator=(const Argument&) = delete;

    VARIANT* get() { return &value_; }
    bool valid() const { return value_.vt != VT_BSTR || value_.bstrVal != nullptr; }

  private:
    VARIANT value_;
};

HRESULT invoke(IDispatch* object, const wchar_t* name, WORD kind, DISPPARAMS& parameters, VARIANT* result) {
    DISPID id = 0;
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    HRESULT hr = object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(hr)) return hr;
    return object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, kind, &parameters, result, nullptr, nullptr);
}

HRESULT put_property(IDispatch* object, const wchar_t* name, Argument& value) {
    if (!value.valid()) return E_OUTOFMEMORY;
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS parameters{value.get(), &named, 1, 1};
    return invoke(object, name, DISPATCH_PROPERTYPUT, parameters, nullptr);
}

// The script host's shell object's shortcut object for the file; empty when either
// cannot be had.
ComPtr<IDispatch> shortcut_object(const std::string& file) {
    CLSID shell_class{};
    ComPtr<IDispatch> shell;
    if (FAILED(CLSIDFromProgID(L"WScript.Shell", &shell_class)) ||
        FAILED(CoCreateInstance(shell_class, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&shell))))
        return nullptr;
    Argument name(file);
    if (!name.valid()) return nullptr;
    DISPPARAMS parameters{name.get(), nullptr, 1, 0};
    VARIANT result;
    VariantInit(&result);
    ComPtr<IDispatch> shortcut;
    if (SUCCEEDED(invoke(shell.Get(), L"CreateShortcut", DISPATCH_METHOD, parameters, &result)) &&
        result.vt == VT_DISPATCH)
        shortcut = result.pdispVal; // takes its own reference
    VariantClear(&result);
    return shortcut;
}

} // namespace

std::optional<ShortcutLink> Win32Shell::read_shortcut(const std::string& file) {
    ComScope com; // outlives the objects below
    if (!com.usable()) return std::nullopt;
    ComPtr<IShellLinkW> link;
    ComPtr<IPersistFile> stored;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&link))) ||
        FAILED(link.As(&stored)) || FAILED(stored->Load(to_wide(file).c_str(), STGM_READ)))
        return std::nullopt;

    ShortcutLink read;
    read.target = to_gbk(link_target(link.Get()));
    read.arguments = to_gbk(link_text([&](wchar_t* b, int n) { return link->GetArguments(b, n); }));
    read.working_directory =
        to_gbk(link_text([&](wchar_t* b, int n) { return link->GetWorkingDirectory(b, n); }));
    int index = 0;
    read.icon_path =
        to_gbk(link_text([&](wchar_t* b, int n) { return link->GetIconLocation(b, n, &index); }));
    read.icon_index = read.icon_path.empty() ? 0 : index;
    return read;
}

bool Win32Shell::write_shortcut(const std::string& file, const ShortcutSpec& spec) {
    ComScope com; // outlives the objects below
    if (!com.usable()) return false;
    ComPtr<IDispatch> shortcut = shortcut_object(file);
    if (!shortcut) return false;
    Argument target(spec.target);
    if (FAILED(put_property(shortcut.Get(), L"TargetPath", target))) return false;

    // The rest is written as far as the object takes it: a property it refuses (Wine's
    // shortcut object refuses every hotkey, even none) does not cost the shortcut.
    const std::string none;
    Argument working_directory(spec.working_directory), icon_location(spec.icon_location),
        window_style(static_cast<long>(SW_SHOWNORMAL)), description(none), arguments(spec.arguments),
        hotkey(none);
    put_property(shortcut.Get(), L"WorkingDirectory", working_directory);
    put_property(shortcut.Get(), L"IconLocation", icon_location);
    put_property(shortcut.Get(), L"WindowStyle", window_style);
    put_property(shortcut.Get(), L"Description", description);
    put_property(shortcut.Get(), L"Arguments", arguments);
    put_property(shortcut.Get(), L"Hotkey", hotkey);

    DISPPARAMS no_parameters{nullptr, nullptr, 0, 0};
    return SUCCEEDED(invoke(shortcut.Get(), L"Save", DISPATCH_METHOD, no_parameters, nullptr));
}

} // namespace korvane::win32
