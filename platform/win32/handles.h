#pragma once
// Owners for the system handles the Win32 layer holds: each closes its handle once, can be
// moved out of a function, and cannot be copied (a copy would close the handle twice). Also
// the two scoped uses of a device context: borrowing a window's and selecting into one.
#include <windows.h>

#include <commctrl.h>

#include <utility>

namespace korvane::win32 {

// Traits say what an empty handle looks like and how a held one is closed.
template <class Traits> class Owned {
  public:
    using Handle = typename Traits::Handle;

    Owned() = default;
    explicit Owned(Handle handle) : handle_(handle) {}
    ~Owned() { reset(); }

    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    Owned(Owned&& other) noexcept : handle_(other.release()) {}
    Owned& operator=(Owned&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }

    Handle get() const { return handle_; }
    bool valid() const { return Traits::is_valid(handle_); }
    explicit operator bool() const { return valid(); }

    Handle release() { return std::exchange(handle_, Traits::empty()); }
    void reset(Handle handle = Traits::empty()) {
        Handle old = std::exchange(handle_, handle);
        if (Traits::is_valid(old)) Traits::close(old);
    }

    // For functions that hand a new handle back through a pointer (RegCreateKeyExW …).
    Handle* receive() {
        reset();
        return &handle_;
    }

  private:
    Handle handle_ = Traits::empty();
};

// Kernel handles: CreateFileW reports failure with INVALID_HANDLE_VALUE, most others with
// null, so both count as empty.
struct KernelHandleTraits {
    using Handle = HANDLE;
    static Handle empty() { return nullptr; }
    static bool is_valid(Handle h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }
    static void close(Handle h) { CloseHandle(h); }
};

struct RegistryKeyTraits {
    using Handle = HKEY;
    static Handle empty() { return nullptr; }
    static bool is_valid(Handle h) { return h != nullptr; }
    static void close(Handle h) { RegCloseKey(h); }
};

// A FindFirstFileW search, ended with FindClose (not CloseHandle).
struct FindHandleTraits {
    using Handle = HANDLE;
    static Handle empty() { return INVALID_HANDLE_VALUE; }
    static bool is_valid(Handle h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }
    static void close(Handle h) { FindClose(h); }
};

// A library loaded with LoadLibraryExW.
struct LibraryTraits {
    using Handle = HMODULE;
    static Handle empty() { return nullptr; }
    static bool is_valid(Handle h) { return h != nullptr; }
    static void close(Handle h) { FreeLibrary(h); }
};

// GDI objects (bitmaps, pens, fonts, brushes, regions), deleted with DeleteObject; one must
// not be selected into a device context when it is deleted.
template <class GdiHandle> struct GdiObjectTraits {
    using Handle = GdiHandle;
    static Handle empty() { return nullptr; }
    static bool is_valid(Handle h) { return h != nullptr; }
    static void close(Handle h) { DeleteObject(h); }
};

// A device context made with CreateCompatibleDC.
struct MemoryDcTraits {
    using Handle = HDC;
    static Handle empty() { return nullptr; }
    static bool is_valid(Handle h) { return h != nullptr; }
    static void close(Handle h) { DeleteDC(h); }
};

struct MenuTraits {
    using Handle = HMENU;
    static Handle empty() { return nullptr; }
    static bool is_valid(Handle h) { return h != nullptr; }
    static void close(Handle h) { DestroyMenu(h); }
};

struct IconTraits {
    using Handle = HICON;
    static Handle empty() { return nullptr; }
    static bool is_valid(Handle h) { return h != nullptr; }
    static void close(Handle h) { DestroyIcon(h); }
};

struct ImageListTraits {
    using Handle = HIMAGELIST;
    static Handle empty() { return nullptr; }
    static bool is_valid(Handle h) { return h != nullptr; }
    static void close(Handle h) { ImageList_Destroy(h); }
};

using UniqueHandle = Owned<KernelHandleTraits>;
using RegistryKey = Owned<RegistryKeyTraits>;
using FindHandle = Owned<FindHandleTraits>;
using LoadedLibrary = Owned<LibraryTraits>;
using OwnedBitmap = Owned<GdiObjectTraits<HBITMAP>>;
using OwnedPen = Owned<GdiObjectTraits<HPEN>>;
using OwnedFont = Owned<GdiObjectTraits<HFONT>>;
using OwnedRegion = Owned<GdiObjectTraits<HRGN>>;
using MemoryDc = Owned<MemoryDcTraits>;
using OwnedMenu = Owned<MenuTraits>;
using OwnedIcon = Owned<IconTraits>;
using OwnedImageList = Owned<ImageListTraits>;

// A window's device context borrowed with GetDC (the screen's for no window), given back
// with ReleaseDC when the scope ends.
class WindowDc {
  public:
    explicit WindowDc(HWND window = nullptr) : window_(window), dc_(GetDC(window)) {}
    ~WindowDc() {
        if (dc_) ReleaseDC(window_, dc_);
    }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;

    HDC get() const { return dc_; }
    explicit operator bool() const { return dc_ != nullptr; }

  private:
    HWND window_;
    HDC dc_;
};

// Selects an object into a device context and puts the one it replaced back when the scope
// ends, whatever was selected in between.
class ScopedSelect {
  public:
    ScopedSelect(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
    ~ScopedSelect() {
        if (previous_) SelectObject(dc_, previous_);
    }
    ScopedSelect(const ScopedSelect&) = delete;
    ScopedSelect& operator=(const ScopedSelect&) = delete;

  private:
    HDC dc_;
    HGDIOBJ previous_;
};

// The font of the launcher's boxes and secondary windows: "宋体" 9 points at the window's DPI,
// Chinese character set.
inline OwnedFont make_control_font(int dpi) {
    int height = -MulDiv(9, dpi, 72);
    return OwnedFont(CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET,
                                 OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                 DEFAULT_PITCH | FF_DONTCARE, L"宋体"));
}

} // namespace korvane::win32
