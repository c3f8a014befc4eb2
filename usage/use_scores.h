#pragma once
// How much each item was started, as plain values: a score per item that halves every 14 days
// without starts, the same per search text an item was started from, and the usage file's text.
// The usage room (usage.h) holds one record and keeps the file; the search reads ranks.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace korvane {

namespace usage_file {
inline constexpr const char* item_section = "项目"; // followed by its number: "[项目1]"
inline constexpr const char* target = "文件位置";
inline constexpr const char* score = "分数";
inline constexpr const char* search_text = "查找"; // followed by its number: "查找1"
} // namespace usage_file

inline constexpr double use_half_life_minutes = 14.0 * 24 * 60;
// A score below this has faded out: it is forgotten rather than kept.
inline constexpr double faded_score = 1.0 / 64;
// What the file keeps at most: the items with the highest ranks, and for each the search texts
// it was started from most.
inline constexpr std::size_t max_used_items = 2000;
inline constexpr std::size_t max_texts_per_item = 8;

// A score as it stood at a minute (counted from the start of 1990).
struct Use {
    double score = 0;
    long long minute = 0;
};

// The score at a later minute: halved for every half-life since.
double decayed(const Use& use, long long now);
// The use after one more start now.
Use with_start(const Use& use, long long now);
// A number that orders uses as their decayed scores do at any one minute, whenever each was
// last brought up to date: higher is more. Always above 0 for a score that has not faded.
double rank_of(const Use& use);

struct UsedItem {
    std::string target;                             // as given when it was started
    Use use;                                        // every start
    std::vector<std::pair<std::string, Use>> texts; // starts from a search text (lower case)
};

// The items by their key (usage_key of their target).
struct UsageRecord {
    std::unordered_map<std::string, UsedItem> items;
};

// An item is known by its target, without regard to ASCII case: that survives renaming it,
// moving it within its category or to another one, and renaming the category. Two items of one
// target share their score. `target` is in its stored form ("##APP##" for the run directory),
// so that moving the program's folder keeps the scores.
std::string usage_key(std::string_view stored_target);

// One start of the item with that target, from a search text (empty: not from a search).
void add_start(UsageRecord& record, const std::string& stored_target, const std::string& search_text,
               long long now);
// Forgets the uses that faded out and keeps the file within its bounds.
void forget_faded(UsageRecord& record, long long now);

// The usage file "usage.s": an INI file, one section per item.
std::string usage_file_text(const UsageRecord& record);
struct ReadUsage {
    UsageRecord record;
    bool damaged = false; // something in the text was not a use: the file is to be written anew
};
ReadUsage read_usage_file(std::string_view text, long long now);

} // namespace korvane
