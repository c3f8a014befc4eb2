/*
 * Maps a GBK double-byte code to a reading-set id, then maps that id to its initials bitmask or to
 * a slice of the reading pool whose entries index syllable spellings. Ids past the set table give
 * no initials and no syllables.
 */
#include "find/pinyin_table.h"

#include <cstddef>

namespace korvane::find {

namespace {

struct ReadingSet {
    std::uint32_t initials;
    std::uint16_t first;
    std::uint8_t count;
};

// kSyllables, kReadingPool, kReadingSets and kCodeReadings.
#include "find/pinyin_table.inc"

constexpr int kTrailsPerLead = 190; // 0x40..0xFE without 0x7F
static_assert(sizeof(kCodeReadings) / sizeof(kCodeReadings[0]) == (0xFE - 0x81 + 1) * kTrailsPerLead,
              "one entry for every GBK double-byte code");

} // namespace

ReadingSetId readings_of(unsigned char lead, unsigned char trail) {
    if (lead < 0x81 || lead > 0xFE || trail < 0x40 || trail > 0xFE || trail == 0x7F) {
        return 0;
    }
    // Skipping 0x7F keeps the columns contiguous: trail 0x7E gives column 62, and trail 0x80 gives
    // 0x80 - 0x40 - 1 = 63.
    int column = trail - 0x40 - (trail > 0x7F ? 1 : 0);
    return kCodeReadings[(lead - 0x81) * kTrailsPerLead + column];
}

std::uint32_t initials_of(ReadingSetId set) {
    return set < sizeof(kReadingSets) / sizeof(kReadingSets[0]) ? kReadingSets[set].initials : 0;
}

Syllables syllables_of(ReadingSetId set) {
    if (set >= sizeof(kReadingSets) / sizeof(kReadingSets[0])) {
        return {};
    }
    return {kReadingPool + kReadingSets[set].first, kReadingSets[set].count};
}

// The caller keeps i within 0..count-1; the index is not checked here.
const char* Syllables::text(int i) const {
    return kSyllables[ids[i]];
}

} // namespace korvane::find
