/*
 * CatalogueRoom carries out each CatalogueOperations call by handing its stored context to the
 * catalogue folder's free functions. Every operation therefore works on the one Catalogue that the
 * context refers to.
 */
#include "catalogue/catalogue_room.h"

#include "catalogue/categories.h"
#include "catalogue/item_order.h"
#include "catalogue/items.h"

namespace korvane {

bool CatalogueRoom::complete_look(std::size_t index) {
    return complete_item_look(c_, index);
}

void CatalogueRoom::let_go_picture(std::size_t index) {
    // The index is 0-based here, and one at or past the number of items does nothing.
    if (index < c_.catalogue.items.size()) let_go_item_picture(c_.catalogue.items[index]);
}

void CatalogueRoom::select_tab(int tab) {
    // The call is qualified with korvane:: because, inside the class, the member of the same name
    // would be found first and call itself.
    korvane::select_tab(c_, tab);
}

void CatalogueRoom::select_item(int index) {
    korvane::select_item(c_.catalogue, index);
}

void CatalogueRoom::set_swap_partner(const std::string& name) {
    korvane::set_swap_partner(c_.catalogue, name);
}

void CatalogueRoom::swap_items() {
    korvane::swap_items(c_);
}

void CatalogueRoom::move_item_before(const std::string& name, const std::string& before) {
    korvane::move_item_before(c_, name, before);
}
void CatalogueRoom::move_item_to_category(const std::string& name, const std::string& category) {
    korvane::move_item_to_category(c_, name, category);
}
void CatalogueRoom::reload_items() {
    korvane::reload_items(c_);
}

void CatalogueRoom::reload_items_quietly() {
    korvane::reload_items_quietly(c_);
}

void CatalogueRoom::relayout_items() {
    korvane::relayout_items(c_);
}

std::string CatalogueRoom::item_target(const std::string& name) {
    // The item's raw target key from the open category file, resolved through the data folder.
    return c_.folder.resolve(category_read(c_, name, item_keys::target));
}

bool CatalogueRoom::grid_place_in_sight(int place) {
    return korvane::grid_place_in_sight(c_, place);
}

int CatalogueRoom::category_item_count(int tab) {
    return korvane::category_item_count(c_, tab);
}

} // namespace korvane
