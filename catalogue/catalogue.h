#pragma once
// The catalogue: the category files of the data folder as tabs, the open category and its
// items. The operations of this folder take a CatalogueContext: the catalogue itself, the
// other rooms it reads, the system interfaces it uses, and the two ways it calls back into
// the launcher (a repaint, an icon made again).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "appearance/color_scheme.h"
#include "appearance/display_scale.h"
#include "catalogue/frame_gate.h"
#include "core/values.h"
#include "icons/icon_cache.h"
#include "platform/dialogs.h"
#include "platform/drawing_surface.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/sound.h"
#include "platform/system_host.h"
#include "platform/window.h"
#include "settings/data_folder.h"
#include "settings/options.h"
#include "settings/settings_file.h"

namespace korvane {

using ItemCell = Rect; // x, y, width, height before scrolling and the items-area offset

// A tab: a category file's name and where its tab stands in the tab column.
struct Tab {
    std::string name;
    Rect cell;
};

// The colours of a tab position; the selected position is the one painted white.
struct TabColors {
    Color back = 0;
    Color text = 0;
};

// An item of the open category as the last load found it.
struct Item {
    std::string name;
    ItemCell cell;
    // Set by a full load; a relayout keeps the look of the item that was at this position.
    bool loaded = false;
    bool target_exists = true;
    std::shared_ptr<Image> picture; // empty: the icon file held no picture, or not decoded yet
    // The icon file's name and the resolved target. A load leaves the look (the picture when
    // it is not at hand, the target test) to come: the items in sight get it before a frame
    // shows them, the rest a few at a time afterwards.
    std::string icon_file;
    std::string target;
    bool look_pending = false;
    // The target could not be reached (a share, a drive or a stick away): not known to be gone.
    bool target_unreachable = false;
};

// Indices of tabs and items are 1-based as the launcher counts them; below 1 means none.
struct Catalogue {
    // The open category
    std::string category_path; // "" when none is open
    std::string current_category_file;
    std::string current_category_name;

    // Tabs. Colours belong to tab positions and are never emptied: a position keeps its
    // colours across rebuilds, so tab_colors may be longer than tabs.
    std::vector<Tab> tabs;
    std::vector<TabColors> tab_colors;
    int selected_tab = 0;
    int items_left = 0;                      // the tab column's width
    std::vector<std::string> category_order; // as the order window shows it
    // The order last set, joined as stored, when the settings file refused it: it stands for
    // the stored order until a write of the order succeeds.
    std::optional<std::string> unsaved_category_order;

    // Items of the open category
    std::vector<Item> items;
    int selected_item = 0;
    std::string drag_item_name; // the partner of a Ctrl-click swap
    int column_count = 0;
    int row_count = 0;
    int repair_reloads = 0; // reloads running because an icon was made again
    // Counts the loads of the items: whoever keeps something made from the category files
    // (the typing search) knows by it when to look at them again.
    unsigned long long loads = 0;
};

// An item index (1-based) that names no item: no selection, no selection frame.
inline constexpr int no_selection = -1;

// Paints the launcher again; `selected` (1-based) gets the selection frame, no_selection none.
class Repaint {
  public:
    virtual ~Repaint() = default;
    virtual void repaint(int selected) = 0;
};

// How an item gets a fresh icon: from its target through a temporary shortcut, as adding
// the shortcut would make it.
struct IconRemake {
    std::string target;        // the resolved target
    std::string arguments;     // the item's command line ("" = none); kept across the remake
    std::string icon_location; // "path,index" of an icon to take; "" = the target's own
};

// What became of a file the user chose as an item's icon.
enum class ChosenIcon {
    taken,   // the item's section names the new icon file
    no_icon, // the file gives no icon (the user has been told so); nothing changed
    unsaved, // the icon file or the section could not be written; nothing changed
};

// Icon files made for items of the open category, the new keys written into the item's own
// section.
class IconRemaker {
  public:
    virtual ~IconRemaker() = default;
    // A fresh icon file for the item `name` from its target; true when the section was written.
    [[nodiscard]] virtual bool remake_item_icon(const std::string& name, const IconRemake& how) = 0;
    // The file the user chose becomes the item's icon: a picture by its thumbnail, an icon
    // file, program or library by its first icon. Only "图标位置" (emptied) and "图标hash"
    // change; on any failure the section and the icon file it names stay as they were.
    [[nodiscard]] virtual ChosenIcon take_chosen_icon(const std::string& name, const std::string& file) = 0;
};

// The width of the widest tab name in the face the tabs are painted in.
class TabTextMeasure {
  public:
    virtual ~TabTextMeasure() = default;
    virtual int widest_tab_text(const std::vector<std::string>& names) = 0;
};

// The pictures of a grid's items (the open category's, or the items a search found), made as
// they near sight and given back as they leave it. Indices are 0-based.
class GridPictures {
  public:
    virtual ~GridPictures() = default;
    // Gives the item its picture and looks for its target, when that is still to come; true
    // when it was.
    virtual bool complete_look(std::size_t index) = 0;
    // The item gives its picture back; the look comes again when the item nears sight.
    virtual void let_go_picture(std::size_t index) = 0;
};

// The catalogue's operations as the rooms above it ask for them: the window's pointer and keys
// choose tabs and items, swap them and lay them out again; a drop reloads what it added.
// CatalogueRoom (catalogue_room.h) carries them out.
class CatalogueOperations : public GridPictures {
  public:
    virtual void select_tab(int tab) = 0;
    virtual void select_item(int index) = 0;
    virtual void set_swap_partner(const std::string& name) = 0;
    virtual void swap_items() = 0;
    // An item dragged to another place: right before the item `before` ("" = last), or to
    // the end of another category.
    virtual void move_item_before(const std::string& name, const std::string& before) = 0;
    virtual void move_item_to_category(const std::string& name, const std::string& category) = 0;
    virtual void reload_items() = 0;
    virtual void reload_items_quietly() = 0;
    virtual void relayout_items() = 0;
    // The resolved target of the open category's item of that name; "" when it has none.
    virtual std::string item_target(const std::string& name) = 0;
    // Whether the cell at a 0-based grid place shows in the window when it is not scrolled.
    virtual bool grid_place_in_sight(int place) = 0;
    // The number of items the category of a 1-based tab shows when open: the open category's
    // as loaded, another's as its file names them now (those with their icon file); 0 for no tab.
    virtual int category_item_count(int tab) = 0;
};

struct CatalogueContext {
    Catalogue& catalogue;
    FrameGate& gate;
    IconCache& icons;
    SettingsFile& settings;
    const DataFolder& folder;
    const Options& options;
    const ColorScheme& colors;
    const DisplayScale& scale; // the window's: the cells and the tab column are in its pixels
    Files& files;
    SystemHost& system;
    Sound& sound;
    Window& window;
    DrawingSurface& surface;
    AsideDialogs& boxes; // every box shows with the window out of the way
    FormHost& forms;     // so do the secondary windows
    Repaint& repaint;
    IconRemaker& remaker;
    TabTextMeasure& measure;
};

// A key of an item's section in the open category file; "" when no category is open.
std::string category_read(const CatalogueContext& c, const std::string& section, const std::string& key);
// Writes it (through write_item_keys, before "图标hash"), the value as it is to read back;
// false when no category is open or the file could not be written (it then stays as it
// was). Nothing is told here.
[[nodiscard]] bool category_write(CatalogueContext& c, const std::string& section, const std::string& key,
                                  const std::string& value);

// The item at a 1-based index; nothing when the index names no item.
const Item* item_at_index(const Catalogue& catalogue, int index);

// The selection (1-based, -1 none) and the partner of a Ctrl-click swap ("" none).
void select_item(Catalogue& catalogue, int index);
void set_swap_partner(Catalogue& catalogue, const std::string& name);

// The grid's columns as the user chose them; below 1: the grid's default at the next load.
void choose_column_count(Catalogue& catalogue, int columns);

// Unselected tab positions take the background colour with white names.
void recolor_tabs(Catalogue& catalogue, Color back_color);

} // namespace korvane
