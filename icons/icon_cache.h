#pragma once
// The icon files of the data folder, in memory: learned at start, read again from the folder
// when a name is asked for that was not there then, and decoded once per icon size.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/canvas.h"
#include "platform/files.h"

namespace korvane {

class IconCache {
  public:
    // data_dir ends with "\".
    IconCache(Files& files, std::string data_dir) : files_(files), data_dir_(std::move(data_dir)) {}

    // Every ".ico" file of the data folder and its subfolders, then every ".png" file, by name
    // without their folder. between_folders runs after each subfolder, so that a long scan
    // does not freeze the window.
    void preload(const std::function<void()>& between_folders);
    // Caches the file `name` of `directory` (ending with "\"); an unreadable or far too large
    // file is left out.
    void add(const std::string& directory, const std::string& name);
    // The bytes of an icon file by its name, without regard to case; a plain file name that
    // is not cached yet is read from the data folder. "" when there is no such file.
    std::string bytes(const std::string& name);
    // The picture of an icon file at an icon size, decoded once and shared; nothing when the
    // file is not there (a later call may find it) or holds no picture.
    std::shared_ptr<Image> picture(const std::string& name, int icon_size, ImageLoader& loader);

    const std::vector<std::string>& names() const { return names_; } // lower case, in cache order

  private:
    const std::string* find(const std::string& lower_name) const;
    // The cached bytes of a name, read from the data folder first when a plain name is not
    // cached yet; nothing when there is no such file.
    const std::string* lookup(const std::string& name);
    void preload_matching(const std::string& directory, const std::string& extension,
                          const std::function<void()>& between_folders);

    Files& files_;
    std::string data_dir_;
    // Lower-cased file names and their whole contents, at the same index; the index map
    // holds where each name first stands.
    std::vector<std::string> names_;
    std::vector<std::string> bytes_;
    std::unordered_map<std::string, std::size_t> index_;
    // Pictures by lower-cased file name and icon size. Like the bytes they come from, they
    // live as long as the process: reopening a category decodes nothing.
    std::unordered_map<std::string, std::shared_ptr<Image>> pictures_;
};

} // namespace korvane
