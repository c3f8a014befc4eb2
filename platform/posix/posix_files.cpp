#include "platform/posix/posix_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <iconv.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/temporary_files.h"

namespace korvane {

namespace {

// One conversion between two encodings; a fresh iconv state per call keeps it thread-safe.
class Conversion {
  public:
    Conversion(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Conversion() {
        if (ok()) iconv_close(cd_);
    }
    Conversion(const Conversion&) = delete;
    Conversion& operator=(const Conversion&) = delete;

    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts the whole input. An input sequence that does not convert either ends the
    // conversion (nothing) or, with a replacement, becomes that byte and is skipped by
    // `skip_bad(rest)` bytes.
    template <class SkipBad>
    std::optional<std::string> run(std::string_view input, char replacement, SkipBad skip_bad) {
        if (!ok()) return std::nullopt;
        std::string out;
        char* in_ptr = const_cast<char*>(input.data());
        size_t in_left = input.size();
        char buffer[1024];
        while (in_left > 0) {
            char* out_ptr = buffer;
            size_t out_left = sizeof buffer;
            size_t result = iconv(cd_, &in_ptr, &in_left, &out_ptr, &out_left);
            out.append(buffer, static_cast<size_t>(out_ptr - buffer));
            if (result != static_cast<size_t>(-1)) continue;
            if (errno == E2BIG) continue;
            if (replacement == '\0') return std::nullopt; // EILSEQ or a cut-off sequence
            out.push_back(replacement);
            size_t skip = skip_bad(std::string_view(in_ptr, in_left));
            in_ptr += skip;
            in_left -= skip;
        }
        return out;
    }

  private:
    iconv_t cd_;
};

// Length of the UTF-8 sequence at the start of `rest` (at least one byte), so that a
// character without a GBK form is replaced once, not once per byte.
size_t utf8_sequence_length(std::string_view rest) {
    size_t n = 1;
    while (n < rest.size() && (static_cast<unsigned char>(rest[n]) & 0xC0) == 0x80)
        ++n;
    return n;
}

std::optional<std::string> native(const std::string& gbk_path) {
    return gbk_path_to_native(gbk_path);
}

bool stat_path(const std::string& gbk_path, struct stat& st) {
    auto path = native(gbk_path);
    return path && ::stat(path->c_str(), &st) == 0;
}

class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now and says whether the last writes reached the file.
    bool close() {
        int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

  private:
    int fd_;
};

class PosixHeldFile : public HeldFile {
  public:
    explicit PosixHeldFile(int fd) : fd_(fd) {}

  private:
    FileDescriptor fd_; // closing it releases the lock
};

bool write_fully(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

std::string parent_of(const std::string& native_path) {
    size_t slash = native_path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return native_path.substr(0, slash);
}

// A new, empty file beside `target` that nobody else uses; -1 when none can be made.
int create_temporary_beside(const std::string& target, std::string& temp_path) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 16; ++attempt) {
        temp_path = target + temporary_file_suffix(static_cast<unsigned long>(::getpid()), counter++);
        int fd = ::open(temp_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

} // namespace

std::optional<std::string> gbk_path_to_native(std::string_view gbk_path) {
    // Convert before touching separators: a GBK trail byte can be 0x5C, the code of "\".
    auto utf8 = Conversion("UTF-8", "GBK").run(gbk_path, '\0', [](std::string_view) { return size_t{0}; });
    if (!utf8) return std::nullopt;
    for (char& c : *utf8) {
        if (c == '\\') c = '/';
    }
    return utf8;
}

std::string native_name_to_gbk(std::string_view utf8_name) {
    auto gbk = Conversion("GBK", "UTF-8").run(utf8_name, '?', utf8_sequence_length);
    return gbk ? *gbk : std::string();
}

bool PosixFiles::exists(const std::string& path) const {
    struct stat st;
    return stat_path(path, st);
}

PathState PosixFiles::path_state(const std::string& path) const {
    auto native_path = native(path);
    if (!native_path) return PathState::missing;
    struct stat st;
    if (::stat(native_path->c_str(), &st) == 0) return PathState::present;
    const int error = errno;
    return error == ENOENT || error == ENOTDIR || error == ENAMETOOLONG ? PathState::missing
                                                                        : PathState::unreachable;
}

bool PosixFiles::is_directory(const std::string& path) const {
    struct stat st;
    return stat_path(path, st) && S_ISDIR(st.st_mode);
}

std::optional<std::string> PosixFiles::read_all(const std::string& path, std::uint64_t max_bytes) const {
    auto name = native(path);
    if (!name) return std::nullopt;
    FileDescriptor fd(::open(name->c_str(), O_RDONLY | O_CLOEXEC));
    struct stat st;
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    if (static_cast<std::uint64_t>(st.st_size) > max_bytes) return std::nullopt;

    // The size only refuses early; the file may grow while it is read, so the limit is kept
    // on what actually arrives and the buffer grows with it.
    std::string bytes;
    char chunk[65536];
    for (;;) {
        ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) return bytes;
        if (bytes.size() + static_cast<std::uint64_t>(n) > max_bytes) return std::nullopt;
        bytes.append(chunk, static_cast<size_t>(n));
    }
}

bool PosixFiles::write_all(const std::string& path, std::string_view bytes) {
    auto target = native(path);
    if (!target) return false;
    std::string temp_path;
    FileDescriptor fd(create_temporary_beside(*target, temp_path));
    if (!fd.valid()) return false; // missing or read-only folder: the caller decides whether to tell

    bool written = write_fully(fd.get(), bytes) && ::fsync(fd.get()) == 0;
    written = fd.close() && written;
    if (!written || ::rename(temp_path.c_str(), target->c_str()) != 0) {
        ::unlink(temp_path.c_str());
        return false;
    }
    // Make the new name itself durable; the file is already complete either way.
    FileDescriptor dir(::open(parent_of(*target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid()) ::fsync(dir.get());
    return true;
}

bool PosixFiles::remove_file(const std::string& path) {
    auto name = native(path);
    return name && ::unlink(name->c_str()) == 0;
}

bool PosixFiles::rename(const std::string& from, const std::string& to) {
    auto old_name = native(from);
    auto new_name = native(to);
    if (!old_name || !new_name) return false;
    if (::renameat2(AT_FDCWD, old_name->c_str(), AT_FDCWD, new_name->c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // File systems without RENAME_NOREPLACE: check first (a race here only affects tools).
    struct stat st;
    if (::lstat(new_name->c_str(), &st) == 0) return false;
    return ::rename(old_name->c_str(), new_name->c_str()) == 0;
}

bool PosixFiles::make_directory(const std::string& path) {
    auto name = native(path);
    return name && ::mkdir(name->c_str(), 0777) == 0;
}

std::vector<DirEntry> PosixFiles::list_directory(const std::string& dir) const {
    std::vector<DirEntry> entries;
    auto name = native(dir);
    if (!name) return entries;
    DIR* stream = ::opendir(name->c_str());
    if (!stream) return entries;
    while (const dirent* entry = ::readdir(stream)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        bool is_dir = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
            struct stat st;
            is_dir = ::fstatat(::dirfd(stream), entry->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
        }
        entries.push_back(DirEntry{native_name_to_gbk(entry->d_name), is_dir});
    }
    ::closedir(stream);
    return entries;
}

std::unique_ptr<HeldFile> PosixFiles::open_exclusive(const std::string& path) {
    auto name = native(path);
    if (!name) return nullptr;
    // No O_CREAT: the lock is taken only on a file that is already there.
    int fd = ::open(name->c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return nullptr;
    auto held = std::make_unique<PosixHeldFile>(fd);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return nullptr; // another holder: the fd closes with `held`
    return held;
}

} // namespace korvane
