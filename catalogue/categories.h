#pragma once
// Categories: one category file per tab, their order, and the commands of the "类别" menu.
#include <string>

#include "platform/canvas.h"

namespace korvane {

class Launcher;

inline constexpr const char* category_order_separator = "#@#@#";
inline constexpr Color selected_tab_back_color = 0xFFFFFF;
inline constexpr Color selected_tab_text_color = 0xFF8800;
inline constexpr Color tab_text_color = 0xFFFFFF;

void load_category_list(Launcher& app, const std::string& name_to_select);
void open_category(Launcher& app);
void open_category_by_name(Launcher& app, const std::string& name);
std::string selected_category_name(const Launcher& app);
void refresh_categories(Launcher& app);

void new_category(Launcher& app);
void rename_category(Launcher& app);
void delete_category(Launcher& app);
void order_categories(Launcher& app);

}  // namespace korvane
