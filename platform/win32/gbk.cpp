/*
 * Converts between GBK bytes and wide text through code page 936, in two passes: the first call
 * measures the output, and the second fills a buffer of that size.
 */
#include "platform/win32/gbk.h"

#include <windows.h>

namespace korvane::win32 {

namespace {
constexpr UINT gbk_code_page = 936;
}

std::wstring to_wide(std::string_view gbk) {
    // The conversion functions fail on a length of zero, so empty input returns early.
    if (gbk.empty()) return {};
    // A count of 0 on failure gives an empty result.
    int n = MultiByteToWideChar(gbk_code_page, 0, gbk.data(), static_cast<int>(gbk.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(gbk_code_page, 0, gbk.data(), static_cast<int>(gbk.size()), out.data(), n);
    return out;
}

std::string to_gbk(std::wstring_view wide) {
    if (wide.empty()) return {};
    int n = WideCharToMultiByte(gbk_code_page, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(gbk_code_page, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n, nullptr,
                        nullptr);
    return out;
}

} // namespace korvane::win32
