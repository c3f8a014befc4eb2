/*
 * Tests the GBK text helpers, which count lengths and positions in bytes, positions 1-based.
 * Searching, replacing, splitting and case folding step over double-byte characters whole, so an
 * ASCII byte that is the trail of a character is never matched, folded or cut at.
 * shortened_to_width fits a text into a pixel width using a caller's measure function, cutting
 * only between whole characters and ending with the ellipsis.
 */
#include "core/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace korvane::text {
namespace {

// Double-byte characters whose second byte is an ASCII character: the traps of byte-wise
// searching. The literals are GBK at run time; this pins the bytes the other tests rely on.
TEST(TextGbk, TestCharactersHaveAsciiTrailBytes) {
    EXPECT_EQ(std::string("運"), "\xDF\x5C"); // trail byte '\'
    EXPECT_EQ(std::string("長"), "\xE9\x4C"); // 'L'
    EXPECT_EQ(std::string("語"), "\xD5\x5A"); // 'Z'
    EXPECT_EQ(std::string("時"), "\x95\x72"); // 'r'
}

TEST(TextGbk, LeadBytesAre81ToFE) {
    EXPECT_FALSE(is_lead_byte(0x5C));
    EXPECT_FALSE(is_lead_byte(0x80));
    EXPECT_TRUE(is_lead_byte(0x81));
    EXPECT_TRUE(is_lead_byte(0xFE));
    EXPECT_FALSE(is_lead_byte(0xFF));
}

TEST(TextLeftRight, CountBytesAndClampTheCount) {
    EXPECT_EQ(length("運a"), 3);
    EXPECT_EQ(left("abc", 0), "");
    EXPECT_EQ(left("abc", -1), "");
    EXPECT_EQ(left("abc", 2), "ab");
    EXPECT_EQ(left("abc", 9), "abc");
    // Cutting after one byte of 運 keeps its lead byte alone, since left does not look at
    // characters.
    EXPECT_EQ(left("運a", 1), "\xDF"); // bytes, not characters
    EXPECT_EQ(right("abc", 0), "");
    EXPECT_EQ(right("abc", -5), "");
    EXPECT_EQ(right("abc", 2), "bc");
    EXPECT_EQ(right("abc", 3), "abc");
    EXPECT_EQ(right("abc", 9), "abc");
    EXPECT_EQ(right("", 1), "");
}

TEST(TextLeftWhole, NeverEndsInsideADoubleByteCharacter) {
    // For "a運b" and 2, byte 2 is the lead of 運, so the cut moves back to 1 byte, "a".
    EXPECT_EQ(left_whole("a運b", 2), "a") << "the cut would fall between the two bytes of 運";
    EXPECT_EQ(left_whole("a運b", 3), "a運");
    EXPECT_EQ(left_whole("a運b", 9), "a運b");
    EXPECT_EQ(left_whole("運運", 3), "運");
    EXPECT_EQ(left_whole("abc", 0), "");
    EXPECT_EQ(left_whole("abc", -1), "");
    EXPECT_EQ(left_whole("ab\xB0", 9), "ab") << "a lead byte without its trail byte is no character";
}

// start is the 1-based byte where the search begins; expected is the 1-based position found, or -1
// for none.
struct FindCase {
    std::string haystack, needle;
    int start;
    int expected;
};

TEST(TextFind, PositionsAreOneBasedAndNeverOnATrailByte) {
    // For {"運\\", "\\", 2, 3}: byte 2 is the trail 5C of 運, so the search moves on to byte 3, the
    // real backslash. For {"C:\\運\\a", "\\", 4, 6}: bytes 4 and 5 are 運, so 6 is the next
    // backslash.
    const FindCase cases[] = {
        {"abcabc", "c", 1, 3},
        {"abcabc", "c", 4, 6},
        {"abcabc", "c", 3, 3},
        {"abc", "d", 1, -1},
        {"abc", "abcd", 1, -1},
        {"abc", "a", 0, 1}, // a start below 1 counts as 1
        {"abc", "a", -7, 1},
        {"abc", "c", 4, -1}, // start beyond the text
        {"", "a", 1, -1},
        {"運", "\\", 1, -1}, // the '\' inside "運" is not a backslash
        {"C:\\運\\a", "\\", 1, 3},
        {"C:\\運\\a", "\\", 4, 6},
        {"運\\", "\\", 2, 3}, // a start on a trail byte moves on to the next character
        {"長", "L", 1, -1},
        {"長L", "L", 1, 3},
        {"語z", "Z", 1, -1},
        {"運運", "\\\xDF", 1, -1}, // bytes 2..3 would match across two characters
        {"a語b語", "語", 3, 5},
        {"x運", "運", 1, 2},
        // An empty needle is found at start inside the text, never beyond it.
        {"abc", "", 1, 1},
        {"abc", "", 3, 3},
        {"abc", "", 4, -1},
        {"", "", 1, -1},
    };
    for (const FindCase& c : cases) {
        SCOPED_TRACE("find(\"" + c.haystack + "\", \"" + c.needle + "\", " + std::to_string(c.start) + ")");
        EXPECT_EQ(text::find(c.haystack, c.needle, c.start), c.expected);
    }
}

TEST(TextReplace, ReplacesEveryOccurrenceOnceLeftToRight) {
    EXPECT_EQ(replace_all("C:\\運\\x", "\\", "/"), "C:/運/x");
    EXPECT_EQ(replace_all("長L", "L", "M"), "長M");
    // After a replacement the scan resumes past the inserted text, so "aaa" gives three "aa" and
    // never grows further.
    EXPECT_EQ(replace_all("aaa", "a", "aa"), "aaaaaa"); // replacements are not searched again
    EXPECT_EQ(replace_all("abab", "ab", ""), "");
    // Matches are taken left to right without overlap: bytes 1..2 become "b" and the lone third
    // "a" stays.
    EXPECT_EQ(replace_all("aaa", "aa", "b"), "ba");
    EXPECT_EQ(replace_all("x", "", "y"), "x");
    EXPECT_EQ(replace_all("", "a", "b"), "");
    // The run-directory marker is replaced case-sensitively.
    EXPECT_EQ(replace_all("##APP##a.exe|##app##b", "##APP##", "D:\\K\\"), "D:\\K\\a.exe|##app##b");
}

TEST(TextReplace, NocaseFoldsAsciiLettersOnly) {
    EXPECT_EQ(replace_all_nocase("Hello HELLO hello", "hello", "x"), "x x x");
    // "長l" is E9 4C 6C: the 4C is the trail of 長 and is skipped, and only the free 'l' folds to a
    // match.
    EXPECT_EQ(replace_all_nocase("長l", "L", "M"), "長M");      // the trail 'L' of "長" stays
    // Folding does not reach the trail byte of a needle character either: 4C and 6C stay
    // different.
    EXPECT_EQ(replace_all_nocase("\xE9l", "長", "x"), "\xE9l"); // "長" does not match E9 'l'
    EXPECT_EQ(replace_all_nocase("A長b", "a長B", "ok"), "ok");
    EXPECT_EQ(replace_all_nocase("語語", "Z\xD5", "!"), "語語"); // no match across characters
    EXPECT_EQ(replace_all_nocase("abc", "", "x"), "abc");
}

struct SplitCase {
    std::string text, separator;
    std::vector<std::string> expected;
};

TEST(TextSplit, KeepsInnerEmptyPiecesAndDropsTheTrailingOne) {
    // For "a####" the pieces are "a", "" and a trailing empty one, and only the trailing one is
    // dropped; an empty separator keeps the text as one piece.
    const SplitCase cases[] = {
        {"a##b##", "##", {"a", "b"}},
        {"a####b", "##", {"a", "", "b"}},
        {"a####", "##", {"a", ""}},
        {"##a", "##", {"", "a"}},
        {"##", "##", {""}},
        {"", "##", {}},
        {"a", "##", {"a"}},
        {"abc", "", {"abc"}},
        {"", "", {}},
        {"8+192", "+", {"8", "192"}},
        {"運\\運", "\\", {"運", "運"}},
        {"a運b", "\\", {"a運b"}},
        {"2 3 4 ", " ", {"2", "3", "4"}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE("split(\"" + c.text + "\", \"" + c.separator + "\")");
        EXPECT_EQ(split(c.text, c.separator), c.expected);
    }
}

TEST(TextSplit, ReadsAReminderRecordWithAnEmptyField) {
    // Split on "#*#", the records are "每年每月每日7时0分#$##$#起床#$#" and "x#$#"; split again on "#$#",
    // the first gives three fields with an empty middle one.
    std::vector<std::string> records = split("每年每月每日7时0分#$##$#起床#$##*#x#$#", "#*#");
    ASSERT_EQ(records.size(), 2u); // a last record without its separator still counts
    EXPECT_EQ(split(records[0], "#$#"), (std::vector<std::string>{"每年每月每日7时0分", "", "起床"}));
    EXPECT_EQ(split(records[1], "#$#"), (std::vector<std::string>{"x"}));
}

TEST(TextSplitCharacters, PairsDoubleByteCharactersAndLineBreaks) {
    // "\r\n" stays one piece while "\n\r" is two, as only that order pairs.
    EXPECT_EQ(split_characters("a運\r\nb長"), (std::vector<std::string>{"a", "運", "\r\n", "b", "長"}));
    EXPECT_EQ(split_characters("\n\r"), (std::vector<std::string>{"\n", "\r"}));
    EXPECT_EQ(split_characters("a\xDF"), (std::vector<std::string>{"a", "\xDF"}));
    EXPECT_TRUE(split_characters("").empty());
}

// A face of 6 pixels a byte: an ASCII letter 6, a Chinese character and "…" 12.
int six_a_byte(const std::string& t) {
    return static_cast<int>(t.size()) * 6;
}

TEST(TextShortenedToWidth, CutsWholeCharactersAndEndsWithTheEllipsis) {
    EXPECT_EQ(ellipsis, "…") << "GBK A1 AD";
    // For "abcdefgh" in 47: the whole needs 48, so the ellipsis takes 12, leaving 35 for 5
    // letters, "abcde…" at 42. For "Korvane V3.5" in 60: 48 pixels hold "Korvane ", and the blank
    // before the cut is dropped.
    struct Case {
        const char* what;
        const char* text;
        int room;
        const char* shown;
    } cases[] = {
        {"ASCII that fits", "abcdefgh", 60, "abcdefgh"},
        {"ASCII, an exact fit", "abcdefgh", 48, "abcdefgh"},
        {"ASCII a pixel too wide", "abcdefgh", 47, "abcde…"},
        {"ASCII cut to an exact fit", "abcdefgh", 42, "abcde…"},
        {"Chinese that fits", "记事本程序", 60, "记事本程序"},
        {"Chinese cut", "记事本程序", 59, "记事本…"},
        {"Chinese cut to an exact fit", "记事本程序", 48, "记事本…"},
        {"mixed, cut after an ASCII letter", "a運b長c", 41, "a運b…"},
        {"mixed, never between the bytes of 運", "a運b長c", 29, "a…"},
        {"mixed, where two bytes of 運 would fit", "a運b長c", 24, "a…"},
        {"運's trail byte (a backslash) stays with its lead", "運運運", 35, "運…"},
        {"one character fits", "记事本", 24, "记…"},
        {"the blank before the cut goes", "Korvane V3.5", 60, "Korvane…"},
        {"blanks only: the ellipsis alone", "   abc", 30, "…"},
        {"one ASCII letter fits", "abcd", 18, "a…"},
        {"only the ellipsis fits", "记事本", 23, "…"},
        {"nothing fits", "记事本", 11, ""},
        {"nothing fits in no room", "abc", 0, ""},
        {"an empty text", "", 0, ""},
        {"a negative room", "", -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string shown = shortened_to_width(c.text, c.room, six_a_byte);
        EXPECT_EQ(shown, c.shown);
        // Whatever is returned fits the room, with a negative room held to 0.
        EXPECT_LE(six_a_byte(shown), std::max(c.room, 0));
        // What is kept is a start of whole characters of the text.
        const std::string kept = shown.size() >= 2 && shown.compare(shown.size() - 2, 2, ellipsis) == 0
                                     ? shown.substr(0, shown.size() - 2)
                                     : shown;
        // With the ellipsis taken off, the kept part must equal left_whole of the text at the same
        // byte length, so it ends between whole characters.
        EXPECT_EQ(left_whole(c.text, length(kept)), kept);
    }
}

TEST(TextShortenedToWidth, MeasuresOnlyAFewStartsOfALongText) {
    std::string name;
    for (int i = 0; i < 500; ++i)
        name += "長";
    int measured = 0;
    const std::string shown = shortened_to_width(name, 120, [&measured](const std::string& t) {
        ++measured;
        return six_a_byte(t);
    });
    // 500 × 長 is 1000 bytes, 6000 pixels; 120 leaves 108 after the ellipsis, 18 bytes or 9
    // characters, and halving over 500 starts needs about 9 measurements beyond the whole and the
    // ellipsis.
    EXPECT_EQ(shown, name.substr(0, 18) + "…");
    EXPECT_LE(measured, 14) << "the whole text, the ellipsis, and a halving search";
}

TEST(TextCase, LowerCaseLeavesTrailBytesAlone) {
    EXPECT_EQ(to_lower("ABC.Exe"), "abc.exe");
    // The trail bytes 'L' and 'Z' of 長 and 語 are not letters here and stay upper case.
    EXPECT_EQ(to_lower("長L語Z"), "長l語z"); // "長" and "語" keep their bytes
    EXPECT_EQ(to_lower("\xDF"), "\xDF");
    EXPECT_EQ(to_lower("@[`{"), "@[`{"); // the neighbours of A-Z and a-z stay
}

TEST(TextCase, EqualsNocaseComparesAsciiLettersWithoutCase) {
    EXPECT_TRUE(equals_nocase("Data.S", "data.s"));
    EXPECT_TRUE(equals_nocase("長", "長"));
    EXPECT_TRUE(equals_nocase("", ""));
    // E9 'l' is 長 with its trail byte folded, which must not count as equal.
    EXPECT_FALSE(equals_nocase("長", "\xE9l"));
    EXPECT_FALSE(equals_nocase("a", "ab"));
    // '[' and '{' differ by the same bit that separates the letter cases, but are not letters.
    EXPECT_FALSE(equals_nocase("[", "{"));
}

} // namespace
} // namespace korvane::text
