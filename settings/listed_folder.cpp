/*
 * Answers questions about one folder from a single held listing, which every change routed through
 * these files keeps current. hold_listing reads the folder and indexes each name lower-cased.
 * name_in_folder decides which paths the listing can answer for; any other path falls through to
 * inner_. write_all, remove_file, rename and make_directory call inner_ first and update the
 * listing only when that call succeeded, so a failed change leaves the listing as it was.
 */
#include "settings/listed_folder.h"

#include "core/paths.h"
#include "core/text.h"

namespace korvane {

void ListedFolderFiles::hold_listing(const std::string& dir) {
    // Letting go first keeps the entries and index of a previously held folder from mixing with
    // the new one.
    release_listing();
    dir_ = dir;
    entries_ = inner_.list_directory(dir);
    // emplace keeps the first of two names that differ only in case, so with "A.ico" then "a.ico"
    // listed the index points at "A.ico".
    for (std::size_t i = 0; i < entries_.size(); ++i)
        by_name_.emplace(text::to_lower(entries_[i].name), i);
    held_ = true;
}

void ListedFolderFiles::release_listing() {
    held_ = false;
    dir_.clear();
    entries_ = {};
    by_name_ = {};
}

// The name of a path directly in the held folder, as the launcher builds such paths: the
// folder's own text followed by a plain file name.
std::optional<std::string> ListedFolderFiles::name_in_folder(const std::string& path) const {
    // The prefix test is case-sensitive while the name lookup is not: with "C:\D\" held, "c:\d\x"
    // is answered by the disk.
    if (!held_ || path.size() <= dir_.size() || path.compare(0, dir_.size(), dir_) != 0) return std::nullopt;
    std::string name = path.substr(dir_.size());
    if (!is_plain_file_name(name)) return std::nullopt;
    return name;
}

const DirEntry* ListedFolderFiles::listed(const std::string& path, bool& outside) const {
    const std::optional<std::string> name = name_in_folder(path);
    outside = !name;
    if (!name) return nullptr;
    auto it = by_name_.find(text::to_lower(*name));
    return it == by_name_.end() ? nullptr : &entries_[it->second];
}

bool ListedFolderFiles::exists(const std::string& path) const {
    bool outside = false;
    const DirEntry* entry = listed(path, outside);
    // A path in the folder that is missing from the listing counts as absent without asking the
    // disk.
    return outside ? inner_.exists(path) : entry != nullptr;
}

PathState ListedFolderFiles::path_state(const std::string& path) const {
    bool outside = false;
    const DirEntry* entry = listed(path, outside);
    if (outside) return inner_.path_state(path);
    return entry ? PathState::present : PathState::missing;
}

bool ListedFolderFiles::is_directory(const std::string& path) const {
    bool outside = false;
    const DirEntry* entry = listed(path, outside);
    return outside ? inner_.is_directory(path) : entry != nullptr && entry->is_directory;
}

std::vector<DirEntry> ListedFolderFiles::list_directory(const std::string& dir) const {
    // The folder may be asked for with or without its trailing "\".
    if (held_ && (dir == dir_ || dir + "\\" == dir_)) return entries_;
    return inner_.list_directory(dir);
}

void ListedFolderFiles::add(const std::string& path, bool is_directory) {
    const std::optional<std::string> name = name_in_folder(path);
    if (!name) return;
    const std::string lower = text::to_lower(*name);
    auto it = by_name_.find(lower);
    // An existing name, even in another case, keeps its listed spelling; only its folder flag
    // changes.
    if (it != by_name_.end()) {
        entries_[it->second].is_directory = is_directory;
        return;
    }
    by_name_.emplace(lower, entries_.size());
    entries_.push_back({*name, is_directory});
}

void ListedFolderFiles::forget(const std::string& path) {
    const std::optional<std::string> name = name_in_folder(path);
    if (!name) return;
    auto it = by_name_.find(text::to_lower(*name));
    if (it == by_name_.end()) return;
    // Erasing shifts every later position down by one, so the whole index is rebuilt rather than
    // patched.
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(it->second));
    by_name_.clear();
    for (std::size_t i = 0; i < entries_.size(); ++i)
        by_name_.emplace(text::to_lower(entries_[i].name), i);
}

bool ListedFolderFiles::write_all(const std::string& path, std::string_view bytes) {
    const bool written = inner_.write_all(path, bytes);
    if (written) add(path, false);
    return written;
}

bool ListedFolderFiles::remove_file(const std::string& path) {
    const bool removed = inner_.remove_file(path);
    if (removed) forget(path);
    return removed;
}

bool ListedFolderFiles::rename(const std::string& from, const std::string& to) {
    const bool renamed = inner_.rename(from, to);
    if (renamed) {
        bool outside = false;
        const DirEntry* entry = listed(from, outside);
        // The entry is read before forget drops it; a source the listing doesn't hold asks the
        // disk about the destination, which now holds the moved item.
        const bool was_directory = entry ? entry->is_directory : inner_.is_directory(to);
        forget(from);
        add(to, was_directory);
    }
    return renamed;
}

bool ListedFolderFiles::make_directory(const std::string& path) {
    const bool made = inner_.make_directory(path);
    if (!made || !held_) return made;
    if (name_in_folder(path))
        add(path, true);
    else if (path.compare(0, dir_.size(), dir_) == 0)
        release_listing(); // written some other way (say, with a trailing "\"): ask the disk from now on
    return made;
}

} // namespace korvane
