#pragma once
// The icon files of the data folder: their names learned at start, a file read when its
// picture is first asked for, and each picture decoded once per icon size. The bytes of a
// file are not kept: a picture at another icon size (the user picked a new size) reads the
// file again. Pictures stay while an item shows them, and those of the items left by the last
// loads a while longer, so that going back to the category just left decodes nothing.
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/canvas.h"
#include "platform/files.h"

namespace korvane {

class IconCache {
  public:
    // data_dir ends with "\".
    IconCache(Files& files, std::string data_dir) : files_(files), data_dir_(std::move(data_dir)) {}

    // Learns every ".ico" file of the data folder and its subfolders, then every ".png" file,
    // by name without their folder; nothing is read. between_folders runs after each
    // subfolder, so that a long scan does not freeze the window.
    void preload(const std::function<void()>& between_folders = {});
    // Learns the file `name` of `directory` (ending with "\"); a name learned before keeps
    // its first file.
    void add(const std::string& directory, const std::string& name);
    // The bytes of an icon file by its name, without regard to case, read now; a plain file
    // name not learned yet is looked for in the data folder. "" when there is no such file or
    // it cannot be read or is far too large.
    std::string bytes(const std::string& name);
    // The picture of an icon file at an icon size, decoded on the first call and shared;
    // nothing when the file is not there (a later call may find it) or holds no picture.
    std::shared_ptr<Image> picture(const std::string& name, int icon_size, ImageLoader& loader);
    // The picture when it is at hand without reading or decoding anything: decoded before and
    // still in use or recently used (an empty pointer for a file known to hold no picture).
    // Nothing when picture() would have to do the work.
    std::optional<std::shared_ptr<Image>> decoded(const std::string& name, int icon_size);

    // Pictures the items shown before a load held and the new ones do not: the latest
    // kept_recent_pictures of them stay decoded a while longer.
    void keep_recent(const std::vector<std::shared_ptr<Image>>& left);

    const std::vector<std::string>& names() const { return names_; } // lower case, in cache order

    // How many pictures stay after their last item let them go.
    static constexpr std::size_t kept_recent_pictures = 128;

  private:
    // The path of a learned name; a plain name not learned yet is looked for in the data folder
    // first. Nothing when there is no such file.
    const std::string* lookup(const std::string& name);
    struct Found {
        std::vector<std::pair<std::string, std::string>> ico, png; // folder and file name
    };
    void find_icon_files(const std::string& directory, Found& found,
                         const std::function<void()>& between_folders);

    Files& files_;
    std::string data_dir_;
    // Lower-cased file names and their paths, at the same index; the index map holds where
    // each name first stands.
    std::vector<std::string> names_;
    std::vector<std::string> paths_;
    std::unordered_map<std::string, std::size_t> index_;
    // Pictures by lower-cased file name and icon size. A file that held no picture is
    // remembered as such; a picture no item holds any more is let go, unless it is among
    // the recent ones.
    struct Decoded {
        std::weak_ptr<Image> image;
        bool no_picture = false;
    };
    std::unordered_map<std::string, Decoded> pictures_;
    std::deque<std::shared_ptr<Image>> recent_;
};

} // namespace korvane
