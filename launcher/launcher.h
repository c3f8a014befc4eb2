#pragma once
// The running launcher: the composition root. It owns every room's state, builds the
// contexts the rooms' operations take, receives the window's events and carries out the menu
// commands. It is the only code that sees every room.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "appearance/background.h"
#include "appearance/color_scheme.h"
#include "appearance/display_scale.h"
#include "appearance/display_settings.h"
#include "backup/backups.h"
#include "catalogue/catalogue.h"
#include "catalogue/catalogue_room.h"
#include "catalogue/frame_gate.h"
#include "icons/icon_cache.h"
#include "intake/intake.h"
#include "launch/launch.h"
#include "launch/launching.h"
#include "launcher/held_sound.h"
#include "launcher/host.h"
#include "launcher/menus.h"
#include "reminders/scheduler.h"
#include "search/search.h"
#include "settings/data_folder.h"
#include "settings/listed_folder.h"
#include "settings/options.h"
#include "settings/settings_file.h"
#include "system/autostart.h"
#include "system/donation.h"
#include "system/hotkey.h"
#include "system/tray.h"
#include "usage/usage.h"
#include "window/docking.h"
#include "window/window_room.h"

namespace korvane {

inline constexpr const char* default_window_title = "Korvane V3.5";

class Launcher : public MainWindowEvents,
                 private Repaint,
                 private IconRemaker,
                 private WindowCommands,
                 private StartLog {
  public:
    explicit Launcher(Host host);
    ~Launcher() override;
    Launcher(const Launcher&) = delete;
    Launcher& operator=(const Launcher&) = delete;

    void on_created() override;
    void on_moved() override;
    void on_sized() override;
    void on_close_request() override;
    void on_destroying() override;
    void on_hotkey(int id) override;
    void on_tray_event(TrayEvent event) override;
    void on_called_again() override;
    void on_panel_button() override;
    void on_surface_pointer_moved(int x, int y, int keys) override;
    void on_surface_pointer_left() override;
    void on_surface_left_down(int x, int y, int keys) override;
    void on_surface_left_up(int x, int y, int keys) override;
    void on_surface_right_down(int x, int y, int keys) override;
    void on_surface_wheel(int notches, int keys) override;
    void on_surface_double_click(int x, int y, int keys) override;
    void on_surface_focus_lost() override;
    void on_surface_capture_lost() override;
    void on_display_changed() override;
    void on_dpi_changed(int dpi, const Rect& suggested) override;
    void on_surface_text(const std::string& text) override;
    void on_surface_key(SurfaceKey key, int keys, bool repeated) override;
    using MainWindowEvents::on_surface_key;
    void on_window_pointer_moved(int x, int y) override;
    void on_window_left_down(int x, int y) override;
    void on_window_left_up(int x, int y) override;
    void on_file_dropped(int count, int index, const DroppedFile& file) override;
    void on_preview_entry_opened(const std::string& entry) override;
    void on_preview_focus_lost() override;

    // Carries out a menu command chosen in one of the launcher's popup menus.
    void run_command(Command command);
    // Pops one of the launcher's menus up, its check marks brought in line with the options
    // first, and carries out the command chosen.
    void pop_up_menu(MenuName menu);
    // The same at a point of the screen.
    void pop_up_menu_at(MenuName menu, Point screen);
    // The menus' check marks and the preview item as the options and the rooms stand.
    void sync_menus();
    // Reads the stored settings into the options, the colours, the caption and the menus, and
    // builds the tabs.
    void load_settings();
    // false: another instance holds the lock. True with no lock held when none can be made.
    bool take_single_instance_lock();
    // Launchers for the same data folder know each other by this key.
    std::uint32_t instance_key() const;
    [[noreturn]] void exit_program() override;

  private:
    // Tests and benchmarks look inside through LauncherProbe (launcher/probe.h).
    friend struct LauncherProbe;

    Host host;
    // The host's files; during the start they answer about the data folder from one listing.
    ListedFolderFiles files;
    // The host's sound; the start's chime waits for the window to show.
    HeldSound sound;
    const DataFolder folder;
    SettingsFile settings;
    Options options;
    IconCache icons;
    DisplayScale scale; // the window's DPI, set before the first layout
    ColorScheme colors;
    Background background;
    FrameGate gate;
    Catalogue catalogue;
    Intake intake;
    FolderPreview folder_preview;
    StartsUnderway starts_underway;
    Usage usage;
    Search search;
    Docking docking;
    Painter painter;
    PointerState pointer;
    Hotkey hotkey;
    Autostart autostart;
    DonationPanel donation;
    Reminders reminders;
    Backups backups;
    MenuModel menus;
    std::unique_ptr<HeldFile> lock; // held for the whole life of the process
    bool first_start = false;       // no lock file was found at start

    // Every box and secondary window shows with the window out of the way.
    ModalDialogs boxes;
    ModalForms forms;
    // The rooms' operations as the rooms above them ask for them.
    UsageRoom usage_scores;             // the search's
    CatalogueRoom catalogue_operations; // the window's and a drop's
    SearchRoom search_operations;       // the window's
    LaunchRoom launch_operations;       // the window's
    WindowRoomDocking window_docking;   // the hotkey's and the thank-you panel's
    // What each room's operations take, built once.
    CatalogueContext catalogue_context;
    IntakeContext intake_context;
    UsageContext usage_context;
    LaunchContext launch_context;
    WindowContext window_context;
    HotkeyContext hotkey_context;
    AutostartContext autostart_context;
    TrayContext tray_context;
    DonationContext donation_context;
    BackgroundContext background_context;
    ReminderContext reminder_context;
    BackupContext backup_context;

    void repaint(int selected) override;
    bool remake_item_icon(const std::string& name, const IconRemake& how) override;
    ChosenIcon take_chosen_icon(const std::string& name, const std::string& file) override;
    void pop_up(PopupMenu menu) override;
    void pop_up_at(PopupMenu menu, Point screen) override;
    void run_item_command(ItemKeyCommand command) override;
    void item_started(const std::string& target) override;

    // Each room's context, built once.
    CatalogueContext catalogue_room();
    IntakeContext intake_room();
    UsageContext usage_room();
    LaunchContext launch_room();
    WindowContext window_room();
    HotkeyContext hotkey_room();
    AutostartContext autostart_room();
    TrayContext tray_room();
    DonationContext donation_room();
    BackgroundContext background_room();
    ReminderContext reminder_room();
    BackupContext backup_room();

    void restore_window_geometry();
    void make_canvases();
    // run_command without telling of a refused choice.
    void carry_out(Command command);

    // The "显示" menu and the colour, title and background commands (appearance_commands.cpp).
    void run_appearance_command(Command command);
    void follow_up(GridFollowUp then);
    std::optional<int> typed_number_or_told(const std::optional<std::string>& typed, NumberRange range);
    void ask_icon_size();
    void choose_column_item(int item);
    void ask_column_count();
    // The chosen column count, stored and in the catalogue, gets the room it needs; true when
    // the window or the count laid out changed.
    bool fit_window_to_columns();
    void ask_label_length();
    void change_back_color(Color back_color);
    void choose_custom_color();
    void ask_title();
    void set_background_image();
};

} // namespace korvane
