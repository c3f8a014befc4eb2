/*
 * Maps stored values to usable ones: "null" to nothing, and "##APP##" to and from the run
 * directory.
 */
#include "settings/data_folder.h"

#include "core/text.h"

namespace korvane {

std::string none_for_null(const std::string& value) {
    return value == stored_none ? std::string() : value;
}

std::string DataFolder::resolve(const std::string& stored) const {
    // With the run directory "C:\K", "##APP##a.exe" resolves to "C:\K\a.exe".
    return text::replace_all(stored, run_directory_marker, run_ + "\\");
}

std::string DataFolder::to_stored(const std::string& path) const {
    return text::replace_all(path, run_ + "\\", run_directory_marker);
}

} // namespace korvane
