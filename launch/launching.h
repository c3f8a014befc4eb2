#pragma once
// Starting items through the shell, and the other item commands that reach outside the
// launcher: the simulated run, the file's location and the folder preview list.
#include <string>

#include "launch/launch.h"

namespace korvane {

namespace launch_text {
inline constexpr const char* missing_target = " 项目所对应的文件不存在！\r\n";
inline constexpr const char* missing_title = "项目错误";
inline constexpr const char* simulated_shortcut = "ZUBQD.lnk";
} // namespace launch_text

// Starts the item at the 1-based index; an index that names no item does nothing. The
// item starts in its own folder, as administrator when it is always to start so. The start
// runs on a worker; a missing target is told from the user-interface thread.
void open_item(LaunchContext& c, int index);
// The same for the item `name` of the category file at category_path, open or not.
void open_item_in(LaunchContext& c, const std::string& category_path, const std::string& name);
// "打开项目": open_item on the selected item.
void open_selected_item(LaunchContext& c);
// "以管理员身份运行": the selected item, as administrator this once. A document starts in
// the program that opens it, elevated; a folder opens as it always does. The user declining
// the prompt is told nothing, any other failure in the system's words.
void open_selected_item_elevated(LaunchContext& c);
// "手动运行(模拟)": starts the selected item through a temporary shortcut, which carries the
// target's folder as its working folder.
void run_item_simulated(LaunchContext& c);
// "打开文件所在位置": Explorer on the target's folder with the target selected.
void open_item_location(LaunchContext& c);

// What the item menu shows of the selected item's starting: whether it can start as
// administrator (a folder cannot), and the check mark of "总是以管理员身份运行".
struct ElevationMenuState {
    bool can_elevate = false;
    bool always_elevated = false;
};
ElevationMenuState elevation_menu_state(const LaunchContext& c);

// The folder a target starts in, as Windows' own shortcuts start theirs: the folder that
// holds it, a drive's root with its "\" ("C:" alone would mean the drive's current folder);
// "" for a target that names no folder.
std::string working_folder_of(const std::string& target);

// The text as one argument of a Windows command line, as programs split theirs: in double
// quotes, a quote inside escaped and the backslashes before a quote doubled.
std::string command_line_argument(const std::string& text);
// "预览内容(目录)": the files of the folder item in the list "列表框1" at the pointer.
void preview_item_contents(LaunchContext& c);
// A right click on a folder item offers to list its contents in the item menu: the folder
// (without its "\") is remembered for "预览内容(目录)".
void offer_folder_preview(LaunchContext& c, const std::string& folder);
// A double click on an entry of the preview list opens it.
void open_preview_entry(LaunchContext& c, const std::string& entry);
// Hides the preview list and its menu item; the focus goes back to the surface.
void close_preview(LaunchContext& c);
// The width of the preview list for the longest name (in bytes), at 96 DPI.
int preview_list_width(int longest_name_bytes);

// LaunchOperations on the launch room's context.
class LaunchRoom final : public LaunchOperations {
  public:
    explicit LaunchRoom(LaunchContext& c) : c_(c) {}
    void open_item(int index) override { korvane::open_item(c_, index); }
    void open_item_in(const std::string& category_path, const std::string& name) override {
        korvane::open_item_in(c_, category_path, name);
    }
    void offer_folder_preview(const std::string& folder) override {
        korvane::offer_folder_preview(c_, folder);
    }
    void close_preview() override { korvane::close_preview(c_); }

  private:
    LaunchContext& c_;
};

} // namespace korvane
