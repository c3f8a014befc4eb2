// The zip reader (backup/zip.h) on any bytes: it returns entries only without a fault, every
// entry's name is one that cannot leave the folder it is unpacked into, no two name one file,
// the limits hold, and what it read, written again, reads back the same.
#include "backup/zip.h"
#include "core/text.h"
#include "fuzz/checks.h"

#include <set>

using namespace korvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Small limits, so that the fuzzer reaches them with small inputs.
    const ZipLimits limits{64, 1 << 20, 1000};
    const ZipContents read = read_zip(fuzz::bytes_of(data, size), limits);
    if (read.fault != ZipFault::none) {
        FUZZ_CHECK(read.entries.empty());
        return 0;
    }
    FUZZ_CHECK(read.entries.size() <= limits.max_entries);
    std::set<std::string> names;
    std::uint64_t total = 0;
    ZipWriter again;
    for (const ZipEntry& entry : read.entries) {
        FUZZ_CHECK(is_safe_entry_name(entry.name));
        FUZZ_CHECK(entry.name.find(':') == std::string::npos);
        FUZZ_CHECK(names.insert(text::to_lower(text::replace_all(entry.name, "\\", "/"))).second);
        total += entry.bytes.size();
        again.add(entry.name, entry.bytes, entry.modified);
    }
    FUZZ_CHECK(total <= limits.max_total_bytes);
    const ZipContents back = read_zip(again.finish());
    FUZZ_CHECK(back.fault == ZipFault::none && back.entries.size() == read.entries.size());
    for (std::size_t i = 0; i < back.entries.size(); ++i)
        FUZZ_CHECK(back.entries[i].name == read.entries[i].name &&
                   back.entries[i].bytes == read.entries[i].bytes);
    return 0;
}
