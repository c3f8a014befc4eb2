#pragma once
// The search by typing: the text typed on the window, the items of every category it finds,
// and the grid that shows them in place of the open category's items. The operations of this
// folder take the Search and the catalogue's context. Searching only reads: nothing is
// written to any file.
#include <string>
#include <unordered_map>
#include <vector>

#include "catalogue/catalogue.h"
#include "find/matching.h"
#include "usage/usage.h"

namespace korvane {

namespace search_text {
// The top bar while a search is typed: the prefix, the text, and a note when nothing matches.
inline constexpr const char* title_prefix = "查找：";
inline constexpr const char* nothing_found = "（无匹配）";
} // namespace search_text

// Typing beyond this many bytes adds nothing more to the search text.
inline constexpr std::size_t max_search_bytes = 400;

// The items of one category as the search knows them, with the match data of their names.
struct SearchCategory {
    std::string name;
    std::string path; // its category file
    // The file's text the items were read from, by its size and hash: the texts themselves
    // are not kept.
    std::size_t text_size = 0;
    std::size_t text_hash = 0;
    std::vector<Item> items;
};

struct Search {
    std::string text;                       // what was typed; empty: no search, and the open category shows
    std::string anchor;                     // the category open when the typing began: its matches come first
    std::vector<SearchCategory> categories; // in the order of the tabs
    // The match keys of each category's items, beside `categories`: as find_items takes them.
    std::vector<std::vector<find::MatchKey>> keys;
    unsigned long long loads_seen = 0; // the catalogue's count of loads when they were read
    bool categories_read = false;
    // How much each item was started, beside `keys` (find::UseRanks), and the items started
    // at all by their usage key; taken again after the categories were read or a start.
    std::vector<std::vector<double>> ranks;
    std::unordered_multimap<std::string, find::FoundItem> used;
    unsigned long long usage_seen = 0; // the usage's count of changes when they were taken
    bool ranks_taken = false;
    std::vector<find::FoundItem> found;
    // The found items in the grid's cells, in the order found. Only its items, line counts
    // and items_left are used: the layout and the painter take it in place of the catalogue.
    Catalogue grid;
    int selected = -1; // 1-based in grid.items, -1 none
};

inline bool searching(const Search& s) {
    return !s.text.empty();
}

// Reads every category's item names for a search; after a load it reads again only the
// category files that changed. The first key of a search does it.
void prepare_search(Search& s, CatalogueContext& c);
// Adds typed text (GBK: typed characters, or what an input method committed) to the search,
// and finds again, the items that match alike ordered by how much they were started (from
// this very text first). The first text of a search reads the categories; the first match is
// selected.
void type_search_text(Search& s, CatalogueContext& c, UsageScores& scores, const std::string& typed);
// Takes the last character off the search text; the search ends when none is left.
void erase_search_character(Search& s, CatalogueContext& c, UsageScores& scores);
// Ends the search: the open category shows again. The pictures of the items found are let go.
void end_search(Search& s);
// After the catalogue loaded its items (a command changed a category, another tab opened),
// reads the categories again and finds again, keeping the selection on the same item while it
// is still found; also follows a change of the grid's lines. Does nothing when not searching.
void refresh_search(Search& s, CatalogueContext& c, UsageScores& scores);

// The category and name of the found item at a 1-based position of the grid; nullptr and ""
// when there is none.
const SearchCategory* category_of_found(const Search& s, int position);
std::string name_of_found(const Search& s, int position);

// The tab positions (0-based) of the categories that hold found items.
std::vector<bool> tabs_with_matches(const Search& s, const Catalogue& catalogue);

// The top bar's text for the search, with at most the last `characters` characters of the
// text (a cut text starts with "...").
std::string search_title(const Search& s, std::size_t characters = max_search_bytes);

// The search's operations as the window asks for them; SearchRoom carries them out on the
// search and the catalogue it reads.
class SearchOperations : public GridPictures {
  public:
    virtual void type(const std::string& typed) = 0; // type_search_text
    virtual void erase_character() = 0;              // erase_search_character
    virtual void refresh() = 0;                      // refresh_search
    virtual void end() = 0;                          // end_search
    // Selects the found item at a 1-based position of the grid, -1 none.
    virtual void select(int position) = 0;
};

class SearchRoom final : public SearchOperations {
  public:
    SearchRoom(Search& search, CatalogueContext& catalogue, UsageScores& scores)
        : s_(search), c_(catalogue), scores_(scores) {}
    bool complete_look(std::size_t index) override;
    void let_go_picture(std::size_t index) override;
    void type(const std::string& typed) override { type_search_text(s_, c_, scores_, typed); }
    void erase_character() override { erase_search_character(s_, c_, scores_); }
    void refresh() override { refresh_search(s_, c_, scores_); }
    void end() override { end_search(s_); }
    void select(int position) override { s_.selected = position; }

  private:
    Search& s_;
    CatalogueContext& c_;
    UsageScores& scores_;
};

} // namespace korvane
