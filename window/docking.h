#pragma once
// Window geometry: the minimum size, the rounded corners, docking at the screen edges and
// hiding automatically, saving the window's place. Also the modal wrap every box and
// secondary window goes through.
#include <optional>
#include <string>

#include "platform/dialogs.h"
#include "platform/forms.h"
#include "window/window_room.h"

namespace korvane {

inline constexpr int window_corner_size = 4; // the rounded corners' width and height

void hide_to_edge(WindowContext& c);
void show_from_edge(WindowContext& c);
// A window that would show on no monitor (its monitor unplugged, the display changed) goes to
// the same edge of the nearest monitor, or to the middle of the primary one; the place stored
// stays the user's until the user moves it. At start, after a display change and before every
// show from the edge.
void bring_within_reach(WindowContext& c);
// A window docked at an edge: which edge, and how much of it shows there, as a 96-DPI measure.
struct DockedStrip {
    enum class Edge { none, left, right, top } edge = Edge::none;
    int shown = 0;
};
DockedStrip docked_strip(const WindowContext& c);
// The window's DPI changed and the scale is the new one: the rectangle the system suggests is
// taken as it comes, except that a window docked before stays docked at the same edge, the
// same strip of it showing at the new scale.
void take_rect_for_new_scale(WindowContext& c, Rect suggested, DockedStrip docked);
// Shows a hidden window for the hotkey: it hides again 10 s after the pointer has visited and
// left it.
void show_by_hotkey(WindowContext& c);
void poll_tick(WindowContext& c);
// The corners measured at 96 DPI, rounded at the window's scale.
void round_window_corners(WindowContext& c, int corner_width, int corner_height);
// The size held to the minimum: narrower than 200 becomes 240 wide, lower than 160 becomes
// 160 high (at 96 DPI; the window's pixels at its scale).
Size held_to_minimum_size(const DisplayScale& scale, Size size);
// The main window's size-changed and position-changed handlers.
void on_main_window_size_changed(WindowContext& c);
void on_main_window_position_changed(WindowContext& c);
// Gives the window a size of the launcher's own choosing, taken as it is (a border drag's
// width is rounded), and lays the items out and paints for it.
void set_window_size_exactly(WindowContext& c, Size size);
// Chosen columns that do not fit the window's width widen it, as far as its monitor's work
// area allows, and the new size is stored as a resize is. What the work area cannot hold stays
// within reach: the columns laid out are those that fit (at least one), the items beyond going
// to the rows below, which the wheel scrolls to. Returns the number of columns to lay out.
int widen_for_columns(WindowContext& c, int columns);
// The window's place and size into the settings; after a stream of moves, once, a second
// after the last.
void save_window_geometry(WindowContext& c);
void schedule_geometry_save(WindowContext& c);

// Moving the window as the rooms above it ask: the hotkey brings it out and sends it back,
// the thank-you panel gives it its size and says which size is to be stored meanwhile
// (nothing: the window's own).
class WindowDocking {
  public:
    virtual ~WindowDocking() = default;
    virtual void hide_to_edge() = 0;
    virtual void show_from_edge() = 0;
    virtual void show_by_hotkey() = 0;
    virtual void set_window_size_exactly(Size size) = 0;
    virtual void store_size_instead(std::optional<Size> size) = 0;
};

// Those operations on the window room.
class WindowRoomDocking final : public WindowDocking {
  public:
    explicit WindowRoomDocking(WindowContext& c) : c_(c) {}
    void hide_to_edge() override { korvane::hide_to_edge(c_); }
    void show_from_edge() override { korvane::show_from_edge(c_); }
    void show_by_hotkey() override { korvane::show_by_hotkey(c_); }
    void set_window_size_exactly(Size size) override { korvane::set_window_size_exactly(c_, size); }
    void store_size_instead(std::optional<Size> size) override { c_.docking.size_to_store = size; }

  private:
    WindowContext& c_;
};

// Keeps the window out of the way for as long as it lives: hidden at its edge, auto-hiding
// held off (dialog_active), and shown again at the end. A scope begun while another is (a box
// shown inside a box's loop) leaves the window to the outer one, still up; a scope left by an
// exception (the process ending while the box was up) leaves the window as it is.
class ModalScope {
  public:
    explicit ModalScope(WindowContext& c);
    ~ModalScope();
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

  private:
    WindowContext& c_;
    int exceptions_at_start_;
    bool outermost_;
};

// The boxes and choosers shown with the window out of the way.
class ModalDialogs : public AsideDialogs {
  public:
    explicit ModalDialogs(WindowContext& c) : c_(c) {}
    Answer message_box(const std::string& text, Buttons buttons, const std::string& title) override;
    std::optional<std::string> input_box(const std::string& prompt, const std::string& title,
                                         const std::string& initial_text) override;
    std::string open_file(const std::string& initial_folder, const std::string& title,
                          const std::string& filter) override;
    std::vector<DroppedFile> open_files(const std::string& initial_folder, const std::string& title,
                                        const std::string& filter) override;
    std::string choose_folder(const std::string& prompt) override;
    std::optional<Color> choose_color(Color initial) override;

  private:
    WindowContext& c_;
};

// The secondary windows shown in the same manner when they are modal; those shown beside the
// launcher's window leave it where it is.
class ModalForms : public FormHost {
  public:
    ModalForms(WindowContext& c, FormHost& forms) : c_(c), forms_(forms) {}
    void show_modal(Form& form) override;
    void show(Form& form) override { forms_.show(form); }
    bool bring_to_front(Form& form) override { return forms_.bring_to_front(form); }
    void close(Form& form) override { forms_.close(form); }
    void update(Form& form, const FormHandler& change) override { forms_.update(form, change); }

  private:
    WindowContext& c_;
    FormHost& forms_;
};

} // namespace korvane
