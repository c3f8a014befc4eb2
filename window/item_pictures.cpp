#include "window/item_pictures.h"

#include "catalogue/items.h"
#include "window/layout.h"
#include "window/painting.h"

namespace korvane {

namespace {

bool in_sight(const WindowContext& w, const Rect& surface, std::size_t index) {
    return item_in_sight(w.catalogue.catalogue, w.pointer, w.options.vertical(), w.options.icon_size,
                         static_cast<int>(index) + 1, surface.width, surface.height);
}

bool any_pending(const Catalogue& catalogue) {
    for (const Item& item : catalogue.items)
        if (item.look_pending) return true;
    return false;
}

// Decodes up to `budget` pictures of items in sight; true when none in sight is left without.
bool decode_in_sight(WindowContext& w, std::size_t budget) {
    std::vector<Item>& items = w.catalogue.catalogue.items;
    const Rect surface = w.surface.surface_bounds();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!items[i].look_pending || !in_sight(w, surface, i)) continue;
        if (budget == 0) return false;
        complete_item_look(w.catalogue, i);
        --budget;
    }
    return true;
}

void arrange_round(WindowContext& w) {
    if (w.painter.picture_round_due || !any_pending(w.catalogue.catalogue)) return;
    w.painter.picture_round_due = true;
    w.timers.run_after(picture_round_delay_ms, [&w] { decode_picture_round(w); });
}

} // namespace

bool decode_pictures_in_sight(WindowContext& w) {
    const bool all_in_sight = decode_in_sight(w, pictures_before_a_frame);
    arrange_round(w);
    return all_in_sight;
}

void decode_picture_round(WindowContext& w) {
    w.painter.picture_round_due = false;
    // A load or a frame under way (a message dispatched in the middle of one) comes first.
    if (w.gate.loading || w.gate.painting) {
        arrange_round(w);
        return;
    }
    std::vector<Item>& items = w.catalogue.catalogue.items;
    std::size_t budget = pictures_per_round;
    bool sight_changed = false;
    const Rect surface = w.surface.surface_bounds();
    for (std::size_t i = 0; i < items.size() && budget > 0; ++i) {
        if (!items[i].look_pending || !in_sight(w, surface, i)) continue;
        complete_item_look(w.catalogue, i);
        sight_changed = true;
        --budget;
    }
    for (std::size_t i = 0; i < items.size() && budget > 0; ++i)
        if (complete_item_look(w.catalogue, i)) --budget;
    if (sight_changed) paint_launcher(w, w.catalogue.catalogue.selected_item);
    arrange_round(w);
}

} // namespace korvane
