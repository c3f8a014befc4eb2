#include "catalogue/categories.h"

#include <algorithm>
#include <vector>

#include "appearance/metrics.h"
#include "catalogue/category_order_form.h"
#include "catalogue/items.h"
#include "core/ini.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/text.h"
#include "settings/save_failure.h"

namespace korvane {

namespace {

namespace keys = settings_keys;
namespace say = category_text;

constexpr int tab_x = 2;

bool is_category_file(const CatalogueContext& c, const std::string& name) {
    std::string path = c.folder.dir() + name + category_file_extension;
    return c.files.exists(path) && !c.files.is_directory(path);
}

// A category name is used as part of a path, and "#@#@#" inside it would split it in two in
// the stored order.
bool is_usable_category_name(const std::string& name) {
    return is_plain_file_name(name) && text::find(name, category_order_separator) == -1;
}

bool has_ini_extension(const std::string& file_name) {
    return file_name.size() > 4 && text::equals_nocase(text::right(file_name, 4), category_file_extension);
}

// The order as stored, or the one the settings file last refused, which stands for it.
std::string held_order_text(const CatalogueContext& c) {
    const auto& unsaved = c.catalogue.unsaved_category_order;
    return unsaved ? *unsaved : c.settings.read(keys::category_order);
}

// The settings file is written only when the order changed (a start in an empty folder leaves
// it unwritten) or an order it refused before is still waiting to be stored.
bool store_order(CatalogueContext& c, const std::string& text) {
    auto& unsaved = c.catalogue.unsaved_category_order;
    if (!unsaved && text == c.settings.read(keys::category_order)) return true;
    if (!c.settings.write(keys::category_order, text)) {
        unsaved = text;
        return false;
    }
    unsaved.reset();
    return true;
}

void tell_not_saved(CatalogueContext& c, const std::string& what, const char* then) {
    c.boxes.message_box(save_failure_message(what, then));
}

// The tabs of one build: names in display order with the colours each entry asks for.
struct TabList {
    std::vector<std::string> names;
    std::vector<bool> selected;

    // Windows file names ignore case: "A" and "a" are one category and get one tab.
    bool has(const std::string& name) const {
        return std::any_of(names.begin(), names.end(),
                           [&name](const std::string& n) { return text::equals_nocase(n, name); });
    }
    void add(const std::string& name, bool select) {
        names.push_back(name);
        selected.push_back(select);
    }
};

TabList collect_tabs(const CatalogueContext& c, const std::string& name_to_select) {
    TabList tabs;
    for (const std::string& name : category_order(c))
        if (is_usable_category_name(name) && !tabs.has(name) && is_category_file(c, name))
            tabs.add(name, name == name_to_select);
    // Category files that the stored order does not name yet come after it, unselected; only
    // the very first build (no tab has colours yet) selects the last opened one among them,
    // so that a data folder without a stored order still opens on it.
    const bool first_build = c.catalogue.tab_colors.empty();
    for (const DirEntry& entry : c.files.list_directory(c.folder.dir())) {
        if (entry.is_directory || !has_ini_extension(entry.name)) continue;
        std::string name = category_name_of_file(entry.name);
        if (is_usable_category_name(name) && !tabs.has(name))
            tabs.add(name, first_build && name == name_to_select);
    }
    return tabs;
}

// Colours belong to tab positions and are never emptied: positions that already have colours
// keep them (so the selected position survives a rename, a delete or a reorder), and only
// positions beyond them take the colours of this build's entries.
// A position left without a tab (the last tab was deleted) loses its selection, so that a
// tab added there later does not come selected as well.
void extend_tab_colors(Catalogue& s, Color back_color, const TabList& tabs) {
    for (size_t i = s.tab_colors.size(); i < tabs.names.size(); ++i)
        s.tab_colors.push_back(tabs.selected[i] ? TabColors{selected_tab_back_color, selected_tab_text_color}
                                                : TabColors{back_color, tab_text_color});
    for (size_t i = tabs.names.size(); i < s.tab_colors.size(); ++i)
        s.tab_colors[i] = {back_color, tab_text_color};
}

// Opens the category file `file_name` of the data folder; `shown_name` names it in the
// message when it is missing.
void open_category_file(CatalogueContext& c, const std::string& file_name, const std::string& shown_name) {
    std::string path = c.folder.dir() + file_name;
    if (!is_plain_file_name(file_name) || !c.files.exists(path)) {
        c.boxes.message_box(say::load_failed_prefix + shown_name + say::load_failed_suffix);
        return;
    }
    auto& s = c.catalogue;
    s.current_category_file = file_name;
    s.current_category_name = category_name_of_file(file_name);
    s.category_path = c.folder.dir() + file_name;
    // The category shows first; the settings file's write (a flushed file) can wait for it.
    reload_items(c);
    c.settings.write(keys::last_opened, s.current_category_name);
}

// Nothing to work on without an open category.
bool require_open_category(CatalogueContext& c) {
    if (!c.catalogue.category_path.empty() && !selected_category_name(c.catalogue).empty()) return true;
    c.boxes.message_box(say::select_first);
    return false;
}

// A typed category name that could not be a file of the data folder is refused.
bool accept_typed_name(CatalogueContext& c, const std::string& name) {
    if (is_usable_category_name(name)) return true;
    c.boxes.message_box(say::bad_name);
    return false;
}

} // namespace

std::string join_category_order(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names)
        text += name + category_order_separator;
    return text;
}

std::vector<std::string> category_file_names(const Files& files, const std::string& dir) {
    std::vector<std::string> names;
    for (const DirEntry& entry : files.list_directory(dir))
        if (!entry.is_directory && has_ini_extension(entry.name)) names.push_back(entry.name);
    return names;
}

std::string category_name_of_file(const std::string& file_name) {
    return has_ini_extension(file_name) ? file_name.substr(0, file_name.size() - 4) : file_name;
}

std::vector<std::string> category_order(const CatalogueContext& c) {
    return text::split(held_order_text(c), category_order_separator);
}

bool store_category_order(CatalogueContext& c, const std::vector<std::string>& names) {
    return store_order(c, join_category_order(names));
}

int tab_column_width(int widest_name, const DisplayScale& scale) {
    return std::min(widest_name, scale.scaled(max_tab_name_width)) + scale.scaled(tab_name_padding);
}

namespace {

// The tabs of these names, one under another at the window's scale, in a column as wide as
// the widest name needs.
void place_tabs(CatalogueContext& c, const std::vector<std::string>& names) {
    auto& s = c.catalogue;
    const int width = tab_column_width(c.measure.widest_tab_text(names), c.scale);
    const int x = c.scale.scaled(tab_x), height = c.scale.scaled(tab_height);
    s.tabs.clear();
    for (size_t i = 0; i < names.size(); ++i)
        s.tabs.push_back({names[i], {x, clamp_to_int(static_cast<long long>(i) * height), width, height}});
    s.items_left = width;
}

} // namespace

void load_category_list(CatalogueContext& c, const std::string& name_to_select) {
    TabList tabs = collect_tabs(c, name_to_select);
    store_order(c, join_category_order(tabs.names));
    place_tabs(c, tabs.names);
    extend_tab_colors(c.catalogue, c.colors.back_color, tabs);
    open_category(c);
}

void rescale_catalogue(CatalogueContext& c) {
    auto& s = c.catalogue;
    std::vector<std::string> names;
    for (const Tab& tab : s.tabs)
        names.push_back(tab.name);
    place_tabs(c, names);
    for (Item& item : s.items)
        let_go_item_picture(item);
    layout_items(c);
    relayout_items(c); // the columns or rows that fit the window at the new scale
}

void open_category(CatalogueContext& c) {
    const auto& s = c.catalogue;
    for (size_t i = 0; i < s.tabs.size() && i < s.tab_colors.size(); ++i) {
        if (s.tab_colors[i].back != selected_tab_back_color) continue;
        std::string name = s.tabs[i].name; // the state changes while it opens
        open_category_file(c, name + category_file_extension, name + category_file_extension);
        return;
    }
}

void select_tab(CatalogueContext& c, int tab) {
    Catalogue& s = c.catalogue;
    const size_t n = std::min(s.tabs.size(), s.tab_colors.size());
    for (size_t k = 0; k < n; ++k)
        s.tab_colors[k] = {c.colors.back_color, tab_text_color};
    if (tab >= 1 && static_cast<size_t>(tab) <= n)
        s.tab_colors[static_cast<size_t>(tab - 1)] = {selected_tab_back_color, selected_tab_text_color};
    s.selected_tab = tab;
    if (tab >= 1 && static_cast<size_t>(tab) <= s.tabs.size())
        open_category_by_name(c, s.tabs[static_cast<size_t>(tab - 1)].name);
}

void open_category_by_name(CatalogueContext& c, const std::string& name) {
    c.catalogue.selected_item = -1;
    open_category_file(c, name + category_file_extension, name);
}

std::string selected_category_name(const Catalogue& s) {
    for (size_t i = 0; i < s.tabs.size() && i < s.tab_colors.size(); ++i)
        if (s.tab_colors[i].back == selected_tab_back_color) return s.tabs[i].name;
    return {};
}

void refresh_categories(CatalogueContext& c) {
    load_category_list(c, c.settings.read(keys::last_opened));
}

void new_category(CatalogueContext& c) {
    auto typed = c.boxes.input_box(say::new_category_prompt, say::input_title, "");
    if (!typed || typed->empty()) return;
    // A name typed as a file name ("y.ini") names the category "y".
    const std::string& name = *typed;
    size_t dot = name.rfind('.');
    bool typed_file_name = dot != std::string::npos && name.compare(dot + 1, std::string::npos, "ini") == 0;
    std::string category = typed_file_name ? name.substr(0, dot) : name;
    std::string file_name = typed_file_name ? name : name + category_file_extension;
    if (!accept_typed_name(c, name) || !accept_typed_name(c, category)) return;
    // The file that would be written is the one checked, so an existing category is never
    // replaced by an empty file.
    std::string path = c.folder.dir() + file_name;
    if (c.files.exists(path)) {
        c.boxes.message_box(say::file_exists);
        return;
    }
    if (!c.files.write_all(path, "")) {
        tell_not_saved(c, say::not_created_prefix + category + say::not_created_suffix,
                       say::not_created_then);
        return; // no file, no tab
    }
    load_category_list(c, category);
}

void rename_category(CatalogueContext& c) {
    if (!require_open_category(c)) return;
    const std::string old_name = selected_category_name(c.catalogue);
    auto typed = c.boxes.input_box(say::rename_prompt, say::input_title, old_name);
    if (!typed || typed->empty()) return;
    const std::string& new_name = *typed;
    if (!accept_typed_name(c, new_name)) return;
    if (!text::equals_nocase(new_name, old_name) && is_category_file(c, new_name)) {
        c.boxes.message_box(say::name_taken);
        return;
    }
    // The file is renamed first: when that fails, nothing has changed. A file already gone
    // needs no rename; the build that follows takes its tab away.
    const std::string old_path = c.folder.dir() + old_name + category_file_extension;
    if (new_name != old_name &&
        !c.files.rename(old_path, c.folder.dir() + new_name + category_file_extension) &&
        c.files.exists(old_path)) {
        tell_not_saved(c, say::not_renamed, say::not_renamed_then);
        return;
    }
    std::vector<std::string> order = category_order(c);
    auto entry = std::find_if(order.begin(), order.end(),
                              [&old_name](const std::string& n) { return text::equals_nocase(n, old_name); });
    if (entry != order.end()) *entry = new_name;
    // A refused order stands in memory (unsaved_category_order): the tab keeps its place.
    static_cast<void>(store_category_order(c, order));
    refresh_categories(c);
}

void delete_category(CatalogueContext& c) {
    if (!require_open_category(c)) return;
    std::string question = say::delete_question_prefix + selected_category_name(c.catalogue);
    if (c.boxes.message_box(question, Buttons::yes_no) != Answer::yes) return;

    auto& s = c.catalogue;
    // The icon files are read from the category file before it goes, and deleted only once it
    // has: a category file that cannot be deleted keeps its items whole.
    std::vector<std::string> icons;
    if (auto file = c.files.read_all(s.category_path)) {
        ini::IniDocument doc(*file);
        for (const std::string& section : doc.section_names())
            icons.push_back(doc.value(section, item_keys::icon_hash));
    }
    if (!c.files.remove_file(s.category_path) && c.files.exists(s.category_path)) {
        tell_not_saved(c, say::not_deleted, say::not_deleted_then);
        return;
    }
    // Only icon files of the data folder go; a missing one is no failure.
    for (const std::string& icon : icons)
        if (is_plain_file_name(icon)) c.files.remove_file(c.folder.dir() + icon);
    s.current_category_file.clear();
    s.current_category_name.clear();
    s.category_path.clear();
    refresh_categories(c);
    c.repaint.repaint(no_selection);
}

void order_categories(CatalogueContext& c) {
    bool refused = false;
    Form form = open_category_order_form(c, refused);
    c.forms.show_modal(form); // the tabs are rebuilt as it closes
    // Said once for the whole window, however many moves the settings file refused.
    if (refused) tell_not_saved(c, category_order_form::unsaved, category_order_form::unsaved_then);
}

} // namespace korvane
