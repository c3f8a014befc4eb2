#pragma once
// Zip archives as whole byte strings, the form of the launcher's backups and exports: written
// with deflate (or stored where deflate gains nothing) and read back with every size, offset
// and name checked against the archive, since an archive may come from anywhere.
//
// Entry names are GBK with "/" between folders, as the launcher's own names are GBK; the
// archive does not claim UTF-8 for them. Zip64 archives are not written and not read.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/values.h"

namespace korvane {

struct ZipEntry {
    std::string name; // GBK, "/" between folders
    std::string bytes;
    LocalTime modified; // to the two seconds the format keeps; year 0 when unknown
};

class ZipWriter {
  public:
    // Adds one file; the name is taken as it is (the writer's callers name their own files).
    void add(std::string_view name, std::string_view bytes, const LocalTime& modified);
    // The archive: the entries, then the central directory and its end record. False in
    // `fits` when the archive would need zip64 (over 4 GiB, or 65,535 entries).
    std::string finish(bool* fits = nullptr);
    std::size_t entry_count() const { return central_count_; }

  private:
    std::string body_;
    std::string central_;
    std::size_t central_count_ = 0;
    bool too_large_ = false;
};

enum class ZipFault {
    none,
    not_a_zip,        // no end record, or one that points outside the archive
    damaged,          // a header or a size that does not agree, or a CRC that fails
    unsupported,      // encrypted, zip64, or a compression other than stored and deflate
    unsafe_name,      // an entry that would leave the folder it is unpacked into
    duplicate_name,   // two entries that name one file (names compared without case)
    too_many_entries, // over the limit
    too_large,        // the unpacked sizes over the limit
    too_compressed,   // an entry that would grow over the limit of its compressed size
};

struct ZipLimits {
    std::size_t max_entries = 100000;
    std::uint64_t max_total_bytes = std::uint64_t{4} << 30; // unpacked, all entries together
    std::uint64_t max_ratio = 1000;                         // unpacked size per compressed byte
};

struct ZipContents {
    ZipFault fault = ZipFault::none;
    std::vector<ZipEntry> entries; // in the central directory's order; none after a fault
};

// Every entry of the archive, or the first fault found (and no entries).
ZipContents read_zip(std::string_view archive, const ZipLimits& limits = {});

// Whether an entry's name may be unpacked below a folder: relative, "/" or "\" between
// folders, every part a plain file name (no "..", no ":" of a drive letter or an alternate
// data stream, no device name), no part ending in a dot or a blank.
bool is_safe_entry_name(std::string_view name);

} // namespace korvane
