#pragma once
// Files dropped from the shell onto the drawing surface.
#include <string>

#include "core/values.h"

namespace korvane {

// A file dropped on the drawing surface. The path reaches the file; where the file's long
// name holds characters GBK has not, it is the system's short form of the path, and
// file_name is the long name with those characters replaced.
struct DroppedFile {
    std::string path;
    std::string file_name; // the last element of the long path
    Point at{};            // where the drop landed, in surface coordinates
};

class DropTarget {
  public:
    virtual ~DropTarget() = default;
    // Makes the drawing surface take dropped files (on_file_dropped). Doing it again is the
    // repair of a broken reception: the old one is taken off first, so the surface never
    // has two. False when the reception could not be installed.
    virtual bool install_drop_target() = 0;
};

} // namespace korvane
