#pragma once
// Everything the launcher takes from the operating system, handed in at start.
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/main_window.h"
#include "platform/registry.h"
#include "platform/shell.h"
#include "platform/sound.h"
#include "platform/system_host.h"
#include "platform/timers.h"
#include "platform/workers.h"

namespace korvane {

struct Host {
    Files& files;
    Clock& clock;
    Timers& timers;
    Dialogs& dialogs;
    Registry& registry;
    SystemHost& system;
    MainWindow& window;
    Sound& sound;
    FormHost& forms;
    Shell& shell;
    Workers& workers;
};

} // namespace korvane
