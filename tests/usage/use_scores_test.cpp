/*
 * Checks the scoring and file functions behind usage ranking. A Use holds a score and the minute
 * it was last stamped, and its decayed value halves every fourteen days of minutes. add_start
 * folds starts into a UsageRecord, with one item per usage_key of the target and one score per
 * search text. usage_file_text writes that record and read_usage_file reads it back. Reading takes
 * the current minute, so it can drop faded items and clamp times that lie ahead of it.
 * forget_faded holds the record to max_used_items.
 */
#include "usage/use_scores.h"

#include <gtest/gtest.h>

#include <string>

namespace korvane {
namespace {

// Times are counted in minutes, so a day is 1440 of them, and every half-life check below is a
// multiple of that.
constexpr long long day = 24 * 60;
constexpr long long start = 19'000'000; // a minute in 2026

TEST(UseScores, AScoreHalvesEveryFourteenDaysAndRanksCompareAcrossTimes) {
    const Use use{4, start};
    EXPECT_DOUBLE_EQ(decayed(use, start), 4);
    EXPECT_DOUBLE_EQ(decayed(use, start + 14 * day), 2);
    EXPECT_DOUBLE_EQ(decayed(use, start + 28 * day), 1);
    EXPECT_DOUBLE_EQ(decayed(use, start - day), 4) << "a clock put back takes nothing away";

    // A score of 2 halved over fourteen days would be 1. The test expects 2, with the stamp moved
    // to the new minute.
    const Use again = with_start(Use{2, start}, start + 14 * day);
    EXPECT_DOUBLE_EQ(again.score, 2);
    EXPECT_EQ(again.minute, start + 14 * day);

    // Two starts a month ago against one today: the rank says what the decayed scores say.
    const Use older{2, start}, newer{1, start + 30 * day};
    // Thirty days is more than two halvings, so the older 2 falls below 1 and the single fresh
    // start wins. rank_of has to order the two the same way without being given the current
    // minute.
    EXPECT_LT(decayed(older, start + 30 * day), decayed(newer, start + 30 * day));
    EXPECT_LT(rank_of(older), rank_of(newer));
    EXPECT_GT(rank_of(Use{faded_score, 0}), 0) << "every kept score ranks above never started";
    EXPECT_EQ(rank_of(Use{}), 0);
}

TEST(UseScores, StartsAddUpPerItemAndPerSearchTextWhateverTheCaseOfTheTarget) {
    UsageRecord record;
    add_start(record, "##APP##tools\\WX.exe", "wx", start);
    // This spelling differs only in case, prefix included, so it counts toward the same item. The
    // next start's empty search text adds to the item's score but makes no text entry.
    add_start(record, "##app##TOOLS\\wx.EXE", "wx", start);
    add_start(record, "##APP##tools\\WX.exe", "", start);
    add_start(record, "", "wx", start); // no target, nothing to count
    ASSERT_EQ(record.items.size(), 1u);
    // Three counted starts give the item 3. Only the two that came with "wx" make up that text's
    // 2.
    const UsedItem& item = record.items.at(usage_key("##APP##tools\\wx.exe"));
    EXPECT_DOUBLE_EQ(item.use.score, 3);
    ASSERT_EQ(item.texts.size(), 1u);
    EXPECT_EQ(item.texts[0].first, "wx");
    EXPECT_DOUBLE_EQ(item.texts[0].second.score, 2);
}

TEST(UseScores, TheFileReadsBackAsWrittenAndKeepsItsBounds) {
    UsageRecord record;
    add_start(record, "C:\\程序\\微信.exe", "wx", start);
    add_start(record, "C:\\程序\\微信.exe", "微信 =[x]", start);
    add_start(record, "\"C:\\quoted\".exe", "", start);
    // Twenty distinct texts on one item are more than max_texts_per_item, and the read-back below
    // expects exactly that limit.
    for (int t = 0; t < 20; ++t)
        add_start(record, "C:\\many.exe", "t" + std::to_string(t), start);
    add_start(record, "C:\\old.exe", "", start - 200 * day); // faded out long ago
    const std::string text = usage_file_text(record);

    ReadUsage read = read_usage_file(text, start);
    EXPECT_FALSE(read.damaged);
    EXPECT_EQ(read.record.items.count(usage_key("C:\\old.exe")), 0u) << "a faded score is forgotten";
    ASSERT_EQ(read.record.items.size(), 3u);
    const UsedItem& wx = read.record.items.at(usage_key("C:\\程序\\微信.exe"));
    EXPECT_EQ(wx.target, "C:\\程序\\微信.exe");
    EXPECT_DOUBLE_EQ(wx.use.score, 2);
    ASSERT_EQ(wx.texts.size(), 2u);
    EXPECT_EQ(wx.texts[1].first, "微信 =[x]");
    EXPECT_EQ(read.record.items.at(usage_key("\"C:\\quoted\".exe")).target, "\"C:\\quoted\".exe");
    EXPECT_EQ(read.record.items.at(usage_key("C:\\many.exe")).texts.size(), max_texts_per_item);
    // Two reads of the same text must write out identically, so reading is repeatable.
    EXPECT_EQ(usage_file_text(read.record), usage_file_text(read_usage_file(text, start).record));
}

TEST(UseScores, DamagedFilesGiveWhatIsSoundInThemAndSayTheyAreDamaged) {
    // A well-formed one-item file: its score line holds the score, a comma, then the minute it was
    // stamped.
    const std::string sound = "[项目1]\r\n文件位置=C:\\a.exe\r\n分数=1.500000,19000000\r\n";
    const struct {
        const char* what;
        std::string text;
        std::size_t items;
        bool damaged;
    } cases[] = {
        {"empty", "", 0, false},
        {"sound", sound, 1, false},
        {"garbage", std::string(5000, '\xFE') + "\0\r\n[[[=]", 0, true},
        {"a score that is no number", "[项目1]\r\n文件位置=C:\\a.exe\r\n分数=lots,19000000\r\n", 0, true},
        {"a score beyond reason", "[项目1]\r\n文件位置=C:\\a.exe\r\n分数=1e300,19000000\r\n", 0, true},
        {"a negative score", "[项目1]\r\n文件位置=C:\\a.exe\r\n分数=-1,19000000\r\n", 0, true},
        {"no target", "[项目2]\r\n分数=1,19000000\r\n" + sound, 1, true},
        {"a broken search text", sound + "查找1=1,2\r\n", 1, true},
        {"the same item twice", sound + "[项目2]\r\n文件位置=c:\\A.EXE\r\n分数=9,19000000\r\n", 1, true},
    };
    // Each case checks both how many items survived and the damaged flag. An empty file is not
    // damaged, and a second target differing only in case keeps one item but sets the flag.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ReadUsage read = read_usage_file(c.text, start);
        EXPECT_EQ(read.record.items.size(), c.items);
        EXPECT_EQ(read.damaged, c.damaged);
    }
    // A time to come (the clock was put back since) counts as now.
    ReadUsage later = read_usage_file("[项目1]\r\n文件位置=C:\\a.exe\r\n分数=1,99000000\r\n", start);
    EXPECT_EQ(later.record.items.begin()->second.use.minute, start);
}

TEST(UseScores, TheFileKeepsTheMostUsedItemsOnly) {
    UsageRecord record;
    // Each item gets one start a minute later than the one before, so the earliest are the most
    // decayed and are the first dropped when the record is cut to max_used_items.
    for (std::size_t i = 0; i < max_used_items + 10; ++i)
        add_start(record, "C:\\" + std::to_string(i) + ".exe", "", start + static_cast<long long>(i));
    forget_faded(record, start + 10000);
    EXPECT_EQ(record.items.size(), max_used_items);
    EXPECT_EQ(record.items.count(usage_key("C:\\0.exe")), 0u) << "the least used go first";
    EXPECT_EQ(record.items.count(usage_key("C:\\2009.exe")), 1u);
}

} // namespace
} // namespace korvane
