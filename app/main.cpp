// Korvane.exe: builds the real Win32 host, hands it to the launcher and runs the loop.
#include <windows.h>

#include "launcher/launcher.h"
#include "platform/win32/message_pump.h"
#include "platform/win32/win32_clock.h"
#include "platform/win32/win32_dialogs.h"
#include "platform/win32/win32_files.h"
#include "platform/win32/win32_forms.h"
#include "platform/win32/win32_images.h"
#include "platform/win32/win32_main_window.h"
#include "platform/win32/win32_registry.h"
#include "platform/win32/win32_shell.h"
#include "platform/win32/win32_sound.h"
#include "platform/win32/win32_system.h"
#include "platform/win32/win32_timers.h"
#include "platform/win32/win32_workers.h"

using namespace korvane;

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    win32::Win32Files files;
    win32::Win32Clock clock;
    win32::Win32Timers timers;
    win32::Win32Dialogs dialogs;
    win32::Win32Registry registry;
    win32::Win32System system;
    win32::Win32Sound sound;
    win32::Win32Shell shell;
    win32::Win32Workers workers;
    win32::Win32ImageLoader images;
    win32::Win32MainWindow window(instance, images);
    // The form host asks for the owner window's handle through the lambda each time it needs one,
    // rather than taking a handle now, before create runs.
    win32::Win32FormHost forms(instance, [&window] { return window.hwnd(); });
    // Points at a local object, so it is cleared after the loop and before forms is destroyed.
    win32::take_form_keys_through(&forms); // in every loop, nested ones included

    // Host holds references, so every platform object is declared before the launcher and outlives
    // it.
    Launcher launcher(
        Host{files, clock, timers, dialogs, registry, system, window, sound, forms, shell, workers});
    // Exit code 1 when the main window cannot be created; the loop never starts.
    if (!window.create(launcher)) return 1;
    window.show();
    win32::run_message_loop();
    win32::take_form_keys_through(nullptr);
    return 0;
}
