#include "platform/win32/win32_files.h"

#include <windows.h>

#include <algorithm>
#include <atomic>

#include "platform/temporary_files.h"
#include "platform/win32/gbk.h"
#include "platform/win32/handles.h"

namespace korvane::win32 {

namespace {

class Win32HeldFile : public HeldFile {
  public:
    explicit Win32HeldFile(UniqueHandle handle) : handle_(std::move(handle)) {}

  private:
    UniqueHandle handle_; // closing it lets others open the file again
};

bool write_fully(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
        bytes.remove_prefix(written);
    }
    return true;
}

// A new, empty file beside `target` that nobody else uses; an empty handle when none can be
// made (a missing or read-only folder).
UniqueHandle create_temporary_beside(const std::wstring& target, std::wstring& temp_path) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 16; ++attempt) {
        temp_path = target + to_wide(temporary_file_suffix(GetCurrentProcessId(), counter++));
        UniqueHandle file(CreateFileW(temp_path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file) return file;
        DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
    }
    return UniqueHandle();
}

// Writes, flushes and closes; false when any of it failed.
bool finish_temporary(UniqueHandle file, std::string_view bytes) {
    bool written = write_fully(file.get(), bytes) && FlushFileBuffers(file.get());
    return CloseHandle(file.release()) && written;
}

// The entries matching `pattern`, without their 8.3 short names: under Wine making a short
// name for every long one was 40 % of listing a folder of a thousand icon files.
HANDLE find_first(const std::wstring& pattern, WIN32_FIND_DATAW& found) {
    return FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr,
                            FIND_FIRST_EX_LARGE_FETCH);
}

} // namespace

bool Win32Files::exists(const std::string& path) const {
    WIN32_FIND_DATAW found;
    FindHandle search(find_first(to_wide(path), found));
    return search.valid();
}

namespace {

// The root of the volume a path lies on: "C:\" or "\\server\share\"; empty for any other
// form of path.
std::wstring volume_root(const std::wstring& path) {
    if (path.size() >= 3 && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/'))
        return path.substr(0, 3);
    if (path.rfind(L"\\\\", 0) != 0) return {};
    const std::size_t server_end = path.find(L'\\', 2);
    if (server_end == std::wstring::npos) return {};
    const std::size_t share_end = path.find(L'\\', server_end + 1);
    if (share_end == server_end + 1) return {};
    return share_end == std::wstring::npos ? path + L"\\" : path.substr(0, share_end + 1);
}

bool volume_answers(const std::wstring& path) {
    const std::wstring root = volume_root(path);
    return root.empty() || GetFileAttributesW(root.c_str()) != INVALID_FILE_ATTRIBUTES;
}

} // namespace

PathState Win32Files::path_state(const std::string& path) const {
    const std::wstring wide = to_wide(path);
    if (wide.empty()) return PathState::missing;
    if (GetFileAttributesW(wide.c_str()) != INVALID_FILE_ATTRIBUTES) return PathState::present;
    switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        // A drive letter or a share that is not there says "path not found" too.
        return volume_answers(wide) ? PathState::missing : PathState::unreachable;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY:
        return PathState::missing; // no file can have such a path
    default:
        return PathState::unreachable; // network errors, not ready, access denied, I/O errors
    }
}

bool Win32Files::is_directory(const std::string& path) const {
    DWORD attributes = GetFileAttributesW(to_wide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::optional<std::string> Win32Files::read_all(const std::string& path, std::uint64_t max_bytes) const {
    // Sharing deletion too: a write that moves a new file over this one while it is read (the
    // reader a worker) is not held up by the reading where the system allows it.
    UniqueHandle file(CreateFileW(to_wide(path).c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return std::nullopt;
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file.get(), &size) || static_cast<std::uint64_t>(size.QuadPart) > max_bytes) {
        return std::nullopt;
    }
    // The size only refuses early; the file may grow while it is read, so the limit is kept
    // on what actually arrives and the buffer grows with it.
    std::string bytes;
    char chunk[65536];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file.get(), chunk, sizeof chunk, &got, nullptr)) return std::nullopt;
        if (got == 0) return bytes;
        if (bytes.size() + got > max_bytes) return std::nullopt;
        bytes.append(chunk, got);
    }
}

namespace {

// Moves the finished temporary file over the target. A reader holding the target open for a
// moment (the backup's worker, a virus scanner, an indexer) makes the move fail with a sharing
// violation: it is tried again a few times before the write counts as failed.
bool move_over(const std::wstring& temp_path, const std::wstring& target) {
    constexpr int tries = 5;
    constexpr DWORD pause_ms = 20;
    for (int attempt = 1;; ++attempt) {
        if (MoveFileExW(temp_path.c_str(), target.c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return true;
        const DWORD error = GetLastError();
        if (attempt == tries || (error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED))
            return false;
        Sleep(pause_ms);
    }
}

} // namespace

bool Win32Files::write_all(const std::string& path, std::string_view bytes) {
    std::wstring target = to_wide(path);
    std::wstring temp_path;
    UniqueHandle temp = create_temporary_beside(target, temp_path);
    if (!temp) return false; // missing or read-only folder: the caller decides whether to tell
    if (finish_temporary(std::move(temp), bytes) && move_over(temp_path, target)) return true;
    DeleteFileW(temp_path.c_str()); // best effort: the old file is untouched either way
    return false;
}

bool Win32Files::remove_file(const std::string& path) {
    return DeleteFileW(to_wide(path).c_str()) != 0;
}

bool Win32Files::rename(const std::string& from, const std::string& to) {
    return MoveFileExW(to_wide(from).c_str(), to_wide(to).c_str(), 0) != 0;
}

bool Win32Files::make_directory(const std::string& path) {
    return CreateDirectoryW(to_wide(path).c_str(), nullptr) != 0;
}

std::vector<DirEntry> Win32Files::list_directory(const std::string& dir) const {
    std::vector<DirEntry> entries;
    // Look at the separator in the wide text: the last GBK byte may be a 0x5C trail byte.
    std::wstring pattern = to_wide(dir);
    if (!pattern.empty() && pattern.back() != L'\\' && pattern.back() != L'/') pattern += L'\\';
    pattern += L'*';
    WIN32_FIND_DATAW found;
    FindHandle search(find_first(pattern, found));
    if (!search) return entries; // a missing folder lists as empty
    do {
        std::wstring_view name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        entries.push_back(DirEntry{to_gbk(name), (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
    } while (FindNextFileW(search.get(), &found));
    return entries;
}

std::unique_ptr<HeldFile> Win32Files::open_exclusive(const std::string& path) {
    UniqueHandle file(CreateFileW(to_wide(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return nullptr; // missing, or held by another instance
    return std::make_unique<Win32HeldFile>(std::move(file));
}

} // namespace korvane::win32
