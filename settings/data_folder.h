#pragma once
// Where the launcher keeps everything: the "data" folder beside the executable, and the
// "##APP##" form in which stored paths under the run directory are written.
#include <string>

namespace korvane {

// Stands for the run directory and its trailing "\" inside stored paths.
inline constexpr const char* run_directory_marker = "##APP##";
// The stored value of a key that holds nothing ("运行参数", "图标位置").
inline constexpr const char* stored_none = "null";

// The settings file's name in the data folder.
inline constexpr const char* settings_file_name = "data.s";
// The folder inside the data folder where the backups are kept; only the backups room reads
// or changes what it holds.
inline constexpr const char* backup_folder_name = "备份";

// A stored value with "null" read as nothing.
std::string none_for_null(const std::string& value);

class DataFolder {
  public:
    explicit DataFolder(std::string run_directory) : run_(std::move(run_directory)) {}

    const std::string& run_directory() const { return run_; } // no trailing "\"
    std::string path() const { return run_ + "\\data"; }      // no trailing "\"
    std::string dir() const { return run_ + "\\data\\"; }     // with the trailing "\"
    std::string file(const std::string& name) const { return dir() + name; }
    std::string settings_path() const { return file(settings_file_name); }
    std::string backup_path() const { return file(backup_folder_name); } // no trailing "\"
    std::string backup_dir() const { return backup_path() + "\\"; }
    std::string reminder_path() const { return file("timedata.s"); }
    std::string lock_path() const { return file("zub.s"); }

    // A stored path with every "##APP##" replaced by the run directory and "\".
    std::string resolve(const std::string& stored) const;
    // Every occurrence of the run directory and its "\" replaced by "##APP##" (case-sensitive).
    std::string to_stored(const std::string& path) const;

  private:
    std::string run_;
};

} // namespace korvane
