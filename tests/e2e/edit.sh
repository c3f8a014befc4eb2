#!/usr/bin/env bash
# End to end under Wine: changing an item through the item menu of the real Korvane.exe.
# "更改项目名称" renames it through the input box, "更改项目命令行" stores the typed command
# line, "更改/自定义图标" takes an icon and then a picture chosen in the real file chooser (a
# new icon file, the command line kept), and "删除项目" removes the section and its icon file.
# Runs inside scripts/wine-env (a display and a warm wineserver); arguments: Korvane.exe and
# a small program with icons of its own.
set -uo pipefail
program=$(realpath "$2")
source "$(dirname "$0")/common.sh"
enter_work_folder "$1"
mkdir -p data
cp "$program" tool.exe
to_gbk() { iconv -f utf-8 -t gbk; }
convert -size 48x48 xc:'#e74c3c' PNG32:data/old.png
convert -size 32x32 xc:'#27ae60' PNG32:green.png
convert green.png green.ico
printf '[工具]\r\n文件位置=##APP##tool.exe\r\n运行参数=null\r\n图标位置=null\r\n图标hash=old.png\r\n' | to_gbk >"data/编辑.ini"
printf '[类别数据]\r\n类别=编辑#@#@#\r\n上次打开=编辑\r\n横向图标列数=1\r\n' | to_gbk >data/data.s

category_file=编辑.ini
has_section() { category_lines | grep -qx "\[$1\]"; }
# Chooses the n-th entry of the item menu of the first item.
item_menu() { # n
    choose_from_menu_at 150 $((50 + 26 + 40)) "$1"
}

start_launcher 0.8
check "the window appears" test -n "$window_id"

item_menu 10  # 更改项目名称
box=$(window_shown_since "$windows_with_menu")
check "the rename box appears" test -n "$box"
check "the new name is typed into the rename box" type_into_box "$box" "Renamed Tool"
check "renaming through the input box rewrites the section's header" becomes has_section "Renamed Tool"
check "the old name is gone" bash -c "! grep -q '^\[工具\]' <(iconv -f gbk -t utf-8 data/编辑.ini)"
check "the renamed item keeps its icon file" test "$(section_value 'Renamed Tool' 图标hash)" = old.png

item_menu 11  # 更改项目命令行
box=$("$wait_window" "修改项目命令行" 10)
check "the command-line box appears" test -n "$box"
check "the command line is typed into its box" type_into_box "$box" '-x "two words"'
command_line_is() { [ "$(section_value 'Renamed Tool' 运行参数)" = "$1" ]; }
check "the typed command line is stored" becomes command_line_is '-x "two words"'

item_menu 12  # 更改/自定义图标
chooser=$("$wait_window" "选择图标文件" 10)
check "the icon chooser appears" test -n "$chooser"
check "the icon's path is typed into the chooser" type_into_box "$chooser" "$(winepath -w "$work/green.ico")"
new_icon() { local h; h=$(section_value 'Renamed Tool' 图标hash); [ "$h" != old.png ] && [ -s "data/$h" ]; }
check "a chosen icon becomes a new icon file of the item" becomes new_icon
check "the icon change keeps the command line" command_line_is '-x "two words"'
check "the icon change adds no second item" test "$(category_lines | grep -c '^\[')" = 1
check "the icon location is stored empty" test "$(category_lines | grep -c '^图标位置=$')" = 1
item_menu 12  # 更改/自定义图标, a picture this time
chooser=$("$wait_window" "选择图标文件" 10)
check "the icon chooser appears again" test -n "$chooser"
check "a picture's path is typed into the chooser" type_into_box "$chooser" "$(winepath -w "$work/green.png")"
picture_icon() { local h; h=$(section_value 'Renamed Tool' 图标hash); [ "${h##*.}" = bmp ] && [ -s "data/$h" ]; }
check "a chosen picture becomes the item's thumbnail icon file" becomes picture_icon
check "the picture keeps the command line" command_line_is '-x "two words"'
icon_file=$(section_value 'Renamed Tool' 图标hash)

item_menu 15  # 删除项目
gone() { ! has_section "Renamed Tool"; }
check "deleting removes the item's section" becomes gone
check "deleting removes the item's icon file" test ! -e "data/$icon_file"

stop_launcher
report
