/*
 * Holds the arithmetic of usage scores and the usage file's text. A Use is a score as of a minute:
 * decayed halves it per half-life since, with_start brings it to now and adds one, and rank_of
 * makes uses touched at different minutes comparable. add_start and forget_faded keep a record
 * within its caps; usage_file_text and read_usage_file turn a record into INI text and back,
 * reading skipping each malformed part and pruning by the same rules.
 */
#include "usage/use_scores.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <iterator>

#include "core/ini.h"
#include "core/text.h"

namespace korvane {

namespace {

// Keeps every rank of a score that has not faded above 0 (log2 of faded_score is -6).
constexpr double rank_offset = 16;
constexpr double most_score = 1e9;

// Parses a number at the front of the view and removes it; on failure nothing is removed.
std::optional<double> number_at(std::string_view& text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc()) return std::nullopt;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return value;
}

std::optional<long long> whole_at(std::string_view& text) {
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc()) return std::nullopt;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return value;
}

bool take_comma(std::string_view& text) {
    if (text.empty() || text.front() != ',') return false;
    text.remove_prefix(1);
    return true;
}

// "score,minute" at the start of the text; what follows stays in it. A time to come (the
// clock was put back) counts as now.
std::optional<Use> use_at(std::string_view& text, long long now) {
    const auto score = number_at(text);
    if (!score || !take_comma(text)) return std::nullopt;
    const auto minute = whole_at(text);
    // Refused unless the score is finite, positive and at most most_score and the minute is not
    // negative.
    if (!minute || !std::isfinite(*score) || *score <= 0 || *score > most_score || *minute < 0)
        return std::nullopt;
    return Use{*score, std::min(*minute, now)};
}

std::string use_text(const Use& use) {
    char buffer[64];
    // Six fixed decimals: score 2.5 at minute 100 is written "2.500000,100".
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, use.score, std::chars_format::fixed, 6);
    std::string text(buffer, error == std::errc() ? end : buffer);
    return text + "," + std::to_string(use.minute);
}

bool faded(const Use& use, long long now) {
    return decayed(use, now) < faded_score;
}

void keep_highest(std::vector<std::pair<std::string, Use>>& texts) {
    if (texts.size() <= max_texts_per_item) return;
    // Stable, so texts of equal rank keep their order before the cut.
    std::stable_sort(texts.begin(), texts.end(),
                     [](const auto& a, const auto& b) { return rank_of(a.second) > rank_of(b.second); });
    texts.resize(max_texts_per_item);
}

} // namespace

double decayed(const Use& use, long long now) {
    // A minute before the use's own counts as no time passed.
    const double minutes = static_cast<double>(std::max(0LL, now - use.minute));
    return use.score * std::exp2(-minutes / use_half_life_minutes);
}

Use with_start(const Use& use, long long now) {
    // Never moves a use back in time: score 3 one half-life old becomes 1.5 + 1 = 2.5; a default
    // Use becomes 1.
    const long long at = std::max(now, use.minute);
    return {std::min(decayed(use, at) + 1, most_score), at};
}

double rank_of(const Use& use) {
    if (use.score <= 0) return 0;
    // log2 of the score decayed to now is log2(score) + minute/half-life − now/half-life; the now
    // term is shared by all uses, so it is dropped. Score 1 at minute 0 ranks 16, score 2 one
    // half-life later ranks 18: decayed to then they are 0.5 and 2.
    return std::max(0.0, std::log2(use.score) + static_cast<double>(use.minute) / use_half_life_minutes +
                             rank_offset);
}

std::string usage_key(std::string_view stored_target) {
    return text::to_lower(stored_target);
}

void add_start(UsageRecord& record, const std::string& stored_target, const std::string& search_text,
               long long now) {
    // An empty target is ignored, so no item has an empty key.
    if (stored_target.empty()) return;
    UsedItem& item = record.items[usage_key(stored_target)];
    item.target = stored_target;
    item.use = with_start(item.use, now);
    if (search_text.empty()) return;
    auto text = std::find_if(item.texts.begin(), item.texts.end(),
                             [&](const auto& t) { return t.first == search_text; });
    if (text == item.texts.end()) {
        item.texts.push_back({search_text, Use{}});
        text = item.texts.end() - 1;
    }
    text->second = with_start(text->second, now);
    // Texts match exactly, case included; a new one starts at score 1 and may be cut at once if
    // eight others outrank it.
    keep_highest(item.texts);
}

void forget_faded(UsageRecord& record, long long now) {
    for (auto it = record.items.begin(); it != record.items.end();) {
        UsedItem& item = it->second;
        item.texts.erase(std::remove_if(item.texts.begin(), item.texts.end(),
                                        [&](const auto& t) { return faded(t.second, now); }),
                         item.texts.end());
        keep_highest(item.texts);
        it = faded(item.use, now) ? record.items.erase(it) : std::next(it);
    }
    if (record.items.size() <= max_used_items) return;
    std::vector<std::pair<double, std::string>> by_rank;
    by_rank.reserve(record.items.size());
    for (const auto& [key, item] : record.items)
        by_rank.push_back({rank_of(item.use), key});
    // greater on (rank, key) pairs puts the highest ranks first, ties going to the larger key; all
    // past the first max_used_items are erased.
    std::nth_element(by_rank.begin(), by_rank.begin() + static_cast<long>(max_used_items), by_rank.end(),
                     std::greater<>());
    for (std::size_t i = max_used_items; i < by_rank.size(); ++i)
        record.items.erase(by_rank[i].second);
}

// The items in the order of their ranks, so that the file reads from the most used down and
// the same record always gives the same text.
std::string usage_file_text(const UsageRecord& record) {
    std::vector<const UsedItem*> items;
    items.reserve(record.items.size());
    for (const auto& entry : record.items)
        items.push_back(&entry.second);
    std::sort(items.begin(), items.end(), [](const UsedItem* a, const UsedItem* b) {
        const double ra = rank_of(a->use), rb = rank_of(b->use);
        // Ties fall back to the key, so the text never depends on the map's order.
        return ra != rb ? ra > rb : usage_key(a->target) < usage_key(b->target);
    });
    std::string text;
    int number = 0;
    for (const UsedItem* item : items) {
        text += "[" + std::string(usage_file::item_section) + std::to_string(++number) + "]\r\n";
        text += std::string(usage_file::target) + "=" + ini::value_to_store(item->target) + "\r\n";
        text += std::string(usage_file::score) + "=" + use_text(item->use) + "\r\n";
        int t = 0;
        // Each text is stored as score,minute,text in one value, the text last so commas in it
        // survive reading.
        for (const auto& [search_text, use] : item->texts)
            text += std::string(usage_file::search_text) + std::to_string(++t) + "=" +
                    ini::value_to_store(use_text(use) + "," + search_text) + "\r\n";
    }
    return text;
}

ReadUsage read_usage_file(std::string_view text, long long now) {
    ReadUsage read;
    const ini::IniDocument file(text);
    for (const std::string& section : file.section_names()) {
        const std::string target = file.value(section, usage_file::target);
        std::string score = file.value(section, usage_file::score);
        std::string_view rest = score;
        const auto use = use_at(rest, now);
        // Kept only with a target, a score holding exactly one use, and a section name beginning
        // with usage_file::item_section (rfind at 0 tests the prefix).
        if (target.empty() || !use || !rest.empty() || section.rfind(usage_file::item_section, 0) != 0) {
            read.damaged = true;
            continue;
        }
        UsedItem item{target, *use, {}};
        for (std::size_t t = 1;; ++t) {
            const std::string value = file.value(section, usage_file::search_text + std::to_string(t));
            // Read from number 1 to the first missing one; a malformed one is skipped, marking the
            // file damaged.
            if (value.empty()) break;
            std::string_view line = value;
            const auto text_use = use_at(line, now);
            // All after the second comma is the text, commas included; it must not be empty.
            if (!text_use || !take_comma(line) || line.empty()) {
                read.damaged = true;
                continue;
            }
            item.texts.push_back({std::string(line), *text_use});
        }
        const std::string key = usage_key(target);
        if (read.record.items.count(key)) {
            read.damaged = true; // the first of two sections for one item counts
            continue;
        }
        read.record.items.emplace(key, std::move(item));
    }
    if (!text.empty() && read.record.items.empty()) read.damaged = true; // nothing of it was a use
    // Also cuts items and texts past their caps and drops uses that faded while the file lay
    // unread.
    forget_faded(read.record, now);
    return read;
}

} // namespace korvane
