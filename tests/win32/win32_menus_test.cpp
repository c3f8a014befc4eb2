/*
 * Checks that PopupMenu turns a menu of MenuModel into a native popup that shows the model's texts
 * in GBK, its check marks and only its visible items, and that separators are tidied around hidden
 * items. Items are looked up by the system command id that menu_command_id derives from the
 * model's item id. In the other direction, item_id_of_menu_id followed by MenuModel::command_of
 * turns such an id back into a Command.
 */
#include "platform/win32/win32_menus.h"

#include <gtest/gtest.h>

#include "launcher/menus.h"
#include "platform/win32/gbk.h"

using namespace korvane;
using namespace korvane::win32;

namespace {

// Reads an item's text by position, at most 127 wide characters, and turns it into GBK so it
// compares with the model's texts.
std::string text_at(HMENU menu, int position) {
    wchar_t buffer[128] = {};
    GetMenuStringW(menu, static_cast<UINT>(position), buffer, 128, MF_BYPOSITION);
    return to_gbk(buffer);
}

// The system's command id of the item that carries the command.
UINT id_of(Command command) {
    return menu_command_id(static_cast<int>(command));
}

TEST(Win32Menus, PopupShowsTheModelsTextsChecksAndHiddenItems) {
    MenuModel model;
    model.set_checked(MenuName::settings, menu_text::sound_off, true);
    PopupMenu settings(model.menu(MenuName::settings));
    const Menu& m = model.menu(MenuName::settings);
    // Equal counts hold only while the settings menu has no hidden item and no separator that
    // would be dropped.
    ASSERT_EQ(GetMenuItemCount(settings.handle()), static_cast<int>(m.items.size()));
    EXPECT_EQ(text_at(settings.handle(), 0), menu_text::autostart);
    UINT sound_id = id_of(Command::toggle_sound_off);
    // Looking the item up by command id rather than by position keeps the check valid wherever the
    // item sits in the menu.
    EXPECT_TRUE(GetMenuState(settings.handle(), sound_id, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_FALSE(GetMenuState(settings.handle(), id_of(Command::toggle_autostart), MF_BYCOMMAND) &
                 MF_CHECKED);

    PopupMenu items(model.menu(MenuName::item));
    // GetMenuState returns (UINT)-1 when no item in the menu carries the command id, so this value
    // means the item is absent.
    EXPECT_EQ(GetMenuState(items.handle(), id_of(Command::preview_item_contents), MF_BYCOMMAND),
              static_cast<UINT>(-1))
        << "the hidden preview item is not in the popup";
    // A new popup is built from the changed model to show that the item now appears.
    model.set_visible(MenuName::item, menu_text::preview_contents, true);
    PopupMenu shown(model.menu(MenuName::item));
    EXPECT_NE(GetMenuState(shown.handle(), id_of(Command::preview_item_contents), MF_BYCOMMAND),
              static_cast<UINT>(-1));
}

TEST(Win32Menus, HiddenItemsLeaveNoDoubleOrEdgeSeparators) {
    Menu menu{"项目", {}};
    auto item = [](Command c, const char* text, bool visible = true) {
        MenuItem i;
        i.id = static_cast<int>(c);
        i.text = text;
        i.visible = visible;
        return i;
    };
    MenuItem separator;
    // A default MenuItem with only separator set stands for a divider; its other fields keep their
    // defaults.
    separator.separator = true;
    // Hidden a, then b, hidden c, then d, each followed by a separator: dropping a would leave a
    // leading separator, dropping c two adjacent ones, and the last is trailing. Only the one
    // between b and d may survive, which gives three entries.
    menu.items = {item(Command::open_item, "a", false),     separator,
                  item(Command::rename_item, "b"),          separator,
                  item(Command::move_item_up, "c", false),  separator,
                  item(Command::delete_selected_item, "d"), separator};
    PopupMenu popup(menu);
    ASSERT_EQ(GetMenuItemCount(popup.handle()), 3); // b | d
    EXPECT_EQ(text_at(popup.handle(), 0), "b");
    EXPECT_TRUE(GetMenuState(popup.handle(), 1, MF_BYPOSITION) & MF_SEPARATOR);
    EXPECT_EQ(text_at(popup.handle(), 2), "d");
}

TEST(Win32Menus, CommandIdsMapBack) {
    for (Command c : {Command::none, Command::toggle_autostart, Command::exit_program})
        EXPECT_EQ(MenuModel::command_of(item_id_of_menu_id(id_of(c))), c);
    // Id 0 must map to none rather than to any real command.
    EXPECT_EQ(MenuModel::command_of(item_id_of_menu_id(0)), Command::none)
        << "a menu closed without a choice";
}

} // namespace
