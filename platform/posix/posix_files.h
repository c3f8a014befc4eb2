#pragma once
// The launcher's files on a Linux file system, for native tests and tools. Paths arrive as
// GBK texts with "\" separators and are turned into UTF-8 paths with "/"; names read back
// from folders are turned into GBK again.
#include "platform/files.h"

namespace korvane {

class PosixFiles : public Files {
  public:
    bool exists(const std::string& path) const override;
    bool is_directory(const std::string& path) const override;
    PathState path_state(const std::string& path) const override;
    std::optional<std::string> read_all(const std::string& path,
                                        std::uint64_t max_bytes = no_limit) const override;
    bool write_all(const std::string& path, std::string_view bytes) override;
    bool remove_file(const std::string& path) override;
    // Fails when `to` already exists, as a rename does on Windows.
    bool rename(const std::string& from, const std::string& to) override;
    bool make_directory(const std::string& path) override;
    std::vector<DirEntry> list_directory(const std::string& dir) const override;
    // Holds an flock on its own open file description, so a second hold fails even from the
    // same process.
    std::unique_ptr<HeldFile> open_exclusive(const std::string& path) override;
};

// Text conversions of the POSIX layer, shared with tools. Nothing when the input is not
// valid in its encoding; characters without a GBK form become "?".
std::optional<std::string> gbk_path_to_native(std::string_view gbk_path);
std::string native_name_to_gbk(std::string_view utf8_name);

} // namespace korvane
