#pragma once
// Reordering the items of the open category.
namespace korvane {

class Launcher;

// Exchanges the selected item with the one named by drag_item_name in the category file and
// reloads the items.
void swap_items(Launcher& app);

} // namespace korvane
