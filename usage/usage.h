#pragma once
// The usage room: how much each item was started, kept in the file "usage.s" of the data
// folder. The launcher records every start here (through StartLog); the search reads ranks
// through UsageScores. Only this room reads or writes the file.
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/timers.h"
#include "settings/data_folder.h"
#include "usage/use_scores.h"

namespace korvane {

inline constexpr const char* usage_file_name = "usage.s";
// A file beyond this is not ours: it is written anew, empty.
inline constexpr std::uint64_t max_usage_file_bytes = 2u << 20;
// Starts come quickly one after another: the file is written at most once in this while, and
// never before the start itself went to the shell.
inline constexpr unsigned usage_write_delay_ms = 1000;

struct Usage {
    UsageRecord record;
    bool read = false;      // the file is read at the first need (a start, or the first search)
    bool write_due = false; // a write waits for its timer
    // Counts the changes of the record: the search takes the ranks again after one.
    unsigned long long changes = 0;
    // The items started from each search text, by key, with their rank for it; made again
    // with every change.
    std::unordered_map<std::string, std::vector<std::pair<std::string, double>>> by_text;
};

struct UsageContext {
    Usage& usage;
    Files& files;
    const Clock& clock;
    Timers& timers;
    const DataFolder& folder;
};

// Reads the file unless it was read already. A missing, damaged or oversized file gives an
// empty record (a damaged one is written anew soon).
void read_usage(UsageContext& c);
// One start of the item whose target (resolved, as it went to the shell) is given, from the
// search text typed (empty: none). The file is written a while later.
void record_start(UsageContext& c, const std::string& target, const std::string& search_text);
// Writes the file now when a write is due (the program ends).
void save_usage_now(UsageContext& c);

// The minutes the usage scores count in, from the clock.
long long usage_minute(const Clock& clock);

// What the launcher hears of every start of an item: its resolved target.
class StartLog {
  public:
    virtual ~StartLog() = default;
    virtual void item_started(const std::string& target) = 0;
};

// The ranks the search orders its items by (find::UseRanks); 0 for an item never started.
class UsageScores {
  public:
    virtual ~UsageScores() = default;
    // The count of changes so far; the file is read at the first question.
    virtual unsigned long long changes() = 0;
    // The key an item of that resolved target is known by.
    virtual std::string key_of(const std::string& target) const = 0;
    virtual double rank(const std::string& key) const = 0;
    // The items started from this search text (in lower case), by key, with their rank for it.
    virtual std::vector<std::pair<std::string, double>> ranks_for_text(const std::string& text) const = 0;
};

class UsageRoom final : public UsageScores {
  public:
    explicit UsageRoom(UsageContext& c) : c_(c) {}
    unsigned long long changes() override;
    std::string key_of(const std::string& target) const override;
    double rank(const std::string& key) const override;
    std::vector<std::pair<std::string, double>> ranks_for_text(const std::string& text) const override;

  private:
    UsageContext& c_;
};

} // namespace korvane
