#pragma once
// The "显示" menu's choices: the icon size, the number of columns, the two automatic
// arrangements and the label length. Each choice changes the options and the menu's ticks,
// stores its keys at once, and says what the grid needs next; the launcher lays the items
// out or loads them again as told.
#include <optional>
#include <string>

#include "settings/options.h"
#include "settings/settings_file.h"

namespace korvane {

// The prompts of the three input boxes of the menu.
namespace display_text {
inline constexpr const char* icon_size_prompt = "设置图标大小：";
inline constexpr const char* icon_size_title = "设置图标大小";
inline constexpr const char* icon_size_initial = "128";
inline constexpr const char* columns_prompt = "请输入横向显示列数：";
inline constexpr const char* columns_title = "设置列数";
inline constexpr const char* columns_initial = "1";
inline constexpr const char* label_length_prompt = "设置项目显示长度：";
inline constexpr const char* label_length_title = "设置项目显示长度";
// A typed text that is no whole number in the box's range: the range stands between them.
inline constexpr const char* number_refused_prefix = "请输入 ";
inline constexpr const char* number_refused_between = " 到 ";
inline constexpr const char* number_refused_suffix = " 之间的整数。";
} // namespace display_text

// The whole numbers each of the three boxes takes.
struct NumberRange {
    int low = 0, high = 0;
};
inline constexpr NumberRange icon_size_range{16, max_icon_size};
inline constexpr NumberRange column_count_range{1, 100};
inline constexpr NumberRange label_length_range{1, 255};

// The number typed: decimal digits only, blanks around them allowed, within the range; nothing
// for any other text (the box's old value stays).
std::optional<int> typed_number(const std::string& text, NumberRange range);
// "请输入 16 到 512 之间的整数。"
std::string number_refused_text(NumberRange range);

// What the grid needs after a choice.
enum class GridFollowUp {
    nothing,
    reload,                // load the open category again
    relayout_then_reload,  // fit the automatic arrangement to the new cells, then load again
    relayout_then_repaint, // fit the automatic arrangement to the window and paint
};

// One of the five sizes of the menu, or (custom) a size the user typed (typed_number). The
// size is held within 0..max_icon_size and stored as the number used.
GridFollowUp choose_icon_size(Options& options, SettingsFile& settings, int size, bool custom);

// One of the four column items (1..4), or custom_columns_ticked for a count typed by the user
// (typed_number). The text is stored as given and read as atoi reads it; the automatic
// arrangements go off.
GridFollowUp choose_columns(Options& options, SettingsFile& settings, int item, const std::string& text);

// "自动横排" / "自动竖排": off when it is on (nothing moves until the next layout), otherwise on
// with the other one and the column items off.
GridFollowUp toggle_auto_arrangement(Options& options, SettingsFile& settings, Arrangement arrangement);

// The label length typed (typed_number), stored as given, read as atoi reads it.
GridFollowUp choose_label_length(Options& options, SettingsFile& settings, const std::string& text);

} // namespace korvane
