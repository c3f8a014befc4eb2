#include "catalogue/item_order.h"

namespace korvane {

void swap_items(Launcher&) {} // the exchange itself comes with the item-order commands

} // namespace korvane
