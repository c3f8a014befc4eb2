#pragma once
// The one process-wide record of the launcher, owned by the user-interface thread.
// Arrays are 0-based here; the launcher's indices (selected_item, selected_tab, ...) are
// 1-based, so entry k of an index lives at [k - 1]; values below 1 mean "none".
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/interval_timer.h"
#include "platform/canvas.h"

namespace korvane {

using ItemCell = Rect;  // x, y, width, height before scrolling and the items-area offset

struct CategoryTab {
    Rect cell;
    Color back_color = 0;
    Color text_color = 0;
    std::string name;
};

inline constexpr const char* default_window_title = "Korvane V3.5";
inline constexpr int default_icon_size = 64;
inline constexpr int default_label_length = 16;
inline constexpr Color default_back_color = 13796652;  // 0xD2852C

struct LauncherState {
    // Paths and open category
    std::string data_dir;       // run directory + "\data\"
    std::string settings_path;  // run directory + "\data\data.s"
    std::string category_path;
    std::string current_category_file;
    std::string current_category_name;
    std::string reminder_path;  // run directory + "\data\timedata.s"
    std::string preview_directory;

    // Display settings
    int icon_size = 0;
    int label_length = 0;
    int column_count = 0;
    int row_count = 0;
    Color back_color = 0;
    Color top_bar_color = 0;
    Color label_color = 0;
    std::string window_title;

    // Category tabs (tab_back_colors and tab_text_colors are never emptied)
    std::vector<Rect> tab_cells;
    std::vector<Color> tab_back_colors;
    std::vector<Color> tab_text_colors;
    std::vector<std::string> tab_files;
    int selected_tab = 0;
    int items_left = 0;
    std::string category_order_text;
    std::vector<std::string> category_order;

    // Items of the selected category
    std::vector<std::string> item_names;
    std::vector<ItemCell> item_cells;
    std::vector<int> item_target_exists;
    std::vector<std::shared_ptr<Image>> item_images;
    int selected_item = 0;
    int hover_item = 0;
    std::string drag_item_name;
    int swap_hint_on = 0;
    int scroll_offset = 0;
    int last_scroll_offset = 0;

    // Icon cache: lower-cased file names and their whole contents, at the same index
    std::vector<std::string> icon_cache_names;
    std::vector<std::string> icon_cache_bytes;
    // Where each name first stands in icon_cache_names, so a lookup need not walk the list.
    std::unordered_map<std::string, size_t> icon_cache_index;
    // Pictures decoded from cached icon files, by lower-cased file name and icon size. Like
    // the bytes they come from, they live as long as the process: reopening a category
    // decodes nothing.
    std::unordered_map<std::string, std::shared_ptr<Image>> icon_images;

    // Drawing surfaces and painting
    std::unique_ptr<Canvas> back_canvas;
    std::unique_ptr<Canvas> scratch_canvas;
    int painting = 0;
    int loading = 0;
    int repair_reloads = 0;             // reloads running because an icon was made again
    std::uint32_t drop_progress_shown_ms = 0;  // when a long drop last showed the items
    int hover_button = 0;
    int background_on = 0;
    std::shared_ptr<Image> background_image;
    std::string background_bytes;
    int background_width = 0, background_height = 0;
    std::string saved_bytes;
    int saved_width = 0, saved_height = 0;
    int background_cache_tab = 0;

    // Window, pointer and docking
    std::uintptr_t drag_window = 0;
    int pointer_x = 0, pointer_y = 0;
    int resize_edge = 0;
    int resizing = 0;
    int size_change_count = 0;
    int geometry_change_count = 0;
    int window_shown = 0;
    int dialog_active = 0;
    int hotkey_registered = 0;
    int hotkey_shown = 0;
    int pointer_visited = 0;
    int hide_countdown_on = 0;
    int poll_ticks = 0;
    IntervalTimer poll_timer;
    int saved_window_width = 0, saved_window_height = 0;

    // System integration and reminders
    IntervalTimer reminder_timer;
    std::vector<std::string> reminder_patterns;
    std::vector<std::string> reminder_weekdays;
    std::vector<std::string> reminder_messages;
    int last_checked_minute = 0;
    int reminder_sound = 0;
    std::uintptr_t gdiplus_token = 0;
};

}  // namespace korvane
