#pragma once
// Real popup menus made from the launcher's menu model at the moment they pop up, so the
// check marks and hidden items shown are always those of the model.
#include <windows.h>

#include "platform/menu.h"
#include "platform/win32/handles.h"

namespace korvane::win32 {

// Owns a popup menu handle.
class PopupMenu {
  public:
    explicit PopupMenu(const Menu& menu);
    HMENU handle() const { return menu_.get(); }

  private:
    OwnedMenu menu_;
};

// The system's command id for an item's id; items with id 0 get one that maps back to 0.
UINT menu_command_id(int id);
int item_id_of_menu_id(UINT id);

// Pops the menu up at a screen point and waits for the choice; 0 when the user closes it
// without choosing.
int track_popup(HWND owner, const Menu& menu, int screen_x, int screen_y, UINT align_flags = 0);

} // namespace korvane::win32
