// The category file's text helpers (catalogue/category_text.h) on any file text and header
// names: rename_header_lines changes exactly the lines "[from]" ended by "\r\n" and nothing
// else, and header_position finds the first of those lines. The names come from the end of
// the input, the file text is the rest.
#include <fuzzer/FuzzedDataProvider.h>

#include "catalogue/category_text.h"
#include "fuzz/checks.h"

using namespace korvane;

namespace {

// Byte offsets of the lines equal to header and ended by "\r\n".
std::vector<std::size_t> header_lines(const std::string& file, const std::string& header) {
    std::vector<std::size_t> found;
    for (std::size_t start = 0; start < file.size();) {
        const std::size_t end = file.find("\r\n", start);
        if (end == std::string::npos) break;
        if (file.compare(start, end - start, header) == 0) found.push_back(start);
        start = end + 2;
    }
    return found;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const std::string from = in.ConsumeRandomLengthString(12);
    const std::string to = in.ConsumeRandomLengthString(12);
    const std::string file = in.ConsumeRemainingBytesAsString();
    const std::string old_header = "[" + from + "]";
    const std::vector<std::size_t> lines = header_lines(file, old_header);

    int renamed = -1;
    FUZZ_CHECK(rename_header_lines(file, from, from, renamed) == file);
    FUZZ_CHECK(renamed == static_cast<int>(lines.size()));
    const std::string result = rename_header_lines(file, from, to, renamed);
    FUZZ_CHECK(renamed == static_cast<int>(lines.size()));
    // Byte for byte the file, with each such line's name replaced.
    std::string expected = file;
    for (auto line = lines.rbegin(); line != lines.rend(); ++line)
        expected.replace(*line + 1, from.size(), to);
    FUZZ_CHECK(result == expected);

    // header_position walks characters, so it agrees with the line walk on well-formed GBK,
    // for names that are names (a header with a line break in it stands on no line of its own).
    if (!fuzz::well_formed_gbk(file) || !fuzz::well_formed_gbk(old_header)) return 0;
    if (old_header.find_first_of("\r\n") != std::string::npos) return 0;
    const int position = header_position(file, old_header);
    if (lines.empty()) {
        FUZZ_CHECK(position == -1);
    } else {
        FUZZ_CHECK(position == static_cast<int>(lines.front()) + 1);
    }
    return 0;
}
