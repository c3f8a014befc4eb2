#include "icons/icon_cache.h"

#include <algorithm>

#include "core/paths.h"
#include "core/text.h"

namespace korvane {

namespace {

// Cached icons are at most a few hundred kilobytes; a larger file is skipped.
constexpr std::uint64_t max_icon_bytes = 8u << 20;

bool has_extension(const std::string& name, const std::string& lower_extension) {
    std::string lower = text::to_lower(name);
    return lower.size() >= lower_extension.size() &&
           lower.compare(lower.size() - lower_extension.size(), lower_extension.size(), lower_extension) == 0;
}

} // namespace

void IconCache::preload(const std::function<void()>& between_folders) {
    preload_matching(data_dir_, ".ico", between_folders);
    preload_matching(data_dir_, ".png", between_folders);
}

// Depth-first search for one extension; names from subfolders are cached without their folder.
void IconCache::preload_matching(const std::string& directory, const std::string& extension,
                                 const std::function<void()>& between_folders) {
    std::vector<DirEntry> entries = files_.list_directory(directory);
    std::sort(entries.begin(), entries.end(), [](const DirEntry& a, const DirEntry& b) {
        return text::to_lower(a.name) < text::to_lower(b.name);
    });
    for (const DirEntry& e : entries) {
        if (e.is_directory) {
            if (e.name.empty() || e.name[0] == '.') continue;
            preload_matching(directory + e.name + "\\", extension, between_folders);
            if (between_folders) between_folders();
        } else if (has_extension(e.name, extension)) {
            add(directory, e.name);
        }
    }
}

void IconCache::add(const std::string& directory, const std::string& name) {
    auto bytes = files_.read_all(directory + name, max_icon_bytes);
    if (!bytes) return; // unreadable or far too large: not an icon of ours
    std::string lower = text::to_lower(name);
    index_.emplace(lower, names_.size()); // a lookup finds the first
    names_.push_back(std::move(lower));
    bytes_.push_back(std::move(*bytes));
}

const std::string* IconCache::find(const std::string& lower_name) const {
    auto it = index_.find(lower_name);
    return it == index_.end() ? nullptr : &bytes_[it->second];
}

const std::string* IconCache::lookup(const std::string& name) {
    std::string lower = text::to_lower(name);
    if (const std::string* hit = find(lower)) return hit;
    // The name comes from a category file: only a plain name inside the data folder is read.
    if (!is_plain_file_name(name)) return nullptr;
    if (!files_.exists(data_dir_ + name)) return nullptr;
    add(data_dir_, name);
    return find(lower);
}

std::string IconCache::bytes(const std::string& name) {
    const std::string* hit = lookup(name);
    return hit ? *hit : std::string();
}

std::shared_ptr<Image> IconCache::picture(const std::string& name, int icon_size, ImageLoader& loader) {
    std::string key = text::to_lower(name) + "@" + std::to_string(icon_size);
    auto it = pictures_.find(key);
    if (it != pictures_.end()) return it->second;
    const std::string* data = lookup(name);
    if (!data || data->empty()) return nullptr; // not cached yet: a later reload may find the file
    std::shared_ptr<Image> image = loader.load_image(*data, icon_size);
    pictures_.emplace(std::move(key), image);
    return image;
}

} // namespace korvane
