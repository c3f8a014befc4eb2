#pragma once
// The fixed measures of the launcher's window, shared by the grid's arrangement, painting
// and hit testing. Each is a measure at 96 DPI; the layout and the catalogue scale it by the
// window's DisplayScale (display_scale.h) wherever it is used.
namespace korvane {

inline constexpr int top_bar_height = 26;    // items and tabs start below the top bar
inline constexpr int items_area_margin = 12; // the items area begins this far right of the tab column
inline constexpr int tab_height = 20;
// The tab column is as wide as its widest name and this padding, but a name counts as at most
// max_tab_name_width wide: a longer one is shortened with "…" when painted, so that a long
// category name never squeezes the grid.
inline constexpr int tab_name_padding = 8;
inline constexpr int max_tab_name_width = 96; // eight Chinese characters of the tabs' face

} // namespace korvane
