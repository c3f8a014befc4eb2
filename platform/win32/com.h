#pragma once
// COM for one call: the shell's link objects, the script host's shell object and the
// folder chooser all need COM on the calling thread. A thread that already has COM keeps
// its own apartment (a worker may be multithreaded); every successful initialisation here
// is undone by the same scope.
#include <windows.h>

#include <objbase.h>

namespace korvane::win32 {

class ComScope {
  public:
    ComScope() {
        HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
        initialised_ = SUCCEEDED(hr);                       // S_FALSE (already ours) needs balancing too
        usable_ = initialised_ || hr == RPC_E_CHANGED_MODE; // a multithreaded thread works as well
    }
    ~ComScope() {
        if (initialised_) CoUninitialize();
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;

    bool usable() const { return usable_; }

  private:
    bool initialised_ = false;
    bool usable_ = false;
};

} // namespace korvane::win32
