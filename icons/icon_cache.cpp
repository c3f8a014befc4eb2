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
