#include "platform/win32/win32_dialogs.h"

#include <windows.h>

#include "platform/win32/gbk.h"

namespace korvane::win32 {

Answer Win32Dialogs::message_box(const std::string& text, Buttons buttons, const std::string& title) {
    UINT style = MB_TASKMODAL | (buttons == Buttons::yes_no ? MB_YESNO : MB_OK);
    int result = MessageBoxW(nullptr, to_wide(text).c_str(), to_wide(title).c_str(), style);
    if (result == IDYES) return Answer::yes;
    if (result == IDNO) return Answer::no;
    return Answer::ok;
}

std::optional<std::string> Win32Dialogs::input_box(const std::string&, const std::string&, const std::string&) {
    return std::nullopt;
}

}  // namespace korvane::win32
