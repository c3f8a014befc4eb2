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
};

// Start-up and shutdown
void create_state_objects(Launcher& app);
void on_main_window_created(Launcher& app);
bool take_single_instance_lock(Launcher& app);  // false: another instance runs
void set_data_paths(Launcher& app);
void restore_window_geometry(Launcher& app);
void register_global_hotkey(Launcher& app);
void preload_icon_cache(Launcher& app);
void make_canvases(Launcher& app);
void paint_plain_frame(Launcher& app);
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
