#pragma once
// The launcher's files on Windows: GBK paths are converted to wide texts and handed to the
// wide file functions, so names behave the same under every system code page.
#include "platform/files.h"

namespace korvane::win32 {

class Win32Files : public Files {
  public:
    bool exists(const std::string& path) const override;
    bool is_directory(const std::string& path) const override;
    PathState path_state(const std::string& path) const override;
    std::optional<std::string> read_all(const std::string& path,
                                        std::uint64_t max_bytes = no_limit) const override;
    bool write_all(const std::string& path, std::string_view bytes) override;
    bool remove_file(const std::string& path) override;
    // Fails when `to` already exists.
    bool rename(const std::string& from, const std::string& to) override;
    bool make_directory(const std::string& path) override;
    std::vector<DirEntry> list_directory(const std::string& dir) const override;
    // Share mode 0: any second open of the file fails, from this process or another.
    std::unique_ptr<HeldFile> open_exclusive(const std::string& path) override;
};

} // namespace korvane::win32
