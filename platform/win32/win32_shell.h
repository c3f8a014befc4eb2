#pragma once
// The Windows shell behind the launcher's Shell interface.
#include "platform/shell.h"

namespace korvane::win32 {

class Win32Shell : public Shell {
public:
    std::string icon_group(const std::string& file, int position) override;
    std::optional<image::Pixels> icon_by_index(const std::string& file, int index) override;
    std::optional<image::Pixels> thumbnail(const std::string& file, int width, int height) override;
    std::optional<ShortcutLink> read_shortcut(const std::string& file) override;
    bool write_shortcut(const std::string& file, const ShortcutSpec& spec) override;
    void open(const std::string& file, const std::string& parameters) override;
    void open_in_background(const std::string& file, const std::string& parameters,
                            std::function<void()> on_missing) override;
    bool start_program(const std::string& command_line, unsigned wait_ms) override;
    std::string system_directory() const override;
};

} // namespace korvane::win32
