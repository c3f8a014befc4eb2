/*
 * Plain operations on the Catalogue: reading or writing a key of an item's section in the open
 * category file, finding an item by 1-based index, storing the user's choices, and recolouring the
 * tabs.
 */
#include "catalogue/catalogue.h"

#include <algorithm>

#include "catalogue/item_section.h"

namespace korvane {

std::string category_read(const CatalogueContext& c, const std::string& section, const std::string& key) {
    const std::string& path = c.catalogue.category_path;
    // With no category open the file is not read at all, and the key reads as empty.
    return path.empty() ? std::string() : profile_read(c.files, path, section, key);
}

bool category_write(CatalogueContext& c, const std::string& section, const std::string& key,
                    const std::string& value) {
    return write_item_keys(c.files, c.catalogue.category_path, section, {{key, value}});
}

const Item* item_at_index(const Catalogue& catalogue, int index) {
    // The index is 1-based: with three items, index 3 gives items[2], while 0, 4 or -1 give
    // nullptr.
    if (index < 1 || index > static_cast<int>(catalogue.items.size())) return nullptr;
    return &catalogue.items[static_cast<size_t>(index - 1)];
}

void choose_column_count(Catalogue& catalogue, int columns) {
    catalogue.column_count = columns;
}

void select_item(Catalogue& catalogue, int index) {
    catalogue.selected_item = index;
}

void set_swap_partner(Catalogue& catalogue, const std::string& name) {
    catalogue.drag_item_name = name;
}

void recolor_tabs(Catalogue& catalogue, Color back_color) {
    // Only the positions of the current tabs are recoloured.
    const size_t tabs = std::min(catalogue.tabs.size(), catalogue.tab_colors.size());
    for (size_t i = 0; i < tabs; ++i) {
        TabColors& colors = catalogue.tab_colors[i];
        // The selected position keeps both its colours, so the selection survives a change of
        // background.
        if (colors.back == selected_tab_back_color) continue;
        colors = {back_color, tab_text_color};
    }
}

} // namespace korvane
