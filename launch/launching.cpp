#include "launch/launching.h"

#include "core/launcher.h"

namespace korvane {

// Being built: every command does nothing yet.
void open_item(Launcher&, int) {}
void open_selected_item(Launcher&) {}
void run_item_simulated(Launcher&) {}
void open_item_location(Launcher&) {}
void preview_item_contents(Launcher&) {}
void open_preview_entry(Launcher&, const std::string&) {}
void close_preview(Launcher&) {}
int preview_list_width(int) { return 120; }

void Launcher::on_preview_entry_opened(const std::string& entry) { open_preview_entry(*this, entry); }
void Launcher::on_preview_focus_lost() { close_preview(*this); }

} // namespace korvane
