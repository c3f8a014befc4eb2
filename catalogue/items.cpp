#include "catalogue/items.h"

#include "core/launcher.h"

namespace korvane {

void reload_items(Launcher&) {}
void relayout_items(Launcher&) {}
void layout_items(Launcher&) {}
void delete_item(Launcher&, const std::string&) {}

}  // namespace korvane
