#pragma once
// Launching: starting items through the shell, their location in Explorer and the folder
// preview list. The operations of this folder take a LaunchContext.
#include <set>
#include <string>

#include "appearance/display_scale.h"
#include "catalogue/catalogue.h"
#include "platform/dialogs.h"
#include "platform/drawing_surface.h"
#include "platform/files.h"
#include "platform/preview_list.h"
#include "platform/shell.h"
#include "platform/system_host.h"
#include "platform/window.h"
#include "settings/data_folder.h"
#include "usage/usage.h"

namespace korvane {

struct FolderPreview {
    std::string preview_directory; // the folder item a right click offered to list, with its "\"
    bool preview_offered = false;  // "预览内容(目录)" shows in the item menu
};

// Items handed to the shell whose start has not come back yet (the elevation prompt may be
// up): asked again meanwhile, an item is not started a second time, so a key held down or a
// second double click queues no further start or prompt. Keys: the category file's path, a
// line break, the item's name.
struct StartsUnderway {
    std::set<std::string> items;
};

struct LaunchContext {
    FolderPreview& preview;
    StartsUnderway& starts;
    const Catalogue& catalogue; // the open category and its items
    const DisplayScale& scale;  // the window's: the preview list's 96-DPI measures become its pixels
    const DataFolder& folder;
    Files& files;
    Shell& shell;
    SystemHost& system;
    Window& window;
    DrawingSurface& surface;
    PreviewList& preview_list;
    AsideDialogs& boxes; // shown with the window out of the way
    StartLog& start_log; // hears of every start, after the shell has it
};

// Launching as the window asks for it (LaunchRoom in launching.h).
class LaunchOperations {
  public:
    virtual ~LaunchOperations() = default;
    virtual void open_item(int index) = 0;
    virtual void open_item_in(const std::string& category_path, const std::string& name) = 0;
    virtual void offer_folder_preview(const std::string& folder) = 0;
    virtual void close_preview() = 0;
};

} // namespace korvane
