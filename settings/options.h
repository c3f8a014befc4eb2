#pragma once
// What the user chose in the "设置" and "显示" menus, as the logic reads it. The menus show
// these choices; the stored settings are read into them at start.
#include "settings/settings_file.h"

namespace korvane {

inline constexpr int default_icon_size = 64;
inline constexpr int default_label_length = 16;
// Icons are never drawn larger: a larger size would make every picture of the grid a bitmap
// of its own of that size.
inline constexpr int max_icon_size = 512;
// An icon size as the launcher uses it: within 0..max_icon_size.
int held_icon_size(int size);
// The "自定义列数" item as the ticked column item.
inline constexpr int custom_columns_ticked = 5;

// How the items fill the grid: along rows with a stored number of columns, or one of the
// two automatic arrangements that follow the window's size.
enum class Arrangement { fixed_columns, auto_horizontal, auto_vertical };

struct Options {
    bool sound_off = false;         // "关闭声音"
    bool hide_on_close = false;     // "关闭窗口时隐藏"
    bool auto_hide = false;         // "自动后台隐藏（30秒）"
    bool hotkey_at_pointer = false; // "热键呼出在鼠标位置"
    Arrangement arrangement = Arrangement::fixed_columns;
    int icon_size = default_icon_size;
    int label_length = default_label_length;
    // The "显示" menu's ticks as the commands and the start left them: the size item (64, 48,
    // 32, 28 or 20; 0: none, a custom size) and the column item (1..4, custom_columns_ticked;
    // 0: none, as after an automatic arrangement).
    int ticked_icon_size = default_icon_size;
    int ticked_columns = 2;

    // Whether the items run down the columns rather than along the rows.
    bool vertical() const { return arrangement == Arrangement::auto_vertical; }
};

// The options of the "设置" menu that a click switches on and off.
enum class Toggle { sound_off, hide_on_close, auto_hide, hotkey_at_pointer };

// Switches the option and stores it at once under its key: "T" when it is now on, "F" when
// it is off.
void toggle_option(Options& options, SettingsFile& settings, Toggle toggle);

// Reads every option from the settings file. A flag stored as neither "T" nor "F" keeps its
// value; an icon size that is not stored keeps the default.
void load_options(const SettingsFile& settings, Options& options);

// "横向图标列数" as stored; below 1: none stored. The grid keeps its columns itself
// (Catalogue::column_count), which an automatic arrangement changes.
int stored_column_count(const SettingsFile& settings);

} // namespace korvane
