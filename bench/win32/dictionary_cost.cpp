// What a scripting dictionary would cost the launcher at start-up, if it kept the window
// registry of its drop reception in one: COM initialised on the thread, the ProgID resolved,
// the object created, and one entry added and looked up through IDispatch. Each step is timed
// once, in a fresh process, as at a real start; run it several times for a spread.
//
//   korvane_dictionary_cost.exe
#include <windows.h>

#include <objbase.h>
#include <oleauto.h>

#include <cstdio>

#include "clock.h"

namespace {

HRESULT call(IDispatch* object, const wchar_t* name, WORD kind, VARIANT* args, UINT count, VARIANT* result) {
    DISPID id = 0;
    auto* member = const_cast<LPOLESTR>(name);
    HRESULT hr = object->GetIDsOfNames(IID_NULL, &member, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(hr)) return hr;
    DISPPARAMS params{args, nullptr, count, 0};
    return object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, kind, &params, result, nullptr, nullptr);
}

} // namespace

int main() {
    const double start = now_ms();
    HRESULT hr = CoInitialize(nullptr);
    const double initialised = now_ms();
    CLSID clsid{};
    if (SUCCEEDED(hr)) hr = CLSIDFromProgID(L"Scripting.Dictionary", &clsid);
    const double resolved = now_ms();
    IDispatch* dictionary = nullptr;
    if (SUCCEEDED(hr))
        hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                              reinterpret_cast<void**>(&dictionary));
    const double created = now_ms();
    if (FAILED(hr)) {
        std::printf("failed: 0x%08lx\n", static_cast<unsigned long>(hr));
        return 1;
    }
    // Arguments go in reverse order: Add(key, item) is {item, key}.
    VARIANT add_args[2];
    VariantInit(&add_args[0]);
    VariantInit(&add_args[1]);
    // A window handle as a 32-bit key (its significant bits); Wine's dictionary refuses VT_I8
    // keys with DISP_E_EXCEPTION.
    add_args[1].vt = VT_I4;
    add_args[1].lVal = 0x10042;
    add_args[0].vt = VT_I4;
    add_args[0].lVal = 7;
    hr = call(dictionary, L"Add", DISPATCH_METHOD, add_args, 2, nullptr);
    if (FAILED(hr)) std::printf("Add: 0x%08lx\n", static_cast<unsigned long>(hr));
    VARIANT exists;
    VariantInit(&exists);
    if (SUCCEEDED(hr)) hr = call(dictionary, L"Exists", DISPATCH_METHOD, &add_args[1], 1, &exists);
    if (FAILED(hr)) std::printf("Exists: 0x%08lx\n", static_cast<unsigned long>(hr));
    const double used = now_ms();
    dictionary->Release();
    CoUninitialize();
    std::printf("CoInitialize %.2f ms, CLSIDFromProgID %.2f ms, CoCreateInstance %.2f ms, Add+Exists %.2f ms "
                "(%s), total %.2f ms\n",
                initialised - start, resolved - initialised, created - resolved, used - created,
                SUCCEEDED(hr) && exists.vt == VT_BOOL && exists.boolVal ? "found" : "NOT found",
                used - start);
    return 0;
}
