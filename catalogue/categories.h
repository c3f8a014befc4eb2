#pragma once
// Categories: one category file per tab, their order, and the commands of the "类别" menu.
#include <string>
#include <vector>

#include "catalogue/catalogue.h"

namespace korvane {

inline constexpr const char* category_order_separator = "#@#@#";
inline constexpr const char* category_file_extension = ".ini";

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
// A change the data folder refused (save_failure_message): what was not done, then what the
// user sees of it. A new category's name stands between the prefix and the suffix.
inline constexpr const char* not_created_prefix = "类别“";
inline constexpr const char* not_created_suffix = "”没有建立";
inline constexpr const char* not_created_then = "没有新增标签，原有的类别不受影响。";
inline constexpr const char* not_renamed = "类别没有改名";
inline constexpr const char* not_renamed_then = "标签仍是原来的名字，类别里的项目不受影响。";
inline constexpr const char* not_deleted = "类别没有删除";
inline constexpr const char* not_deleted_then = "类别和其中的项目都还在。";
} // namespace category_text

// The stored order of the categories: every name followed by "#@#@#".
std::string join_category_order(const std::vector<std::string>& names);

// The names of the category files in the data folder (`dir` with its trailing "\"), in the
// order the system lists them; what else the folder holds is not among them.
std::vector<std::string> category_file_names(const Files& files, const std::string& dir);

// The category name of a category file name: the name without its ".ini" ending.
std::string category_name_of_file(const std::string& file_name);

// The order of the categories as the launcher holds it: the stored one, or the one last set
// while the settings file refused it.
std::vector<std::string> category_order(const CatalogueContext& c);
// Stores the order; false when the settings file refused it, and the order then stands in
// memory until a later write of the order succeeds.
[[nodiscard]] bool store_category_order(CatalogueContext& c, const std::vector<std::string>& names);

// The tab column's width (items_left) for the widest name, all in the window's pixels: the
// name, at most max_tab_name_width, and the padding, both scaled.
int tab_column_width(int widest_name, const DisplayScale& scale);

void load_category_list(CatalogueContext& c, const std::string& name_to_select);
void open_category(CatalogueContext& c);
void open_category_by_name(CatalogueContext& c, const std::string& name);
// Selects the tab at a 1-based position: it is painted selected, the others unselected, and
// its category opens.
void select_tab(CatalogueContext& c, int tab);
std::string selected_category_name(const Catalogue& catalogue);
void refresh_categories(CatalogueContext& c);
// The window's scale changed: the tab column is measured again with the fonts of the new DPI
// and the items laid out in cells of the new size. Their pictures are given back, to be decoded
// at the new size as they come into sight; nothing is read from the disk but the open category.
void rescale_catalogue(CatalogueContext& c);

void new_category(CatalogueContext& c);
void rename_category(CatalogueContext& c);
void delete_category(CatalogueContext& c);
void order_categories(CatalogueContext& c);

} // namespace korvane
