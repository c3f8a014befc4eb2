// The launcher's menu commands, each handed to the operation that carries it out.
#include "catalogue/categories.h"
#include "catalogue/item_order.h"
#include "catalogue/items.h"
#include "core/launcher.h"

namespace korvane {

void run_command(Launcher& app, Command command) {
    switch (command) {
    case Command::new_category: new_category(app); break;
    case Command::rename_category: rename_category(app); break;
    case Command::delete_category: delete_category(app); break;
    case Command::order_categories: order_categories(app); break;
    case Command::refresh_category_items: refresh_categories(app); break;
    case Command::refresh_items: reload_items(app); break;
    case Command::move_item_up: move_item_up(app); break;
    case Command::move_item_down: move_item_down(app); break;
    case Command::move_item_first: move_item_first(app); break;
    case Command::move_item_last: move_item_last(app); break;
    case Command::exit_program: exit_program(app); break;
    default: break;  // commands of features still to come do nothing yet
    }
}

}  // namespace korvane
