#include "window/item_pictures.h"

#include "catalogue/items.h"
#include "window/layout.h"
#include "window/painting.h"

namespace korvane {

namespace {

bool in_sight(const WindowContext& w, const Rect& surface, std::size_t index) {
    return item_in_sight(shown_grid(w), w.pointer, w.options.vertical(), w.options.icon_size,
                         static_cast<int>(index) + 1, surface.width, surface.height);
}

bool any_pending(const Catalogue& catalogue) {
    for (const Item& item : catalogue.items)
        if (item.look_pending) return true;
    return false;
}

// Decodes up to `budget` pictures of items in sight; returns how many it decoded.
std::size_t decode_in_sight(WindowContext& w, std::size_t budget) {
    std::vector<Item>& items = shown_grid(w).items;
    const Rect surface = w.surface.surface_bounds();
    std::size_t decoded = 0;
    for (std::size_t i = 0; i < items.size() && decoded < budget; ++i) {
        if (!items[i].look_pending || !in_sight(w, surface, i)) continue;
        complete_look(w.catalogue, items[i]);
        ++decoded;
    }
    return decoded;
}

void arrange_round(WindowContext& w) {
    if (w.painter.picture_round_due || !any_pending(shown_grid(w))) return;
    w.painter.picture_round_due = true;
    w.timers.run_after(picture_round_delay_ms, [&w] { decode_picture_round(w); });
}

} // namespace

void decode_pictures_in_sight(WindowContext& w) {
    decode_in_sight(w, searching(w.search) ? pictures_before_a_search_frame : pictures_before_a_frame);
    arrange_round(w);
}

void decode_picture_round(WindowContext& w) {
    w.painter.picture_round_due = false;
    // A load or a frame under way (a message dispatched in the middle of one) comes first.
    if (w.gate.loading || w.gate.painting) {
        arrange_round(w);
        return;
    }
    const std::size_t in_sight_decoded = decode_in_sight(w, pictures_per_round);
    std::size_t budget = pictures_per_round - in_sight_decoded;
    std::vector<Item>& items = shown_grid(w).items;
    for (std::size_t i = 0; i < items.size() && budget > 0; ++i)
        if (complete_look(w.catalogue, items[i])) --budget;
    if (in_sight_decoded > 0) paint_launcher(w, w.catalogue.catalogue.selected_item);
    arrange_round(w);
}

} // namespace korvane
