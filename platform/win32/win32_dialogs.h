#pragma once
#include "platform/dialogs.h"

namespace korvane::win32 {

class Win32Dialogs : public Dialogs {
  public:
    Answer message_box(const std::string& text, Buttons buttons, const std::string& title) override;
    std::optional<std::string> input_box(const std::string& prompt, const std::string& title,
                                         const std::string& initial_text) override;
    std::string open_file(const std::string& initial_folder, const std::string& title,
                          const std::string& filter) override;
    std::string choose_folder(const std::string& prompt) override;
};

} // namespace korvane::win32
