#pragma once
// The window "排列类别序列": the categories in their stored order in a list, and four buttons
// that move the chosen one. Every move is written to the stored order at once.
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "platform/forms.h"

namespace korvane {

namespace category_order_form {
inline constexpr const char* title = "排列类别序列";
inline constexpr const char* list = "列表框1";
inline constexpr const char* heading = "类别项目";
inline constexpr const char* up = "上移";
inline constexpr const char* down = "下移";
inline constexpr const char* first = "移动首位";
inline constexpr const char* last = "移动末尾";
inline constexpr int width = 232, height = 285;
// The moves the settings file refused (save_failure_message), said once as the window closes.
inline constexpr const char* unsaved = "类别顺序没有写入文件 data.s";
inline constexpr const char* unsaved_then = "新的顺序在程序运行期间照常有效，下次保存成功时一并写入。";
} // namespace category_order_form

// The four moves on a list of names. `selection` is the chosen row (0-based, -1 none); the
// result is the row to choose afterwards. Moves that cannot go further change nothing.
enum class CategoryMove { up, down, first, last };
int move_category(std::vector<std::string>& order, int selection, CategoryMove move);

// The window's controls, without contents or handlers.
Form make_category_order_form();
// The window as it opens: the order in the list, a handler on each button, and the tabs
// rebuilt when it closes. `refused` is set when the settings file refuses a move; it must
// outlive the form.
Form open_category_order_form(CatalogueContext& c, bool& refused);

} // namespace korvane
