#pragma once
// The temporary file that a whole-file write fills beside its target before moving it over
// the target: "<target>.~<process id>-<counter>.tmp". The real file systems make these names
// and the start-up sweep recognises them, both from here.
#include <string>
#include <string_view>

namespace korvane {

// What follows the target's name in its temporary file's name.
std::string temporary_file_suffix(unsigned long process_id, unsigned counter);

// Whether a file name (no folder) has exactly that form: at least one character, then ".~",
// digits, "-", digits and ".tmp" in lower case.
bool is_temporary_file_name(std::string_view name);

} // namespace korvane
