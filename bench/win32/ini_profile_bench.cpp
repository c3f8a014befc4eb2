// Times, under Wine, loading a large category the old way (one GetPrivateProfileStringA per
// key, as the launcher's files were read) against our INI engine, in the same process on the
// same file. Prints both times and their ratio.
#include "bench/ini_category_sample.h"
#include "core/ini.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "clock.h"

namespace {

constexpr int item_count = 1000;
// Each reader is run this many times and only its fastest round is kept, so a stray slow round
// from the system does not count.
constexpr int rounds = 7;
// GetPrivateProfileStringA cuts any value longer than 10239 characters to fit this buffer with its
// terminator, and then the two checksums would differ.
constexpr DWORD read_buffer_size = 10240;
// The section names come back as one buffer of names, each ending in a NUL; a buffer too small for
// all of them drops the later categories from the profile reader's count.
constexpr DWORD section_names_buffer_size = 204800;

bool write_file(const std::string& path, const std::string& bytes) {
    HANDLE file =
        CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const BOOL ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    // A short write is taken as a failure, as is a failed call.
    return ok && written == bytes.size();
}

std::string read_file(const std::string& path) {
    std::string bytes;
    HANDLE file =
        CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return bytes;
    LARGE_INTEGER size;
    GetFileSizeEx(file, &size);
    bytes.resize(static_cast<std::size_t>(size.QuadPart));
    DWORD got = 0;
    ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
    // Shrinks to what ReadFile actually delivered, so a failed or short read yields fewer bytes
    // rather than trailing zeros.
    bytes.resize(got);
    CloseHandle(file);
    return bytes;
}

// Returns a checksum of what was read, so neither reader can skip work unseen.
std::size_t read_through_profile_functions(const std::string& path) {
    std::vector<char> names(section_names_buffer_size);
    const DWORD names_length =
        GetPrivateProfileSectionNamesA(names.data(), section_names_buffer_size, path.c_str());
    std::vector<char> value(read_buffer_size);
    std::size_t checksum = 0;
    // names_length stops before the list's final empty name, so the walk ends there; each step
    // skips a name and its NUL.
    for (DWORD at = 0; at < names_length;) {
        const char* item = names.data() + at;
        for (const std::string& key : korvane::bench::category_sample_keys()) {
            // Adds the length copied, without the terminator, which matches the engine's value
            // size whenever the value fits the buffer; a missing key adds 0 on both sides.
            checksum +=
                GetPrivateProfileStringA(item, key.c_str(), "", value.data(), read_buffer_size, path.c_str());
        }
        at += static_cast<DWORD>(std::char_traits<char>::length(item)) + 1;
    }
    return checksum;
}

std::size_t read_through_engine(const std::string& path) {
    const korvane::ini::IniDocument document(read_file(path));
    std::size_t checksum = 0;
    for (const std::string& item : document.section_names()) {
        for (const std::string& key : korvane::bench::category_sample_keys()) {
            checksum += document.value(item, key).size();
        }
    }
    return checksum;
}

template <typename Read> double best_time_ms(Read read, const std::string& path, std::size_t& checksum) {
    // Starts above any real time, so the first round always sets the best.
    double best = 1e300;
    for (int round = 0; round < rounds; ++round) {
        const double start = now_ms();
        // Each round overwrites the checksum; every round reads the same file, so the last one
        // stands for all.
        checksum = read(path);
        best = std::min(best, now_ms() - start);
    }
    return best;
}

} // namespace

int main() {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    const std::string folder =
        std::string(temp) + "korvane-ini-bench-" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::string path = folder + "\\category.ini";

    const korvane::bench::CategorySample sample = korvane::bench::make_category_sample(item_count);
    if (!write_file(path, sample.text)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
    }

    std::size_t profile_checksum = 0;
    std::size_t engine_checksum = 0;
    const double profile_ms = best_time_ms(read_through_profile_functions, path, profile_checksum);
    const double engine_ms = best_time_ms(read_through_engine, path, engine_checksum);

    std::printf("category file: %d items, %d reads + section names, %zu bytes; best of %d rounds\n",
                item_count, item_count * 4, sample.text.size(), rounds);
    std::printf("profile functions: %10.3f ms\n", profile_ms);
    std::printf("IniDocument:       %10.3f ms (file read included)\n", engine_ms);
    // Above 1 means the engine is faster: 120 ms against 4 ms prints 30.0 x.
    std::printf("ratio:             %10.1f x\n", profile_ms / engine_ms);
    const bool same = profile_checksum == engine_checksum;
    if (!same)
        std::printf("the two readers disagree: %zu vs %zu bytes read\n", profile_checksum, engine_checksum);

    // With all three names null the profile cache for this file is flushed, before the file itself
    // is deleted.
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, path.c_str());
    DeleteFileA(path.c_str());
    RemoveDirectoryA(folder.c_str());
    // The exit code tells a script whether the two readers agreed.
    return same ? 0 : 1;
}
