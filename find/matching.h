#pragma once
// Finding items by typing: the match data of an item's name (a MatchKey, made once when the
// items load or an item is renamed), the search text (a Query, made once per keystroke) and
// the items of all categories that match it. Plain values; whoever holds the items keeps
// their keys beside them, and nothing here keeps state of its own.
//
// A name matches a search text, without regard to the case of ASCII letters, when
//   - the text is a piece of the name that starts and ends on whole characters (typed ASCII,
//     Chinese committed by an input method, or both: "事本" and "QQ音" are found), or
//   - the text is only ASCII letters and digits, at most kMaxSpelledLength of them, and spells
//     a run of consecutive characters of the name: each Chinese character takes the start of
//     any of its readings (one letter, its initial, or more: "jsb", "jishib" and "jishiben"
//     all find 记事本, 行 answers to both "x..." and "h..."), and each other character takes
//     exactly itself ("qq" and "qqyy" find QQ音乐). The run is consecutive: "jb" does not
//     find 记事本, and "np" does not find "notepad".
// Names and texts are GBK. A double-byte character is a lead byte 0x81..0xFE followed by a
// trail byte 0x40..0xFE other than 0x7F; any other byte is a character by itself that
// matches only itself, so a trail byte that looks like a letter ('r' in 時) never matches
// one.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "find/pinyin_table.h"

namespace korvane::find {

// Longer search texts are matched as a piece of the name only (no name has that many
// characters to spell).
constexpr std::size_t kMaxSpelledLength = 63;

// One character of a name.
struct KeyChar {
    std::uint32_t offset = 0;   // its first byte in MatchKey::lowered
    std::uint32_t initials = 0; // letters it can be spelled from: bit 0 = 'a' ... bit 25 = 'z'
    ReadingSetId readings = 0;  // a Chinese character's readings, 0 for any other character
    char ascii = 0;             // an ASCII letter (in lower case) or digit; 0 otherwise
};

struct MatchKey {
    std::string lowered;        // the name with its ASCII letters in lower case
    std::vector<KeyChar> chars; // in order
    // Every letter and digit a spelling of the name can use (bits 0..25 'a'..'z', 26..35
    // '0'..'9'): a search text that needs another cannot be spelled from it.
    std::uint64_t letters = 0;
};

MatchKey make_match_key(std::string_view name);

struct Query {
    std::string lowered;  // the search text with its ASCII letters in lower case
    bool spelled = false; // only ASCII letters and digits, at most kMaxSpelledLength
    std::uint64_t letters = 0;
};

Query make_query(std::string_view search_text);

enum class MatchResult {
    none,
    at_start, // the match begins with the name's first character
    inside,   // it matches, but only further in
};

// An empty search text matches nothing.
MatchResult match(const MatchKey& key, const Query& query);

// How a name matches, the better kinds first: the text is the whole name, or its start, or it
// spells a run of characters from the name's first one, or it matches only further in.
enum class MatchKind { whole_name, prefix, initials, inside, none };
MatchKind match_kind(const MatchKey& key, const Query& query);

// An item of a category: indices into the lists handed to find_items.
struct FoundItem {
    int category = 0;
    int item = 0;
    bool operator==(const FoundItem& o) const { return category == o.category && item == o.item; }
};

// How much the items were started, for the order of the items found. A rank compares decayed
// scores: the higher, the more (and the more lately) an item was started; 0 for an item never
// started.
struct UseRanks {
    // Per category (as handed to find_items), per item.
    const std::vector<std::vector<double>>* items = nullptr;
    // The items started from this very search text, with their rank for it.
    std::vector<std::pair<FoundItem, double>> for_text;
};

// The items that match, in the order the grid shows them: by how they match (MatchKind);
// among items that match alike, first those started from this search text (the more, the
// earlier), then those started at all (by their rank), then the rest; items equal in all that
// list the open category first and then the other categories in their order, each category's
// items in their stored order. An open category outside the list just leaves the categories in
// their order. An empty search text filters nothing: the result is empty (no value), and the
// caller shows its usual view.
std::optional<std::vector<FoundItem>> find_items(const std::vector<std::vector<MatchKey>>& categories,
                                                 int open_category, const Query& query,
                                                 const UseRanks& ranks = {});

} // namespace korvane::find
