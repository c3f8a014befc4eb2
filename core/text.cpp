#include "core/text.h"

#include <cstddef>

namespace korvane::text {

namespace {

// Bytes taken by the character that starts at i: two for a lead byte with a byte after it.
std::size_t char_length(std::string_view s, std::size_t i) {
    return is_lead_byte(static_cast<unsigned char>(s[i])) && i + 1 < s.size() ? 2 : 1;
}

char ascii_lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool matches_at(std::string_view s, std::size_t i, std::string_view needle) {
    return s.size() - i >= needle.size() && s.compare(i, needle.size(), needle) == 0;
}

// Compares needle with the bytes at i, folding the case of single-byte characters only. The
// needle is walked by characters in step with s: both start on a boundary, and a byte that
// matches an ASCII byte is ASCII itself, so the boundaries stay aligned.
bool matches_nocase_at(std::string_view s, std::size_t i, std::string_view needle) {
    if (s.size() - i < needle.size()) {
        return false;
    }
    std::size_t k = 0;
    while (k < needle.size()) {
        std::size_t n = char_length(needle, k);
        if (n == 2) {
            if (s[i + k] != needle[k] || s[i + k + 1] != needle[k + 1]) {
                return false;
            }
        } else if (ascii_lower(s[i + k]) != ascii_lower(needle[k])) {
            return false;
        }
        k += n;
    }
    return true;
}

template <typename Matcher>
std::string replace_all_with(std::string_view s, std::string_view from, std::string_view to,
                             Matcher matches) {
    if (from.empty()) {
        return std::string(s);
    }
    std::string result;
    result.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        if (matches(s, i, from)) {
            result.append(to);
            i += from.size();
            continue;
        }
        std::size_t n = char_length(s, i);
        result.append(s.substr(i, n));
        i += n;
    }
    return result;
}

} // namespace

bool is_lead_byte(unsigned char c) {
    return c >= 0x81 && c <= 0xFE;
}

int length(std::string_view s) {
    return static_cast<int>(s.size());
}

std::string left(std::string_view s, int n) {
    if (n < 1) {
        return {};
    }
    return std::string(s.substr(0, static_cast<std::size_t>(n)));
}

std::string left_whole(std::string_view s, int n) {
    std::size_t end = 0;
    while (end < s.size()) {
        std::size_t next = end + (is_lead_byte(static_cast<unsigned char>(s[end])) ? 2 : 1);
        if (next > s.size() || n < 0 || next > static_cast<std::size_t>(n)) break;
        end = next;
    }
    return std::string(s.substr(0, end));
}

std::string right(std::string_view s, int n) {
    if (n < 1) {
        return {};
    }
    std::size_t count = static_cast<std::size_t>(n);
    return count >= s.size() ? std::string(s) : std::string(s.substr(s.size() - count));
}

int find(std::string_view haystack, std::string_view needle, int start) {
    std::size_t first = start < 1 ? 0 : static_cast<std::size_t>(start) - 1;
    std::size_t i = 0;
    while (i < haystack.size() && haystack.size() - i >= needle.size()) {
        if (i >= first && matches_at(haystack, i, needle)) {
            return static_cast<int>(i) + 1;
        }
        i += char_length(haystack, i);
    }
    return -1;
}

std::string replace_all(std::string_view s, std::string_view from, std::string_view to) {
    return replace_all_with(s, from, to, matches_at);
}

std::string replace_all_nocase(std::string_view s, std::string_view from, std::string_view to) {
    return replace_all_with(s, from, to, matches_nocase_at);
}

std::vector<std::string> split(std::string_view s, std::string_view separator) {
    std::vector<std::string> pieces;
    if (s.empty()) {
        return pieces;
    }
    if (separator.empty()) {
        pieces.emplace_back(s);
        return pieces;
    }
    std::size_t piece_start = 0;
    std::size_t i = 0;
    while (i < s.size()) {
        if (matches_at(s, i, separator)) {
            pieces.emplace_back(s.substr(piece_start, i - piece_start));
            i += separator.size();
            piece_start = i;
            continue;
        }
        i += char_length(s, i);
    }
    // The piece after the last separator; empty only when the text ends with a separator.
    if (piece_start < s.size()) {
        pieces.emplace_back(s.substr(piece_start));
    }
    return pieces;
}

std::vector<std::string> split_characters(std::string_view s) {
    std::vector<std::string> characters;
    std::size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        bool last = i + 1 == s.size();
        bool pair = !last && (c >= 0x81 || (c == '\r' && s[i + 1] == '\n'));
        std::size_t n = pair ? 2 : 1;
        characters.emplace_back(s.substr(i, n));
        i += n;
    }
    return characters;
}

std::string shortened_to_width(std::string_view s, int room, const TextWidth& width) {
    const std::string whole(s);
    if (width(whole) <= room) return whole;
    const std::string mark(ellipsis);
    if (width(mark) > room) return {};
    // The starts of 0 .. n - 1 whole characters; the longest one that fits with the mark.
    std::vector<std::size_t> ends = {0};
    for (const std::string& character : split_characters(s))
        ends.push_back(ends.back() + character.size());
    std::size_t fits = 0, beyond = ends.size() - 1; // the start of `fits` fits; `beyond`'s is the whole
    while (beyond - fits > 1) {
        const std::size_t middle = fits + (beyond - fits) / 2;
        if (width(whole.substr(0, ends[middle]) + mark) <= room)
            fits = middle;
        else
            beyond = middle;
    }
    // A blank the cut leaves at the end goes: "Korvane…", not "Korvane …".
    std::size_t end = ends[fits];
    while (end > 0 && whole[end - 1] == ' ')
        --end;
    return whole.substr(0, end) + mark;
}

std::string to_lower(std::string_view s) {
    std::string result(s);
    std::size_t i = 0;
    while (i < result.size()) {
        std::size_t n = char_length(result, i);
        if (n == 1) {
            result[i] = ascii_lower(result[i]);
        }
        i += n;
    }
    return result;
}

bool equals_nocase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && to_lower(a) == to_lower(b);
}

} // namespace korvane::text
