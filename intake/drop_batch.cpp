#include "intake/drop_batch.h"

#include <utility>

#include "catalogue/items.h"
#include "core/ini.h"
#include "core/text.h"
#include "settings/settings_file.h"

namespace korvane {

namespace {

constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

bool is_line_break(char c) {
    return c == '\r' || c == '\n';
}

// The blanks the INI engine takes off names.
bool is_blank(char c) {
    return c == ' ' || c == '\t' || is_line_break(c) || c == '\v' || c == '\f' || c == '\x1A';
}

// A section added after a last line that has no line end of its own gives that line one.
bool needs_line_break(const std::string& text) {
    const std::size_t start =
        text.compare(0, byte_order_mark.size(), byte_order_mark) == 0 ? byte_order_mark.size() : 0;
    return text.size() > start && !is_line_break(text.back());
}

} // namespace

std::string section_match_key(std::string_view name) {
    while (!name.empty() && is_blank(name.front()))
        name.remove_prefix(1);
    while (!name.empty() && is_blank(name.back()))
        name.remove_suffix(1);
    return text::to_lower(name);
}

DropBatch::DropBatch(Files& files, std::string path) : files_(files), path_(std::move(path)) {
    std::optional<std::string> file = files_.read_all(path_, max_ini_file_bytes);
    if (!file && files_.exists(path_)) {
        // Unreadable: its names are unknown, and each write reads it again.
        existed_ = true;
        return;
    }
    start_from(std::move(file), true);
}

int DropBatch::sections_named(std::string_view name) const {
    const auto found = names_.find(section_match_key(name));
    return found == names_.end() ? 0 : found->second;
}

void DropBatch::start_from(std::optional<std::string> file, bool known) {
    disk_ = std::move(file);
    disk_known_ = known;
    if (disk_) existed_ = true;
    text_ = disk_.value_or(std::string());
    count_sections();
}

void DropBatch::count_sections() {
    names_.clear();
    const std::vector<std::string> names = ini::section_names(text_);
    for (const std::string& name : names)
        ++names_[section_match_key(name)];
    section_count_ = static_cast<int>(names.size());
}

void DropBatch::add(BatchItem item, std::uint64_t ticket) {
    append(item);
    pending_.push_back(std::move(item));
    tickets_.push_back(ticket);
    ++added_since_write_;
}

std::vector<BatchItem> DropBatch::settle_pending(const std::function<bool(std::uint64_t ticket)>& keep) {
    std::vector<BatchItem> kept, refused;
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        const bool kept_item = tickets_[i] == 0 || keep(tickets_[i]);
        (kept_item ? kept : refused).push_back(std::move(pending_[i]));
    }
    pending_ = std::move(kept);
    tickets_.assign(pending_.size(), 0);
    if (!refused.empty()) {
        // The text again from the file as last known, with the items kept.
        text_ = disk_.value_or(std::string());
        count_sections();
        for (const BatchItem& item : pending_)
            append(item);
    }
    return refused;
}

void DropBatch::append(const BatchItem& item) {
    const std::string key = section_match_key(item.section);
    if (key.empty() || sections_named(key) > 0) {
        // A name the text has already (the unnamed section at its top, say): edited in place,
        // as writing the keys one by one edits it.
        text_ = with_item_keys(std::move(text_), item.section, item.keys);
        count_sections();
        return;
    }
    // A new section goes to the end of the text, so it is written on its own exactly as it will
    // stand there: only the line end before it depends on the text.
    const std::string section = with_item_keys(std::string(), item.section, item.keys);
    if (section.empty()) return; // a name that cannot be written (it holds a line break)
    if (needs_line_break(text_)) text_ += "\r\n";
    text_ += section;
    ++names_[key];
    ++section_count_;
}

BatchWrite DropBatch::write() {
    BatchWrite result;
    if (pending_.empty()) {
        result.written = true;
        return result;
    }
    added_since_write_ = 0;
    std::optional<std::string> file = files_.read_all(path_, max_ini_file_bytes);
    const bool exists = file || files_.exists(path_);
    if (!file && exists) return result; // unreadable now: left alone, the items stay pending
    if (!exists && existed_) {
        result.category_gone = true;
        result.dropped = drop_pending();
        return result;
    }
    if (!disk_known_ || file != disk_) {
        // Written meanwhile by another command: the items go onto the file as it is now, each
        // unless its name has been taken meanwhile.
        std::vector<BatchItem> items = std::move(pending_);
        pending_.clear();
        tickets_.clear();
        start_from(std::move(file), true);
        for (BatchItem& item : items) {
            if (sections_named(item.section) > 0)
                result.conflicts.push_back(std::move(item));
            else
                add(std::move(item));
        }
        added_since_write_ = 0;
        if (pending_.empty()) {
            result.written = true;
            return result;
        }
    }
    if (!files_.write_all(path_, text_)) return result;
    disk_ = text_;
    disk_known_ = true;
    existed_ = true;
    pending_.clear();
    tickets_.clear();
    result.written = true;
    return result;
}

std::vector<BatchItem> DropBatch::drop_pending() {
    std::vector<BatchItem> items = std::move(pending_);
    pending_.clear();
    tickets_.clear();
    added_since_write_ = 0;
    text_ = disk_.value_or(std::string());
    count_sections();
    return items;
}

} // namespace korvane
