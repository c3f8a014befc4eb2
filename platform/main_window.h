#pragma once
// The launcher's main window: a borderless window covered by its drawing surface "画板2".
#include <memory>
#include <string>
#include <vector>

#include "core/menus.h"
#include "platform/canvas.h"

namespace korvane {

// Key state of a pointer event: a sum of these.
inline constexpr int key_ctrl = 1, key_shift = 2, key_alt = 4;

enum class CursorShape { arrow, size_we, size_ns, size_nwse };

// Where a system move or resize drag grabs the window.
enum class DragZone { move, right, left, top, bottom, bottom_right };

// A file dropped on the drawing surface. The path reaches the file; where the file's long
// name holds characters GBK has not, it is the system's short form of the path, and
// file_name is the long name with those characters replaced.
struct DroppedFile {
    std::string path;
    std::string file_name;  // the last element of the long path
};

// What the window reports to the launcher; the window calls these on the UI thread.
// Surface events carry surface coordinates, window events window coordinates.
class MainWindowEvents {
public:
    virtual ~MainWindowEvents() = default;
    virtual void on_created() = 0;
    virtual void on_moved() = 0;
    virtual void on_sized() = 0;
    virtual void on_close_request() = 0;
    virtual void on_destroying() = 0;
    virtual void on_hotkey(int id) = 0;

    virtual void on_surface_pointer_moved(int x, int y, int keys) = 0;
    virtual void on_surface_left_down(int x, int y, int keys) = 0;
    virtual void on_surface_left_up(int x, int y, int keys) = 0;
    virtual void on_surface_right_down(int x, int y, int keys) = 0;
    virtual void on_surface_wheel(int notches, int keys) = 0;  // up is positive
    virtual void on_surface_double_click(int x, int y, int keys) = 0;
    virtual void on_surface_focus_lost() = 0;
    virtual void on_window_pointer_moved(int x, int y) = 0;
    virtual void on_window_left_down(int x, int y) = 0;
    virtual void on_window_left_up(int x, int y) = 0;

    // One file of a drop: index runs from 1 to count in the order of the drop.
    virtual void on_file_dropped(int count, int index, const DroppedFile& file) = 0;
    // The folder preview list: an entry double-clicked, and the list losing the focus.
    virtual void on_preview_entry_opened(const std::string& entry) = 0;
    virtual void on_preview_focus_lost() = 0;
};

class MainWindow {
public:
    virtual ~MainWindow() = default;
    virtual void set_caption(const std::string& text) = 0;
    virtual std::string caption() const = 0;
    virtual Rect bounds() const = 0;  // screen coordinates
    virtual void set_bounds(const Rect& r) = 0;
    virtual bool is_visible() const = 0;
    virtual void set_visible(bool visible) = 0;
    virtual void set_topmost(bool on) = 0;
    virtual void restore_normal() = 0;  // neither minimised nor maximised
    // Gives the window a rounded-rectangle region over its client area.
    virtual void round_corners(int corner_width, int corner_height) = 0;
    // Or-s the drop-shadow style into the window class.
    virtual void add_drop_shadow() = 0;
    // Registers the global hotkey; modifier bits: Ctrl 1, Shift 2, Alt 4, Windows key 8.
    // Returns the hotkey's id, 0 when the system refused it.
    virtual int register_hotkey(int modifier_value, int key_code) = 0;

    // The visible drawing surface "画板2"; a frame copied onto it shows at once.
    virtual Canvas& drawing_surface() = 0;
    virtual Rect surface_bounds() const = 0;  // in window coordinates
    virtual void set_surface_bounds(const Rect& r) = 0;
    virtual void focus_surface() = 0;
    virtual std::unique_ptr<Canvas> make_canvas() = 0;  // an off-screen copy of the surface
    virtual ImageLoader& images() = 0;

    virtual void set_cursor(CursorShape shape) = 0;
    // Hands the pressed left button to the system's move or size loop; returns when the
    // user lets go.
    virtual void start_system_drag(DragZone zone) = 0;
    // Pops a menu up at the pointer and returns the command chosen (none when dismissed).
    virtual Command popup_menu(const Menu& menu) = 0;

    // The label "标签1", used as the swap hint that follows the pointer.
    virtual void show_hint(const std::string& text, const Rect& r) = 0;  // window coordinates
    virtual void hide_hint() = 0;
    virtual bool hint_visible() const = 0;
    virtual int hint_design_height() const = 0;  // 13

    // Makes the drawing surface take dropped files (on_file_dropped). Doing it again is the
    // repair of a broken reception: the old one is taken off first, so the surface never
    // has two. False when the reception could not be installed.
    virtual bool install_drop_target() = 0;

    // The folder preview list "列表框1": filled with the entries, shown at r (window
    // coordinates) and given the focus; hidden again.
    virtual void show_preview_list(const std::vector<std::string>& entries, const Rect& r) = 0;
    virtual void hide_preview_list() = 0;
    virtual bool preview_list_visible() const = 0;
    virtual Rect preview_list_bounds() const = 0;  // window coordinates

    virtual void destroy() = 0;
};

}  // namespace korvane
