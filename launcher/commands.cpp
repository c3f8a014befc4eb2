// The launcher's menu commands, each handed to the room that carries it out.
#include "catalogue/categories.h"
#include "catalogue/item_editing.h"
#include "catalogue/item_order.h"
#include "catalogue/items.h"
#include "intake/drops.h"
#include "intake/shortcuts.h"
#include "launch/launching.h"
#include "launcher/launcher.h"
#include "reminders/reminder_window.h"
#include "settings/save_failure.h"
#include "system/autostart.h"
#include "system/hotkey_form.h"

namespace korvane {

namespace {

// The choices of the "设置" and "显示" menus that are kept in the settings file. The other
// commands that write tell of a refused write themselves, each in its own words, or write
// nothing the user asked for.
bool is_stored_choice(Command command) {
    // The numbered icon-size and column-count items count as stored choices; number_of gives zero
    // for a command that is not among those items.
    if (number_of(icon_size_items, command) != 0 || number_of(column_count_items, command) != 0) return true;
    switch (command) {
    case Command::toggle_sound_off:
    case Command::toggle_hide_on_close:
    case Command::toggle_auto_hide:
    case Command::toggle_hotkey_at_pointer:
    case Command::random_colors:
    case Command::custom_color:
    case Command::custom_title:
    case Command::custom_label_length:
    case Command::custom_icon_size:
    case Command::custom_column_count:
    case Command::toggle_auto_horizontal:
    case Command::toggle_auto_vertical:
        return true;
    // Autostart, the hotkey form, the reminders and the category and item commands fall here, so a
    // refused write during any of them raises no box from run_command.
    default:
        return false;
    }
}

} // namespace

void Launcher::run_command(Command command) {
    // A choice holds for this run even when the settings file refuses it; the user hears of
    // that once, however many keys it stores.
    const int refused_before = settings.refused_writes();
    carry_out(command);
    // The box comes only after carry_out has finished, so the choice is already in effect for this
    // run when the user is told it could not be stored.
    if (is_stored_choice(command) && settings.refused_writes() != refused_before)
        boxes.message_box(save_failure_message(save_failure_text::choice, save_failure_text::choice_kept),
                          Buttons::ok, default_box_title);
}

void Launcher::run_item_command(ItemKeyCommand command) {
    switch (command) {
    case ItemKeyCommand::rename:
        run_command(Command::rename_item);
        return;
    case ItemKeyCommand::move_up:
    case ItemKeyCommand::move_down: {
        // The selection goes with the item, so that the key held down moves it on.
        const Item* item = item_at_index(catalogue, catalogue.selected_item);
        const std::string name = item ? item->name : std::string();
        run_command(command == ItemKeyCommand::move_up ? Command::move_item_up : Command::move_item_down);
        // The moved item is found again by name and selected at its one-based position, so index 2
        // selects 3. The loop does not stop at the first match, so with repeated names the last
        // one found is selected.
        for (std::size_t i = 0; i < catalogue.items.size(); ++i)
            if (!name.empty() && catalogue.items[i].name == name)
                catalogue_operations.select_item(static_cast<int>(i) + 1);
        return;
    }
    case ItemKeyCommand::delete_asked: {
        const Item* item = item_at_index(catalogue, catalogue.selected_item);
        // With no item selected the key does nothing and no question is asked.
        if (!item) return;
        // Only a yes runs the deletion, and it goes through run_command just like the menu's
        // delete command.
        if (boxes.message_box(item_key_text::delete_question_start + item->name +
                                  item_key_text::delete_question_end,
                              Buttons::yes_no, item_key_text::delete_title) == Answer::yes)
            run_command(Command::delete_selected_item);
        return;
    }
    }
}

void Launcher::carry_out(Command command) {
    CatalogueContext& c = catalogue_context;
    switch (command) {
    case Command::new_category:
        new_category(c);
        break;
    case Command::rename_category:
        rename_category(c);
        break;
    case Command::delete_category:
        delete_category(c);
        break;
    case Command::order_categories:
        order_categories(c);
        break;
    case Command::refresh_category_items:
        refresh_categories(c);
        break;
    case Command::refresh_items:
        reload_items(c);
        break;
    case Command::move_item_up:
        move_item_up(c);
        break;
    case Command::move_item_down:
        move_item_down(c);
        break;
    case Command::move_item_first:
        move_item_first(c);
        break;
    case Command::move_item_last:
        move_item_last(c);
        break;
    case Command::add_items:
        add_chosen_files(intake_context);
        break;
    case Command::make_category_shortcuts:
        make_category_shortcuts(intake_context);
        break;
    case Command::open_item:
        open_selected_item(launch_context);
        break;
    case Command::run_item_elevated:
        open_selected_item_elevated(launch_context);
        break;
    case Command::toggle_always_elevated:
        toggle_always_elevated(c);
        break;
    case Command::run_item_simulated:
        run_item_simulated(launch_context);
        break;
    case Command::open_item_location:
        open_item_location(launch_context);
        break;
    case Command::preview_item_contents:
        preview_item_contents(launch_context);
        break;
    case Command::rename_item:
        rename_item(c);
        break;
    case Command::edit_item_command_line:
        edit_item_command_line(c);
        break;
    case Command::change_item_icon:
        change_item_icon(c);
        break;
    case Command::make_item_shortcut:
        make_item_shortcut(intake_context);
        break;
    case Command::delete_selected_item:
        delete_selected_item(c);
        break;
    case Command::repair_drop_target:
        repair_drop_target(intake_context);
        break;
    case Command::toggle_sound_off:
        toggle_option(options, settings, Toggle::sound_off);
        break;
    case Command::toggle_hide_on_close:
        toggle_option(options, settings, Toggle::hide_on_close);
        break;
    case Command::toggle_auto_hide:
        toggle_option(options, settings, Toggle::auto_hide);
        break;
    case Command::toggle_hotkey_at_pointer:
        toggle_option(options, settings, Toggle::hotkey_at_pointer);
        break;
    case Command::toggle_autostart:
        toggle_autostart(autostart_context);
        break;
    case Command::autostart_placeholder:
        boxes.message_box(autostart_text::placeholder, Buttons::ok, default_box_title);
        break;
    // The braces keep the form local to this case; it is built from the settings and the dialogs
    // and shown modally before the case ends.
    case Command::customize_hotkey: {
        Form form = open_hotkey_form(settings, host.dialogs);
        forms.show_modal(form);
        break;
    }
    case Command::open_reminders:
        open_reminder_window(reminder_context);
        break;
    case Command::repair_tray:
        repair_tray(tray_context);
        break;
    case Command::show_donation_panel:
        show_donation_panel(donation_context);
        break;
    case Command::show_window:
        if (!docking.dialog_active) show_from_edge(window_context); // never from under a box
        break;
    case Command::show_window_centred:
        if (docking.dialog_active) break; // never from under a box
        // A hidden window first comes out from its edge and is then centred; a window already
        // visible is only centred.
        if (!host.window.is_visible()) show_from_edge(window_context);
        show_window_centred(tray_context);
        break;
    case Command::turn_monitor_off:
        host.system.turn_monitor_off();
        break;
    case Command::exit_program:
        exit_program();
        break;
    // Commands not listed here, such as the icon-size, column, colour, title and background
    // commands, go to run_appearance_command, which does nothing for any command it does not
    // handle either.
    default:
        run_appearance_command(command);
        break;
    }
}

} // namespace korvane
