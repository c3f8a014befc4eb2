#pragma once
// Intake: files dropped on the window become items of the open category, with their icon
// files in the data folder. The operations of this folder take an IntakeContext.
#include <cstdint>

#include "catalogue/catalogue.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/drop_target.h"
#include "platform/files.h"
#include "platform/registry.h"
#include "platform/shell.h"
#include "platform/system_host.h"
#include "settings/data_folder.h"

namespace korvane {

struct Intake {
    std::uint32_t drop_progress_shown_ms = 0; // when a long drop last showed the items
    int unsaved_in_drop = 0;                  // files of this drop the data folder refused
};

struct IntakeContext {
    Intake& intake;
    CatalogueContext& catalogue; // the open category, its items and their reload
    const DataFolder& folder;
    Files& files;
    Shell& shell;
    Registry& registry;
    Clock& clock;
    SystemHost& system;
    Dialogs& dialogs; // shown plainly: the window stays where it is while files are added
    Dialogs& boxes;   // shown with the window out of the way
    DropTarget& drop_target;
};

} // namespace korvane
