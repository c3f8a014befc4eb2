#include "catalogue/categories.h"

#include <algorithm>
#include <vector>

#include "catalogue/category_order_form.h"
#include "catalogue/items.h"
#include "core/ini.h"
#include "core/launcher.h"
#include "core/paths.h"
#include "core/settings_store.h"
#include "core/text.h"
#include "window/docking.h"
#include "window/painting.h"

namespace korvane {

namespace {

namespace keys = settings_keys;
namespace say = category_text;

// Tab names are measured in the face the tabs are painted in; the canvas then goes back to
// the face the rest of the launcher measures with.
constexpr const char* tab_font_face = "微软雅黑";
constexpr const char* plain_font_face = "宋体";
constexpr int tab_padding = 8;
constexpr int tab_x = 2;

std::string data_folder(const Launcher& app) {
    return app.host.system.run_directory() + "\\data\\";
}

bool is_category_file(const Launcher& app, const std::string& name) {
    std::string path = app.state.data_dir + name + category_file_extension;
    return app.host.files.exists(path) && !app.host.files.is_directory(path);
}

// A category name is used as part of a path, and "#@#@#" inside it would split it in two in
// the stored order.
bool is_usable_category_name(const std::string& name) {
    return is_plain_file_name(name) && text::find(name, category_order_separator) == -1;
}

bool has_ini_extension(const std::string& file_name) {
    return file_name.size() > 4 && text::equals_nocase(text::right(file_name, 4), category_file_extension);
}

std::string stored_order_text(const Launcher& app) {
    return settings_read(app, keys::category_section, keys::category_order);
}

std::vector<std::string> stored_order(const Launcher& app) {
    return text::split(stored_order_text(app), category_order_separator);
}

// The settings file is written only when something changed: a start in an empty folder
// leaves it unwritten.
void store_order(Launcher& app, const std::string& text) {
    if (text != stored_order_text(app))
        settings_write(app, keys::category_section, keys::category_order, text);
}

std::string order_text(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names)
        text += name + category_order_separator;
    return text;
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

TabList collect_tabs(const Launcher& app, const std::string& name_to_select) {
    TabList tabs;
    for (const std::string& name : stored_order(app))
        if (is_usable_category_name(name) && !tabs.has(name) && is_category_file(app, name))
            tabs.add(name, name == name_to_select);
    // Category files that the stored order does not name yet come after it, unselected; only
    // the very first build (no tab has colours yet) selects the last opened one among them,
    // so that a data folder without a stored order still opens on it.
    const bool first_build = app.state.tab_back_colors.empty();
    for (const DirEntry& entry : app.host.files.list_directory(app.state.data_dir)) {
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
void extend_tab_colors(LauncherState& s, const TabList& tabs) {
    for (size_t i = s.tab_back_colors.size(); i < tabs.names.size(); ++i)
        s.tab_back_colors.push_back(tabs.selected[i] ? selected_tab_back_color : s.back_color);
    for (size_t i = s.tab_text_colors.size(); i < tabs.names.size(); ++i)
        s.tab_text_colors.push_back(tabs.selected[i] ? selected_tab_text_color : tab_text_color);
}

int widest_tab_text(Launcher& app, const std::vector<std::string>& names) {
    Canvas* canvas = app.state.back_canvas.get();
    if (!canvas) return 0;
    canvas->set_font_face(tab_font_face);
    int widest = 0;
    for (const std::string& name : names)
        widest = std::max(widest, canvas->text_width(name));
    canvas->set_font_face(plain_font_face);
    return widest;
}

// Opens the category file `file_name` of the data folder; `shown_name` names it in the
// message when it is missing.
void open_category_file(Launcher& app, const std::string& file_name, const std::string& shown_name) {
    std::string path = data_folder(app) + file_name;
    if (!is_plain_file_name(file_name) || !app.host.files.exists(path)) {
        modal_message_box(app, say::load_failed_prefix + shown_name + say::load_failed_suffix);
        return;
    }
    LauncherState& s = app.state;
    s.current_category_file = file_name;
    s.current_category_name = category_name_of_file(file_name);
    s.data_dir = data_folder(app);
    s.category_path = s.data_dir + file_name;
    settings_write(app, keys::category_section, keys::last_opened, s.current_category_name);
    reload_items(app);
}

// Nothing to work on without an open category.
bool require_open_category(Launcher& app) {
    if (!app.state.category_path.empty() && !selected_category_name(app).empty()) return true;
    modal_message_box(app, say::select_first);
    return false;
}

// A typed category name that could not be a file of the data folder is refused.
bool accept_typed_name(Launcher& app, const std::string& name) {
    if (is_usable_category_name(name)) return true;
    modal_message_box(app, say::bad_name);
    return false;
}

} // namespace

std::string category_name_of_file(const std::string& file_name) {
    return has_ini_extension(file_name) ? file_name.substr(0, file_name.size() - 4) : file_name;
}

void load_category_list(Launcher& app, const std::string& name_to_select) {
    LauncherState& s = app.state;
    TabList tabs = collect_tabs(app, name_to_select);
    store_order(app, order_text(tabs.names));

    const int width = widest_tab_text(app, tabs.names) + tab_padding;
    s.tab_cells.clear();
    s.tab_files = tabs.names;
    for (size_t i = 0; i < tabs.names.size(); ++i)
        s.tab_cells.push_back({tab_x, static_cast<int>(i) * tab_height, width, tab_height});
    extend_tab_colors(s, tabs);
    s.items_left = width;
    open_category(app);
}

void open_category(Launcher& app) {
    const LauncherState& s = app.state;
    for (size_t i = 0; i < s.tab_files.size() && i < s.tab_back_colors.size(); ++i) {
        if (s.tab_back_colors[i] != selected_tab_back_color) continue;
        std::string name = s.tab_files[i]; // the state changes while it opens
        open_category_file(app, name + category_file_extension, name + category_file_extension);
        return;
    }
}

void open_category_by_name(Launcher& app, const std::string& name) {
    app.state.selected_item = -1;
    open_category_file(app, name + category_file_extension, name);
}

std::string selected_category_name(const Launcher& app) {
    const LauncherState& s = app.state;
    for (size_t i = 0; i < s.tab_files.size() && i < s.tab_back_colors.size(); ++i)
        if (s.tab_back_colors[i] == selected_tab_back_color) return s.tab_files[i];
    return {};
}

void refresh_categories(Launcher& app) {
    load_category_list(app, settings_read(app, keys::category_section, keys::last_opened));
}

void new_category(Launcher& app) {
    auto typed = modal_input_box(app, say::new_category_prompt, say::input_title, "");
    if (!typed || typed->empty()) return;
    // A name typed as a file name ("y.ini") names the category "y".
    const std::string& name = *typed;
    size_t dot = name.rfind('.');
    bool typed_file_name = dot != std::string::npos && name.compare(dot + 1, std::string::npos, "ini") == 0;
    std::string category = typed_file_name ? name.substr(0, dot) : name;
    std::string file_name = typed_file_name ? name : name + category_file_extension;
    if (!accept_typed_name(app, name) || !accept_typed_name(app, category)) return;
    // The file that would be written is the one checked, so an existing category is never
    // replaced by an empty file.
    std::string path = app.state.data_dir + file_name;
    if (app.host.files.exists(path)) {
        modal_message_box(app, say::file_exists);
        return;
    }
    app.host.files.write_all(path, ""); // a failure is silent: no new tab shows
    load_category_list(app, category);
}

void rename_category(Launcher& app) {
    if (!require_open_category(app)) return;
    const std::string old_name = selected_category_name(app);
    auto typed = modal_input_box(app, say::rename_prompt, say::input_title, old_name);
    if (!typed || typed->empty()) return;
    const std::string& new_name = *typed;
    if (!accept_typed_name(app, new_name)) return;
    if (!text::equals_nocase(new_name, old_name) && is_category_file(app, new_name)) {
        modal_message_box(app, say::name_taken);
        return;
    }
    std::vector<std::string> order = stored_order(app);
    auto entry = std::find_if(order.begin(), order.end(),
                              [&old_name](const std::string& n) { return text::equals_nocase(n, old_name); });
    if (entry != order.end()) *entry = new_name;
    store_order(app, order_text(order));
    const std::string& dir = app.state.data_dir;
    // A failed rename is silent; the next build puts the stored order in line with the files.
    app.host.files.rename(dir + old_name + category_file_extension, dir + new_name + category_file_extension);
    refresh_categories(app);
}

void delete_category(Launcher& app) {
    if (!require_open_category(app)) return;
    std::string question = say::delete_question_prefix + selected_category_name(app);
    if (modal_message_box(app, question, Buttons::yes_no) != Answer::yes) return;

    LauncherState& s = app.state;
    if (auto file = app.host.files.read_all(s.category_path)) {
        ini::IniDocument doc(*file);
        for (const std::string& section : doc.section_names()) {
            std::string icon = doc.value(section, item_keys::icon_hash);
            // Only icon files of the data folder go; a missing one is no failure.
            if (is_plain_file_name(icon)) app.host.files.remove_file(s.data_dir + icon);
        }
    }
    app.host.files.remove_file(s.category_path);
    s.current_category_file.clear();
    s.current_category_name.clear();
    s.category_path.clear();
    refresh_categories(app);
    paint_launcher(app, -1);
}

void order_categories(Launcher& app) {
    Form form = open_category_order_form(app);
    LauncherState& s = app.state;
    s.dialog_active = 1;
    hide_to_edge(app);
    app.host.forms.show_modal(form); // the tabs are rebuilt as it closes
    s.dialog_active = 0;
    show_from_edge(app);
}

} // namespace korvane
