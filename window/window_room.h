#pragma once
// The window: docking at the screen edges, painting, the pointer and the window's geometry.
// The operations of this folder take a WindowContext: the window's own state, the rooms it
// works with, the system interfaces, and the commands that belong to the launcher as a
// whole (popping up a menu and running its choice, ending the program).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "appearance/background.h"
#include "appearance/color_scheme.h"
#include "appearance/display_scale.h"
#include "catalogue/catalogue.h"
#include "catalogue/frame_gate.h"
#include "intake/intake.h"
#include "launch/launch.h"
#include "platform/dialogs.h"
#include "platform/drawing_surface.h"
#include "platform/files.h"
#include "platform/hint_label.h"
#include "platform/interval_timer.h"
#include "platform/preview_list.h"
#include "platform/sound.h"
#include "platform/system_host.h"
#include "platform/timers.h"
#include "platform/tip_window.h"
#include "platform/window.h"
#include "search/search.h"
#include "settings/options.h"
#include "settings/settings_file.h"
#include "window/composite.h"

namespace korvane {

// Docking at the screen edges, the automatic hides and the boxes shown meanwhile.
struct Docking {
    bool window_shown = false;  // brought out, and not yet visited by the pointer
    bool dialog_active = false; // a box is up: the window stays out of the way
    bool hotkey_shown = false;  // brought out by the hotkey: it hides 10 s after the pointer left
    bool pointer_visited = false;
    bool hide_countdown_on = false;
    int poll_ticks = 0;
    IntervalTimer poll_timer;
    int size_change_count = 0;     // the last of a stream of size events lays out and paints
    int geometry_change_count = 0; // the last of a stream of moves saves the geometry
    bool exact_size = false;       // the launcher sets a size of its own: no rounding of the width
    // While the thank-you panel holds the window at its own size: the size to store instead,
    // so that a launcher ended meanwhile (killed, or the session ending) starts next time at
    // the size from before the panel, not at the panel's.
    std::optional<Size> size_to_store;
    // The place stored before the window was brought back from a monitor that went away: it
    // stays the one stored until the user moves the window.
    std::optional<Point> kept_place;
};

// The top-bar buttons from the right: close, hide, then the three menus. `untracked` is
// the highlight before the pointer has been over the window at all.
enum class TopBarButton { none = -1, untracked = 0, close = 1, hide, settings, display, category };
inline constexpr TopBarButton top_bar_buttons[] = {TopBarButton::close, TopBarButton::hide,
                                                   TopBarButton::settings, TopBarButton::display,
                                                   TopBarButton::category};

// The off-screen canvases every frame is built on, the highlighted top-bar button, and the
// background picture's composite.
class Painter : public TabTextMeasure {
  public:
    std::unique_ptr<Canvas> back_canvas;
    std::unique_ptr<Canvas> scratch_canvas; // the background picture is scaled on it
    TopBarButton hover_button = TopBarButton::untracked;
    Composite composite;
    bool picture_round_due = false; // the next few pictures of items are to be decoded soon

    int widest_tab_text(const std::vector<std::string>& names) override;
};

// The border zone under the pointer: where a press resizes the borderless window.
enum class BorderZone { none, right, left, top, bottom, bottom_right };

// What the pointer rests on, for its tip (window/hover_tips.h): an item of the grid shown or a
// tab, 1-based; none over the top bar, the gaps and the borders.
enum class TipSubject { none, item, tab };
struct HoverTip {
    TipSubject subject = TipSubject::none;
    int index = -1;
    int x = 0, y = 0; // the pointer's last place on the surface
    // A click, a drag, the wheel or a key put the tip away: it waits for the next subject.
    bool put_away = false;
    bool shown = false;
    IntervalTimer delay; // the rest before the tip shows
};

// Where a dragged item would land if let go now: right before item `before` (1-based; one past
// the last item for the end) of the open category, or in the category of tab `tab` (1-based).
// Both 0: nowhere, or where it stands already.
struct DropSpot {
    int before = 0;
    int tab = 0;
    friend bool operator==(const DropSpot& a, const DropSpot& b) {
        return a.before == b.before && a.tab == b.tab;
    }
    friend bool operator!=(const DropSpot& a, const DropSpot& b) { return !(a == b); }
};

// An item pressed with the left button: a click when the button comes up where it went down,
// a drag once the pointer has moved past the system's drag distance.
enum class ItemDragPhase { none, pressed, dragging };
struct ItemDrag {
    ItemDragPhase phase = ItemDragPhase::none;
    int item = -1;                // 1-based, in the open category
    int press_x = 0, press_y = 0; // surface coordinates
    DropSpot spot;
};

// The pointer on the window: the last press, the resize zone, the swap hint, scrolling, an
// item dragged, the tip.
struct PointerState {
    int pointer_x = 0, pointer_y = 0;
    BorderZone resize_edge = BorderZone::none;
    bool resizing = false;
    int hover_item = -1; // the item under the pointer while Ctrl is held, -1 none
    bool swap_hint_on = false;
    int scroll_offset = 0; // lines scrolled: 0 or negative
    int last_scroll_offset = 0;
    HoverTip tip; // the tip of the item or tab under the pointer
    ItemDrag drag;
};

// The menus of the window's top bar and its right clicks.
enum class PopupMenu { settings, display, category, item };

// The item menu's commands that keys give as well: "更改项目名称", "删除项目" after asking
// first (a key is easier to press by mistake), "向上移动" and "向下移动".
enum class ItemKeyCommand { rename, delete_asked, move_up, move_down };

// What the window asks of the launcher as a whole.
class WindowCommands {
  public:
    virtual ~WindowCommands() = default;
    // Pops the menu up at the pointer and carries out the command chosen.
    virtual void pop_up(PopupMenu menu) = 0;
    // The same at a point of the screen.
    virtual void pop_up_at(PopupMenu menu, Point screen) = 0;
    // Carries out an item command on the selected item of the open category.
    virtual void run_item_command(ItemKeyCommand command) = 0;
    // Ends the program (the geometry is saved as the window goes).
    virtual void exit_program() = 0;
};

struct WindowContext {
    Docking& docking;
    Painter& painter;
    PointerState& pointer;
    const Catalogue& catalogue;         // the open category: tabs, items, selection
    CatalogueOperations& catalogue_ops; // choosing, swapping and laying out its items
    LaunchOperations& launch;           // starting items, the folder preview
    const Options& options;
    const ColorScheme& colors;
    const DisplayScale& scale; // every measure of the layout is scaled by it
    const Background& background;
    FrameGate& gate;
    SettingsFile& settings;
    Files& files;
    Window& window;
    DrawingSurface& surface;
    HintLabel& hint;
    TipWindow& tip; // the item's or the tab's tip
    PreviewList& preview_list;
    SystemHost& system;
    Timers& timers;
    Dialogs& dialogs; // the plain boxes; docking puts the window out of the way around them
    Sound& sound;
    WindowCommands& commands;
    const Intake& intake; // a drop under way shows its count in the top bar
    const Search& search; // typed on the window: the items found show in place of the category's
    SearchOperations& search_ops;
};

// The grid the window shows: the items found while a search is typed, otherwise the open
// category's items. Painting, the hit tests and the pictures all go by it.
inline const Catalogue& shown_grid(const WindowContext& w) {
    return searching(w.search) ? w.search.grid : w.catalogue;
}
// The pictures of that grid's items.
inline GridPictures& shown_pictures(WindowContext& w) {
    return searching(w.search) ? static_cast<GridPictures&>(w.search_ops) : w.catalogue_ops;
}
// The selection in that grid (1-based, -1 none).
inline int shown_selection(const WindowContext& w) {
    return searching(w.search) ? w.search.selected : w.catalogue.selected_item;
}

} // namespace korvane
