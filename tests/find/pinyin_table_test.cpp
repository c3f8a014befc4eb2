/*
 * Checks the table that maps a two-byte GBK code to a set of toneless pinyin readings. readings_of
 * turns a lead and a trail byte into a ReadingSetId, and syllables_of and initials_of read that id
 * back as syllable texts or as a mask of first letters. The helpers take a GBK string, so each
 * test names its characters by their literal. Readings are compared as sorted lists, so the order
 * inside a set is never asserted. Codes that are no Chinese character, and ids no set has, must
 * give id 0, an empty mask and no syllables.
 */
#include "find/pinyin_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace korvane::find {
namespace {

// Only a string of exactly two bytes is looked up; any other length gives 0, the same id the table
// gives codes without a reading.
ReadingSetId readings_of_text(const std::string& gbk) {
    return gbk.size() == 2
               ? readings_of(static_cast<unsigned char>(gbk[0]), static_cast<unsigned char>(gbk[1]))
               : 0;
}

std::vector<std::string> syllables_of_text(const std::string& gbk) {
    std::vector<std::string> out;
    const Syllables s = syllables_of(readings_of_text(gbk));
    for (int i = 0; i < s.count; ++i) {
        out.push_back(s.text(i));
    }
    // Sorted so that the comparison does not depend on the order in which the set lists its
    // syllables.
    std::sort(out.begin(), out.end());
    return out;
}

// Builds the mask the table is compared against, with bit 0 for 'a' up to bit 25 for 'z':
// bits("hx") sets bits 7 and 23. Only lowercase letters give a meaningful bit.
std::uint32_t bits(const std::string& letters) {
    std::uint32_t mask = 0;
    for (char c : letters) {
        mask |= std::uint32_t{1} << (c - 'a');
    }
    return mask;
}

TEST(PinyinTable, EveryReadingOfACharacterWithoutTones) {
    using Names = std::vector<std::string>;
    EXPECT_EQ(syllables_of_text("行"), (Names{"hang", "heng", "xing"}));
    EXPECT_EQ(syllables_of_text("乐"), (Names{"le", "yue"}));
    EXPECT_EQ(syllables_of_text("长"), (Names{"chang", "zhang"}));
    EXPECT_EQ(syllables_of_text("绿"), (Names{"lu", "lv"})); // ü as v
    EXPECT_EQ(syllables_of_text("记"), (Names{"ji"}));
    EXPECT_EQ(syllables_of_text("長"), (Names{"chang", "zhang"}));
    EXPECT_EQ(syllables_of_text("〇"), (Names{"ling", "xing", "yuan"}));

    EXPECT_EQ(initials_of(readings_of_text("行")), bits("hx"));
    EXPECT_EQ(initials_of(readings_of_text("重")), bits("ctz"));
    EXPECT_EQ(initials_of(readings_of_text("注")), bits("z"));
    // A compatibility ideograph reads as the character it stands for: FD 9C is U+F92C, 郎.
    EXPECT_EQ(syllables_of_text("\xFD\x9C"), syllables_of_text("郎"));
}

TEST(PinyinTable, CodesThatAreNoChineseCharacterHaveNoReading) {
    for (const std::string& gbk : {std::string("★"), std::string("Ａ"), std::string("\xA1\xA1"),
                                   std::string("\xAA\xA1"), // user-defined area
                                   std::string("\x81\x7F"), std::string("\x81\x3F"), std::string("\x81\xFF"),
                                   std::string("\xFF\x40"), std::string("\x80\x40")}) {
        SCOPED_TRACE(gbk);
        EXPECT_EQ(readings_of_text(gbk), 0);
        EXPECT_EQ(initials_of(readings_of_text(gbk)), 0u);
        EXPECT_EQ(syllables_of(readings_of_text(gbk)).count, 0);
    }
    // 0xFFFF is taken as an id that no set has, and it must read as empty rather than fail.
    EXPECT_EQ(initials_of(0xFFFF), 0u); // no such set
    EXPECT_EQ(syllables_of(0xFFFF).count, 0);
}

// The 3,755 common characters of GB 2312 (B0A1..D7F9) all have readings, and the first
// letters agree with the syllables; characters at the ends of the table have theirs.
TEST(PinyinTable, EveryCommonCharacterHasReadings) {
    int without = 0;
    // Walks GB 2312 level one row by row: leads B0..D7 with trails A1..FE, except the last row,
    // which stops at F9.
    for (int lead = 0xB0; lead <= 0xD7; ++lead) {
        for (int trail = 0xA1; trail <= (lead == 0xD7 ? 0xF9 : 0xFE); ++trail) {
            ReadingSetId set =
                readings_of(static_cast<unsigned char>(lead), static_cast<unsigned char>(trail));
            const Syllables s = syllables_of(set);
            std::uint32_t first_letters = 0;
            for (int i = 0; i < s.count; ++i) {
                // Each syllable's first letter sets one bit, so the mask built here is exactly
                // what initials_of must return for the same set.
                first_letters |= std::uint32_t{1} << (s.text(i)[0] - 'a');
            }
            without += s.count == 0 ? 1 : 0;
            // After a failure, the code is streamed in hex with lead and trail back to back, so B0
            // A1 prints as b0a1.
            EXPECT_EQ(initials_of(set), first_letters) << std::hex << lead << trail;
        }
    }
    EXPECT_EQ(without, 0);
    EXPECT_EQ(syllables_of_text("啊"), (std::vector<std::string>{"a", "e"})); // B0 A1
    EXPECT_EQ(syllables_of_text("座"), std::vector<std::string>{"zuo"});      // D7 F9
    EXPECT_EQ(syllables_of_text("丂"),
              (std::vector<std::string>{"kao", "qiao", "yu"}));          // 81 40, the first code
    EXPECT_EQ(syllables_of_text("齄"), std::vector<std::string>{"zha"}); // F7 FE
}

} // namespace
} // namespace korvane::find
