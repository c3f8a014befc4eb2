/*
 * Builds the window that reorders the category names and wires its four buttons to move_category.
 * Opening it loads the stored order into the catalogue state and the list. Each click moves the
 * chosen row in that same vector, refills the list from it and stores it, setting `refused` when
 * the store fails. The handlers hold the context and `refused` by reference, and closing the
 * window rebuilds the category tabs.
 */
#include "catalogue/category_order_form.h"

#include <algorithm>

#include "catalogue/categories.h"

namespace korvane {

namespace {

namespace ui = category_order_form;

// The buttons stand in one column. The list ends at 8 + 136 = 144, so x 152 leaves an 8-pixel gap,
// and 152 + 64 = 216 stays inside the 232-wide window.
constexpr int button_x = 152, button_width = 64, button_height = 24;

// One button: move the chosen entry, show the new order with the moved entry chosen, and
// store it; a refused order stands in memory all the same.
void on_move(CatalogueContext& c, Form& form, CategoryMove move, bool& refused) {
    FormControl* list = form.find(ui::list);
    // With no list, or no chosen row (-1), nothing moves and nothing is stored.
    if (!list || list->selection < 0) return;
    auto& s = c.catalogue;
    list->selection = move_category(s.category_order, list->selection, move);
    list->rows = s.category_order;
    if (!store_category_order(c, s.category_order)) refused = true;
}

} // namespace

int move_category(std::vector<std::string>& order, int selection, CategoryMove move) {
    const int count = static_cast<int>(order.size());
    // A row out of range, -1 included, comes back as it was and the order stays unchanged.
    if (selection < 0 || selection >= count) return selection;
    auto at = [&order](int i) { return order.begin() + i; };
    switch (move) {
    case CategoryMove::up:
        if (selection == 0) return selection;
        std::iter_swap(at(selection - 1), at(selection));
        return selection - 1;
    case CategoryMove::down:
        if (selection == count - 1) return selection;
        std::iter_swap(at(selection), at(selection + 1));
        return selection + 1;
    case CategoryMove::first:
        // Rotating [0, selection] by one brings the chosen name to the front and shifts those
        // above it down: {A,B,C,D} with C chosen (2) becomes {C,A,B,D}.
        std::rotate(at(0), at(selection), at(selection + 1));
        return 0;
    case CategoryMove::last:
        // Rotating [selection, end) sends it to the back: {A,B,C,D} with B chosen (1) becomes
        // {A,C,D,B}, and the row to choose is 3.
        std::rotate(at(selection), at(selection + 1), order.end());
        return count - 1;
    }
    return selection;
}

Form make_category_order_form() {
    Form form;
    form.title = ui::title;
    form.width = ui::width;
    form.height = ui::height;
    form.add(ControlKind::label, ui::heading, {8, 0, 136, 14}, ui::heading);
    form.add(ControlKind::list_box, ui::list, {8, 16, 136, 232});
    form.add(ControlKind::button, ui::up, {button_x, 16, button_width, button_height}, ui::up);
    form.add(ControlKind::button, ui::down, {button_x, 48, button_width, button_height}, ui::down);
    form.add(ControlKind::button, ui::first, {button_x, 96, button_width, button_height}, ui::first);
    form.add(ControlKind::button, ui::last, {button_x, 128, button_width, button_height}, ui::last);
    return form;
}

Form open_category_order_form(CatalogueContext& c, bool& refused) {
    auto& s = c.catalogue;
    s.category_order = category_order(c);
    Form form = make_category_order_form();
    form.find(ui::list)->rows = s.category_order;
    form.on_click[ui::up] = [&c, &refused](Form& f) { on_move(c, f, CategoryMove::up, refused); };
    form.on_click[ui::down] = [&c, &refused](Form& f) { on_move(c, f, CategoryMove::down, refused); };
    form.on_click[ui::first] = [&c, &refused](Form& f) { on_move(c, f, CategoryMove::first, refused); };
    form.on_click[ui::last] = [&c, &refused](Form& f) { on_move(c, f, CategoryMove::last, refused); };
    form.on_close = [&c](Form&) { refresh_categories(c); };
    return form;
}

} // namespace korvane
