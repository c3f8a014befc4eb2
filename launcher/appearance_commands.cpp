// The "显示" menu's commands and the colour, title and background commands of "设置".
#include "appearance/background.h"
#include "appearance/display_settings.h"
#include "catalogue/catalogue.h"
#include "catalogue/items.h"
#include "core/numbers.h"
#include "launcher/launcher.h"
#include "window/frame.h"
#include "window/painting.h"

namespace korvane {

namespace {

constexpr const char* title_prompt = "新工具标题：";
constexpr const char* title_box_title = "设置新标题";

} // namespace

void Launcher::run_appearance_command(Command command) {
    if (const int size = number_of(icon_size_items, command)) {
        follow_up(choose_icon_size(options, settings, size, false));
        return;
    }
    if (const int columns = number_of(column_count_items, command)) {
        choose_column_item(columns);
        return;
    }
    switch (command) {
    case Command::custom_icon_size:
        ask_icon_size();
        break;
    case Command::custom_column_count:
        ask_column_count();
        break;
    case Command::toggle_auto_horizontal:
        follow_up(toggle_auto_arrangement(options, settings, Arrangement::auto_horizontal));
        break;
    case Command::toggle_auto_vertical:
        follow_up(toggle_auto_arrangement(options, settings, Arrangement::auto_vertical));
        break;
    case Command::custom_label_length:
        ask_label_length();
        break;
    case Command::random_colors:
        change_back_color(random_back_color([this](int below) { return host.system.random(below); }));
        break;
    case Command::custom_color:
        choose_custom_color();
        break;
    case Command::custom_title:
        ask_title();
        break;
    case Command::load_background_image:
        load_background_image(background_context);
        paint_launcher(window_context, no_selection); // the picture shows at once, not at the next hover
        break;
    case Command::set_background_image:
        set_background_image();
        break;
    case Command::close_background_image:
        close_background_image(background);
        paint_launcher(window_context, no_selection);
        break;
    default:
        break; // the other commands are carried out in carry_out (commands.cpp)
    }
}

void Launcher::follow_up(GridFollowUp then) {
    switch (then) {
    case GridFollowUp::nothing:
        break;
    case GridFollowUp::reload:
        reload_items(catalogue_context);
        break;
    case GridFollowUp::relayout_then_reload:
        relayout_items(catalogue_context);
        reload_items(catalogue_context);
        break;
    case GridFollowUp::relayout_then_repaint:
        relayout_items(catalogue_context);
        paint_launcher(window_context, catalogue.selected_item);
        break;
    }
}

// The number typed in one of the menu's boxes; a text that is no number in the range is told,
// and nothing (as for a cancelled box) is the answer then.
std::optional<int> Launcher::typed_number_or_told(const std::optional<std::string>& typed,
                                                  NumberRange range) {
    if (!typed) return std::nullopt;
    const std::optional<int> number = typed_number(*typed, range);
    if (!number) host.dialogs.message_box(number_refused_text(range));
    return number;
}

// The input boxes of the menu keep the window out of the way until the grid is shown anew.
void Launcher::ask_icon_size() {
    ModalScope out_of_the_way(window_context);
    const auto typed = host.dialogs.input_box(display_text::icon_size_prompt, display_text::icon_size_title,
                                              display_text::icon_size_initial);
    const std::optional<int> size = typed_number_or_told(typed, icon_size_range);
    if (!size) return;
    follow_up(choose_icon_size(options, settings, *size, true));
}

void Launcher::choose_column_item(int item) {
    const GridFollowUp then = choose_columns(options, settings, item, std::to_string(item));
    choose_column_count(catalogue, item);
    fit_window_to_columns();
    follow_up(then);
}

void Launcher::ask_column_count() {
    ModalScope out_of_the_way(window_context);
    const auto typed = host.dialogs.input_box(display_text::columns_prompt, display_text::columns_title,
                                              display_text::columns_initial);
    const std::optional<int> columns = typed_number_or_told(typed, column_count_range);
    if (!columns) return;
    const GridFollowUp then =
        choose_columns(options, settings, custom_columns_ticked, std::to_string(*columns));
    choose_column_count(catalogue, *columns);
    fit_window_to_columns();
    follow_up(then);
}

bool Launcher::fit_window_to_columns() {
    if (options.arrangement != Arrangement::fixed_columns || catalogue.column_count < 1) return false;
    const Rect before = host.window.bounds();
    const int laid_out = widen_for_columns(window_context, catalogue.column_count);
    const bool changed = laid_out != catalogue.column_count || !(host.window.bounds() == before);
    choose_column_count(catalogue, laid_out);
    return changed;
}

void Launcher::ask_label_length() {
    ModalScope out_of_the_way(window_context);
    const auto typed =
        host.dialogs.input_box(display_text::label_length_prompt, display_text::label_length_title,
                               std::to_string(options.label_length));
    const std::optional<int> length = typed_number_or_told(typed, label_length_range);
    if (!length) return;
    follow_up(choose_label_length(options, settings, std::to_string(*length)));
}

void Launcher::change_back_color(Color back_color) {
    store_back_color(colors, settings, back_color);
    recolor_tabs(catalogue, colors.back_color);
    paint_launcher(window_context, no_selection);
}

void Launcher::choose_custom_color() {
    const std::optional<Color> picked = host.dialogs.choose_color(colors.back_color);
    if (picked) change_back_color(picked_back_color(*picked));
}

// The title box leaves the window where it is. Cancelling it brings the program's own title
// back, now and at the next start.
void Launcher::ask_title() {
    const auto typed = host.dialogs.input_box(title_prompt, title_box_title, host.window.caption());
    host.window.set_caption(typed ? *typed : default_window_title);
    settings.write(settings_keys::title, typed ? *typed : "");
    paint_launcher(window_context, no_selection);
}

// The old picture goes from the window before the new one is made; when the new one cannot
// be made, the old file is loaded again.
void Launcher::set_background_image() {
    {
        ModalScope out_of_the_way(window_context);
        const std::string chosen = host.dialogs.open_file(
            host.shell.desktop_directory(), background_chooser_title, background_chooser_filter);
        if (!chosen.empty()) {
            // The frame without the old picture is on the screen while the new one is made
            // (painting copies to the window at once).
            close_background_image(background);
            paint_launcher(window_context, no_selection);
            if (!make_background_file(background_context, chosen))
                host.dialogs.message_box(background_failed_text);
            load_background_image(background_context);
        }
    }
    relayout_items(catalogue_context);
    paint_launcher(window_context, catalogue.selected_item);
}

} // namespace korvane
