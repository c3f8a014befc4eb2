/*
 * Reorders and moves items by editing the category file's text. Each section is cut out as a unit
 * (its header through its icon-hash line, from item_section_unit), removed everywhere with
 * replace_all and pasted at its new place. The in-file rewrites report an Outcome.
 * change_category_file reads the file, runs one rewrite, refuses any rewrite that changed the
 * text's length, writes the text whole and reloads the items whatever happened. Moving to another
 * category works on two files and writes the destination first.
 */
#include "catalogue/item_order.h"

#include <functional>
#include <optional>
#include <vector>

#include "catalogue/categories.h"
#include "catalogue/category_text.h"
#include "catalogue/items.h"
#include "core/ini.h"
#include "core/text.h"
#include "platform/files.h"

namespace korvane {

namespace {

constexpr std::string_view quote_placeholder = "#引号";

// What a rewrite did to the file text: changed it, found nothing to change, or met a text
// it cannot safely cut into.
enum class Outcome { rewritten, unchanged, unexpected };
using Rewrite = std::function<Outcome(std::string& file)>;

int byte_length(std::string_view s) {
    return static_cast<int>(s.size());
}

// 1-based position of name among the file's sections, or 0.
int section_position(const std::vector<std::string>& names, const std::string& name) {
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i) + 1;
    return 0;
}

std::string without(const std::string& file, const std::string& unit) {
    return text::replace_all(file, unit, "");
}

Outcome move_up_in(std::string& file, const std::string& name) {
    const auto unit = item_section_unit(file, name);
    const std::vector<std::string> names = ini::section_names(file);
    const int i = section_position(names, name);
    if (!unit || i == 0) return Outcome::unexpected;
    if (i == 1) return Outcome::unchanged;
    // The second section goes to the very front of the text, ahead of the first header and
    // anything before it.
    if (i == 2) {
        file = *unit + without(file, *unit);
        return Outcome::rewritten;
    }
    // names is 0-based and i is 1-based, so names[i - 2] is the section just above. With A, B, C,
    // D and C at i = 3 that is B, and pasting C before B's unit gives A, C, B, D.
    const auto previous = item_section_unit(file, names[static_cast<size_t>(i - 2)]);
    if (!previous) return Outcome::unexpected;
    file = text::replace_all(without(file, *unit), *previous, *unit + *previous);
    return Outcome::rewritten;
}

Outcome move_down_in(std::string& file, const std::string& name) {
    const auto unit = item_section_unit(file, name);
    const std::vector<std::string> names = ini::section_names(file);
    const int i = section_position(names, name);
    const int n = static_cast<int>(names.size());
    if (!unit || i == 0) return Outcome::unexpected;
    if (i == n) return Outcome::unchanged;
    // The next-to-last section simply goes to the end of the text.
    if (i + 1 == n) {
        file = without(file, *unit) + *unit;
        return Outcome::rewritten;
    }
    // names[i] is the section just below. With A, B, C, D and B at i = 2 that is C, and pasting B
    // after C's unit gives A, C, B, D.
    const auto next = item_section_unit(file, names[static_cast<size_t>(i)]);
    if (!next) return Outcome::unexpected;
    file = text::replace_all(without(file, *unit), *next, *next + *unit);
    return Outcome::rewritten;
}

Outcome move_first_in(std::string& file, const std::string& name) {
    const auto unit = item_section_unit(file, name);
    if (!unit) return Outcome::unexpected;
    // The unit goes ahead of everything, including any text before the first header. An item that
    // already stands first is still reported as rewritten.
    file = *unit + without(file, *unit);
    return Outcome::rewritten;
}

Outcome move_last_in(std::string& file, const std::string& name) {
    const auto unit = item_section_unit(file, name);
    if (!unit) return Outcome::unexpected;
    file = without(file, *unit) + *unit;
    return Outcome::rewritten;
}

Outcome swap_in(std::string& file, const std::string& name, const std::string& partner) {
    // Swapping an item with itself leaves the file alone, so nothing is written.
    if (name == partner) return Outcome::unchanged;
    const auto a = item_section_unit(file, name);
    const auto b = item_section_unit(file, partner);
    // A marker already in the file would be turned into an item's text.
    if (!a || !b || text::find(file, item_order_text::swap_marker) >= 0) return Outcome::unexpected;
    // The swap takes three passes so that the second replacement does not catch text the first one
    // put in: a becomes the marker, b becomes a, and the marker becomes b.
    file = text::replace_all(file, *a, item_order_text::swap_marker);
    file = text::replace_all(file, *b, *a);
    file = text::replace_all(file, item_order_text::swap_marker, *b);
    return Outcome::rewritten;
}

Outcome move_before_in(std::string& file, const std::string& name, const std::string& before) {
    if (name == before) return Outcome::unchanged;
    const auto unit = item_section_unit(file, name);
    if (!unit) return Outcome::unexpected;
    std::string moved;
    if (before.empty()) {
        moved = without(file, *unit) + *unit;
    } else {
        const auto next = item_section_unit(file, before);
        if (!next) return Outcome::unexpected;
        moved = text::replace_all(without(file, *unit), *next, *unit + *next);
    }
    // An item dropped where it stands gives back the same text. With A, B, C, moving A before B
    // yields A, B, C again, so the outcome is unchanged and nothing is written.
    if (moved == file) return Outcome::unchanged;
    file = std::move(moved);
    return Outcome::rewritten;
}

bool has_item_named(const std::string& file, const std::string& name) {
    // The profile functions find sections without regard to case.
    for (const std::string& section : ini::section_names(file))
        if (text::equals_nocase(section, name)) return true;
    return false;
}

// Reads the category file, lets rewrite change its text and writes it back whole. A move only
// reorders units, so a text whose length changed met duplicate units and is not written.
void change_category_file(CatalogueContext& c, const Rewrite& rewrite) {
    std::optional<std::string> file = read_category_text(c);
    // The outcome starts as unexpected, so an unreadable file is reported in the same way as a
    // text the rewrite could not cut.
    Outcome outcome = Outcome::unexpected;
    if (file) {
        const size_t length_before = file->size();
        outcome = rewrite(*file);
        if (outcome == Outcome::rewritten && file->size() != length_before) outcome = Outcome::unexpected;
    }
    if (outcome == Outcome::unexpected)
        c.boxes.message_box(item_order_text::unexpected_form);
    else if (outcome == Outcome::rewritten && !c.files.write_all(c.catalogue.category_path, *file))
        c.boxes.message_box(item_order_text::write_failed);
    // The list is reloaded after every outcome, so it shows the file as it now stands.
    reload_items(c);
}

void move_selected(CatalogueContext& c, Outcome (*move)(std::string&, const std::string&)) {
    const auto name = selected_item_name(c);
    if (!name) {
        reload_items(c);
        return;
    }
    change_category_file(c, [&](std::string& file) { return move(file, *name); });
}

} // namespace

std::string text_between(std::string_view text, std::string_view opening, std::string_view closing) {
    const std::string open = text::replace_all(opening, quote_placeholder, "\"");
    const std::string close = text::replace_all(closing, quote_placeholder, "\"");
    const int start = text::find(text, open);
    if (start < 0) return "";
    // text::find gives 1-based positions. In "key=(val)" with "(" and ")", the opening is at 5 and
    // after_open is 6. The closing is then found from 6, at 9, and the 0-based substr(5, 3) is
    // "val".
    const int after_open = start + byte_length(open);
    const int end = text::find(text, close, after_open);
    if (end < 0) return "";
    return std::string(
        text.substr(static_cast<size_t>(after_open - 1), static_cast<size_t>(end - after_open)));
}

void move_item_up(CatalogueContext& c) {
    move_selected(c, move_up_in);
}
void move_item_down(CatalogueContext& c) {
    move_selected(c, move_down_in);
}
void move_item_first(CatalogueContext& c) {
    move_selected(c, move_first_in);
}
void move_item_last(CatalogueContext& c) {
    move_selected(c, move_last_in);
}

void move_item_before(CatalogueContext& c, const std::string& name, const std::string& before) {
    change_category_file(c, [&](std::string& file) { return move_before_in(file, name, before); });
    // This runs after the reload inside change_category_file, so items holds the new order.
    // selected_item becomes the item's 1-based place whatever the outcome, and the last item of
    // that name wins.
    Catalogue& s = c.catalogue;
    for (std::size_t i = 0; i < s.items.size(); ++i)
        if (s.items[i].name == name) s.selected_item = static_cast<int>(i) + 1;
}

void move_item_to_category(CatalogueContext& c, const std::string& name, const std::string& category) {
    const std::string from = c.catalogue.category_path;
    const std::string to = c.folder.dir() + category + category_file_extension;
    // With no open category, or with the target being the open file itself (compared without
    // regard to case), nothing happens and nothing is shown.
    if (from.empty() || text::equals_nocase(from, to)) return;
    const std::optional<std::string> source = read_category_text(c, from);
    const std::optional<std::string> destination = read_category_text(c, to);
    const auto unit = source ? item_section_unit(*source, name) : std::nullopt;
    if (!source || !destination || !unit) {
        c.boxes.message_box(item_order_text::unexpected_form);
        return;
    }
    // The name is matched without regard to case, as sections are when the file is read.
    if (has_item_named(*destination, name)) {
        c.boxes.message_box(name + item_order_text::name_conflict_suffix);
        return;
    }
    const std::string left = without(*source, *unit);
    // A unit found twice would take its twin along.
    if (left.size() + unit->size() != source->size()) {
        c.boxes.message_box(item_order_text::unexpected_form);
        return;
    }
    std::string joined = *destination;
    // A destination that does not end in "\r\n" gets one, so the unit's header starts a line of
    // its own. For example, "[X]\r\nk=1" becomes "[X]\r\nk=1\r\n" before the unit, and an empty
    // file takes the unit as it is.
    if (!joined.empty() && (joined.size() < 2 || joined.compare(joined.size() - 2, 2, "\r\n") != 0))
        joined += "\r\n";
    joined += *unit;
    // The item is written into its new category first: whatever fails after, it is never in
    // neither file.
    bool written = c.files.write_all(to, joined);
    if (written && !c.files.write_all(from, left)) {
        written = false;
        // Undone; should that be refused too, the item stands in both files.
        (void)c.files.write_all(to, *destination);
    }
    if (!written) c.boxes.message_box(item_order_text::write_failed);
    // The moved item has left the open category, so nothing stays selected.
    if (written) c.catalogue.selected_item = no_selection;
    reload_items(c);
}

void swap_items(CatalogueContext& c) {
    const auto name = selected_item_name(c);
    // drag_item_name is the last offered swap partner. With no partner, or with no selected item,
    // only the list is reloaded.
    const std::string partner = c.catalogue.drag_item_name;
    if (!name || partner.empty()) {
        reload_items(c);
        return;
    }
    change_category_file(c, [&](std::string& file) { return swap_in(file, *name, partner); });
}

} // namespace korvane
