// The launcher's menu commands, each handed to the operation that carries it out.
#include "catalogue/categories.h"
#include "catalogue/item_editing.h"
#include "catalogue/item_order.h"
#include "catalogue/items.h"
#include "core/launcher.h"
#include "intake/adding.h"
#include "intake/shortcuts.h"
#include "launch/launching.h"

namespace korvane {

// Each command is handed to exactly one operation, which receives the whole launcher. The switch
// keeps no state of its own and returns nothing to the caller. A value with no case of its own,
// including one outside the listed commands, reaches the default and is ignored.
void run_command(Launcher& app, Command command) {
    switch (command) {
    case Command::new_category: new_category(app); break;
    case Command::rename_category: rename_category(app); break;
    case Command::delete_category: delete_category(app); break;
    case Command::order_categories: order_categories(app); break;
    case Command::refresh_category_items: refresh_categories(app); break;
    // This refresh goes through load_items with the reload sound. The sound plays unless it is
    // turned off. If a frame is being painted when the command runs, the load gives way and
    // returns without loading, so that refresh does nothing.
    case Command::refresh_items: reload_items(app); break;
    case Command::move_item_up: move_item_up(app); break;
    case Command::move_item_down: move_item_down(app); break;
    case Command::move_item_first: move_item_first(app); break;
    case Command::move_item_last: move_item_last(app); break;
    case Command::make_category_shortcuts: make_category_shortcuts(app); break;
    case Command::open_item: open_selected_item(app); break;
    case Command::run_item_simulated: run_item_simulated(app); break;
    case Command::open_item_location: open_item_location(app); break;
    case Command::preview_item_contents: preview_item_contents(app); break;
    case Command::rename_item: rename_item(app); break;
    case Command::edit_item_command_line: edit_item_command_line(app); break;
    case Command::change_item_icon: change_item_icon(app); break;
    case Command::make_item_shortcut: make_item_shortcut(app); break;
    case Command::delete_selected_item: delete_selected_item(app); break;
    case Command::repair_drop_target: repair_drop_target(app); break;
    case Command::exit_program: exit_program(app); break;
    default: break;  // commands of features still to come do nothing yet
    }
}

}  // namespace korvane
