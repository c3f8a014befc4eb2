#include "intake/adding.h"

#include "core/launcher.h"

namespace korvane {

void repair_drop_target(Launcher&) {}
void on_dropped_file(Launcher&, int, int, const DroppedFile&) {}
void add_dropped_item(Launcher&, const DroppedFile&) {}
void add_item_from_path(Launcher&, const std::string&, const std::string&) {}
bool readd_item_with_new_icon(Launcher&, const std::string&, const std::string&) { return false; }

void Launcher::on_file_dropped(int count, int index, const DroppedFile& file) { on_dropped_file(*this, count, index, file); }

} // namespace korvane
