/*
 * Gives the tests and benchmarks named access to a Launcher's members. The constructor binds one
 * reference to each member, so what a test reads or changes is the launcher's own object and never
 * a copy. The probe owns nothing and must not outlive the launcher it was made from, or every
 * field dangles. Probe and launcher share all their state, so a change made through either shows
 * in the other at once.
 */
#pragma once
// Inside a launcher, for the tests and the benchmarks: its rooms' state, their operations and
// contexts, by reference. The program itself never includes this.
#include <memory>

#include "launcher/launcher.h"

namespace korvane {

struct LauncherProbe {
    // Explicit, so a Launcher is never turned into a probe unnoticed; the initializers follow the
    // fields' declaration order, which is the order they are bound in.
    explicit LauncherProbe(Launcher& l)
        : launcher(l), host(l.host), files(l.files), sound(l.sound), folder(l.folder), settings(l.settings),
          options(l.options), icons(l.icons), scale(l.scale), colors(l.colors), background(l.background),
          gate(l.gate), catalogue(l.catalogue), intake(l.intake), folder_preview(l.folder_preview),
          search(l.search), docking(l.docking), painter(l.painter), pointer(l.pointer), hotkey(l.hotkey),
          autostart(l.autostart), donation(l.donation), reminders(l.reminders), menus(l.menus), lock(l.lock),
          first_start(l.first_start), boxes(l.boxes), forms(l.forms),
          catalogue_operations(l.catalogue_operations), search_operations(l.search_operations),
          launch_operations(l.launch_operations), window_docking(l.window_docking),
          catalogue_context(l.catalogue_context), intake_context(l.intake_context),
          launch_context(l.launch_context), window_context(l.window_context),
          hotkey_context(l.hotkey_context), autostart_context(l.autostart_context),
          tray_context(l.tray_context), donation_context(l.donation_context),
          background_context(l.background_context), reminder_context(l.reminder_context), backups(l.backups),
          backup_context(l.backup_context) {}

    Launcher& launcher;
    Host& host;
    ListedFolderFiles& files;
    HeldSound& sound;
    // Const: the data folder can be read through the probe but not changed.
    const DataFolder& folder;
    SettingsFile& settings;
    Options& options;
    IconCache& icons;
    DisplayScale& scale;
    ColorScheme& colors;
    Background& background;
    FrameGate& gate;
    Catalogue& catalogue;
    Intake& intake;
    FolderPreview& folder_preview;
    Search& search;
    Docking& docking;
    Painter& painter;
    PointerState& pointer;
    Hotkey& hotkey;
    Autostart& autostart;
    DonationPanel& donation;
    Reminders& reminders;
    MenuModel& menus;
    // A reference to the owning pointer itself, so a test can release or replace the held file,
    // not only look at it.
    std::unique_ptr<HeldFile>& lock;
    // Assigning through this sets the launcher's own flag.
    bool& first_start;
    ModalDialogs& boxes;
    ModalForms& forms;
    CatalogueRoom& catalogue_operations;
    SearchRoom& search_operations;
    LaunchRoom& launch_operations;
    WindowRoomDocking& window_docking;
    CatalogueContext& catalogue_context;
    IntakeContext& intake_context;
    LaunchContext& launch_context;
    WindowContext& window_context;
    HotkeyContext& hotkey_context;
    AutostartContext& autostart_context;
    TrayContext& tray_context;
    DonationContext& donation_context;
    BackgroundContext& background_context;
    ReminderContext& reminder_context;
    Backups& backups;
    BackupContext& backup_context;
};

} // namespace korvane
