#pragma once
// The pinyin readings of the Chinese characters that GBK holds, as the typing search needs
// them: the first letters of every reading, and the readings spelled without tones. The data
// is a constant table made by scripts/make-pinyin-table; nothing here changes at run time.
#include <cstdint>

namespace korvane::find {

// One of the distinct sets of readings a character can have; 0 is the empty set (no Chinese
// character, or none the table knows).
using ReadingSetId = std::uint16_t;

// The readings of the GBK double-byte character lead, trail; 0 for a pair that is no GBK
// code (trail outside 0x40..0xFE or 0x7F, lead outside 0x81..0xFE) or has no reading.
ReadingSetId readings_of(unsigned char lead, unsigned char trail);

// The first letters of the readings of a set: bit 0 = 'a' ... bit 25 = 'z'. Every reading
// counts, so 行 has both 'x' and 'h'.
std::uint32_t initials_of(ReadingSetId set);

// The readings of a set, each spelled in lower-case ASCII without its tone ("xing", "hang";
// ü is written "v"). text(i) for 0 <= i < count is a nul-terminated spelling.
struct Syllables {
    const std::uint16_t* ids = nullptr;
    int count = 0;
    const char* text(int i) const;
};
Syllables syllables_of(ReadingSetId set);

} // namespace korvane::find
