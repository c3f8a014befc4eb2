#include "window/item_pictures.h"

#include <algorithm>
#include <cstdlib>

#include "catalogue/items.h"
#include "window/frame.h"
#include "window/layout.h"
#include "window/painting.h"

namespace korvane {

namespace {

bool in_sight(const WindowContext& w, const Rect& surface, std::size_t index) {
    return item_in_sight(w.scale, shown_grid(w), w.pointer, w.options.vertical(), w.options.icon_size,
                         static_cast<int>(index) + 1, surface.width, surface.height);
}

// Positions [begin, end) of the shown grid's items.
struct Span {
    std::size_t begin = 0, end = 0;
    bool holds(std::size_t i) const { return i >= begin && i < end; }
};

int line_length(const WindowContext& w) {
    const Catalogue& grid = shown_grid(w);
    return std::max(w.options.vertical() ? grid.row_count : grid.column_count, 1);
}

// From the first item in sight to the last one (cells cut off at the right or the bottom of a
// narrow window leave gaps between them). With none in sight, where the grid is scrolled to.
// The search ends at the first line wholly past the surface: the lines after it are too.
Span sight_span(const WindowContext& w, const Rect& surface) {
    const Catalogue& grid = shown_grid(w);
    const bool vertical = w.options.vertical();
    const std::size_t count = grid.items.size();
    const std::size_t scrolled = static_cast<std::size_t>(std::abs(w.pointer.scroll_offset));
    const std::size_t first_drawn = std::min(count, scrolled * static_cast<std::size_t>(line_length(w)));
    Span sight{count, 0};
    for (std::size_t i = first_drawn; i < count; ++i) {
        int ox = 0, oy = 0;
        if (!item_origin(w.scale, grid, w.pointer, vertical, static_cast<int>(i) + 1, ox, oy)) continue;
        if (vertical ? ox >= surface.width : oy >= surface.height) break;
        if (!item_on_surface(w.scale, w.options.icon_size, ox, oy, surface.width, surface.height)) continue;
        sight.begin = std::min(sight.begin, i);
        sight.end = i + 1;
    }
    if (sight.end == 0) sight = {first_drawn, first_drawn};
    return sight;
}

// The sight widened by `screens` of items on each side (a screen being at least a line).
Span widened(const WindowContext& w, Span sight, std::size_t screens) {
    const Catalogue& grid = shown_grid(w);
    const std::size_t screen = std::max(sight.end - sight.begin, static_cast<std::size_t>(line_length(w)));
    const std::size_t reach = screens * screen;
    return {sight.begin > reach ? sight.begin - reach : 0, std::min(grid.items.size(), sight.end + reach)};
}

bool any_pending(const Catalogue& grid, Span span) {
    for (std::size_t i = span.begin; i < span.end; ++i)
        if (grid.items[i].look_pending) return true;
    return false;
}

// Decodes up to `budget` pictures of items in sight; returns how many it decoded.
std::size_t decode_in_sight(WindowContext& w, const Rect& surface, Span sight, std::size_t budget) {
    const std::vector<Item>& items = shown_grid(w).items;
    std::size_t decoded = 0;
    for (std::size_t i = sight.begin; i < sight.end && decoded < budget; ++i) {
        if (!items[i].look_pending || !in_sight(w, surface, i)) continue;
        shown_pictures(w).complete_look(i);
        ++decoded;
    }
    return decoded;
}

// Items beyond the pictures kept give theirs back; their look comes again when they near sight.
void let_go_distant_pictures(WindowContext& w, Span kept) {
    const std::vector<Item>& items = shown_grid(w).items;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (!kept.holds(i) && items[i].picture) shown_pictures(w).let_go_picture(i);
}

void arrange_round(WindowContext& w, Span made) {
    if (w.painter.picture_round_due || !any_pending(shown_grid(w), made)) return;
    w.painter.picture_round_due = true;
    w.timers.run_after(picture_round_delay_ms, [&w] { decode_picture_round(w); });
}

} // namespace

void decode_pictures_in_sight(WindowContext& w) {
    const Rect surface = w.surface.surface_bounds();
    const Span sight = sight_span(w, surface);
    decode_in_sight(w, surface, sight,
                    searching(w.search) ? pictures_before_a_search_frame : pictures_before_a_frame);
    let_go_distant_pictures(w, widened(w, sight, screens_of_pictures_made + 1));
    arrange_round(w, widened(w, sight, screens_of_pictures_made));
}

void decode_picture_round(WindowContext& w) {
    w.painter.picture_round_due = false;
    const Rect surface = w.surface.surface_bounds();
    const Span sight = sight_span(w, surface);
    const Span made = widened(w, sight, screens_of_pictures_made);
    // A load or a frame under way (a message dispatched in the middle of one) comes first.
    if (w.gate.loading || w.gate.painting) {
        arrange_round(w, made);
        return;
    }
    const std::size_t in_sight_decoded = decode_in_sight(w, surface, sight, pictures_per_round);
    std::size_t budget = pictures_per_round - in_sight_decoded;
    // Scrolling on is likelier than back: the items after sight come before those above it.
    for (std::size_t i = sight.begin; i < made.end && budget > 0; ++i)
        if (shown_pictures(w).complete_look(i)) --budget;
    for (std::size_t i = sight.begin; i > made.begin && budget > 0; --i)
        if (shown_pictures(w).complete_look(i - 1)) --budget;
    if (in_sight_decoded > 0) paint_launcher(w, w.catalogue.selected_item);
    arrange_round(w, made);
}

} // namespace korvane
