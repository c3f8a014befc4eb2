#pragma once
// Owners for the system handles the Win32 layer holds: each closes its handle once, can be
// moved out of a function, and cannot be copied (a copy would close the handle twice).
#include <windows.h>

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

using UniqueHandle = Owned<KernelHandleTraits>;
using RegistryKey = Owned<RegistryKeyTraits>;
using FindHandle = Owned<FindHandleTraits>;

} // namespace korvane::win32
