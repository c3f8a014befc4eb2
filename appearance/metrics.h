#pragma once
// The fixed measures of the launcher's window, shared by the grid's arrangement, painting
// and hit testing.
namespace korvane {

inline constexpr int top_bar_height = 26;    // items and tabs start below the top bar
inline constexpr int items_area_margin = 12; // the items area begins this far right of the tab column
inline constexpr int tab_height = 20;

} // namespace korvane
