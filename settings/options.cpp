/*
 * Reads the display and behaviour options from the settings file and writes single flags back.
 * load_options fills Options key by key, leaving a value alone where nothing usable is stored, and
 * derives the menu ticks from the icon size, column count and arrangement. toggle_option flips one
 * flag and stores its new state at once.
 */
#include "settings/options.h"

#include <algorithm>
#include <string>

#include "core/numbers.h"

namespace korvane {

namespace {

namespace keys = settings_keys;

// "T" sets, "F" clears, anything else leaves the flag as it is.
void apply_flag(bool& flag, const std::string& value) {
    if (value == "T")
        flag = true;
    else if (value == "F")
        flag = false;
}

// The vertical arrangement is read first, so a horizontal one stored beside it wins.
Arrangement stored_arrangement(const SettingsFile& settings) {
    if (settings.read(keys::auto_horizontal) == "T") return Arrangement::auto_horizontal;
    if (settings.read(keys::auto_vertical) == "T") return Arrangement::auto_vertical;
    return Arrangement::fixed_columns;
}

bool is_menu_icon_size(int size) {
    return size == 64 || size == 48 || size == 32 || size == 28 || size == 20;
}

} // namespace

int held_icon_size(int size) {
    // For example, 600 becomes 512 and -3 becomes 0.
    return std::clamp(size, 0, max_icon_size);
}

void toggle_option(Options& options, SettingsFile& settings, Toggle toggle) {
    // Starting at hotkey_at_pointer keeps the pointer valid for every case, so that case needs
    // nothing more.
    bool* flag = &options.hotkey_at_pointer;
    const char* key = keys::hotkey_at_pointer;
    switch (toggle) {
    case Toggle::sound_off:
        flag = &options.sound_off, key = keys::sound;
        break;
    case Toggle::hide_on_close:
        flag = &options.hide_on_close, key = keys::hide_on_close;
        break;
    case Toggle::auto_hide:
        flag = &options.auto_hide, key = keys::background_hide;
        break;
    case Toggle::hotkey_at_pointer:
        break;
    }
    *flag = !*flag;
    settings.write(key, *flag ? "T" : "F");
}

void load_options(const SettingsFile& settings, Options& options) {
    std::string size = settings.read(keys::icon_size);
    if (!size.empty()) {
        options.icon_size = held_icon_size(to_int(size));
        // A size outside the menu's list, such as 40, ticks no size item.
        options.ticked_icon_size = is_menu_icon_size(options.icon_size) ? options.icon_size : 0;
    }
    const int columns = stored_column_count(settings);
    // A stored 7 ticks the custom item (5); a count below 1 leaves the tick as it was.
    if (columns >= 1) options.ticked_columns = columns > 4 ? custom_columns_ticked : columns;
    options.arrangement = stored_arrangement(settings);
    // An automatic arrangement clears the column tick even when a column count is stored.
    if (options.arrangement != Arrangement::fixed_columns) options.ticked_columns = 0;

    options.label_length = to_int(settings.read(keys::label_length));
    // A length that reads as 0 falls back to 16.
    if (options.label_length == 0) options.label_length = default_label_length;

    apply_flag(options.sound_off, settings.read(keys::sound));
    apply_flag(options.hide_on_close, settings.read(keys::hide_on_close));
    apply_flag(options.auto_hide, settings.read(keys::background_hide));
    apply_flag(options.hotkey_at_pointer, settings.read(keys::hotkey_at_pointer));
}

int stored_column_count(const SettingsFile& settings) {
    return to_int(settings.read(settings_keys::column_count));
}

} // namespace korvane
