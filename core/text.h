#pragma once
// Text operations of the launcher. Every text is a std::string of GBK bytes (code page 936):
// lengths and positions count bytes, positions are 1-based and -1 means "not found".
//
// Searches walk the text character by character, so a match never starts on the second
// byte of a double-byte character. That matters because GBK trail bytes reach down into
// ASCII (0x40..0x7E): "運" is DF 5C, its second byte a backslash; "長" is E9 4C, an 'L'.
// A byte-wise search would find "\" inside "運" and cut a path in the middle of a name.
//
// A lead byte (0x81..0xFE) always takes the byte after it along, whatever that byte is; a
// lead byte at the very end of a text stands alone. Case folding is ASCII only and never
// touches the second byte of a double-byte character.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace korvane::text {

// First byte of a GBK double-byte character.
bool is_lead_byte(unsigned char c);

// Length in bytes.
int length(std::string_view s);

// The first / last n bytes; n < 1 gives "", n beyond the length gives the whole text. These
// count bytes and may cut a double-byte character in two, as the stored formats expect.
std::string left(std::string_view s, int n);
std::string right(std::string_view s, int n);

// The longest start of the text of at most n bytes that ends on a whole character: a
// double-byte character that would be cut in two is left out.
std::string left_whole(std::string_view s, int n);

// 1-based byte position of the first occurrence of needle that starts at or after start and
// on a character boundary, or -1. A start below 1 counts as 1. A start that falls on the
// second byte of a character begins the search at the next character.
// An empty needle is found at the first character boundary at or after start inside the
// text (so at start itself for an ordinary start), and gives -1 when start lies beyond the
// last byte; in particular it is never found in the empty text.
// Call it as text::find: unqualified, with std::string arguments, std::find wins by
// argument-dependent lookup.
int find(std::string_view haystack, std::string_view needle, int start = 1);

// Every occurrence of from replaced by to, scanning left to right without rescanning the
// replacement. An empty from returns s unchanged.
std::string replace_all(std::string_view s, std::string_view from, std::string_view to);
// The same with ASCII letters compared without regard to case; double-byte characters of
// from must match exactly.
std::string replace_all_nocase(std::string_view s, std::string_view from, std::string_view to);

// The pieces between occurrences of separator. Empty pieces between two separators stay and
// a leading separator gives a leading empty piece, but the empty piece after a trailing
// separator is dropped: "a##b##" -> {"a","b"}, "a####b" -> {"a","","b"}, "##a" -> {"","a"},
// "##" -> {""}. The empty text gives no pieces. An empty separator gives the whole text as
// one piece (none when the text is empty).
std::vector<std::string> split(std::string_view s, std::string_view separator);

// The characters of a text in order, as the label painter measures them: a byte below 0x81
// is one character by itself, except that "\r\n" is one character; any other byte forms one
// character with the byte after it (a double-byte character); a last byte stands alone.
std::vector<std::string> split_characters(std::string_view s);

// The ellipsis "…" (GBK A1 AD) that ends a text shortened to fit a width.
inline constexpr std::string_view ellipsis = "\xA1\xAD";

// How wide a text is drawn, in pixels.
using TextWidth = std::function<int(const std::string&)>;

// The text as it fits in `room` pixels: the whole text when it fits; otherwise its longest
// start of whole characters (split_characters) followed by "…" that fits, without the blanks
// the cut leaves at its end; "…" alone when no character does, and "" when not even "…" fits. A double-byte
// character is never cut in two. The width of a start is taken to grow with the start, so only a few starts
// are measured.
std::string shortened_to_width(std::string_view s, int room, const TextWidth& width);

// ASCII A-Z to a-z; every other byte, and the second byte of each double-byte character,
// is kept as it is.
std::string to_lower(std::string_view s);

// Equal when the texts differ only in the case of ASCII letters (outside double-byte
// characters).
bool equals_nocase(std::string_view a, std::string_view b);

} // namespace korvane::text
