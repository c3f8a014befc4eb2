#pragma once
// The start-up asks about the data folder's names several times over: the leftover sweep, the
// icon files, the category files, then the icon file of every item of the category opened
// first. Under Wine one listing of a thousand names costs about as much as forty questions
// about single files, so the start lists the folder once and answers the rest from that list.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/files.h"

namespace korvane {

// Files that, while a listing of one folder is held, answer what is in that folder (its
// entries, whether a name in it exists and is a folder) from the listing. Every change made
// through them keeps the listing true; everything else goes to the files beneath. A change
// made by another program meanwhile is not seen, so a listing is held only for a short while.
// A listing is held and let go on the user-interface thread while no worker uses the files.
class ListedFolderFiles final : public Files {
  public:
    explicit ListedFolderFiles(Files& inner) : inner_(inner) {}

    // `dir` ends with "\".
    void hold_listing(const std::string& dir);
    void release_listing();

    bool exists(const std::string& path) const override;
    bool is_directory(const std::string& path) const override;
    PathState path_state(const std::string& path) const override;
    std::optional<std::string> read_all(const std::string& path, std::uint64_t max_bytes) const override {
        return inner_.read_all(path, max_bytes);
    }
    bool write_all(const std::string& path, std::string_view bytes) override;
    bool remove_file(const std::string& path) override;
    bool rename(const std::string& from, const std::string& to) override;
    bool make_directory(const std::string& path) override;
    std::vector<DirEntry> list_directory(const std::string& dir) const override;
    std::unique_ptr<HeldFile> open_exclusive(const std::string& path) override {
        return inner_.open_exclusive(path);
    }

  private:
    // The entry of the held listing that `path` names; nothing for a path outside the folder.
    // `outside` is set when the listing cannot answer for the path.
    const DirEntry* listed(const std::string& path, bool& outside) const;
    std::optional<std::string> name_in_folder(const std::string& path) const;
    void add(const std::string& path, bool is_directory);
    void forget(const std::string& path);

    Files& inner_;
    bool held_ = false;
    std::string dir_; // with its trailing "\"
    std::vector<DirEntry> entries_;
    std::unordered_map<std::string, std::size_t> by_name_; // lower-cased name: position in entries_
};

} // namespace korvane
