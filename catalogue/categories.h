#pragma once
// Categories: one category file per tab, their order, and the commands of the "类别" menu.
#include <string>

#include "platform/canvas.h"

namespace korvane {

class Launcher;

inline constexpr const char* category_order_separator = "#@#@#";
inline constexpr const char* category_file_extension = ".ini";
inline constexpr Color selected_tab_back_color = 0xFFFFFF;
inline constexpr Color selected_tab_text_color = 0xFF8800;
inline constexpr Color tab_text_color = 0xFFFFFF;
inline constexpr int tab_height = 20;

namespace category_text {
inline constexpr const char* load_failed_prefix = "载入配置文件失败 ";
inline constexpr const char* load_failed_suffix = " 文件不存在！";
inline constexpr const char* input_title = "输入项目";
inline constexpr const char* new_category_prompt = "新建类别名称：";
inline constexpr const char* rename_prompt = "类别名称：";
inline constexpr const char* file_exists = "文件已经存在，无法创建！";
inline constexpr const char* select_first = "请先选中一个类别！";
inline constexpr const char* delete_question_prefix = "真的要删除麽？ ";
// A typed name that cannot be a file name in the data folder.
inline constexpr const char* bad_name = "类别名称不能包含 \\ / : * ? \" < > | 等字符，也不能是系统保留名称！";
// A rename onto the name of another category, which would leave two tabs of one name.
inline constexpr const char* name_taken = "类别已经存在，无法改名！";
} // namespace category_text

// The category name of a category file name: the name without its ".ini" ending.
std::string category_name_of_file(const std::string& file_name);

void load_category_list(Launcher& app, const std::string& name_to_select);
void open_category(Launcher& app);
void open_category_by_name(Launcher& app, const std::string& name);
std::string selected_category_name(const Launcher& app);
void refresh_categories(Launcher& app);

void new_category(Launcher& app);
void rename_category(Launcher& app);
void delete_category(Launcher& app);
void order_categories(Launcher& app);

} // namespace korvane
