#pragma once
// The main window's five popup menus as data. The logic reads and sets check marks and
// visibility here ("自动竖排" chooses the arrangement, "关闭声音" silences the feedback sounds,
// "预览内容(目录)" appears only for folder items, "总是以管理员身份运行" is the selected item's); the Win32
// layer builds a real popup menu from a `Menu` each time it pops up and reports the chosen item's `Command`
// back.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/menu.h"

namespace korvane {

enum class MenuName { settings, display, category, item, tray };

// The question before Delete deletes the selected item: "确定要删除项目“名称”吗？".
namespace item_key_text {
inline constexpr const char* delete_question_start = "确定要删除项目“";
inline constexpr const char* delete_question_end = "”吗？";
inline constexpr const char* delete_title = "删除项目";
} // namespace item_key_text

// One command per menu item that does something; a menu item's id is its command's number.
// Separators and the hotkey hint "默认热键Win+~ 显示窗口" carry `none` (0).
enum class Command {
    none,
    // "设置"
    toggle_autostart,
    toggle_sound_off,
    toggle_hide_on_close,
    toggle_auto_hide,
    customize_hotkey,
    toggle_hotkey_at_pointer,
    random_colors,
    custom_color,
    custom_title,
    open_reminders,
    repair_drop_target,
    repair_tray,
    show_donation_panel,
    // "显示"
    custom_label_length,
    icon_size_64,
    icon_size_48,
    icon_size_32,
    icon_size_28,
    icon_size_20,
    custom_icon_size,
    one_column,
    two_columns,
    three_columns,
    four_columns,
    custom_column_count,
    toggle_auto_horizontal,
    toggle_auto_vertical,
    load_background_image,
    set_background_image,
    close_background_image,
    // "类别"
    new_category,
    rename_category,
    order_categories,
    delete_category,
    refresh_category_items,
    refresh_items,
    add_items,
    make_category_shortcuts,
    // "项目"
    open_item,
    run_item_elevated,
    toggle_always_elevated,
    run_item_simulated,
    open_item_location,
    preview_item_contents,
    move_item_up,
    move_item_down,
    move_item_first,
    move_item_last,
    rename_item,
    edit_item_command_line,
    change_item_icon,
    make_item_shortcut,
    autostart_placeholder, // "设置开机启动" of the item menu: a message that nothing is behind it yet
    delete_selected_item,
    // "托盘右键"
    show_window,
    show_window_centred,
    turn_monitor_off,
    exit_program,
};

// The size items of "显示" and the icon size each stands for; the column items and their
// number of columns.
struct CommandNumber {
    Command command;
    int number;
};
inline constexpr CommandNumber icon_size_items[] = {{Command::icon_size_64, 64},
                                                    {Command::icon_size_48, 48},
                                                    {Command::icon_size_32, 32},
                                                    {Command::icon_size_28, 28},
                                                    {Command::icon_size_20, 20}};
inline constexpr CommandNumber column_count_items[] = {{Command::one_column, 1},
                                                       {Command::two_columns, 2},
                                                       {Command::three_columns, 3},
                                                       {Command::four_columns, 4}};
// The number a command of one of these tables stands for; 0 for any other command.
template <std::size_t N> constexpr int number_of(const CommandNumber (&items)[N], Command command) {
    for (const CommandNumber& item : items)
        if (item.command == command) return item.number;
    return 0;
}

// The menus' titles and item texts, so that the logic never types a text twice.
namespace menu_text {

// Titles of the five popup menus.
inline constexpr const char* settings_menu = "设置";
inline constexpr const char* display_menu = "显示";
inline constexpr const char* category_menu = "类别";
inline constexpr const char* item_menu = "项目";
inline constexpr const char* tray_menu = "托盘右键";

// "设置"
inline constexpr const char* autostart = "设置开机启动"; // also the placeholder in "项目"
inline constexpr const char* sound_off = "关闭声音";
inline constexpr const char* hide_on_close = "关闭窗口时隐藏";
inline constexpr const char* auto_hide = "自动后台隐藏（30秒）";
inline constexpr const char* default_hotkey = "默认热键Win+~ 显示窗口";
inline constexpr const char* customize_hotkey = "自定义热键";
inline constexpr const char* hotkey_at_pointer = "热键呼出在鼠标位置";
inline constexpr const char* random_colors = "随机更换颜色";
inline constexpr const char* custom_color = "自定义颜色";
inline constexpr const char* custom_title = "自定义工具标题";
inline constexpr const char* reminders = "计划提醒";
inline constexpr const char* repair_drop_target = "修复拖拽异常";
inline constexpr const char* repair_tray = "修复托盘异常";
inline constexpr const char* donate = "给作者捐助";

// "显示"
inline constexpr const char* custom_label_length = "自定义项目长度";
inline constexpr const char* icon_size_64 = "图标大小 64x64";
inline constexpr const char* icon_size_48 = "图标大小 48x48";
inline constexpr const char* icon_size_32 = "图标大小 32x32";
inline constexpr const char* icon_size_28 = "图标大小 28x28";
inline constexpr const char* icon_size_20 = "图标大小 20x20";
inline constexpr const char* custom_icon_size = "自定义图标大小";
inline constexpr const char* one_column = "单列显示";
inline constexpr const char* two_columns = "双列显示";
inline constexpr const char* three_columns = "三列显示";
inline constexpr const char* four_columns = "四列显示";
inline constexpr const char* custom_column_count = "自定义列数";
inline constexpr const char* auto_horizontal = "自动横排";
inline constexpr const char* auto_vertical = "自动竖排";
inline constexpr const char* load_background = "载入背景图";
inline constexpr const char* set_background = "设置背景图";
inline constexpr const char* close_background = "关闭背景图";

// The column items, in the order of the number of columns, "自定义列数" last.
inline constexpr std::array<const char*, 5> column_items = {one_column, two_columns, three_columns,
                                                            four_columns, custom_column_count};
// The arrangement group: the column items and the two automatic arrangements, one ticked.
inline constexpr std::array<const char*, 7> arrangement_items = {
    one_column,          two_columns,     three_columns, four_columns,
    custom_column_count, auto_horizontal, auto_vertical};

// "类别"
inline constexpr const char* new_category = "新建类别";
inline constexpr const char* rename_category = "改名类别";
inline constexpr const char* order_categories = "类别排序";
inline constexpr const char* delete_category = "删除类别";
inline constexpr const char* refresh_category_items = "刷新类别项目";
inline constexpr const char* refresh_items = "刷新项目";
inline constexpr const char* add_items = "添加项目…";
inline constexpr const char* make_category_shortcuts = "批量生成快捷方式";

// "项目"
inline constexpr const char* open_item = "打开项目";
inline constexpr const char* run_item_elevated = "以管理员身份运行";
inline constexpr const char* always_run_elevated = "总是以管理员身份运行";
inline constexpr const char* run_item_simulated = "手动运行(模拟)";
inline constexpr const char* open_item_location = "打开文件所在位置";
inline constexpr const char* preview_contents = "预览内容(目录)";
inline constexpr const char* move_item_up = "向上移动";
inline constexpr const char* move_item_down = "向下移动";
inline constexpr const char* move_item_first = "移至首位";
inline constexpr const char* move_item_last = "移至末尾";
inline constexpr const char* rename_item = "更改项目名称";
inline constexpr const char* edit_item_command_line = "更改项目命令行";
inline constexpr const char* change_item_icon = "更改/自定义图标";
inline constexpr const char* make_item_shortcut = "生成快捷方式";
inline constexpr const char* delete_item = "删除项目";

// "托盘右键"
inline constexpr const char* show_window = "显示窗口(仅显示)";
inline constexpr const char* show_window_centred = "显示窗口(居中)";
inline constexpr const char* turn_monitor_off = "关闭显示器";
inline constexpr const char* exit_program = "退出程序";

} // namespace menu_text

class MenuModel {
  public:
    MenuModel(); // the menus as designed, initial check marks set

    const Menu& menu(MenuName name) const;
    Menu& menu(MenuName name);

    // Items are addressed by menu and text: a text may stand in two menus ("设置开机启动"
    // in "设置" and in "项目") with different meanings. Separators are never found by text.
    bool checked(MenuName menu, std::string_view text) const;        // false when absent
    bool visible(MenuName menu, std::string_view text) const;        // false when absent
    void set_checked(MenuName menu, std::string_view text, bool on); // absent: nothing changes
    void set_visible(MenuName menu, std::string_view text, bool on); // absent: nothing changes
    void set_enabled(MenuName menu, std::string_view text, bool on); // absent: nothing changes
    const MenuItem* find(MenuName menu, std::string_view text) const;
    MenuItem* find(MenuName menu, std::string_view text);
    const MenuItem* find(Command command) const; // first item with that command; none for `none`
    MenuItem* find(Command command);

    // What a popup reported as chosen.
    static Command command_of(int id);

  private:
    std::array<Menu, 5> menus_;
};

} // namespace korvane
