/*
 * Keeps a search over the catalogue's items and shows what it finds as a grid of its own.
 * read_categories caches each category's items and match keys, reading a category again only when
 * its file's content changed. Each keystroke or erase calls find_again, which refreshes the usage
 * ranks, matches the keys against the query with the category current at the search's start as
 * anchor, and rebuilds the grid from the found list, one grid item per found entry in the same
 * order. Positions handed out are 1-based, with -1 for none. refresh_search follows catalogue
 * reloads and layout changes while a search is shown.
 */
#include "search/search.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

#include "catalogue/categories.h"
#include "catalogue/items.h"
#include "core/text.h"

namespace korvane {

namespace {

// The categories as the tabs list them, each read again only when its file changed.
void read_categories(Search& s, CatalogueContext& c) {
    const Catalogue& catalogue = c.catalogue;
    // The old lists are moved out so unchanged categories can hand their items and keys over
    // without copying; s.categories and s.keys stay empty until the end of the function.
    std::vector<SearchCategory> before = std::move(s.categories);
    std::vector<std::vector<find::MatchKey>> keys_before = std::move(s.keys);
    std::vector<SearchCategory> now;
    std::vector<std::vector<find::MatchKey>> keys;
    std::vector<std::size_t> changed;
    std::vector<std::string> changed_texts;
    for (const Tab& tab : catalogue.tabs) {
        SearchCategory category;
        category.name = tab.name;
        category.path = c.folder.dir() + tab.name + category_file_extension;
        // An unreadable file counts as empty text, so it gets the same size and hash as an empty
        // file and an empty category.
        auto text = c.files.read_all(category.path, max_ini_file_bytes);
        std::string content = text ? std::move(*text) : std::string();
        category.text_size = content.size();
        category.text_hash = std::hash<std::string>{}(content);
        // A category is reused only when path, byte count and hash all match. Size and hash stand
        // in for a full comparison of the text, so content that differs but collides on both would
        // keep the old items.
        auto same = std::find_if(before.begin(), before.end(), [&](const SearchCategory& b) {
            return b.path == category.path && b.text_size == category.text_size &&
                   b.text_hash == category.text_hash;
        });
        if (same != before.end()) {
            category.items = std::move(same->items);
            keys.push_back(std::move(keys_before[static_cast<std::size_t>(same - before.begin())]));
        } else {
            // Records the index in `now`, not in the tabs, so the parsed items can be dropped into
            // place below; an empty key list is pushed to keep keys aligned with categories.
            changed.push_back(now.size());
            changed_texts.push_back(std::move(content));
            keys.emplace_back();
        }
        now.push_back(std::move(category));
    }
    // The changed texts are parsed in one batch; read[k] belongs to the category at
    // now[changed[k]].
    std::vector<std::vector<Item>> read = read_items_of(c, changed_texts);
    for (std::size_t k = 0; k < changed.size(); ++k) {
        SearchCategory& category = now[changed[k]];
        category.items = std::move(read[k]);
        std::vector<find::MatchKey>& made = keys[changed[k]];
        made.reserve(category.items.size());
        for (const Item& item : category.items)
            made.push_back(find::make_match_key(item.name));
    }
    s.categories = std::move(now);
    s.keys = std::move(keys);
    // Remembering the catalogue's load count lets prepare_search and refresh_search tell when the
    // tabs were reloaded.
    s.loads_seen = catalogue.loads;
    s.categories_read = true;
    // Item indices may have moved, so the ranks and the used map must be rebuilt before the next
    // find.
    s.ranks_taken = false;
}

// The ranks of every item, taken again only after the categories were read or a start.
void take_ranks(Search& s, UsageScores& scores) {
    const unsigned long long changes = scores.changes();
    // Ranks are rebuilt only after a category read or when the usage scores report a change since
    // the last build.
    if (s.ranks_taken && s.usage_seen == changes) return;
    s.ranks.assign(s.categories.size(), {});
    s.used.clear();
    for (std::size_t k = 0; k < s.categories.size(); ++k) {
        const std::vector<Item>& items = s.categories[k].items;
        std::vector<double>& ranks = s.ranks[k];
        ranks.reserve(items.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            const std::string key = scores.key_of(items[i].target);
            const double rank = scores.rank(key);
            ranks.push_back(rank);
            // Only items with some use are indexed by key, so the text-specific ranks in use_ranks
            // can find every item sharing that key, across categories too.
            if (rank > 0) s.used.emplace(key, find::FoundItem{static_cast<int>(k), static_cast<int>(i)});
        }
    }
    s.usage_seen = changes;
    s.ranks_taken = true;
}

find::UseRanks use_ranks(const Search& s, UsageScores& scores, const find::Query& query) {
    find::UseRanks ranks;
    ranks.items = &s.ranks;
    // Each key the scores tie to this query text is expanded to every found-item position with
    // that key; a key no listed item has adds nothing.
    for (const auto& [key, rank] : scores.ranks_for_text(query.lowered)) {
        auto [from, to] = s.used.equal_range(key);
        for (auto it = from; it != to; ++it)
            ranks.for_text.push_back({it->second, rank});
    }
    return ranks;
}

// Index of the category named by the anchor, or -1 when no category has that name, as after the
// anchor tab was removed.
int anchor_position(const Search& s) {
    for (std::size_t k = 0; k < s.categories.size(); ++k)
        if (s.categories[k].name == s.anchor) return static_cast<int>(k);
    return -1;
}

CellSize grid_cell_size(const CatalogueContext& c) {
    return item_cell_size(c.options.icon_size, c.options.label_length, c.scale);
}

void copy_grid_lines(Catalogue& grid, const Catalogue& catalogue) {
    grid.column_count = std::max(1, catalogue.column_count);
    grid.row_count = std::max(1, catalogue.row_count);
    grid.items_left = catalogue.items_left;
}

void place_cells(Catalogue& grid, CellSize size, bool vertical) {
    for (std::size_t i = 0; i < grid.items.size(); ++i)
        grid.items[i].cell =
            item_cell(size, static_cast<int>(i), vertical, grid.column_count, grid.row_count);
}

// The grid of the items found. A picture the grid showed before, or one the icon cache has at
// hand, comes along; the rest come as the frames need them.
void build_grid(Search& s, CatalogueContext& c) {
    std::map<std::string, std::shared_ptr<Image>> shown;
    // Pictures still waiting for their look are left out, so a half-made picture is never reused;
    // the map keys by icon file, so items sharing one file share a single picture.
    for (Item& item : s.grid.items)
        if (item.picture && !item.look_pending) shown[item.icon_file] = std::move(item.picture);
    std::vector<Item> items;
    items.reserve(s.found.size());
    for (const find::FoundItem& f : s.found) {
        Item item =
            s.categories[static_cast<std::size_t>(f.category)].items[static_cast<std::size_t>(f.item)];
        // A picture the old grid showed wins over the icon cache; items with neither keep whatever
        // picture they had in the category, to be completed later through complete_look.
        if (auto kept = shown.find(item.icon_file); kept != shown.end()) {
            item.picture = kept->second;
        } else if (auto at_hand =
                       c.icons.decoded(item.icon_file, item_icon_size(c.scale, c.options.icon_size))) {
            item.picture = std::move(*at_hand);
        }
        items.push_back(std::move(item));
    }
    s.grid.items = std::move(items);
    copy_grid_lines(s.grid, c.catalogue);
    place_cells(s.grid, grid_cell_size(c), c.options.vertical());
}

void find_again(Search& s, CatalogueContext& c, UsageScores& scores) {
    take_ranks(s, scores);
    const find::Query query = find::make_query(s.text);
    auto found = find::find_items(s.keys, anchor_position(s), query, use_ranks(s, scores, query));
    // No result from find_items leaves the found list empty, and the grid is then rebuilt empty.
    s.found = found ? std::move(*found) : std::vector<find::FoundItem>();
    build_grid(s, c);
}

int position_of(const Search& s, const std::string& path, const std::string& name) {
    for (std::size_t i = 0; i < s.found.size(); ++i) {
        const SearchCategory& category = s.categories[static_cast<std::size_t>(s.found[i].category)];
        // Grid items match found entries one to one, so the name is taken from the grid at the
        // same index; the position returned is 1-based.
        if (category.path == path && s.grid.items[i].name == name) return static_cast<int>(i) + 1;
    }
    return -1;
}

} // namespace

void prepare_search(Search& s, CatalogueContext& c) {
    if (!s.categories_read || s.loads_seen != c.catalogue.loads) read_categories(s, c);
}

void type_search_text(Search& s, CatalogueContext& c, UsageScores& scores, const std::string& typed) {
    // Empty input is ignored, and so is input that would push the text past max_search_bytes; the
    // search text is then left unchanged.
    if (typed.empty() || s.text.size() + typed.size() > max_search_bytes) return;
    if (!searching(s)) {
        // The first character of a search fixes the anchor to the category shown at that moment,
        // and the category lists are brought up to date.
        s.anchor = c.catalogue.current_category_name;
        prepare_search(s, c);
    }
    s.text += typed;
    find_again(s, c, scores);
    // Each new character selects the first result again, or none when nothing matched.
    s.selected = s.grid.items.empty() ? -1 : 1;
}

void erase_search_character(Search& s, CatalogueContext& c, UsageScores& scores) {
    if (!searching(s)) return;
    // The text is cut by whole characters, so a multi-byte character is removed in one piece.
    std::vector<std::string> characters = text::split_characters(s.text);
    characters.pop_back();
    std::string shorter;
    for (const std::string& character : characters)
        shorter += character;
    if (shorter.empty()) {
        end_search(s);
        return;
    }
    s.text = std::move(shorter);
    find_again(s, c, scores);
    s.selected = s.grid.items.empty() ? -1 : 1;
}

void end_search(Search& s) {
    s.text.clear();
    s.found.clear();
    s.grid.items.clear();
    // Releasing the grid's storage also drops the shared pictures it held.
    s.grid.items.shrink_to_fit();
    s.selected = -1; // the names and their keys stay for the next search
}

void refresh_search(Search& s, CatalogueContext& c, UsageScores& scores) {
    if (!searching(s)) return;
    // After a reload, the selection is remembered by category path and item name, because its
    // position may change once the search runs again.
    if (s.loads_seen != c.catalogue.loads) {
        const SearchCategory* category = category_of_found(s, s.selected);
        const std::string path = category ? category->path : std::string();
        const std::string name = name_of_found(s, s.selected);
        read_categories(s, c);
        find_again(s, c, scores);
        // For example, if the selected item moves from position 3 to 5, 5 is selected; if it is
        // gone, the first result or none is selected.
        const int kept = position_of(s, path, name);
        s.selected = kept != -1 ? kept : (s.grid.items.empty() ? -1 : 1);
        return;
    }
    const Catalogue& catalogue = c.catalogue;
    Catalogue& grid = s.grid;
    const CellSize size = grid_cell_size(c);
    // The cell size is checked on the first item only, since place_cells gives all cells one size;
    // an empty grid counts as unchanged in size.
    const bool same_cells = grid.items.empty() || (grid.items[0].cell.width == size.width &&
                                                   grid.items[0].cell.height == size.height);
    // Cells are placed again only when the column count, row count, left margin or cell size
    // differs from what the catalogue now uses.
    if (grid.column_count == std::max(1, catalogue.column_count) &&
        grid.row_count == std::max(1, catalogue.row_count) && grid.items_left == catalogue.items_left &&
        same_cells)
        return;
    copy_grid_lines(grid, catalogue);
    place_cells(grid, size, c.options.vertical());
}

const SearchCategory* category_of_found(const Search& s, int position) {
    if (position < 1 || static_cast<std::size_t>(position) > s.found.size()) return nullptr;
    // The position is 1-based: position 1 is found[0].
    return &s.categories[static_cast<std::size_t>(s.found[static_cast<std::size_t>(position - 1)].category)];
}

std::string name_of_found(const Search& s, int position) {
    // This bound is checked against the grid rather than found; both have the same length after
    // every build.
    if (position < 1 || static_cast<std::size_t>(position) > s.grid.items.size()) return {};
    return s.grid.items[static_cast<std::size_t>(position - 1)].name;
}

std::vector<bool> tabs_with_matches(const Search& s, const Catalogue& catalogue) {
    std::vector<bool> holds(s.categories.size(), false);
    for (const find::FoundItem& f : s.found)
        holds[static_cast<std::size_t>(f.category)] = true;
    // Tabs are matched to categories by name, so every tab whose name belongs to a category
    // holding a result is marked.
    std::vector<bool> marked(catalogue.tabs.size(), false);
    for (std::size_t t = 0; t < catalogue.tabs.size(); ++t)
        for (std::size_t k = 0; k < s.categories.size(); ++k)
            if (holds[k] && s.categories[k].name == catalogue.tabs[t].name) marked[t] = true;
    return marked;
}

std::string search_title(const Search& s, std::size_t shown_characters) {
    std::vector<std::string> characters = text::split_characters(s.text);
    std::string shown;
    // Only the last shown_characters characters are kept, behind "..."; for example "abcdef" with
    // 4 shows "...cdef".
    if (characters.size() > shown_characters) {
        shown = "...";
        characters.erase(characters.begin(), characters.end() - static_cast<long>(shown_characters));
    }
    for (const std::string& character : characters)
        shown += character;
    std::string title = search_text::title_prefix + shown;
    if (s.found.empty()) title += search_text::nothing_found;
    return title;
}

bool SearchRoom::complete_look(std::size_t index) {
    // The index here is 0-based, unlike search positions; an index outside the grid returns false
    // without touching any item.
    return index < s_.grid.items.size() && korvane::complete_look(c_, s_.grid.items[index]);
}

void SearchRoom::let_go_picture(std::size_t index) {
    if (index < s_.grid.items.size()) let_go_item_picture(s_.grid.items[index]);
}

} // namespace korvane
