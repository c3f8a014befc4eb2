#include "catalogue/item_editing.h"

#include "core/launcher.h"

namespace korvane {

// Being built: every command does nothing yet.
void rename_item(Launcher&) {}
void edit_item_command_line(Launcher&) {}
void change_item_icon(Launcher&) {}
void delete_selected_item(Launcher&) {}

} // namespace korvane
