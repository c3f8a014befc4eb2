/*
 * A Host for painting benchmarks in which every service but the window does nothing: files are
 * never found, dialogs come back empty, timers never fire and the registry stores nothing.
 * BenchWindow forwards drawing and image loading to the canvas and loader the benchmark passes in,
 * and reports a fixed size, caption and DPI. BenchHost owns one of each service, building the
 * window from its constructor arguments, and host() bundles them into a Host for a Launcher.
 * fill_category then writes tabs, colours and items directly into the launcher's state through
 * LauncherProbe, so no catalogue has to be read before painting.
 */
#pragma once
// A launcher for painting benchmarks: a host whose parts do nothing except the window, which
// hands out the canvas and image loader the benchmark brings, and a category of 1,000 items.
#include <memory>
#include <string>
#include <utility>

#include "bench/quiet_shell.h"
#include "launcher/launcher.h"
#include "launcher/probe.h"

namespace korvane::bench {

// Every query reports that nothing exists and every change fails, so nothing is ever read from or
// written to disk.
class QuietFiles : public Files {
  public:
    bool exists(const std::string&) const override { return false; }
    bool is_directory(const std::string&) const override { return false; }
    std::optional<std::string> read_all(const std::string&, std::uint64_t) const override {
        return std::nullopt;
    }
    bool write_all(const std::string&, std::string_view) override { return false; }
    bool remove_file(const std::string&) override { return false; }
    bool rename(const std::string&, const std::string&) override { return false; }
    bool make_directory(const std::string&) override { return false; }
    std::vector<DirEntry> list_directory(const std::string&) const override { return {}; }
    std::unique_ptr<HeldFile> open_exclusive(const std::string&) override { return nullptr; }
};

// A fixed local time and an uptime of zero, so nothing painted depends on the real clock.
class QuietClock : public Clock {
  public:
    LocalTime now() const override { return {2026, 1, 1, 12, 0, 0, 5}; }
    std::uint32_t uptime_ms() const override { return 0; }
};

// set_timer only hands back the id it was given, and run_after drops its callback, so no timed or
// deferred work ever runs.
class QuietTimers : public Timers {
  public:
    unsigned set_timer(unsigned id, unsigned, TimerCallback) override { return id; }
    bool kill_timer(unsigned) override { return true; }
    void run_after(unsigned, std::function<void()>) override {}
};

// message_box always answers ok; every other dialog returns an empty string, an empty list or
// nullopt.
class QuietDialogs : public Dialogs {
  public:
    Answer message_box(const std::string&, Buttons, const std::string&) override { return Answer::ok; }
    std::string open_file(const std::string&, const std::string&, const std::string&) override { return {}; }
    std::vector<DroppedFile> open_files(const std::string&, const std::string&, const std::string&) override {
        return {};
    }
    std::optional<Color> choose_color(Color) override { return std::nullopt; }
    std::string choose_folder(const std::string&) override { return {}; }
    std::optional<std::string> input_box(const std::string&, const std::string&,
                                         const std::string&) override {
        return std::nullopt;
    }
};

// Nothing is stored: reads find no value and writes and removals report failure.
class QuietRegistry : public Registry {
  public:
    std::optional<std::string> read_text(RegistryRoot, const std::string&,
                                         const std::string&) const override {
        return std::nullopt;
    }
    bool write_text(RegistryRoot, const std::string&, const std::string&, const std::string&) override {
        return false;
    }
    bool remove_value(RegistryRoot, const std::string&, const std::string&) override { return false; }
};

// One 1920 x 1080 monitor whose work area is 1040 high, fixed folder and program names, and
// random() always 0.
class QuietSystem : public SystemHost {
  public:
    std::string run_directory() const override { return "C:\\Korvane"; }
    std::string executable_name() const override { return "Korvane.exe"; }
    std::string temp_directory() const override { return "C:\\Temp\\"; }
    Size screen_size() const override { return {1920, 1080}; }
    std::vector<Rect> monitors() const override { return {{0, 0, 1920, 1080}}; }
    Rect work_area(const Rect&) const override { return {0, 0, 1920, 1040}; }
    // The pointer stays at the origin whatever is done with it.
    Point pointer_position() const override { return {0, 0}; }
    bool pointer_button_held() const override { return true; } // a drag may be under way
    Size drag_threshold() const override { return {4, 4}; }
    int random(int) override { return 0; }
    void dispatch_pending_messages() override {}
    void turn_monitor_off() override {}
    // Ending the process aborts, which keeps the noreturn promise; any path that reaches it ends
    // the benchmark.
    [[noreturn]] void exit_process(int) override { std::abort(); }
};

class QuietSound : public Sound {
  public:
    void play_wave(std::string_view) override {}
};

// Nothing is shown on screen.
class QuietForms : public FormHost {
  public:
    // A modal form is closed as soon as it is shown: its on_close handler, when set, runs at once
    // with the form.
    void show_modal(Form& form) override {
        if (form.on_close) form.on_close(form);
    }
    void show(Form&) override {}
    bool bring_to_front(Form&) override { return false; }
    void close(Form&) override {}
    void update(Form&, const FormHandler&) override {}
};

// The main window as far as painting sees it: a caption, a size and the visible surface.
class BenchWindow : public MainWindow {
  public:
    // The bounds start at the origin with the given size.
    BenchWindow(Canvas& surface, ImageLoader& images, int width, int height)
        : surface_(surface), images_(images), rect_{0, 0, width, height} {}
    void set_caption(const std::string& text) override { caption_ = text; }
    std::string caption() const override { return caption_; }
    Rect bounds() const override { return rect_; }
    void set_bounds(const Rect& r) override { rect_ = r; }
    bool is_visible() const override { return true; }
    void set_visible(bool) override {}
    void set_topmost(bool) override {}
    void restore_normal() override {}
    void round_corners(int, int) override {}
    void add_drop_shadow() override {}
    int register_hotkey(int, int) override { return 0; }
    bool hotkey_free(int, int) override { return false; }
    int dpi() const override { return 96; }
    void bring_to_front() override {}
    // Everything the launcher paints on the window lands on the canvas the benchmark supplied.
    Canvas& drawing_surface() override { return surface_; }
    // The surface always covers the whole window from (0, 0), so set_bounds also resizes it, while
    // set_surface_bounds has no effect.
    Rect surface_bounds() const override { return {0, 0, rect_.width, rect_.height}; }
    void set_surface_bounds(const Rect&) override {}
    void focus_surface() override {}
    void capture_pointer(bool) override {}
    // No extra canvases come from the window; the benchmarks assign the painter's back and scratch
    // canvases themselves.
    std::unique_ptr<Canvas> make_canvas() override { return nullptr; }
    // Images are loaded through the loader the benchmark supplied, so it decides whether pictures
    // exist.
    ImageLoader& images() override { return images_; }
    void set_cursor(CursorShape) override {}
    void start_system_drag(DragZone) override {}
    int popup_menu(const Menu&) override { return 0; }
    int popup_tray_menu(const Menu&) override { return 0; }
    int popup_menu_at(const Menu&, Point) override { return 0; }
    bool add_tray_icon(const std::string&, const std::string&) override { return true; }
    int tray_icon_side() const override { return 16; }
    std::string program_icon_file(int) override { return {}; }
    bool remove_tray_icon() override { return true; }
    bool show_balloon(const std::string&, const std::string&) override { return true; }
    void answer_calls(std::uint32_t) override {}
    bool call_running_instance(std::uint32_t) override { return false; }
    void show_panel(const InsetPanelLayout&, const std::string&, const std::string&, const Canvas&) override {
    }
    void hide_panel() override {}
    bool panel_visible() const override { return false; }
    void show_hint(const std::string&, const Rect&) override {}
    void hide_hint() override {}
    bool hint_visible() const override { return false; }
    int hint_design_height() const override { return 13; }
    void show_tip(const std::string&, const Point&) override {}
    void hide_tip() override {}
    bool tip_visible() const override { return false; }
    void destroy() override {}
    bool install_drop_target() override { return true; }
    void show_preview_list(const std::vector<std::string>&, const Rect&) override {}
    void hide_preview_list() override {}
    bool preview_list_visible() const override { return false; }
    Rect preview_list_bounds() const override { return {}; }

  private:
    Canvas& surface_;
    ImageLoader& images_;
    Rect rect_;
    std::string caption_ = "Korvane V3.5";
};

// The window is the only member that needs arguments; the other services are built with their
// defaults.
struct BenchHost {
    BenchHost(Canvas& surface, ImageLoader& images, int width, int height)
        : window(surface, images, width, height) {}
    QuietFiles files;
    QuietClock clock;
    QuietTimers timers;
    QuietDialogs dialogs;
    QuietRegistry registry;
    QuietSystem system;
    BenchWindow window;
    QuietSound sound;
    QuietForms forms;
    QuietShell shell;
    WorkersInPlace workers;
    // Each call builds a fresh Host from the members.
    Host host() {
        return Host{files, clock, timers, dialogs, registry, system, window, sound, forms, shell, workers};
    }
};

// Ten tabs and `count` items in two columns with long labels, every twentieth target
// missing; the items count as loaded, their pictures are left to the caller.
inline void fill_category(Launcher& app, int count) {
    // Every LauncherProbe(app) is a temporary that reaches into the launcher's state; the colours
    // and options are set before the cell size below is derived from them.
    LauncherProbe(app).colors.back_color = default_back_color;
    LauncherProbe(app).colors.top_bar_color = 0x7D3016;
    LauncherProbe(app).colors.label_color = 0;
    LauncherProbe(app).options.icon_size = default_icon_size;
    LauncherProbe(app).options.label_length = default_label_length;
    Catalogue& c = LauncherProbe(app).catalogue;
    c.column_count = 2;
    c.row_count = 10;
    c.items_left = 56;
    // The settings button counts as hovered, so the bar's hover drawing is part of each paint.
    LauncherProbe(app).painter.hover_button = TopBarButton::settings;
    // Tab t sits at (2, t*20), 56 by 20, so tab 9 starts at y = 180; only tab 1 gets a white
    // ground with 0xFF8800 text, the rest the back colour with white text.
    for (int t = 0; t < 10; ++t) {
        c.tabs.push_back({"类别" + std::to_string(t + 1), {2, t * 20, 56, 20}});
        c.tab_colors.push_back(
            {t == 1 ? 0xFFFFFFu : LauncherProbe(app).colors.back_color, t == 1 ? 0xFF8800u : 0xFFFFFFu});
    }
    // For example, with an icon size of 32 and a label length of 10, a cell is 32 + 70 + 6 = 108
    // wide and 40 high.
    const int w = LauncherProbe(app).options.icon_size + LauncherProbe(app).options.label_length * 7 + 6,
              h = LauncherProbe(app).options.icon_size + 8;
    for (int p = 0; p < count; ++p) {
        Item item;
        item.name = "常用程序 Program " + std::to_string(p + 1);
        // Item p fills column p % 2 of row p / 2: item 5 lands at (w, 2h).
        item.cell = {w * (p % c.column_count), h * (p / c.column_count), w, h};
        // Marked as loaded with no picture; callers that want icons assign item.picture
        // afterwards.
        item.loaded = true;
        // Items 7, 27, 47 and so on have no target, 50 of 1,000.
        item.target_exists = p % 20 != 7;
        c.items.push_back(std::move(item));
    }
}

} // namespace korvane::bench
