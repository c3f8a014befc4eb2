/*
 * Builds a system popup menu from the launcher's menu model when it pops up, and maps item ids to
 * system command ids and back. PopupMenu appends only visible items and drops surplus separators,
 * and track_popup builds one, waits for the choice and returns that item's id.
 */
#include "platform/win32/win32_menus.h"

#include "platform/win32/gbk.h"

namespace korvane::win32 {

namespace {

constexpr UINT first_command_id = 100;
constexpr UINT no_command_id = 99; // an item that does nothing when chosen

// Hidden items can leave separators next to each other or at an end: shown once or not at all.
bool separator_wanted(const Menu& menu, size_t index, bool any_item_before) {
    // A separator before any shown item is dropped; later, it stays only if the next visible entry
    // is an item.
    if (!any_item_before) return false;
    for (size_t i = index + 1; i < menu.items.size(); ++i) {
        const MenuItem& next = menu.items[i];
        if (!next.visible) continue;
        return !next.separator;
    }
    return false;
}

} // namespace

UINT menu_command_id(int id) {
    // Id 3 becomes 103; ids of 0 or below become 99, which maps back to 0.
    return id <= 0 ? no_command_id : first_command_id + static_cast<UINT>(id);
}

int item_id_of_menu_id(UINT id) {
    // Both 99 and the 0 returned when nothing is chosen give 0.
    if (id <= first_command_id) return 0;
    return static_cast<int>(id - first_command_id);
}

PopupMenu::PopupMenu(const Menu& menu) : menu_(CreatePopupMenu()) {
    if (!menu_) return;
    HMENU handle = menu_.get();
    bool any_item_before = false;
    for (size_t i = 0; i < menu.items.size(); ++i) {
        const MenuItem& item = menu.items[i];
        if (!item.visible) continue;
        if (item.separator) {
            if (separator_wanted(menu, i, any_item_before)) AppendMenuW(handle, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        UINT flags =
            MF_STRING | (item.checked ? MF_CHECKED : MF_UNCHECKED) | (item.enabled ? MF_ENABLED : MF_GRAYED);
        AppendMenuW(handle, flags, menu_command_id(item.id), to_wide(item.text).c_str());
        any_item_before = true;
    }
}

int track_popup(HWND owner, const Menu& menu, int screen_x, int screen_y, UINT align_flags) {
    PopupMenu popup(menu);
    if (!popup.handle()) return 0;
    // TPM_RETURNCMD returns the chosen command instead of posting it.
    UINT id = static_cast<UINT>(TrackPopupMenu(popup.handle(), align_flags | TPM_RETURNCMD | TPM_NONOTIFY,
                                               screen_x, screen_y, 0, owner, nullptr));
    return item_id_of_menu_id(id);
}

} // namespace korvane::win32
