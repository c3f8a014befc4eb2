/*
 * Applies the display menu's choices to Options and writes their settings keys at once. Each
 * function returns a GridFollowUp telling the launcher whether to lay out, reload or do nothing.
 * typed_number checks the text of an input box against a NumberRange, and number_refused_text
 * words the refusal.
 */
#include "appearance/display_settings.h"

#include <algorithm>

#include "core/numbers.h"

namespace korvane {

namespace keys = settings_keys;

GridFollowUp choose_icon_size(Options& options, SettingsFile& settings, int size, bool custom) {
    options.icon_size = held_icon_size(size);
    // A typed size ticks no menu item (0); a menu size ticks itself.
    options.ticked_icon_size = custom ? 0 : options.icon_size;
    settings.write(keys::icon_size, std::to_string(options.icon_size));
    // The largest size of the menu loads at once; an automatic arrangement then fits itself
    // at the next resize or wheel step.
    if (!custom && options.icon_size == default_icon_size) return GridFollowUp::reload;
    return GridFollowUp::relayout_then_reload;
}

GridFollowUp choose_columns(Options& options, SettingsFile& settings, int item, const std::string& text) {
    options.ticked_columns = item;
    // A column choice always ends both automatic arrangements, in the options and in both stored
    // keys.
    options.arrangement = Arrangement::fixed_columns;
    settings.write(keys::column_count, text);
    settings.write(keys::auto_horizontal, "F");
    settings.write(keys::auto_vertical, "F");
    return GridFollowUp::reload;
}

GridFollowUp toggle_auto_arrangement(Options& options, SettingsFile& settings, Arrangement arrangement) {
    const bool horizontal = arrangement == Arrangement::auto_horizontal;
    const char* key = horizontal ? keys::auto_horizontal : keys::auto_vertical;
    const char* other_key = horizontal ? keys::auto_vertical : keys::auto_horizontal;
    // Choosing the arrangement that is on turns it off, and only its own key changes.
    if (options.arrangement == arrangement) {
        // The automatic count of the moment stays until a column item is chosen or the
        // program starts again; no item moves now.
        options.arrangement = Arrangement::fixed_columns;
        settings.write(key, "F");
        return GridFollowUp::nothing;
    }
    options.arrangement = arrangement;
    // The column items lose their tick while an automatic arrangement is on.
    options.ticked_columns = 0;
    settings.write(key, "T");
    settings.write(other_key, "F");
    return GridFollowUp::relayout_then_repaint;
}

GridFollowUp choose_label_length(Options& options, SettingsFile& settings, const std::string& text) {
    options.label_length = to_int(text);
    settings.write(keys::label_length, text);
    return GridFollowUp::reload;
}

std::optional<int> typed_number(const std::string& text, NumberRange range) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return std::nullopt;
    const std::size_t last = text.find_last_not_of(" \t");
    long long n = 0;
    for (std::size_t i = first; i <= last; ++i) {
        const char ch = text[i];
        if (ch < '0' || ch > '9') return std::nullopt;
        n = n * 10 + (ch - '0');
        // n only grows, so the check inside the loop stops a long run of digits before it passes
        // high. With high at most the int range, n never exceeds high * 10 + 9.
        if (n > range.high) return std::nullopt; // also keeps a long text from overflowing
    }
    // Checked after the last digit: " 12 " against 16..512 gives 12, below 16, so it is refused.
    if (n < range.low) return std::nullopt;
    return static_cast<int>(n);
}

std::string number_refused_text(NumberRange range) {
    namespace t = display_text;
    return t::number_refused_prefix + std::to_string(range.low) + t::number_refused_between +
           std::to_string(range.high) + t::number_refused_suffix;
}

} // namespace korvane
