#pragma once
// The tip of what the pointer rests on: an item of the grid shown (its full name, and the
// target it starts) or a category tab (its full name and how many items it holds). The tip
// shows after the pointer stayed half a second over one item or tab, and goes when the pointer
// moves off it or leaves the surface, at a click, a drag, the wheel, a key, and when the
// window hides.
#include <string>

#include "window/window_room.h"

namespace korvane {

inline constexpr int tip_delay_ms = 500;

namespace tip_text {
// The second line of a tab's tip: the number of items, then this ("12 个项目").
inline constexpr const char* item_count_suffix = " 个项目";
// The last line of the tip of an item whose target could not be reached.
inline constexpr const char* unreachable = "暂时无法访问";
} // namespace tip_text

struct TipPlace {
    TipSubject subject = TipSubject::none;
    int index = -1; // 1-based: the item of the grid shown, or the tab
    bool operator==(const TipPlace& other) const { return subject == other.subject && index == other.index; }
    bool operator!=(const TipPlace& other) const { return !(*this == other); }
};

// What has a tip at the surface point: an item of the grid shown, a tab, or nothing (the top
// bar, the space between and beside the items, the tab column below the tabs).
TipPlace tip_place_at(const WindowContext& c, int x, int y);
// The tip's text for it: the lines separated by "\n"; "" when it has none.
std::string tip_text_of(const WindowContext& c, TipPlace place);

// The pointer moved on the surface (surface coordinates): onto a new item or tab the half
// second begins, off it the tip goes.
void follow_pointer_for_tip(WindowContext& c, int x, int y);
// A click, a drag, the wheel or a key: the tip goes (or does not come) and waits until the
// pointer rests on another item or tab.
void put_tip_away(WindowContext& c);
// The pointer left the surface, or the window hid: the tip goes, and the next item or tab the
// pointer reaches starts afresh.
void forget_tip(WindowContext& c);

} // namespace korvane
