#pragma once
// The running launcher: its state, its menus and the host it runs on. The window's events
// arrive here and are handed to the operations of each subsystem.
#include <memory>
#include <string>

#include "core/host.h"
#include "core/launcher_state.h"
#include "core/menus.h"

namespace korvane {

class Launcher : public MainWindowEvents {
public:
    explicit Launcher(Host host);
    ~Launcher() override;

    LauncherState state;
    MenuModel menus;
    Host host;
    std::unique_ptr<HeldFile> lock;  // held for the whole life of the process
    bool first_start = false;        // no lock file was found at start

    void on_created() override;
    void on_moved() override;
    void on_sized() override;
    void on_close_request() override;
    void on_destroying() override;
    void on_hotkey(int id) override;

    // Pointer events of the drawing surface and of the bare window (window/pointer.cpp).
    void on_surface_pointer_moved(int x, int y, int keys) override;
    void on_surface_left_down(int x, int y, int keys) override;
    void on_surface_left_up(int x, int y, int keys) override;
    void on_surface_right_down(int x, int y, int keys) override;
    void on_surface_wheel(int notches, int keys) override;
    void on_surface_double_click(int x, int y, int keys) override;
    void on_surface_focus_lost() override;
    void on_window_pointer_moved(int x, int y) override;
    void on_window_left_down(int x, int y) override;
    void on_window_left_up(int x, int y) override;

    void on_file_dropped(int count, int index, const DroppedFile& file) override;
    void on_preview_entry_opened(const std::string& entry) override;
    void on_preview_focus_lost() override;
};

// Carries out a menu command chosen in one of the launcher's popup menus.
void run_command(Launcher& app, Command command);

// Start-up and shutdown
void create_state_objects(Launcher& app);
void on_main_window_created(Launcher& app);
bool take_single_instance_lock(Launcher& app);  // false: another instance runs
void set_data_paths(Launcher& app);
void restore_window_geometry(Launcher& app);
void register_global_hotkey(Launcher& app);
void preload_icon_cache(Launcher& app);
void make_canvases(Launcher& app);
void check_autostart(Launcher& app);
void save_window_geometry(Launcher& app);
void schedule_geometry_save(Launcher& app);
[[noreturn]] void exit_program(Launcher& app);

// The hotkey text "modifiers+key"; nothing registered for any other form.
struct HotkeyCombination {
    int modifiers = 0;
    int key_code = 0;
};
bool parse_hotkey_text(const std::string& text, HotkeyCombination& out);

}  // namespace korvane
