#pragma once
// What a run that ended in the middle of a write leaves in the data folder: the temporary file
// that was to replace a file whole. The old file is still there, so the leftover is only
// clutter.
#include "platform/files.h"
#include "settings/data_folder.h"

namespace korvane {

// Removes the files of the data folder that have the temporary files' form and returns how
// many went. Only the instance that holds the data folder's lock may call it: another running
// launcher could be in the middle of a write.
int remove_leftover_temporaries(Files& files, const DataFolder& folder);

} // namespace korvane
