#include "catalogue/categories.h"

#include "core/launcher.h"

namespace korvane {

void load_category_list(Launcher&, const std::string&) {}
void open_category(Launcher&) {}
void open_category_by_name(Launcher&, const std::string&) {}
std::string selected_category_name(const Launcher&) { return {}; }
void refresh_categories(Launcher&) {}
void new_category(Launcher&) {}
void rename_category(Launcher&) {}
void delete_category(Launcher&) {}
void order_categories(Launcher&) {}

}  // namespace korvane
