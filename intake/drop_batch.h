#pragma once
// The items of a drop on their way into the category file. The file's text is kept in memory:
// each new item's section is appended to it, and the whole text is written (atomically, as
// every file) once for a batch of items instead of once per item. The bytes are those that
// writing the items one by one into the file would give.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "catalogue/item_section.h"
#include "platform/files.h"

namespace korvane {

// A section name as names match: without the blanks around it, ASCII letters in lower case
// (never the trail byte of a double-byte character). Two names with the same key name one section.
std::string section_match_key(std::string_view name);

// An item made from a dropped file, ready to be written.
struct BatchItem {
    std::string file_name; // the dropped file's name, for a conflict found when writing
    std::string section;
    ItemKeyList keys;
};

// What writing a batch came to.
struct BatchWrite {
    bool written = false; // the file now holds every item added so far (none was pending: true)
    // The file was deleted or moved away meanwhile (its category deleted or renamed): nothing
    // was written, and the pending items are given back here, dropped.
    bool category_gone = false;
    std::vector<BatchItem> dropped;
    // Items whose names the file took meanwhile (an item renamed, say): dropped from the batch.
    std::vector<BatchItem> conflicts;
};

class DropBatch {
  public:
    // Reads the category file at path as it stands now; a missing file is an empty one.
    DropBatch(Files& files, std::string path);

    const std::string& path() const { return path_; }
    // How many sections of the text in memory a section of this name would be, the way section
    // names match: blanks around it do not count, nor ASCII case.
    int sections_named(std::string_view name) const;
    // The sections of the text in memory, named or not: the 0-based place of the next new one.
    int section_count() const { return section_count_; }

    // Adds the item to the text in memory; it is written with the next batch. The ticket is the
    // caller's mark for something the item waits for (its icon file being written), 0 for none.
    void add(BatchItem item, std::uint64_t ticket = 0);
    // Before a write: each pending item's ticket is handed to keep, in the order the items were
    // added; the items it refuses are taken out of the batch (and given back), as if never added.
    std::vector<BatchItem> settle_pending(const std::function<bool(std::uint64_t ticket)>& keep);
    std::size_t pending() const { return pending_.size(); }
    // Items added since the last write was tried: a refused write is not tried again per item.
    std::size_t added_since_write() const { return added_since_write_; }

    // Writes the text with the pending items in one write. When the file changed meanwhile
    // (another command wrote it), the pending items are added again to the file as it now is.
    // A refused write keeps them pending, for the next write to carry.
    BatchWrite write();
    // Forgets the pending items (those a refused last write could not save), giving them back.
    std::vector<BatchItem> drop_pending();

    // When the first item since the last write was added (the caller's clock), for batches by time.
    std::uint32_t batch_since_ms = 0;
    // Set by the caller once the category is gone: the rest of the drop goes nowhere.
    bool abandoned = false;

  private:
    void start_from(std::optional<std::string> file, bool known);
    void append(const BatchItem& item);
    void count_sections();

    Files& files_;
    std::string path_;
    // The file as last read or written: nullopt when it was missing; disk_known_ false when it
    // could not be read at all (the next write reads it again and starts from there).
    std::optional<std::string> disk_;
    bool disk_known_ = false;
    bool existed_ = false;
    std::string text_; // disk_ with the pending items
    std::vector<BatchItem> pending_;
    std::vector<std::uint64_t> tickets_; // one per pending item
    std::size_t added_since_write_ = 0;
    std::unordered_map<std::string, int> names_; // section names as they match -> how many
    int section_count_ = 0;
};

} // namespace korvane
