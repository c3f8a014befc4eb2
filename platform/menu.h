#pragma once
// A popup menu as plain data: the launcher builds it, the system shows it and reports which
// item was chosen by the item's id.
#include <string>
#include <vector>

#include "core/values.h"

namespace korvane {

struct MenuItem {
    int id = 0;       // reported when the item is chosen; 0 for items that do nothing
    std::string text; // GBK, exactly as shown; empty for a separator
    bool checked = false;
    bool visible = true;
    bool enabled = true;
    bool separator = false;
};

struct Menu {
    std::string title;
    std::vector<MenuItem> items;
};

class MenuPopup {
  public:
    virtual ~MenuPopup() = default;
    // Pops the menu up at the pointer and returns the id of the item chosen, 0 when the menu
    // is dismissed.
    virtual int popup_menu(const Menu& menu) = 0;
    // The same at a point of the screen (a menu asked for from the keyboard).
    virtual int popup_menu_at(const Menu& menu, Point screen) = 0;
    // The same for a menu of the notification-area icon: right-aligned just above and left of
    // the pointer, and it closes when the user clicks anywhere else.
    virtual int popup_tray_menu(const Menu& menu) = 0;
};

} // namespace korvane
