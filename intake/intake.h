#pragma once
// Intake: files dropped on the window become items of the open category, with their icon
// files in the data folder. The operations of this folder take an IntakeContext.
#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

#include "catalogue/catalogue.h"
#include "intake/drop_batch.h"
#include "intake/icon_writer.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/drop_target.h"
#include "platform/files.h"
#include "platform/registry.h"
#include "platform/shell.h"
#include "platform/system_host.h"
#include "settings/data_folder.h"

namespace korvane {

// A drop whose files are being added. A drop that arrives while a box of another is up runs to
// its end inside it; when both go to the same category they share one batch, so that each sees
// the other's names.
struct RunningDrop {
    int count = 0;                    // files it brought
    int done = 0;                     // files handled so far
    bool file_in_hand = false;        // one more is being handled (its boxes may be up)
    std::shared_ptr<DropBatch> batch; // empty: no category was open, the files go nowhere
};

struct Intake {
    std::vector<RunningDrop> drops;  // the drops under way, the innermost last
    int calls_running = 0;           // files being handled (more than one: a drop inside a box)
    std::uint32_t dispatched_ms = 0; // when a long drop last let the window answer
    std::uint32_t reloaded_ms = 0;   // when it last showed the items
    std::uint32_t counted_ms = 0;    // when the top bar's count was last painted
    int unsaved_in_drop = 0;         // files of this drop the data folder refused
    // The icon files of the drops under way, written by workers; made when a drop begins and
    // ended (every write made) when the last drop under way ends.
    std::unique_ptr<IconWriter> icon_writer;
    // What an icon file's write threw: thrown again once the batch it was in is written.
    std::exception_ptr icon_write_failure;
};

struct IntakeContext {
    Intake& intake;
    const Catalogue& catalogue;         // the open category and its items
    CatalogueOperations& catalogue_ops; // the items reloaded after a drop
    Repaint& repaint;                   // the top bar's count of a drop
    const DataFolder& folder;
    Files& files;
    Shell& shell;
    Registry& registry;
    Clock& clock;
    SystemHost& system;
    Dialogs& dialogs;    // shown plainly: the window stays where it is while files are added
    AsideDialogs& boxes; // shown with the window out of the way
    DropTarget& drop_target;
};

} // namespace korvane
