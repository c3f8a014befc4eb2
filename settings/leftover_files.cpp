/*
 * Deletes the top-level files of the data folder that are named like temporaries, counting only
 * the removals that succeed.
 */
#include "settings/leftover_files.h"

#include "platform/temporary_files.h"

namespace korvane {

int remove_leftover_temporaries(Files& files, const DataFolder& folder) {
    int removed = 0;
    for (const DirEntry& entry : files.list_directory(folder.path())) {
        if (entry.is_directory || !is_temporary_file_name(entry.name)) continue;
        if (files.remove_file(folder.file(entry.name))) ++removed;
    }
    return removed;
}

} // namespace korvane
