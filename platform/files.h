#pragma once
// Files and folders as the launcher sees them: paths are GBK texts with "\" separators.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvane {

struct DirEntry {
    std::string name; // file name only, GBK
    bool is_directory = false;
};

// Whether a path is there, as far as the system can tell. Missing is a definite "not found"
// from a volume that answers; any other failure (a network error, a drive not ready, access
// denied, a time out) is unreachable: the file may well be there once the share, the stick or
// the network is back, and nothing may be decided on it as if it were gone.
enum class PathState { present, missing, unreachable };

// A file held open with sharing denied to everybody else; released when destroyed.
class HeldFile {
  public:
    virtual ~HeldFile() = default;
};

class Files {
  public:
    static constexpr std::uint64_t no_limit = ~std::uint64_t{0};

    virtual ~Files() = default;
    virtual bool exists(const std::string& path) const = 0; // a file or a folder
    virtual bool is_directory(const std::string& path) const = 0;
    // A file or a folder there, gone, or not to be reached; file systems that know no
    // unreachable volume answer as exists() does.
    virtual PathState path_state(const std::string& path) const {
        return exists(path) ? PathState::present : PathState::missing;
    }
    // The whole file; nothing when it is missing, unreadable or larger than max_bytes.
    virtual std::optional<std::string> read_all(const std::string& path,
                                                std::uint64_t max_bytes = no_limit) const = 0;
    // Written whole to a temporary file beside it and moved over the old one: a failure
    // leaves the old file as it was.
    [[nodiscard]] virtual bool write_all(const std::string& path, std::string_view bytes) = 0;
    virtual bool remove_file(const std::string& path) = 0;
    [[nodiscard]] virtual bool rename(const std::string& from, const std::string& to) = 0;
    virtual bool make_directory(const std::string& path) = 0;
    // The entries of a folder (no "." or ".."), in the order the system gives them.
    virtual std::vector<DirEntry> list_directory(const std::string& dir) const = 0;
    // Opens an existing file for reading and writing with sharing denied; nothing when
    // another process holds it or it cannot be opened.
    virtual std::unique_ptr<HeldFile> open_exclusive(const std::string& path) = 0;
};

} // namespace korvane
