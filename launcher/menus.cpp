#include "launcher/menus.h"

#include <cstddef>

namespace korvane {

namespace {

MenuItem item(Command command, const char* text) {
    MenuItem result;
    result.id = static_cast<int>(command);
    result.text = text;
    return result;
}

MenuItem checked_item(Command command, const char* text) {
    MenuItem result = item(command, text);
    result.checked = true;
    return result;
}

MenuItem hidden_item(Command command, const char* text) {
    MenuItem result = item(command, text);
    result.visible = false;
    return result;
}

MenuItem separator() {
    MenuItem result;
    result.separator = true;
    return result;
}

std::size_t index_of(MenuName name) {
    return static_cast<std::size_t>(name);
}

// "设置": the check-mark toggles first (autostart and the three stored toggles), then the
// hotkey, the window's look, the reminders, the two repairs for when the shell lost track of
// the window, and the donation panel last.
Menu settings_menu() {
    namespace t = menu_text;
    return Menu{t::settings_menu,
                {
                    item(Command::toggle_autostart, t::autostart),
                    item(Command::toggle_sound_off, t::sound_off),
                    item(Command::toggle_hide_on_close, t::hide_on_close),
                    item(Command::toggle_auto_hide, t::auto_hide),
                    separator(),
                    // Tells the user the default combination; choosing it does nothing.
                    item(Command::none, t::default_hotkey),
                    item(Command::customize_hotkey, t::customize_hotkey),
                    item(Command::toggle_hotkey_at_pointer, t::hotkey_at_pointer),
                    separator(),
                    item(Command::random_colors, t::random_colors),
                    item(Command::custom_color, t::custom_color),
                    item(Command::custom_title, t::custom_title),
                    separator(),
                    item(Command::open_reminders, t::reminders),
                    separator(),
                    item(Command::repair_drop_target, t::repair_drop_target),
                    item(Command::repair_tray, t::repair_tray),
                    separator(),
                    item(Command::show_donation_panel, t::donate),
                }};
}

// "显示": label length, the size group, the column group, the two automatic arrangements,
// then the background picture. A new window shows 64x64 icons in two columns.
Menu display_menu() {
    namespace t = menu_text;
    return Menu{t::display_menu,
                {
                    item(Command::custom_label_length, t::custom_label_length),
                    separator(),
                    checked_item(Command::icon_size_64, t::icon_size_64),
                    item(Command::icon_size_48, t::icon_size_48),
                    item(Command::icon_size_32, t::icon_size_32),
                    item(Command::icon_size_28, t::icon_size_28),
                    item(Command::icon_size_20, t::icon_size_20),
                    item(Command::custom_icon_size, t::custom_icon_size),
                    separator(),
                    item(Command::one_column, t::one_column),
                    checked_item(Command::two_columns, t::two_columns),
                    item(Command::three_columns, t::three_columns),
                    item(Command::four_columns, t::four_columns),
                    item(Command::custom_column_count, t::custom_column_count),
                    separator(),
                    item(Command::toggle_auto_horizontal, t::auto_horizontal),
                    item(Command::toggle_auto_vertical, t::auto_vertical),
                    separator(),
                    item(Command::load_background_image, t::load_background),
                    item(Command::set_background_image, t::set_background),
                    item(Command::close_background_image, t::close_background),
                }};
}

// "类别": the commands that change the category list, the two refreshes, then the files:
// adding chosen files as items (as a drop of them), and the bulk shortcuts, which write files
// outside the launcher.
Menu category_menu() {
    namespace t = menu_text;
    return Menu{t::category_menu,
                {
                    item(Command::new_category, t::new_category),
                    item(Command::rename_category, t::rename_category),
                    item(Command::order_categories, t::order_categories),
                    item(Command::delete_category, t::delete_category),
                    separator(),
                    item(Command::refresh_category_items, t::refresh_category_items),
                    item(Command::refresh_items, t::refresh_items),
                    separator(),
                    item(Command::add_items, t::add_items),
                    item(Command::make_category_shortcuts, t::make_category_shortcuts),
                }};
}

// "项目", the item context menu: starting and looking at the item, moving it, editing it,
// writing a shortcut, and deleting it last, away from the harmless commands. The folder
// preview stays hidden until a right click lands on a folder item.
Menu item_menu() {
    namespace t = menu_text;
    return Menu{t::item_menu,
                {
                    item(Command::open_item, t::open_item),
                    item(Command::run_item_elevated, t::run_item_elevated),
                    item(Command::toggle_always_elevated, t::always_run_elevated),
                    item(Command::run_item_simulated, t::run_item_simulated),
                    item(Command::open_item_location, t::open_item_location),
                    hidden_item(Command::preview_item_contents, t::preview_contents),
                    separator(),
                    item(Command::move_item_up, t::move_item_up),
                    item(Command::move_item_down, t::move_item_down),
                    item(Command::move_item_first, t::move_item_first),
                    item(Command::move_item_last, t::move_item_last),
                    separator(),
                    item(Command::rename_item, t::rename_item),
                    item(Command::edit_item_command_line, t::edit_item_command_line),
                    item(Command::change_item_icon, t::change_item_icon),
                    separator(),
                    item(Command::make_item_shortcut, t::make_item_shortcut),
                    item(Command::autostart_placeholder, t::autostart),
                    separator(),
                    item(Command::delete_selected_item, t::delete_item),
                }};
}

Menu tray_menu() {
    namespace t = menu_text;
    return Menu{t::tray_menu,
                {
                    item(Command::show_window, t::show_window),
                    item(Command::show_window_centred, t::show_window_centred),
                    separator(),
                    item(Command::turn_monitor_off, t::turn_monitor_off),
                    separator(),
                    item(Command::exit_program, t::exit_program),
                }};
}

} // namespace

MenuModel::MenuModel() : menus_{settings_menu(), display_menu(), category_menu(), item_menu(), tray_menu()} {}

const Menu& MenuModel::menu(MenuName name) const {
    return menus_.at(index_of(name));
}

Menu& MenuModel::menu(MenuName name) {
    return menus_.at(index_of(name));
}

const MenuItem* MenuModel::find(MenuName name, std::string_view text) const {
    for (const MenuItem& entry : menu(name).items) {
        if (!entry.separator && entry.text == text) return &entry;
    }
    return nullptr;
}

MenuItem* MenuModel::find(MenuName name, std::string_view text) {
    return const_cast<MenuItem*>(static_cast<const MenuModel*>(this)->find(name, text));
}

const MenuItem* MenuModel::find(Command command) const {
    // Separators and the hotkey hint share `none`; none of them is a command to look up.
    if (command == Command::none) return nullptr;
    for (const Menu& each : menus_) {
        for (const MenuItem& entry : each.items) {
            if (entry.id == static_cast<int>(command)) return &entry;
        }
    }
    return nullptr;
}

MenuItem* MenuModel::find(Command command) {
    return const_cast<MenuItem*>(static_cast<const MenuModel*>(this)->find(command));
}

bool MenuModel::checked(MenuName name, std::string_view text) const {
    const MenuItem* entry = find(name, text);
    return entry != nullptr && entry->checked;
}

bool MenuModel::visible(MenuName name, std::string_view text) const {
    const MenuItem* entry = find(name, text);
    return entry != nullptr && entry->visible;
}

void MenuModel::set_checked(MenuName name, std::string_view text, bool on) {
    if (MenuItem* entry = find(name, text)) entry->checked = on;
}

void MenuModel::set_visible(MenuName name, std::string_view text, bool on) {
    if (MenuItem* entry = find(name, text)) entry->visible = on;
}

void MenuModel::set_enabled(MenuName name, std::string_view text, bool on) {
    if (MenuItem* entry = find(name, text)) entry->enabled = on;
}

Command MenuModel::command_of(int id) {
    return static_cast<Command>(id);
}

} // namespace korvane
