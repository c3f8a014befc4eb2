#include "intake/shortcuts.h"

#include "core/launcher.h"

namespace korvane {

bool write_shortcut(Launcher&, std::string, const std::string&, const std::string&, const std::string&) { return false; }
void make_item_shortcut(Launcher&) {}
void make_category_shortcuts(Launcher&) {}

} // namespace korvane
