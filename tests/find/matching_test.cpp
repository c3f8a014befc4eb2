#include "find/matching.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvane::find {
namespace {

// Narrow literals are GBK at run time: "记事本" is BC C7 CA C2 B1 BE.
MatchResult match_text(const std::string& name, const std::string& search) {
    return match(make_match_key(name), make_query(search));
}

struct Case {
    const char* name;
    const char* search;
    MatchResult expected;
};

void check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("search \"") + c.search + "\" in the name of " +
                     std::to_string(&c - cases.data()) + ". case");
        EXPECT_EQ(match_text(c.name, c.search), c.expected);
    }
}

constexpr MatchResult start = MatchResult::at_start;
constexpr MatchResult inside = MatchResult::inside;
constexpr MatchResult none = MatchResult::none;

TEST(FindSpelling, InitialsOfConsecutiveChineseCharacters) {
    check({
        {"记事本", "jsb", start},
        {"记事本", "JSB", start},
        {"记事本", "sb", inside},
        {"记事本", "b", inside},
        {"记事本", "jb", none}, // the characters spelled must follow each other
        {"记事本", "bsj", none},
        {"记事本", "jsbx", none},
        {"注册表编辑器", "zcbbjq", start},
        {"注册表编辑器", "bjq", inside},
        {"記事本", "jsb", start}, // traditional characters are in the table too
        {"我的记事本", "jsb", inside},
    });
}

TEST(FindSpelling, EveryReadingOfACharacterWithSeveral) {
    check({
        {"银行", "yh", start},
        {"银行", "yx", start},
        {"行政", "xz", start},
        {"行政", "hz", start},
        {"音乐", "yy", start},
        {"音乐", "yl", start},
        {"快乐", "kl", start},
        {"快乐", "ky", start},
        {"重庆", "cq", start},
        {"重庆", "zq", start},
        {"长城", "cc", start},
        {"长城", "zc", start},
        {"长城", "zhangcheng", start},
        {"长城", "cz", none}, // 城 is only cheng
    });
}

TEST(FindSpelling, FullPinyinAndMixesOfSyllablesAndInitials) {
    check({
        {"记事本", "jishi", start},
        {"记事本", "jishiben", start},
        {"记事本", "jishib", start},
        {"记事本", "jsben", start},
        {"记事本", "jish", start},
        {"记事本", "shiben", inside},
        {"记事本", "jishiba", none},
        {"记事本", "jix", none},
        {"银行", "yinhang", start},
        {"银行", "yinxing", start},
        {"银行", "yinhing", none}, // one reading per character, not pieces of two
        {"绿色", "lvse", start},   // ü is typed as v
        {"绿色", "ls", start},
        {"计算器", "jisuanqi", start},
        {"计算器", "suanq", inside},
    });
}

TEST(FindSpelling, AsciiOfTheNameTakesPartAsItself) {
    check({
        {"QQ音乐", "qq", start},
        {"QQ音乐", "qqyy", start},
        {"QQ音乐", "qqyl", start},
        {"QQ音乐", "QQYinYue", start},
        {"QQ音乐", "yy", inside},
        {"QQ音乐", "qy", inside},
        {"QQ音乐", "qqq", none},
        {"1号店", "1hd", start},
        {"Win7工具", "win7gj", start},
        {"Win7工具", "7gj", inside},
        {"Win7工具", "wgj", none},
        {"Win 7", "w7", none}, // the space is a character that no letter spells
        {"notepad", "np", none},
    });
}

TEST(FindPiece, ASubstringOfTheNameWithoutRegardToAsciiCase) {
    check({
        {"notepad", "NOTE", start},
        {"Notepad++", "note", start},
        {"Notepad++", "pad++", inside},
        {"Notepad++", "d+", inside},
        {"Notepad++", "pad+++", none},
        {"记事本", "事本", inside}, // Chinese committed by an input method
        {"记事本", "记事", start},
        {"记事本", "记事本", start},
        {"记事本", "本记", none},
        {"QQ音乐", "qq音", start},
        {"QQ音乐", "Q音乐", inside},
        {"百度 网盘", "度 网", inside},
    });
}

// The bytes of a double-byte character never match on their own: "鞘" is C7 CA, the bytes
// that straddle 记 (BC C7) and 事 (CA C2), and a search may not end inside a character either; 碼 is B4 61,
// its trail byte an 'a'; 時 is 95 72 ('r'); 長 is E9 4C ('L').
TEST(FindPiece, MatchesOnlyWholeCharacters) {
    check({
        {"记事本", "鞘", none},
        {"记事本", "记\xCA", none}, // ends on the first byte of 事
        {"a记", "a\xBC", none},
        {"碼表", "a", none},
        {"碼表", "ma", start},
        {"產品", "a", none},
        {"時钟", "r", none},
        {"時钟", "sz", start},
        {"長城", "l", none},
        {"長城", "L", none},
        {"長城", "cc", start},
        {"a碼", "a", start},
    });
    EXPECT_EQ(make_match_key("長A").lowered, "長a"); // the 'L' of 長 stays as it is
    EXPECT_EQ(make_query("長A").lowered, "長a");
}

// Bytes that are no GBK character stand alone and match only themselves.
TEST(FindPiece, BytesThatAreNoGbkCharacter) {
    check({
        {"\x80"
         "abc",
         "abc", inside},
        {"\x80"
         "abc",
         "\x80", start},
        {"\xFF", "\xFF", start},
        {"ab\x81", "ab", start}, // a lead byte at the end
        {"ab\x81", "b\x81", inside},
        {"\x81"
         "0x",
         "0x", inside}, // 0x30 is no trail byte: the '0' stands alone
        {"\x81\x7F"
         "a",
         "a", inside},
        {"★abc", "abc", inside}, // a GBK symbol without reading
        {"★abc", "★", start},
        {"★abc", "a", inside},
        {"★abc", "xabc", none},
    });
}

TEST(FindEdges, EmptyNamesEmptyAndLongSearches) {
    check({
        {"", "a", none},
        {"", "记", none},
        {"记事本", "", none},
        {"", "", none},
    });
    const std::string letters(200, 'a');
    std::string chinese;
    for (int i = 0; i < 200; ++i) {
        chinese += "记";
    }
    EXPECT_EQ(match_text("记事本 abc", letters), none);
    EXPECT_EQ(match_text("记事本 abc", chinese), none);
    EXPECT_EQ(match_text(letters + "b", letters), start); // found as a piece of the name
    EXPECT_EQ(match_text(chinese, chinese), start);
}

// A spelling follows at most kMaxSpelledLength letters; a longer text is a piece of the name only.
TEST(FindEdges, SpellingsUpToTheLongestFollowed) {
    std::string name;
    for (std::size_t i = 0; i <= kMaxSpelledLength; ++i) {
        name += "一"; // yi
    }
    EXPECT_EQ(match_text(name, std::string(kMaxSpelledLength, 'y')), start);
    EXPECT_EQ(match_text(name, std::string(kMaxSpelledLength - 2, 'y') + "yi"), start);
    EXPECT_EQ(match_text(name, std::string(kMaxSpelledLength + 1, 'y')), none);
    EXPECT_FALSE(make_query(std::string(kMaxSpelledLength + 1, 'y')).spelled);
}

TEST(FindItems, BetterMatchesFirstThenOpenCategoryFirstThenStoredOrder) {
    std::vector<std::vector<MatchKey>> categories;
    for (const std::vector<std::string>& names : std::vector<std::vector<std::string>>{
             {"记事本", "笔记本", "Notepad"}, // 0
             {"计算器", "日记", "记账"},      // 1, open
             {"ji", "摘记"},                  // 2
         }) {
        categories.emplace_back();
        for (const std::string& name : names) {
            categories.back().push_back(make_match_key(name));
        }
    }
    const Query ji = make_query("ji");
    // "ji" is the whole name of {2, 0}; the others spell it from their start or further in.
    const std::vector<FoundItem> open_first = {{2, 0}, {1, 0}, {1, 2}, {0, 0}, {1, 1}, {0, 1}, {2, 1}};
    EXPECT_EQ(find_items(categories, 1, ji), open_first);
    const std::vector<FoundItem> in_order = {{2, 0}, {0, 0}, {1, 0}, {1, 2}, {0, 1}, {1, 1}, {2, 1}};
    EXPECT_EQ(find_items(categories, 0, ji), in_order);
    EXPECT_EQ(find_items(categories, -1, ji), in_order);
    EXPECT_EQ(find_items(categories, 3, ji), in_order);

    const std::vector<FoundItem> notepad = {{0, 2}};
    EXPECT_EQ(find_items(categories, 1, make_query("NOTE")), notepad);
    EXPECT_EQ(find_items(categories, 1, make_query("xyz")), std::vector<FoundItem>{});
    EXPECT_EQ(find_items(categories, 1, make_query("")), std::nullopt); // nothing filtered
    EXPECT_EQ(find_items({}, 0, ji), std::vector<FoundItem>{});
}

TEST(FindItems, MatchKinds) {
    const struct {
        const char* name;
        const char* search;
        MatchKind kind;
    } cases[] = {
        {"WX", "wx", MatchKind::whole_name},     {"微信", "微信", MatchKind::whole_name},
        {"wx工具", "wx", MatchKind::prefix},     {"微信备份", "微信", MatchKind::prefix},
        {"微信", "wx", MatchKind::initials},     {"微信", "weixin", MatchKind::initials},
        {"我的微信", "wx", MatchKind::inside},   {"abwx", "wx", MatchKind::inside},
        {"我的微信", "微信", MatchKind::inside}, {"微信", "xw", MatchKind::none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.search);
        EXPECT_EQ(match_kind(make_match_key(c.name), make_query(c.search)), c.kind);
    }
}

// One category of names with the ranks of their use, and the search text's own ranks: the
// order the grid shows them in.
TEST(FindItems, UseOrdersItemsOnlyAmongThoseThatMatchAlike) {
    struct Named {
        const char* name;
        double rank;     // 0: never started
        double for_text; // started from the search text itself
    };
    const struct {
        const char* search;
        std::vector<Named> items;
        std::vector<std::string> order;
    } cases[] = {
        // Never started: as before, by how they match, then in stored order.
        {"wx",
         {{"我的微信", 0, 0}, {"无线", 0, 0}, {"微信", 0, 0}, {"wx", 0, 0}},
         {"wx", "无线", "微信", "我的微信"}},
        // Started more comes first, but only among the items that match the same way.
        {"wx",
         {{"我的微信", 900, 0}, {"无线", 0, 0}, {"微信", 800, 0}, {"wx", 0, 0}},
         {"wx", "微信", "无线", "我的微信"}},
        {"wx", {{"无线", 700, 0}, {"微信", 800, 0}}, {"微信", "无线"}},
        // Started from this very text beats started more in general.
        {"wx", {{"无线", 900, 0}, {"微信", 700, 690}}, {"微信", "无线"}},
        {"wx", {{"无线", 900, 880}, {"微信", 700, 690}}, {"无线", "微信"}},
        // ... and still never lifts an item over a better kind of match.
        {"wx", {{"wx", 0, 0}, {"微信", 900, 890}}, {"wx", "微信"}},
        // Equal ranks keep the stored order.
        {"jsb", {{"记事本", 800, 0}, {"记事簿", 800, 0}, {"记事本2", 0, 0}}, {"记事本", "记事簿", "记事本2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.search + std::string(" / ") + std::to_string(&c - cases));
        std::vector<std::vector<MatchKey>> keys(1);
        std::vector<std::vector<double>> ranks(1);
        UseRanks use;
        use.items = &ranks;
        for (const Named& n : c.items) {
            if (n.for_text > 0) {
                use.for_text.push_back({{0, static_cast<int>(keys[0].size())}, n.for_text});
            }
            keys[0].push_back(make_match_key(n.name));
            ranks[0].push_back(n.rank);
        }
        std::vector<std::string> order;
        const std::vector<FoundItem> found = find_items(keys, 0, make_query(c.search), use).value();
        for (const FoundItem& f : found) {
            order.push_back(c.items[static_cast<std::size_t>(f.item)].name);
        }
        EXPECT_EQ(order, c.order);
    }
}

TEST(FindItems, RanksReadForOtherCategoriesAreLeftOut) {
    std::vector<std::vector<MatchKey>> keys = {{make_match_key("无线"), make_match_key("微信")}};
    std::vector<std::vector<double>> ranks = {{1}}; // one item short
    UseRanks use;
    use.items = &ranks;
    EXPECT_EQ(find_items(keys, 0, make_query("wx"), use), (std::vector<FoundItem>{{0, 0}, {0, 1}}));
}

} // namespace
} // namespace korvane::find
