#pragma once
// The Windows shell behind the launcher's Shell interface.
//
// The object must be made on the user-interface thread: it keeps a message-only window
// there, through which a worker started by start_in_background hands its outcome back to
// that thread. Icons and thumbnails are in win32_shell_icons.cpp, shortcut files in
// win32_shell_links.cpp.
#include <memory>

#include "platform/shell.h"

namespace korvane::win32 {

class UiMailbox;

class Win32Shell : public Shell {
  public:
    Win32Shell();
    ~Win32Shell() override;
    Win32Shell(const Win32Shell&) = delete;
    Win32Shell& operator=(const Win32Shell&) = delete;

    std::string icon_group(const std::string& file, int position) override;
    std::optional<image::Pixels> icon_by_index(const std::string& file, int index) override;
    std::optional<image::Pixels> thumbnail(const std::string& file, int width, int height) override;
    std::optional<ShortcutLink> read_shortcut(const std::string& file) override;
    bool write_shortcut(const std::string& file, const ShortcutSpec& spec) override;
    void open(const std::string& file, const std::string& parameters) override;
    void start_in_background(const ShellStart& start, std::function<void(const StartResult&)> done) override;
    bool has_verb(const std::string& file, const std::string& verb) override;
    std::string program_for(const std::string& file) override;
    bool show_in_folder(const std::string& path) override;
    bool start_program(const std::string& command_line, unsigned wait_ms) override;
    std::string system_directory() const override;
    std::string desktop_directory() const override;

  private:
    std::shared_ptr<UiMailbox> mailbox_;
};

} // namespace korvane::win32
