#include "icons/icon_cache.h"

#include <algorithm>

#include "core/paths.h"
#include "core/text.h"
#include "settings/data_folder.h"

namespace korvane {

namespace {

// Cached icons are at most a few hundred kilobytes; a larger file is skipped.
constexpr std::uint64_t max_icon_bytes = 8u << 20;

bool ends_with(const std::string& lower, const char* lower_extension) {
    const std::size_t n = std::char_traits<char>::length(lower_extension);
    return lower.size() >= n && lower.compare(lower.size() - n, n, lower_extension) == 0;
}

} // namespace

void IconCache::preload(const std::function<void()>& between_folders) {
    // One walk of the folders finds both kinds; every ".ico" file is learned before any
    // ".png" file, so a name found as both keeps its icon.
    Found found;
    find_icon_files(data_dir_, found, between_folders);
    for (const auto& [directory, name] : found.ico)
        add(directory, name);
    for (const auto& [directory, name] : found.png)
        add(directory, name);
}

// Depth-first, in order of lower-cased names; names from subfolders are learned without
// their folder.
void IconCache::find_icon_files(const std::string& directory, Found& found,
                                const std::function<void()>& between_folders) {
    struct Entry {
        std::string lower;
        DirEntry entry;
    };
    std::vector<Entry> entries;
    for (DirEntry& e : files_.list_directory(directory))
        entries.push_back({text::to_lower(e.name), std::move(e)});
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.lower < b.lower; });
    for (const auto& [lower, e] : entries) {
        if (e.is_directory) {
            if (e.name.empty() || e.name[0] == '.') continue;
            // The backups' folder holds zips only, and is the backups room's alone.
            if (directory == data_dir_ && lower == text::to_lower(backup_folder_name)) continue;
            find_icon_files(directory + e.name + "\\", found, between_folders);
            if (between_folders) between_folders();
        } else if (ends_with(lower, ".ico")) {
            found.ico.emplace_back(directory, e.name);
        } else if (ends_with(lower, ".png")) {
            found.png.emplace_back(directory, e.name);
        }
    }
}

void IconCache::add(const std::string& directory, const std::string& name) {
    std::string lower = text::to_lower(name);
    if (index_.count(lower)) return; // a lookup finds the first
    index_.emplace(lower, names_.size());
    names_.push_back(std::move(lower));
    paths_.push_back(directory + name);
}

const std::string* IconCache::lookup(const std::string& name) {
    std::string lower = text::to_lower(name);
    auto it = index_.find(lower);
    if (it != index_.end()) return &paths_[it->second];
    // The name comes from a category file: only a plain name inside the data folder is read.
    if (!is_plain_file_name(name)) return nullptr;
    if (!files_.exists(data_dir_ + name)) return nullptr;
    add(data_dir_, name);
    return &paths_[index_.at(lower)];
}

std::string IconCache::bytes(const std::string& name) {
    const std::string* path = lookup(name);
    if (!path) return {};
    auto bytes = files_.read_all(*path, max_icon_bytes);
    return bytes ? std::move(*bytes) : std::string();
}

void IconCache::keep_recent(const std::vector<std::shared_ptr<Image>>& left) {
    for (const std::shared_ptr<Image>& image : left) {
        if (!image) continue;
        recent_.push_back(image);
        if (recent_.size() > kept_recent_pictures) recent_.pop_front();
    }
}

std::optional<std::shared_ptr<Image>> IconCache::decoded(const std::string& name, int icon_size) {
    auto it = pictures_.find(text::to_lower(name) + "@" + std::to_string(icon_size));
    if (it == pictures_.end()) return std::nullopt;
    if (it->second.no_picture) return std::shared_ptr<Image>();
    std::shared_ptr<Image> image = it->second.image.lock();
    if (!image) return std::nullopt;
    return image;
}

std::shared_ptr<Image> IconCache::picture(const std::string& name, int icon_size, ImageLoader& loader) {
    if (auto at_hand = decoded(name, icon_size)) return *at_hand;
    const std::string* path = lookup(name);
    if (!path) return nullptr; // not there yet: a later reload may find the file
    auto data = files_.read_all(*path, max_icon_bytes);
    // An unreadable or far too large file is not an icon of ours; it may be readable later.
    if (!data || data->empty()) return nullptr;
    std::shared_ptr<Image> image = loader.load_image(*data, icon_size);
    Decoded& entry = pictures_[text::to_lower(name) + "@" + std::to_string(icon_size)];
    entry.image = image;
    entry.no_picture = !image;
    return image;
}

} // namespace korvane
