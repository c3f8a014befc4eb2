#pragma once
// Scripted stand-ins for the operating system, for the launcher's native tests. Files are
// real (PosixFiles in a temporary folder); everything else is recorded or answered here.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "launcher/host.h"
#include "launcher/menus.h"
#include "platform/posix/posix_files.h"

namespace korvane::testing {

// A fresh folder that disappears with the test.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    const std::filesystem::path& path() const { return path_; }
    std::string native() const { return path_.string(); }
    void write(const std::string& relative, const std::string& bytes) const;
    std::string read(const std::string& relative) const;
    bool exists(const std::string& relative) const;

  private:
    std::filesystem::path path_;
};

// Timers driven by the test: advance() fires what is due, in time order.
class FakeTimers : public Timers {
  public:
    unsigned set_timer(unsigned id, unsigned interval_ms, TimerCallback callback) override;
    bool kill_timer(unsigned id) override;
    void run_after(unsigned delay_ms, std::function<void()> work) override;
    void advance(unsigned ms);
    std::size_t pending_count() const { return pending_.size(); }    // one-shot work not run yet
    bool refuse = false;                                             // the system refuses new timers
    std::map<unsigned, std::pair<unsigned, TimerCallback>> periodic; // id -> interval, callback
    int set_calls = 0;

  private:
    struct Pending {
        unsigned long long due;
        std::function<void()> work;
    };
    unsigned long long now_ = 0;
    unsigned next_id_ = 100;
    std::map<unsigned, unsigned long long> next_tick_;
    std::vector<Pending> pending_;
};

class FakeDialogs : public Dialogs {
  public:
    Answer message_box(const std::string& text, Buttons buttons, const std::string& title) override;
    std::optional<std::string> input_box(const std::string& prompt, const std::string& title,
                                         const std::string& initial_text) override;
    std::string open_file(const std::string& initial_folder, const std::string& title,
                          const std::string& filter) override;
    std::vector<DroppedFile> open_files(const std::string& initial_folder, const std::string& title,
                                        const std::string& filter) override;
    std::string choose_folder(const std::string& prompt) override;
    struct FileAsked {
        std::string initial_folder, title, filter;
        bool several = false; // the chooser of several files
    };
    std::vector<FileAsked> files_asked;
    std::vector<std::string> files_chosen; // answers to the next file choosers ("" cancels)
    // Answers to the next choosers of several files (none chosen cancels).
    std::vector<std::vector<DroppedFile>> file_lists_chosen;
    std::vector<std::string> folder_prompts;
    std::vector<std::string> folders_chosen; // answers to the next folder choosers ("" cancels)
    std::optional<Color> choose_color(Color initial) override;
    std::vector<Color> colors_offered;               // the colour each chooser opened on
    std::vector<std::optional<Color>> colors_chosen; // answers to the next colour choosers
    struct Asked {
        std::string prompt, title, initial;
    };
    std::vector<Asked> asked;
    std::vector<std::optional<std::string>> inputs; // answers to the next input boxes, in order
    struct Shown {
        std::string text, title;
        Buttons buttons;
        bool window_visible;
    };
    std::vector<Shown> shown;
    Answer answer = Answer::ok;
    std::function<bool()> window_visible = [] { return true; };
    // Runs once while the next message box or input box is up, as messages its loop delivers
    // would.
    std::function<void()> while_next_box_is_up;
};

class FakeRegistry : public Registry {
  public:
    std::optional<std::string> read_text(RegistryRoot root, const std::string& key,
                                         const std::string& name) const override;
    bool write_text(RegistryRoot root, const std::string& key, const std::string& name,
                    const std::string& value) override;
    bool remove_value(RegistryRoot root, const std::string& key, const std::string& name) override;
    std::map<std::string, std::string> values; // "key\name" -> value
    bool refuse_changes = false;               // writes and removals fail, as without rights
};

class FakeClock : public Clock {
  public:
    LocalTime now() const override { return time; }
    std::uint32_t uptime_ms() const override { return uptime; }
    LocalTime time{2026, 12, 12, 9, 30, 0, 7};
    std::uint32_t uptime = 1000;
};

// exit_process cannot return: the fake throws this instead.
struct ProcessExit {
    int code;
};

class FakeSystem : public SystemHost {
  public:
    std::string run_directory() const override { return run_dir; }
    std::string executable_name() const override { return "Korvane.exe"; }
    std::string temp_directory() const override { return run_dir + "\\temp\\"; }
    Size screen_size() const override { return screen; }
    // `screens`, or without them one monitor of the screen's size at (0, 0).
    std::vector<Rect> screens;
    std::vector<Rect> monitors() const override {
        return screens.empty() ? std::vector<Rect>{{0, 0, screen.width, screen.height}} : screens;
    }
    // The work area of the monitor the window is on: `work`, or without it the whole screen.
    Rect work_area(const Rect&) const override {
        return work ? *work : Rect{0, 0, screen.width, screen.height};
    }
    std::optional<Rect> work;
    bool button_held = false;
    bool pointer_button_held() const override { return button_held; }
    Size drag_threshold() const override { return {4, 4}; } // the system's usual distance
    Point pointer_position() const override {
        ++pointer_queries;
        return pointer;
    }
    // The scripted numbers first (each held below `below`), then 0.
    int random(int below) override {
        if (randoms.empty() || below <= 0) return 0;
        const int n = randoms.front();
        randoms.erase(randoms.begin());
        return n % below;
    }
    std::vector<int> randoms;
    void dispatch_pending_messages() override { ++dispatches; }
    void turn_monitor_off() override { ++monitor_offs; }
    [[noreturn]] void exit_process(int code) override { throw ProcessExit{code}; }
    std::string run_dir;
    Size screen{1280, 800};
    Point pointer{0, 0};
    int dispatches = 0;
    int monitor_offs = 0;
    mutable int pointer_queries = 0;
};

// A canvas that records what was drawn, for checks of geometry and colours.
class RecordingCanvas : public Canvas {
  public:
    struct Call {
        std::string op; // "clear", "rectangle", "line", "ellipse", "text", "image"
        int a = 0, b = 0, c = 0, d = 0;
        std::string text;
        Color pen = 0, brush = 0, text_color = 0, background = 0;
        int pen_width = 0;
        DrawMode mode = DrawMode::copy_pen;
        std::string font_face;
        int font_size = 0;
        bool bold = false;
        bool white_transparent = false;
    };
    int width() const override { return w; }
    int height() const override { return h; }
    void resize(int width, int height) override { w = width, h = height; }
    void set_background_color(Color color) override { state.background = color; }
    void set_pen_width(int width) override { state.pen_width = width; }
    void set_pen_color(Color color) override { state.pen = color; }
    void set_brush_color(Color color) override { state.brush = color; }
    void set_draw_mode(DrawMode mode) override { state.mode = mode; }
    void set_text_color(Color color) override { state.text_color = color; }
    void set_font_face(const std::string& face) override { state.font_face = face; }
    void set_font_size(int points) override { state.font_size = points; }
    void set_font_bold(bool bold) override { state.bold = bold; }
    void set_dpi(int dpi) override { font_dpi = dpi; }
    int font_dpi = 96;
    void clear() override { record("clear", 0, 0, w, h); }
    void rectangle(int l, int t, int r, int b) override { record("rectangle", l, t, r, b); }
    void line(int x1, int y1, int x2, int y2) override { record("line", x1, y1, x2, y2); }
    void ellipse(int l, int t, int r, int b) override { record("ellipse", l, t, r, b); }
    void text_out(int x, int y, const std::string& text) override { record("text", x, y, 0, 0, text); }
    // Every byte is 6 pixels wide at 96 DPI, and as much wider as the fonts' DPI: enough for
    // layout checks.
    int text_width(const std::string& text) override {
        return static_cast<int>(static_cast<long long>(text.size()) * 6 * font_dpi / 96);
    }
    void draw_image(const Image&, int x, int y, int width, int height, bool white_transparent) override {
        record("image", x, y, width, height);
        calls.back().white_transparent = white_transparent;
    }
    void copy_to(Canvas& target) const override;
    // A snapshot is the canvas filled with snapshot_pixel; pixels put are recorded by size.
    void snapshot(image::Pixels& into) const override;
    void put_pixels(const image::Pixels& pixels) override;

    std::vector<Call> calls;
    std::uint32_t snapshot_pixel = 0xFF808080;
    mutable int snapshots = 0;
    image::Pixels last_put;
    Call state{"",         0,        0,        0,        0, "",
               0xFFFFFF,   0xFFFFFF, 0x010101, 0xFFFFFF, 2, DrawMode::copy_pen,
               "微软雅黑", 9,        false,    false};
    int w = 0, h = 0;
    int copies_received = 0;
    std::vector<Call> received; // the frame last copied onto this canvas
    // Only the calls the copying canvas made since its copy before.
    std::vector<Call> received_since_last_copy;
    mutable std::size_t calls_copied = 0;

  private:
    void record(const char* op, int a, int b, int c, int d, const std::string& text = {}) {
        Call call = state;
        call.op = op;
        call.a = a, call.b = b, call.c = c, call.d = d;
        call.text = text;
        calls.push_back(call);
    }
};

class FakeImage : public Image {
  public:
    FakeImage(int w, int h, std::string bytes) : w_(w), h_(h), bytes(std::move(bytes)) {}
    int width() const override { return w_; }
    int height() const override { return h_; }

  private:
    int w_, h_;

  public:
    std::string bytes;
    int fit_side = 0; // the side it was decoded for
};

// Any bytes starting with "IMG" are a 32x32 picture, a BMP file is a picture of its own size;
// everything else is no picture.
class FakeImageLoader : public ImageLoader {
  public:
    std::shared_ptr<Image> load_image(std::string_view bytes, int fit_side = 0) override;
    int loads = 0;
};

class FakeSound : public Sound {
  public:
    void play_wave(std::string_view wave_file) override { played.emplace_back(wave_file); }
    std::vector<std::string> played;
};

class FakeWindow : public MainWindow {
  public:
    void set_caption(const std::string& text) override { caption_text = text; }
    std::string caption() const override { return caption_text; }
    Rect bounds() const override { return rect; }
    void set_bounds(const Rect& r) override;
    int dpi() const override { return window_dpi; }
    int window_dpi = 96;
    bool is_visible() const override { return visible; }
    void set_visible(bool v) override { visible = v; }
    void set_topmost(bool on) override { topmost = on; }
    void restore_normal() override { ++restores; }
    void round_corners(int, int) override { ++roundings; }
    void add_drop_shadow() override { drop_shadow = true; }
    int register_hotkey(int modifier_value, int key_code) override;
    bool hotkey_free(int modifier_value, int key_code) override;
    void bring_to_front() override { ++brought_to_front; }
    Canvas& drawing_surface() override { return surface; }
    Rect surface_bounds() const override { return surface_rect; }
    void set_surface_bounds(const Rect& r) override { surface_rect = r; }
    void focus_surface() override { ++surface_focused; }
    bool pointer_captured = false;
    void capture_pointer(bool on) override { pointer_captured = on; }
    std::unique_ptr<Canvas> make_canvas() override { return std::make_unique<RecordingCanvas>(); }
    ImageLoader& images() override { return image_loader; }
    void set_cursor(CursorShape shape) override { cursor = shape; }
    void start_system_drag(DragZone zone) override {
        drags.push_back(zone);
        if (drag_moves_to) set_bounds({drag_moves_to->x, drag_moves_to->y, rect.width, rect.height});
    }
    std::optional<Point> drag_moves_to; // where the user's move drag leaves the window
    int popup_menu(const Menu& menu) override;
    int popup_menu_at(const Menu& menu, Point screen) override {
        popup_points.push_back(screen);
        return popup_menu(menu);
    }
    std::vector<Point> popup_points; // where the menus asked for at a point popped up
    int popup_tray_menu(const Menu& menu) override {
        ++tray_popups;
        return popup_menu(menu);
    }
    bool add_tray_icon(const std::string& icon_file, const std::string& tip) override;
    int tray_icon_side() const override { return small_icon_side; }
    int small_icon_side = 16;
    std::string program_icon_file(int side) override {
        icon_sides_asked.push_back(side);
        return program_icon;
    }
    bool remove_tray_icon() override;
    bool show_balloon(const std::string& title, const std::string& text) override;
    void answer_calls(std::uint32_t key) override { answered_key = key; }
    bool call_running_instance(std::uint32_t key) override {
        called_keys.push_back(key);
        return true;
    }
    void show_panel(const InsetPanelLayout& layout, const std::string& caption,
                    const std::string& button_text, const Canvas& picture) override;
    void hide_panel() override { panel_shown = false; }
    bool panel_visible() const override { return panel_shown; }
    void show_hint(const std::string& text, const Rect& r) override;
    void hide_hint() override { hint_shown = false; }
    bool hint_visible() const override { return hint_shown; }
    int hint_design_height() const override { return 13; }
    void show_tip(const std::string& text, const Point& at) override {
        tip_text = text, tip_at = at, tip_shown = true;
        ++tips_shown;
    }
    void hide_tip() override { tip_shown = false; }
    bool tip_visible() const override { return tip_shown; }
    void destroy() override;
    bool install_drop_target() override {
        ++drop_installs;
        return true;
    }
    void show_preview_list(const std::vector<std::string>& entries, const Rect& r) override {
        preview_entries = entries, preview_rect = r, preview_shown = true;
    }
    void hide_preview_list() override { preview_shown = false; }
    bool preview_list_visible() const override { return preview_shown; }
    Rect preview_list_bounds() const override { return preview_rect; }

    int drop_installs = 0;
    // The notification-area icon: whether it is there, what it shows, the balloons.
    bool refuse_tray = false;
    bool tray_icon_shown = false;
    int tray_adds = 0;
    std::string tray_icon, tray_tip;
    std::string program_icon = "the program's own icon file";
    std::vector<int> icon_sides_asked;
    std::vector<std::pair<std::string, std::string>> balloons; // title, text
    int tray_popups = 0;
    // Other instances and the inset panel.
    std::optional<std::uint32_t> answered_key;
    std::vector<std::uint32_t> called_keys;
    int brought_to_front = 0;
    std::set<std::pair<int, int>> taken_hotkeys; // held by other programs
    bool panel_shown = false;
    InsetPanelLayout panel_layout;
    std::string panel_caption, panel_button;
    int panel_picture_width = 0, panel_picture_height = 0;
    std::vector<std::string> preview_entries;
    Rect preview_rect;
    bool preview_shown = false;
    std::string caption_text;
    Rect rect{50, 50, 318, 294};
    bool visible = true;
    bool drop_shadow = false;
    int roundings = 0;
    bool refuse_hotkeys = false;
    std::vector<std::pair<int, int>> hotkeys; // modifiers, key code
    RecordingCanvas surface;
    Rect surface_rect{0, 0, 318, 294};
    FakeImageLoader image_loader;
    MainWindowEvents* events = nullptr; // raises on_destroying and on_moved/on_sized like the real window
    bool destroyed = false;
    bool topmost = false;
    int restores = 0;
    int surface_focused = 0;
    CursorShape cursor = CursorShape::arrow;
    std::vector<DragZone> drags;
    std::vector<MenuName> popups;       // menus popped up, in order (known by their titles)
    std::vector<Command> popup_answers; // what the user chooses in them, in order
    std::string hint_text;
    Rect hint_rect;
    bool hint_shown = false;
    // The tip of the item or tab under the pointer: the last one shown, and whether it is up.
    std::string tip_text;
    Point tip_at;
    bool tip_shown = false;
    int tips_shown = 0;
};

// The shell without a shell: icon groups, icons by index and thumbnails are answered from
// tables; shortcut files are written as small text files the fake reads back; what is
// opened and started is recorded.
class FakeShell : public Shell {
  public:
    std::string icon_group(const std::string& file, int position) override;
    std::optional<image::Pixels> icon_by_index(const std::string& file, int index) override;
    std::optional<image::Pixels> thumbnail(const std::string& file, int width, int height) override;
    std::optional<ShortcutLink> read_shortcut(const std::string& file) override;
    bool write_shortcut(const std::string& file, const ShortcutSpec& spec) override;
    void open(const std::string& file, const std::string& parameters) override;
    void start_in_background(const ShellStart& start, std::function<void(const StartResult&)> done) override;
    bool has_verb(const std::string& file, const std::string& verb) override;
    std::string program_for(const std::string& file) override;
    bool show_in_folder(const std::string& path) override;
    bool start_program(const std::string& command_line, unsigned wait_ms) override;
    std::string system_directory() const override { return system_dir; }
    std::string desktop_directory() const override { return desktop_dir; }

    explicit FakeShell(Files& files) : files_(files) {}
    // (file, position) -> icon file bytes; a file with no entry has no icon groups.
    std::map<std::pair<std::string, int>, std::string> groups;
    // (file, index) -> picture; files listed in `pictures` are pictures of that size.
    std::map<std::pair<std::string, int>, image::Pixels> indexed_icons;
    std::map<std::string, image::Pixels> pictures;
    std::map<std::string, ShortcutLink> links; // shortcut files that exist outside the test folder
    std::vector<std::pair<std::string, ShortcutSpec>> written; // every shortcut written
    bool refuse_shortcuts = false;
    std::vector<std::pair<std::string, std::string>> opened; // file, parameters
    // Starts from the background, as asked; those that went ahead are in `opened` too. The
    // outcome of a start of a file in `failures` is that one (the error as the system words
    // it), of every other start `started`; a working directory that is not there is left
    // out, as the real shell does. While `hold_starts` is set, the outcomes wait in `held`
    // until finish_held_starts().
    std::vector<ShellStart> starts;
    std::map<std::string, StartResult> failures;
    bool hold_starts = false;
    std::vector<std::function<void()>> held;
    void finish_held_starts();
    // What the registry tells of file types, by extension with its dot: the verbs of each
    // type and the program that opens it.
    std::map<std::string, std::set<std::string>> verbs;
    std::map<std::string, std::string> programs;
    std::vector<std::string> shown_in_folder; // Explorer asked to select these
    bool refuse_show_in_folder = false;
    std::vector<std::string> started;                       // command lines
    std::vector<std::pair<std::string, int>> icon_requests; // (file, position or index)
    std::string system_dir = "C:\\windows\\system32\\";
    std::string desktop_dir = "C:\\users\\me\\Desktop\\";

  private:
    Files& files_;
};

// Shows forms without a window: keeps a copy of each form as it opened and plays the user's
// part from `scripts`, one script per modal form, before the form closes. Forms shown beside
// the launcher's window stay open (in `open`) until the test closes them; a change run on an
// open one from outside its handlers runs at once.
class FakeFormHost : public FormHost {
  public:
    void show_modal(Form& form) override {
        shown.push_back(form);
        if (!scripts.empty()) {
            auto script = std::move(scripts.front());
            scripts.erase(scripts.begin());
            if (script) script(form);
        }
        if (form.on_close) form.on_close(form);
    }
    void show(Form& form) override {
        shown.push_back(form);
        open.push_back(&form);
    }
    bool bring_to_front(Form& form) override {
        if (!is_open(form)) return false;
        ++brought_to_front;
        return true;
    }
    void close(Form& form) override {
        if (!is_open(form)) return;
        open.erase(std::find(open.begin(), open.end(), &form));
        if (form.on_close) form.on_close(form);
    }
    void update(Form& form, const FormHandler& change) override {
        if (!is_open(form)) return;
        ++updates;
        if (change) change(form);
    }
    bool is_open(const Form& form) const { return std::find(open.begin(), open.end(), &form) != open.end(); }

    std::vector<std::function<void(Form&)>> scripts;
    std::vector<Form> shown;
    std::vector<Form*> open;
    int brought_to_front = 0;
    int updates = 0; // changes run on open forms from outside their handlers
};

// Work handed to a worker waits until the test lets it run, the work and then its ending.
class FakeWorkers : public Workers {
  public:
    void run(std::function<void()> work, std::function<void()> done) override {
        queued.push_back({std::move(work), std::move(done)});
    }
    // Runs what is queued, in order (and what that queues in turn); how many ran.
    int finish_all() {
        int ran = 0;
        while (!queued.empty()) {
            auto [work, done] = std::move(queued.front());
            queued.erase(queued.begin());
            if (work) work();
            if (done) done();
            ++ran;
        }
        return ran;
    }
    std::vector<std::pair<std::function<void()>, std::function<void()>>> queued;
};

// Files that hand every call to other files; a test's file system overrides what it changes.
class ForwardingFiles : public Files {
  public:
    explicit ForwardingFiles(Files& inner) : inner_(inner) {}
    bool exists(const std::string& p) const override { return inner_.exists(p); }
    bool is_directory(const std::string& p) const override { return inner_.is_directory(p); }
    PathState path_state(const std::string& p) const override { return inner_.path_state(p); }
    std::optional<std::string> read_all(const std::string& p, std::uint64_t max) const override {
        return inner_.read_all(p, max);
    }
    bool write_all(const std::string& p, std::string_view bytes) override {
        return inner_.write_all(p, bytes);
    }
    bool remove_file(const std::string& p) override { return inner_.remove_file(p); }
    bool rename(const std::string& from, const std::string& to) override { return inner_.rename(from, to); }
    bool make_directory(const std::string& p) override { return inner_.make_directory(p); }
    std::vector<DirEntry> list_directory(const std::string& d) const override {
        return inner_.list_directory(d);
    }
    std::unique_ptr<HeldFile> open_exclusive(const std::string& p) override {
        return inner_.open_exclusive(p);
    }

  protected:
    Files& inner_;
};

// Real files whose writes can be refused on request, for the failures of a full disk or a
// read-only file; read_only refuses deleting and renaming as well, as a read-only folder does,
// and a file in use (held open by another program) can be read but not changed. A file held
// without sharing cannot even be read.
class RefusingFiles : public ForwardingFiles {
  public:
    using ForwardingFiles::ForwardingFiles;
    bool refuse_writes = false;
    bool read_only = false;
    std::string in_use;
    std::string unreadable;

    std::optional<std::string> read_all(const std::string& p, std::uint64_t max) const override {
        if (p == unreadable) return std::nullopt;
        return inner_.read_all(p, max);
    }

    bool write_all(const std::string& p, std::string_view bytes) override {
        return !refuse_writes && changeable(p) && inner_.write_all(p, bytes);
    }
    bool remove_file(const std::string& p) override { return changeable(p) && inner_.remove_file(p); }
    bool rename(const std::string& from, const std::string& to) override {
        return changeable(from) && changeable(to) && inner_.rename(from, to);
    }

  private:
    bool changeable(const std::string& p) const { return !read_only && p != in_use; }
};

// All fakes wired together around a run directory in a temporary folder.
struct FakeHost {
    FakeHost();
    TempFolder folder;
    PosixFiles files;
    FakeClock clock;
    FakeTimers timers;
    FakeDialogs dialogs;
    FakeRegistry registry;
    FakeSystem system;
    FakeWindow window;
    FakeSound sound;
    FakeFormHost forms;
    FakeShell shell{files};
    FakeWorkers workers;
    Host host() { return host_with(files); }
    // The same parts with another file system in front (one that refuses writes, say).
    Host host_with(Files& through) {
        return Host{through, clock, timers, dialogs, registry, system, window, sound, forms, shell, workers};
    }
    std::string data(const std::string& name) const { return "data/" + name; }
};

} // namespace korvane::testing
