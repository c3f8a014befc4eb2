#pragma once
#include "platform/dialogs.h"

namespace korvane::win32 {

class Win32Dialogs : public Dialogs {
public:
    Answer message_box(const std::string& text, Buttons buttons, const std::string& title) override;
};

}  // namespace korvane::win32
