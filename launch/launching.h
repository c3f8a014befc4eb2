#pragma once
// Starting items through the shell.
namespace korvane {

class Launcher;

// Starts the item at the 1-based index; an index that names no item does nothing.
void open_item(Launcher& app, int index);

} // namespace korvane
