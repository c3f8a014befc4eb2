#pragma once
// Scripted stand-ins for the operating system, for the launcher's native tests. Files are
// real (PosixFiles in a temporary folder); everything else is recorded or answered here.
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/host.h"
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
    bool refuse = false;  // the system refuses new timers
    std::map<unsigned, std::pair<unsigned, TimerCallback>> periodic;  // id -> interval, callback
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
    struct Shown {
        std::string text, title;
        Buttons buttons;
        bool window_visible;
    };
    std::vector<Shown> shown;
    Answer answer = Answer::ok;
    std::function<bool()> window_visible = [] { return true; };
};

class FakeRegistry : public Registry {
public:
    std::optional<std::string> read_text(RegistryRoot root, const std::string& key,
                                         const std::string& name) const override;
    bool write_text(RegistryRoot root, const std::string& key, const std::string& name,
                    const std::string& value) override;
    bool remove_value(RegistryRoot root, const std::string& key, const std::string& name) override;
    std::map<std::string, std::string> values;  // "key\name" -> value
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
    Point pointer_position() const override { return pointer; }
    int random(int below) override { return below > 0 ? 0 : 0; }
    void dispatch_pending_messages() override { ++dispatches; }
    [[noreturn]] void exit_process(int code) override { throw ProcessExit{code}; }
    std::string run_dir;
    Size screen{1280, 800};
    Point pointer{0, 0};
    int dispatches = 0;
};

class FakeCanvas : public Canvas {
public:
    int width() const override { return w; }
    int height() const override { return h; }
    void resize(int width, int height) override { w = width, h = height; }
    void clear(Color background) override { last_clear = background; }
    void fill_rect(const Rect&, Color) override {}
    void copy_to(Canvas& target) const override;
    int w = 0, h = 0;
    Color last_clear = 0;
    int copies_received = 0;
};

class FakeWindow : public MainWindow {
public:
    void set_caption(const std::string& text) override { caption_text = text; }
    std::string caption() const override { return caption_text; }
    Rect bounds() const override { return rect; }
    void set_bounds(const Rect& r) override { rect = r; }
    bool is_visible() const override { return visible; }
    void set_visible(bool v) override { visible = v; }
    void round_corners(int, int) override { ++roundings; }
    void add_drop_shadow() override { drop_shadow = true; }
    int register_hotkey(int modifier_value, int key_code) override;
    Canvas& drawing_surface() override { return surface; }
    std::unique_ptr<Canvas> make_canvas() override { return std::make_unique<FakeCanvas>(); }
    void destroy() override;

    std::string caption_text;
    Rect rect{50, 50, 318, 294};
    bool visible = true;
    bool drop_shadow = false;
    int roundings = 0;
    bool refuse_hotkeys = false;
    std::vector<std::pair<int, int>> hotkeys;  // modifiers, key code
    FakeCanvas surface;
    MainWindowEvents* events = nullptr;  // destroy() raises on_destroying like the real window
    bool destroyed = false;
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
    Host host() { return Host{files, clock, timers, dialogs, registry, system, window}; }
    std::string data(const std::string& name) const { return "data/" + name; }
};

}  // namespace korvane::testing
