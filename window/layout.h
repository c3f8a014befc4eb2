#pragma once
// The window's computed geometry, shared by painting and the pointer's hit tests so both
// always agree on where the top-bar buttons and the items are.
namespace korvane {

class Launcher;

inline constexpr int top_bar_height = 26;     // items and tabs start below the top bar
inline constexpr int items_area_margin = 12;  // the items area begins this far right of items_left

// The top-bar buttons, numbered as hover_button holds them.
enum TopBarButton : int {
    no_button = -1,
    close_button = 1,
    hide_button = 2,
    settings_button = 3,
    display_button = 4,
    category_button = 5,
};

struct Corners {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// A top-bar button's painted highlight on a surface surface_width pixels wide; empty for a
// number that names no button.
Corners top_bar_button(int button, int surface_width);

// Whether the items run down the columns ("自动竖排" ticked) rather than along the rows.
bool vertical_arrangement(const Launcher& app);

// Where item i (1-based) is painted: false when its row or column is scrolled away,
// otherwise the origin (ox, oy) from which its frame, icon and label are placed.
bool item_origin(const Launcher& app, int i, int& ox, int& oy);

}  // namespace korvane
