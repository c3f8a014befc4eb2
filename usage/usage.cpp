/*
 * Keeps one usage record in memory in step with its file: the file is read once, at the first
 * need, each start is added and the per-text index rebuilt, and writes wait behind one timer. The
 * change count rises on that first read and on every start, which is how UsageRoom::changes tells
 * the search to take ranks again.
 */
#include "usage/usage.h"

#include <algorithm>

#include "core/datetime.h"

namespace korvane {

namespace {

const LocalTime minutes_begin{1990, 1, 1, 0, 0, 0, 2};

std::string usage_path(const UsageContext& c) {
    return c.folder.file(usage_file_name);
}

void write_usage(UsageContext& c) {
    Usage& u = c.usage;
    u.write_due = false;
    // Faded uses are dropped at write time, by the current minute, from the record in memory as
    // well as from the file.
    forget_faded(u.record, usage_minute(c.clock));
    // A refused write is silent: the scores stay in memory, and the next start tries again.
    (void)c.files.write_all(usage_path(c), usage_file_text(u.record));
}

void index_texts(Usage& u) {
    u.by_text.clear();
    for (const auto& [key, item] : u.record.items)
        for (const auto& [text, use] : item.texts)
            u.by_text[text].push_back({key, rank_of(use)});
}

void schedule_write(UsageContext& c) {
    // Only one timer waits at a time; the callback checks again because save_usage_now may have
    // written meanwhile.
    if (c.usage.write_due) return;
    c.usage.write_due = true;
    c.timers.run_after(usage_write_delay_ms, [&c] {
        if (c.usage.write_due) write_usage(c);
    });
}

} // namespace

long long usage_minute(const Clock& clock) {
    // A clock before minutes_begin counts as minute 0.
    return std::max(0LL, minutes_between(minutes_begin, clock.now()));
}

void read_usage(UsageContext& c) {
    Usage& u = c.usage;
    if (u.read) return;
    // Set first, so a missing or refused file is not asked for again.
    u.read = true;
    ++u.changes;
    const std::string path = usage_path(c);
    const auto text = c.files.read_all(path, max_usage_file_bytes);
    if (!text) {
        if (c.files.exists(path)) schedule_write(c); // too big to be ours: written anew, empty
        return;
    }
    ReadUsage read = read_usage_file(*text, usage_minute(c.clock));
    u.record = std::move(read.record);
    index_texts(u);
    if (read.damaged) schedule_write(c);
}

void record_start(UsageContext& c, const std::string& target, const std::string& search_text) {
    read_usage(c);
    add_start(c.usage.record, c.folder.to_stored(target), search_text, usage_minute(c.clock));
    ++c.usage.changes;
    index_texts(c.usage);
    schedule_write(c);
}

void save_usage_now(UsageContext& c) {
    if (c.usage.write_due) write_usage(c);
}

unsigned long long UsageRoom::changes() {
    read_usage(c_);
    return c_.usage.changes;
}

std::string UsageRoom::key_of(const std::string& target) const {
    return usage_key(c_.folder.to_stored(target));
}

double UsageRoom::rank(const std::string& key) const {
    auto it = c_.usage.record.items.find(key);
    // Does not read the file: it answers from the record as it stands.
    return it == c_.usage.record.items.end() ? 0 : rank_of(it->second.use);
}

std::vector<std::pair<std::string, double>> UsageRoom::ranks_for_text(const std::string& text) const {
    auto it = c_.usage.by_text.find(text);
    return it == c_.usage.by_text.end() ? std::vector<std::pair<std::string, double>>() : it->second;
}

} // namespace korvane
