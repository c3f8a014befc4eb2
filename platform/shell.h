#pragma once
// What the launcher asks of the Windows shell: icons out of programs, libraries and icon
// files, thumbnails of pictures, shortcut files, and starting files and programs. Paths
// are GBK texts with "\" separators, as everywhere in the launcher.
#include <functional>
#include <optional>
#include <string>

#include "core/image/pixels.h"

namespace korvane {

// What a shortcut file says, as the shell's link object reads it.
struct ShortcutLink {
    std::string target;
    std::string arguments;
    std::string working_directory;
    std::string icon_path; // empty when the shortcut has no icon of its own
    int icon_index = 0;
};

// What the launcher writes into a shortcut file. The window style is always the normal
// one, the description and the hotkey always empty.
struct ShortcutSpec {
    std::string target;
    std::string working_directory; // ends with "\"
    std::string arguments;
    std::string icon_location; // "path,index", a bare path, or empty
};

// How the shell is to start a file, and in which folder.
struct ShellStart {
    std::string verb = "open"; // "runas" starts the file as administrator
    std::string file;
    std::string parameters;        // empty: none
    std::string working_directory; // empty: the launcher's own folder
    std::string must_exist;        // looked for on the worker first; empty: nothing is
    bool quiet = false;            // the shell shows no failure of its own: the caller tells it
};

// What became of a start.
enum class StartOutcome { started, missing, cancelled, failed };
struct StartResult {
    StartOutcome outcome = StartOutcome::started;
    std::string message; // a failure in the system's own words
};

class Shell {
  public:
    virtual ~Shell() = default;

    // The position-th icon group (counted from 1; below 1 counts as 1) of an icon file, a
    // program or a library, as a standard icon file holding every image of the group. The
    // kind is told by the last three letters of the name in any case: "ico" (the file is
    // its only group), "exe", "dll", "icl" (icon-group resources of the file loaded as
    // data, in the order the enumeration gives them). Empty for every other kind, an
    // unreadable file and a position beyond the last group.
    virtual std::string icon_group(const std::string& file, int position) = 0;

    // The icon the system's ExtractIcon gives for (file, index) — an index of 0 or more is a
    // position counted from 0, a negative one the resource id of its absolute value — drawn
    // on white into a 128x128 picture (every pixel opaque). Nothing when there is no icon.
    virtual std::optional<image::Pixels> icon_by_index(const std::string& file, int index) = 0;

    // The picture in the file stretched to exactly width x height, transparent parts black
    // (every pixel opaque). Nothing when the file does not load as a picture.
    virtual std::optional<image::Pixels> thumbnail(const std::string& file, int width, int height) = 0;

    // Reads a shortcut file; nothing when it is not one.
    virtual std::optional<ShortcutLink> read_shortcut(const std::string& file) = 0;

    // Writes a shortcut file through the script host's shell object. False, with nothing
    // written, when the object cannot be made or the target cannot be set; a property the
    // object refuses beyond that does not stop the file.
    [[nodiscard]] virtual bool write_shortcut(const std::string& file, const ShortcutSpec& spec) = 0;

    // The shell's "open" on a file with parameters (empty: none), in a normal window. The
    // shell's own failures (nothing associated, no access) are not reported.
    virtual void open(const std::string& file, const std::string& parameters) = 0;

    // Starts on a worker thread, so that a slow path or a prompt does not hold up the user
    // interface: the worker looks for `must_exist` (missing: nothing starts), leaves out a
    // working directory that is not there (the file then starts without one), and calls the
    // shell with the verb. `done` then runs on the user-interface thread with the outcome;
    // the user declining an elevation prompt is `cancelled`.
    virtual void start_in_background(const ShellStart& start,
                                     std::function<void(const StartResult&)> done) = 0;

    // Whether the system knows the verb for files of this one's type (the verbs of its
    // extension's class: a document has "open" but seldom "runas").
    virtual bool has_verb(const std::string& file, const std::string& verb) = 0;
    // The program that the system opens a file of this one's type with; "" when none.
    virtual std::string program_for(const std::string& file) = 0;

    // Explorer on the folder holding the path, with the path selected. False when Explorer
    // could not be asked.
    virtual bool show_in_folder(const std::string& path) = 0;

    // Starts a program from a command line in a normal window and waits at most wait_ms for
    // it to become idle. False when it could not be started.
    virtual bool start_program(const std::string& command_line, unsigned wait_ms) = 0;

    // The system folder, ending with "\" ("" when unknown).
    virtual std::string system_directory() const = 0;
    // The user's desktop folder, ending with "\" ("" when unknown).
    virtual std::string desktop_directory() const = 0;
};

} // namespace korvane
