/*
 * Declares the Windows dialogs: the message box, the input box, the file, files and folder
 * choosers, and the colour chooser. Texts go in and out as GBK and are converted to wide text
 * around each system call.
 */
#pragma once
#include <windows.h>

#include "platform/dialogs.h"

namespace korvane::win32 {

class Win32Dialogs : public Dialogs {
  public:
    Answer message_box(const std::string& text, Buttons buttons, const std::string& title) override;
    std::optional<std::string> input_box(const std::string& prompt, const std::string& title,
                                         const std::string& initial_text) override;
    std::string open_file(const std::string& initial_folder, const std::string& title,
                          const std::string& filter) override;
    std::vector<DroppedFile> open_files(const std::string& initial_folder, const std::string& title,
                                        const std::string& filter) override;
    std::string choose_folder(const std::string& prompt) override;
    // Nothing when the user cancels or the dialog fails; the custom colours the user defines stay
    // in custom_colors_ for the next call.
    std::optional<Color> choose_color(Color initial) override;

  private:
    COLORREF custom_colors_[16] = {}; // the chooser's own sixteen slots, kept while the program runs
};

} // namespace korvane::win32
