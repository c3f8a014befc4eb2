#pragma once
// The items of the open category: loading them with their icons, and their cells in the grid.
#include <string>

namespace korvane {

class Launcher;

void reload_items(Launcher& app);
void relayout_items(Launcher& app);
void layout_items(Launcher& app);
// Removes the item's section from the open category file and deletes its icon file.
void delete_item(Launcher& app, const std::string& name);

}  // namespace korvane
