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

    // open() on a worker thread, after the worker finds the file there; when the file is
    // not there, on_missing runs on the user-interface thread instead.
    virtual void open_in_background(const std::string& file, const std::string& parameters,
                                    std::function<void()> on_missing) = 0;

    // Starts a program from a command line in a normal window and waits at most wait_ms for
    // it to become idle. False when it could not be started.
    virtual bool start_program(const std::string& command_line, unsigned wait_ms) = 0;

    // The system folder, ending with "\" ("" when unknown).
    virtual std::string system_directory() const = 0;
    // The user's desktop folder, ending with "\" ("" when unknown).
    virtual std::string desktop_directory() const = 0;
};

} // namespace korvane
