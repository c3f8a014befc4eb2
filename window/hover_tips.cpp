#include "window/hover_tips.h"

#include "appearance/metrics.h"
#include "window/layout.h"
#include "window/pointer.h"

namespace korvane {

namespace {

bool point_in_zone(int x, int y, const Zone& z) {
    return point_in_rect(x, y, 1, 1, z.x, z.y, z.reach_x, z.reach_y) == 1;
}

void hide_shown_tip(WindowContext& c) {
    HoverTip& t = c.pointer.tip;
    t.delay.stop();
    if (!t.shown) return;
    t.shown = false;
    c.tip.hide_tip();
}

// The half second is over: the tip of what lies under the pointer now (the grid may have
// changed meanwhile) shows, unless a box is up or the window is out of sight.
void show_tip_now(WindowContext& c) {
    HoverTip& t = c.pointer.tip;
    t.delay.stop();
    if (t.put_away || c.docking.dialog_active || !c.window.is_visible()) return;
    const TipPlace place = tip_place_at(c, t.x, t.y);
    t.subject = place.subject;
    t.index = place.index;
    const std::string text = tip_text_of(c, place);
    if (text.empty()) return;
    c.tip.show_tip(text, {t.x, t.y});
    t.shown = true;
}

} // namespace

TipPlace tip_place_at(const WindowContext& c, int x, int y) {
    if (y <= top_bar_bottom(c.scale)) return {};
    const Catalogue& s = c.catalogue;
    if (x < tab_column_right(c.scale, s)) {
        for (std::size_t i = 0; i < s.tabs.size(); ++i)
            if (point_in_zone(x, y, tab_click_zone(c.scale, s.tabs[i])))
                return {TipSubject::tab, static_cast<int>(i) + 1};
        return {};
    }
    if (int item = item_at(c, x, y); item != -1) return {TipSubject::item, item};
    return {};
}

std::string tip_text_of(const WindowContext& c, TipPlace place) {
    if (place.subject == TipSubject::item) {
        const Item* item = item_at_index(shown_grid(c), place.index);
        if (!item) return {};
        std::string text = item->target.empty() ? item->name : item->name + "\n" + item->target;
        if (item->target_unreachable) text += std::string("\n") + tip_text::unreachable;
        return text;
    }
    if (place.subject == TipSubject::tab) {
        const auto& tabs = c.catalogue.tabs;
        if (place.index < 1 || place.index > static_cast<int>(tabs.size())) return {};
        const int count = c.catalogue_ops.category_item_count(place.index);
        return tabs[static_cast<std::size_t>(place.index - 1)].name + "\n" + std::to_string(count) +
               tip_text::item_count_suffix;
    }
    return {};
}

void follow_pointer_for_tip(WindowContext& c, int x, int y) {
    HoverTip& t = c.pointer.tip;
    t.x = x;
    t.y = y;
    // A button held while the pointer moves is a drag (of the window, an item, a selection).
    if (c.system.pointer_button_held()) {
        put_tip_away(c);
        return;
    }
    const TipPlace place = tip_place_at(c, x, y);
    if (place == TipPlace{t.subject, t.index}) return; // the half second runs on, or the tip stays
    hide_shown_tip(c);
    t.subject = place.subject;
    t.index = place.index;
    t.put_away = false;
    if (place.subject == TipSubject::none) return;
    t.delay.attach(c.timers);
    t.delay.start(tip_delay_ms, [&c] { show_tip_now(c); });
}

void put_tip_away(WindowContext& c) {
    hide_shown_tip(c);
    c.pointer.tip.put_away = true;
}

void forget_tip(WindowContext& c) {
    hide_shown_tip(c);
    HoverTip& t = c.pointer.tip;
    t.subject = TipSubject::none;
    t.index = -1;
    t.put_away = false;
}

} // namespace korvane
