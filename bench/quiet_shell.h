/*
 * A Shell whose calls never touch the system: lookups find nothing, writes and starts report
 * failure, and opening does nothing.
 */
#pragma once
// A shell for benchmarks that extracts, opens and starts nothing.
#include "platform/shell.h"

namespace korvane::bench {

class QuietShell : public Shell {
  public:
    std::string icon_group(const std::string&, int) override { return {}; }
    std::optional<image::Pixels> icon_by_index(const std::string&, int) override { return std::nullopt; }
    std::optional<image::Pixels> thumbnail(const std::string&, int, int) override { return std::nullopt; }
    std::optional<ShortcutLink> read_shortcut(const std::string&) override { return std::nullopt; }
    bool write_shortcut(const std::string&, const ShortcutSpec&) override { return false; }
    void open(const std::string&, const std::string&) override {}
    // The result callback is never called, so code waiting for a start result never receives one.
    void start_in_background(const ShellStart&, std::function<void(const StartResult&)>) override {}
    bool has_verb(const std::string&, const std::string&) override { return false; }
    std::string program_for(const std::string&) override { return {}; }
    bool show_in_folder(const std::string&) override { return false; }
    bool start_program(const std::string&, unsigned) override { return false; }
    // Both folders are empty strings.
    std::string system_directory() const override { return {}; }
    std::string desktop_directory() const override { return {}; }
};

} // namespace korvane::bench
