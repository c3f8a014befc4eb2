#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it when the
// object goes. Its name carries the process and the tick count, so no two runs share one.
#include <windows.h>

#include <filesystem>
#include <string>

#include "platform/win32/gbk.h"

class ScratchFolder {
  public:
    explicit ScratchFolder(const std::wstring& name) {
        wchar_t temp[MAX_PATH + 1];
        const DWORD n = GetTempPathW(MAX_PATH + 1, temp);
        wide_ = std::wstring(temp, n) + name + L"-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                std::to_wstring(GetTickCount());
        made_ = n > 0 && CreateDirectoryW(wide_.c_str(), nullptr);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(wide_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    bool made() const { return made_; }
    const std::wstring& wide() const { return wide_; }
    std::string gbk() const { return korvane::win32::to_gbk(wide_); }

  private:
    std::wstring wide_;
    bool made_ = false;
};
