#pragma once
// The launcher's texts are GBK bytes; Win32 is called with wide texts. Conversion happens
// here, always through code page 936, whatever the system's ANSI code page is.
#include <string>
#include <string_view>

namespace korvane::win32 {

std::wstring to_wide(std::string_view gbk);
std::string to_gbk(std::wstring_view wide); // characters outside GBK become "?"

} // namespace korvane::win32
