#include "catalogue/items.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "appearance/metrics.h"
#include "catalogue/categories.h"
#include "catalogue/item_editing.h"
#include "core/ini.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/sounds.h"
#include "core/text.h"

namespace korvane {

namespace {

void load_items(CatalogueContext& c, bool with_sound);

constexpr int default_column_count = 2;
constexpr int default_row_count = 10;

// Where the cells of the open category go: their size and the arrangement the menu chose.
struct Grid {
    CellSize size;
    bool vertical = false;
    int columns = 1, rows = 1;
    Rect cell(int position) const { return item_cell(size, position, vertical, columns, rows); }
};

Grid current_grid(const CatalogueContext& c) {
    const Catalogue& s = c.catalogue;
    return {item_cell_size(c.options.icon_size, c.options.label_length, c.scale), c.options.vertical(),
            s.column_count, s.row_count};
}

// Loading and painting take turns: a load waits for nothing, it gives way to a paint in
// progress (a box shown while a frame is made runs its own loop, and a reload may start in it).
bool begin_loading(CatalogueContext& c) {
    FrameGate& gate = c.gate;
    if (gate.painting) {
        gate.loading = false;
        return false;
    }
    // Nested pump: a load is the longest stretch the window is busy for (a category of
    // thousands, each step of a long drop, the menu commands that reload). The input and
    // paints queued meanwhile are handled before it, so the window answers between two loads
    // of a drop or a quick run of commands instead of only at their end. The handlers run here
    // may paint or begin a load themselves: the gate is looked at again afterwards.
    c.system.dispatch_pending_messages();
    if (gate.painting) {
        gate.loading = false;
        return false;
    }
    gate.loading = true;
    return true;
}

void apply_grid_defaults(Catalogue& s) {
    if (s.column_count < 1) s.column_count = default_column_count;
    if (s.row_count < 1) s.row_count = default_row_count;
}

// The open category file, read once: every question the loading asks about its items is
// answered from this one snapshot rather than by reading the file again per item and key.
ini::IniDocument read_category_file(const CatalogueContext& c) {
    const std::string& path = c.catalogue.category_path;
    if (path.empty()) return ini::IniDocument("");
    auto text = c.files.read_all(path, max_ini_file_bytes);
    return ini::IniDocument(text ? *text : std::string());
}

// Whether icon files are in the data folder. A category of many items lists the folder once
// (under Wine a listing costs about as much as two lookups of single files per seven names it
// holds); a small one asks about each file.
class DataFolderFiles {
  public:
    DataFolderFiles(const CatalogueContext& c, std::size_t item_count) : c_(c) {
        if (item_count < listing_from_items) return;
        listed_ = true;
        for (const DirEntry& entry : c.files.list_directory(c.folder.dir()))
            if (!entry.is_directory) names_.insert(text::to_lower(entry.name));
    }
    // The item's icon file, when its stored name is a file of the data folder. A name that
    // reaches outside the folder counts as missing: such a file is never read or deleted.
    bool has_icon_file(const std::string& icon_name) const {
        if (!is_plain_file_name(icon_name)) return false;
        if (listed_) return names_.count(text::to_lower(icon_name)) > 0;
        const std::string path = c_.folder.dir() + icon_name;
        return c_.files.exists(path) && !c_.files.is_directory(path);
    }

  private:
    static constexpr std::size_t listing_from_items = 200;
    const CatalogueContext& c_;
    bool listed_ = false;
    std::unordered_set<std::string> names_;
};

PathState target_state(const CatalogueContext& c, const std::string& target) {
    return target.empty() ? PathState::missing : c.files.path_state(target);
}

// An item whose icon file is gone while its target is still there is given a new icon by
// adding it again from a temporary shortcut to the target, with its icon source and its
// command line. True when the item was written (the reload then runs once more to show it);
// otherwise the item stays hidden and the next reload tries again.
bool repair_missing_icon(CatalogueContext& c, const ini::IniDocument& file, const std::string& name,
                         const std::string& target) {
    IconRemake how;
    how.target = target;
    std::string icon_source = file.value(name, item_keys::icon_source);
    if (icon_source != stored_none) how.icon_location = c.folder.resolve(icon_source);
    std::string arguments = file.value(name, item_keys::arguments);
    if (arguments != stored_none) how.arguments = arguments;
    return c.remaker.remake_item_icon(name, how);
}

// The item's file and its icon are both gone: the user decides whether the item goes too, and
// hears when it could not.
void ask_to_delete_vanished_item(CatalogueContext& c, const std::string& name) {
    Answer answer =
        c.boxes.message_box(name + item_text::vanished_suffix, Buttons::yes_no, item_text::vanished_title);
    if (answer == Answer::yes && !delete_item(c, name)) c.boxes.message_box(item_editing_text::delete_failed);
}

// The pictures of the items before a load that the new items do not show stay a while, so
// that going back to the category just left decodes nothing.
void keep_pictures_left(CatalogueContext& c, const std::vector<Item>& incoming) {
    std::unordered_set<const Image*> shown;
    for (const Item& item : incoming)
        if (item.picture) shown.insert(item.picture.get());
    std::vector<std::shared_ptr<Image>> left;
    for (const Item& item : c.catalogue.items)
        if (item.picture && !shown.count(item.picture.get())) left.push_back(item.picture);
    c.icons.keep_recent(left);
}

} // namespace

CellSize item_cell_size(int icon_size, int label_length, const DisplayScale& scale) {
    return {scale.scaled(static_cast<long long>(icon_size) + static_cast<long long>(label_length) * 7 + 6),
            scale.scaled(static_cast<long long>(icon_size) + 8)};
}

int item_icon_size(const DisplayScale& scale, int icon_size) {
    return std::max(1, scale.scaled(icon_size));
}

Rect item_cell(CellSize size, int position, bool vertical, int column_count, int row_count) {
    const int columns = std::max(1, column_count), rows = std::max(1, row_count);
    const int column = vertical ? position / rows : position % columns;
    const int row = vertical ? position % rows : position / columns;
    return {clamp_to_int(static_cast<long long>(size.width) * column),
            clamp_to_int(static_cast<long long>(size.height) * row), size.width, size.height};
}

void reload_items(CatalogueContext& c) {
    load_items(c, true);
}

void reload_items_quietly(CatalogueContext& c) {
    load_items(c, false);
}

namespace {

void load_items(CatalogueContext& c, bool with_sound) {
    // A load begun while a question of another load is up (a drop ended meanwhile) runs inside
    // it: it asks nothing, the load around it asks about each vanished item once.
    const bool inside_load = c.gate.loading;
    if (!begin_loading(c)) return;
    auto& s = c.catalogue;
    const unsigned long long loads_before = s.loads;
    const ini::IniDocument file = read_category_file(c);
    const std::vector<std::string> sections = file.section_names();
    apply_grid_defaults(s);
    const Grid grid = current_grid(c);

    // The items are put into the catalogue only when complete: a handler that runs while a
    // question is up never sees half a list. Pictures are not decoded here: a reload takes the
    // pictures at hand, and the rest come when a frame needs them (complete_item_look).
    // Nor are the targets looked for: that comes with the picture (a thousand lookups on the
    // disk would hold up the first frame).
    const DataFolderFiles present(c, sections.size());
    std::vector<Item> items;
    items.reserve(sections.size());
    bool repaired = false;
    for (size_t i = 0; i < sections.size(); ++i) {
        const std::string& name = sections[i];
        if (name.empty()) continue;
        std::string target = c.folder.resolve(file.value(name, item_keys::target));
        std::string icon = file.value(name, item_keys::icon_hash);
        Item item;
        item.name = name;
        item.cell = grid.cell(static_cast<int>(i));
        item.loaded = true;
        item.icon_file = icon;
        item.target = target;
        if (present.has_icon_file(icon)) {
            if (auto at_hand = c.icons.decoded(icon, item_icon_size(c.scale, c.options.icon_size)))
                item.picture = std::move(*at_hand);
            item.look_pending = true;
            items.push_back(std::move(item));
            continue;
        }
        const PathState state = target_state(c, target);
        if (state == PathState::present) {
            repaired = repair_missing_icon(c, file, name, target) || repaired;
        } else if (state == PathState::unreachable) {
            // Not known to be gone: it shows, marked, with no picture, until its target answers
            // again and the icon can be made from it. Nothing is asked and nothing written.
            item.target_unreachable = true;
            items.push_back(std::move(item));
        } else if (!inside_load) {
            ask_to_delete_vanished_item(c, name); // its grid place stays empty either way
        }
    }

    // A load that ran while a question was up read the file after this one: its items stand.
    if (s.loads == loads_before) {
        keep_pictures_left(c, items);
        s.items = std::move(items);
        ++s.loads;
    }
    c.gate.loading = inside_load;
    c.repaint.repaint(no_selection);
    // One more pass shows the items made again. Only one: an icon that could not be written
    // must not make the reload run forever.
    if (repaired && s.repair_reloads == 0) {
        ++s.repair_reloads;
        load_items(c, false);
        --s.repair_reloads;
    }
    if (with_sound && !c.options.sound_off) c.sound.play_wave(reload_sound_wave());
    c.surface.focus_surface();
}

} // namespace

bool complete_item_look(CatalogueContext& c, std::size_t index) {
    std::vector<Item>& items = c.catalogue.items;
    return index < items.size() && complete_look(c, items[index]);
}

bool complete_look(CatalogueContext& c, Item& item) {
    if (!item.look_pending) return false;
    if (!item.picture)
        item.picture =
            c.icons.picture(item.icon_file, item_icon_size(c.scale, c.options.icon_size), c.surface.images());
    const PathState state = target_state(c, item.target);
    item.target_exists = state != PathState::missing;
    item.target_unreachable = state == PathState::unreachable;
    item.look_pending = false;
    return true;
}

std::vector<std::vector<Item>> read_items_of(const CatalogueContext& c,
                                             const std::vector<std::string>& texts) {
    std::vector<ini::IniDocument> files;
    std::vector<std::vector<std::string>> sections;
    std::size_t section_count = 0;
    files.reserve(texts.size());
    for (const std::string& text : texts) {
        files.emplace_back(text);
        sections.push_back(files.back().section_names());
        section_count += sections.back().size();
    }
    const DataFolderFiles present(c, section_count);
    std::vector<std::vector<Item>> categories(texts.size());
    for (std::size_t k = 0; k < texts.size(); ++k) {
        for (const std::string& name : sections[k]) {
            if (name.empty()) continue;
            std::string icon = files[k].value(name, item_keys::icon_hash);
            if (!present.has_icon_file(icon)) continue;
            Item item;
            item.name = name;
            item.loaded = true;
            item.icon_file = std::move(icon);
            item.target = c.folder.resolve(files[k].value(name, item_keys::target));
            item.look_pending = true;
            categories[k].push_back(std::move(item));
        }
    }
    return categories;
}

void relayout_items(CatalogueContext& c) {
    Catalogue& s = c.catalogue;
    if (c.gate.painting) return;
    const Rect window = c.window.bounds();
    if ((c.options.arrangement == Arrangement::auto_horizontal)) {
        double cell_width = item_cell_size(c.options.icon_size, c.options.label_length, c.scale).width;
        int n = truncate_toward_zero(
            (window.width - (static_cast<double>(s.items_left) + c.scale.scaled(items_area_margin))) /
            cell_width);
        if (n == s.column_count) return;
        s.column_count = n <= 0 ? 1 : n;
        layout_items(c);
    } else if (c.options.vertical()) {
        double cell_height = item_cell_size(c.options.icon_size, c.options.label_length, c.scale).height;
        int n = truncate_toward_zero((window.height - static_cast<double>(c.scale.scaled(top_bar_height))) /
                                     cell_height);
        if (n == s.row_count) return;
        s.row_count = n <= 0 ? default_row_count : n;
        layout_items(c);
    }
}

void layout_items(CatalogueContext& c) {
    const bool inside_load = c.gate.loading; // a relayout inside a load's question stays inside it
    if (!begin_loading(c)) return;
    auto& s = c.catalogue;
    const ini::IniDocument file = read_category_file(c);
    const std::vector<std::string> sections = file.section_names();
    apply_grid_defaults(s);
    const Grid grid = current_grid(c);

    // Names and cells are laid out anew; each position keeps the look (picture, target test)
    // that the last full load gave the item at that position.
    const DataFolderFiles present(c, sections.size());
    std::vector<Item> before = std::move(s.items);
    // Items the last load showed without an icon file, their targets out of reach, keep their place.
    std::unordered_set<std::string> unreachable;
    for (const Item& item : before)
        if (item.target_unreachable && !present.has_icon_file(item.icon_file)) unreachable.insert(item.name);
    std::vector<Item> items;
    items.reserve(sections.size());
    for (size_t i = 0; i < sections.size(); ++i) {
        const std::string& name = sections[i];
        if (name.empty()) continue;
        if (!present.has_icon_file(file.value(name, item_keys::icon_hash)) && !unreachable.count(name))
            continue;
        Item item;
        const size_t position = items.size();
        if (position < before.size() && before[position].loaded) item = std::move(before[position]);
        item.name = name;
        item.cell = grid.cell(static_cast<int>(i));
        items.push_back(std::move(item));
    }
    s.items = std::move(items);
    ++s.loads;
    c.gate.loading = inside_load;
}

bool delete_item(CatalogueContext& c, const std::string& name) {
    const auto& s = c.catalogue;
    if (s.category_path.empty()) return false;
    std::string icon = category_read(c, name, item_keys::icon_hash);
    // The icon file goes even when the section cannot be written; the next reload makes a new
    // one. Only a file of the data folder is ever deleted.
    if (is_plain_file_name(icon)) c.files.remove_file(c.folder.dir() + icon);
    auto file = c.files.read_all(s.category_path, max_ini_file_bytes);
    if (!file) return false;
    // Every section of that name goes: a file with two of them would otherwise keep showing it.
    std::string text = std::move(*file);
    for (std::string rest = ini::erase_section(text, name); rest != text;
         rest = ini::erase_section(text, name))
        text = std::move(rest);
    return c.files.write_all(s.category_path, text);
}

void let_go_item_picture(Item& item) {
    if (!item.picture) return;
    item.picture.reset();
    item.look_pending = true;
}

bool grid_place_in_sight(const CatalogueContext& c, int place) {
    const Catalogue& s = c.catalogue;
    const Rect cell = item_cell(item_cell_size(c.options.icon_size, c.options.label_length, c.scale), place,
                                c.options.vertical(), s.column_count, s.row_count);
    const Rect surface = c.surface.surface_bounds();
    return cell.x < surface.width - s.items_left && cell.y < surface.height - c.scale.scaled(top_bar_height);
}

int category_item_count(const CatalogueContext& c, int tab) {
    const Catalogue& s = c.catalogue;
    if (tab < 1 || tab > static_cast<int>(s.tabs.size())) return 0;
    const std::string& name = s.tabs[static_cast<std::size_t>(tab - 1)].name;
    if (!s.category_path.empty() && name == s.current_category_name) return static_cast<int>(s.items.size());
    auto text = c.files.read_all(c.folder.dir() + name + category_file_extension, max_ini_file_bytes);
    if (!text) return 0;
    return static_cast<int>(read_items_of(c, {*text}).front().size());
}

} // namespace korvane
