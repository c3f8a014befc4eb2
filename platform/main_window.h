#pragma once
// The launcher's main window: a borderless window covered by its drawing surface "画板2".
#include <string>

#include "platform/drawing_surface.h"
#include "platform/drop_target.h"
#include "platform/hint_label.h"
#include "platform/inset_panel.h"
#include "platform/instance_signal.h"
#include "platform/menu.h"
#include "platform/preview_list.h"
#include "platform/tip_window.h"
#include "platform/tray.h"
#include "platform/window.h"

namespace korvane {

// Key state of a pointer event: a sum of these.
inline constexpr int key_ctrl = 1, key_shift = 2, key_alt = 4;

// The keys of the focused surface that do more than type a character. `apps` is the
// context-menu key.
enum class SurfaceKey {
    left,
    right,
    up,
    down,
    enter,
    backspace,
    escape,
    home,
    end,
    tab,
    page_up,
    page_down,
    del,
    f2,
    f10,
    apps,
};

// What the window reports to the launcher; the window calls these on the UI thread.
// Surface events carry surface coordinates, window events window coordinates.
class MainWindowEvents {
  public:
    virtual ~MainWindowEvents() = default;
    virtual void on_created() = 0;
    virtual void on_moved() = 0;
    // The monitors or their work areas changed (one plugged in or out, a mode or a taskbar).
    virtual void on_display_changed() = 0;
    // The window's DPI changed (it moved to a monitor of another scale, or the scale was
    // changed): the new DPI, and the rectangle the system suggests for it, in screen pixels.
    virtual void on_dpi_changed(int dpi, const Rect& suggested) = 0;
    virtual void on_sized() = 0;
    virtual void on_close_request() = 0;
    virtual void on_destroying() = 0;
    virtual void on_hotkey(int id) = 0;
    // The notification-area icon: a pointer message seen on it, or a code of platform/tray.h.
    virtual void on_tray_event(TrayEvent event) = 0;
    // A second start of the launcher asked this one to come out.
    virtual void on_called_again() = 0;
    // The button of the inset panel was clicked.
    virtual void on_panel_button() = 0;

    virtual void on_surface_pointer_moved(int x, int y, int keys) = 0;
    // The pointer went off the drawing surface (out of the window, or onto a window above it).
    virtual void on_surface_pointer_left() = 0;
    virtual void on_surface_left_down(int x, int y, int keys) = 0;
    virtual void on_surface_left_up(int x, int y, int keys) = 0;
    virtual void on_surface_right_down(int x, int y, int keys) = 0;
    virtual void on_surface_wheel(int notches, int keys) = 0; // up is positive
    virtual void on_surface_double_click(int x, int y, int keys) = 0;
    virtual void on_surface_focus_lost() = 0;
    // The surface's pointer capture went to another window, or ended without the launcher
    // letting it go.
    virtual void on_surface_capture_lost() = 0;
    // Keys on the focused surface: printable text typed, or committed by an input method
    // (GBK; control characters never come here), and the keys above. An Enter that only
    // confirms an input method's composition stays with the input method.
    virtual void on_surface_text(const std::string& text) = 0;
    // `keys` as for the pointer (Ctrl, Shift, Alt held); `repeated` when the key is held down
    // and the system repeats it.
    virtual void on_surface_key(SurfaceKey key, int keys, bool repeated) = 0;
    // The key pressed once, alone.
    void on_surface_key(SurfaceKey key) { on_surface_key(key, 0, false); }
    virtual void on_window_pointer_moved(int x, int y) = 0;
    virtual void on_window_left_down(int x, int y) = 0;
    virtual void on_window_left_up(int x, int y) = 0;

    // One file of a drop: index runs from 1 to count in the order of the drop.
    virtual void on_file_dropped(int count, int index, const DroppedFile& file) = 0;
    // The folder preview list: an entry double-clicked, and the list losing the focus.
    virtual void on_preview_entry_opened(const std::string& entry) = 0;
    virtual void on_preview_focus_lost() = 0;
};

// Everything the launcher's main window does, one interface per job.
class MainWindow : public Window,
                   public DrawingSurface,
                   public HintLabel,
                   public TipWindow,
                   public PreviewList,
                   public DropTarget,
                   public MenuPopup,
                   public TrayIcon,
                   public InstanceSignal,
                   public InsetPanel {
  public:
    ~MainWindow() override = default;
};

} // namespace korvane
