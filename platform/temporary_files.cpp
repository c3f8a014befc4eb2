#include "platform/temporary_files.h"

namespace korvane {

namespace {

constexpr std::string_view opening = ".~";
constexpr std::string_view ending = ".tmp";

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Takes a run of at least one digit off the end of `text`; false when there is none.
bool take_digits_from_end(std::string_view& text) {
    size_t n = text.size();
    while (n > 0 && is_digit(text[n - 1]))
        --n;
    if (n == text.size()) return false;
    text.remove_suffix(text.size() - n);
    return true;
}

bool take_from_end(std::string_view& text, std::string_view tail) {
    if (text.size() < tail.size() || text.substr(text.size() - tail.size()) != tail) return false;
    text.remove_suffix(tail.size());
    return true;
}

} // namespace

std::string temporary_file_suffix(unsigned long process_id, unsigned counter) {
    return std::string(opening) + std::to_string(process_id) + "-" + std::to_string(counter) +
           std::string(ending);
}

// Read from the end, byte by byte. That is safe in GBK names: ".", "-" and the digits are
// below 0x40, so none of them is ever the trail byte of a double-byte character, and the "~"
// after a "." always starts a character of its own.
bool is_temporary_file_name(std::string_view name) {
    return take_from_end(name, ending) && take_digits_from_end(name) && take_from_end(name, "-") &&
           take_digits_from_end(name) && take_from_end(name, opening) && !name.empty();
}

} // namespace korvane
