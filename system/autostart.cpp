/*
 * Keeps the program's entry under the machine-wide Run key in step with the Autostart flag.
 * check_autostart can only turn the flag on. toggle_autostart changes the flag only after the
 * registry call succeeds, and it tells each outcome in a box.
 */
#include "system/autostart.h"

namespace korvane {

std::string autostart_command(const std::string& program_path) {
    return "\"" + program_path + "\"";
}

bool names_program(const std::string& stored, const std::string& program_path) {
    return stored == program_path || stored == autostart_command(program_path);
}

void check_autostart(AutostartContext& c) {
    auto stored = c.registry.read_text(RegistryRoot::local_machine, autostart_key, autostart_value);
    // A missing value, or one naming another path, leaves the flag as it was.
    if (stored && names_program(*stored, c.program_path)) c.autostart.on = true;
}

void toggle_autostart(AutostartContext& c) {
    if (c.autostart.on) {
        if (!c.registry.remove_value(RegistryRoot::local_machine, autostart_key, autostart_value)) {
            c.dialogs.message_box(autostart_text::failed);
            return;
        }
        c.dialogs.message_box(autostart_text::removed);
        c.autostart.on = false;
        return;
    }
    if (!c.registry.write_text(RegistryRoot::local_machine, autostart_key, autostart_value,
                               autostart_command(c.program_path))) {
        c.dialogs.message_box(autostart_text::failed);
        return;
    }
    c.dialogs.message_box(autostart_text::set);
    c.autostart.on = true;
}

} // namespace korvane
