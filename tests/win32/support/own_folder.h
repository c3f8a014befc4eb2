#pragma once
// The folder of the running test program, where the build puts the probe and the icon
// fixtures (GBK, without a trailing "\").
#include <windows.h>

#include <string>

#include "platform/win32/gbk.h"

inline std::string own_folder() {
    wchar_t path[MAX_PATH] = {};
    DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring wide(path, n);
    return korvane::win32::to_gbk(wide.substr(0, wide.rfind(L'\\')));
}
