#!/usr/bin/env bash
# End to end under Wine: starting items. The real Korvane.exe with a category of two items: a
# small program that writes the arguments it gets and the folder it was started in into a
# marker file, and an item whose target is gone. A double click starts the program with the
# stored arguments in the program's own folder; the missing target is reported in a box
# titled "项目错误"; the simulated run starts the program through a shortcut, in its folder
# too; "以管理员身份运行" starts it; "总是以管理员身份运行" is kept in the item's section
# through "移至首位" and a restart, and the item still starts; "打开文件所在位置" opens Explorer
# on the program.
# Runs inside scripts/wine-env (a display and a warm wineserver); arguments: Korvane.exe and
# the argument-writing probe program.
set -uo pipefail
probe=$(realpath "$2")
source "$(dirname "$0")/common.sh"
enter_work_folder "$1"
mkdir -p tools data
cp "$probe" tools/probe.exe
to_gbk() { iconv -f utf-8 -t gbk; }
icon() { # name colour: a 48x48 PNG in the cache, named by the hash of its name
    local hash
    hash=$(printf '%s' "$1" | md5sum | cut -c1-32)
    convert -size 48x48 xc:"$2" "PNG32:data/$hash.png"
    echo "$hash.png"
}
marker_windows=$(winepath -w "$work/marker.txt" 2>/dev/null)
{
    # Stored as the launcher stores a value in quotes: one more pair, which reading takes off.
    printf '[探针]\r\n文件位置=##APP##tools\\probe.exe\r\n运行参数=""%s" 甲 "乙 丙" /cwd"\r\n图标位置=null\r\n图标hash=%s\r\n' \
        "$marker_windows" "$(icon probe '#2e86de')"
    printf '[丢失]\r\n文件位置=C:\\no\\such\\tool.exe\r\n运行参数=null\r\n图标位置=null\r\n图标hash=%s\r\n' \
        "$(icon lost '#8395a7')"
} | to_gbk >"data/启动.ini"
printf '[类别数据]\r\n类别=启动#@#@#\r\n上次打开=启动\r\n横向图标列数=1\r\n' | to_gbk >data/data.s

start_launcher 0.8
check "the window appears" test -n "$window_id"

marker_text() { iconv -f gbk -t utf-8 marker.txt 2>/dev/null; }
marker_is() { [ "$(marker_text)" = "$1" ]; }
marker_becomes() { # text: waits up to ten seconds
    becomes -t 10 marker_is "$1" && return 0
    echo "marker holds '$(marker_text)', expected '$1'" >&2
    return 1
}
# One column of 72-pixel cells below the 26-pixel top bar; the window is at (50, 50).
first_item_y=$((50 + 26 + 40))
second_item_y=$((first_item_y + 72))
item_x=150
# The program's own folder, as it reports the folder it was started in; the launcher's is
# $work, one above.
started_in_own_folder="甲|乙 丙|$(winepath -w "$work/tools" 2>/dev/null)"
category_file=启动.ini

# A double click starts the program with the stored arguments, quotes taken as the shell
# takes them, in the program's own folder.
pointer_to $item_x $first_item_y
xdotool click --repeat 2 --delay 80 1
check "a double click starts the item with its arguments, in its own folder" marker_becomes "$started_in_own_folder"
check "the launcher stays visible after starting an item" test "$(map_state)" = "IsViewable"

# A double click on an item whose target is gone tells so, with the window out of the way.
pointer_to $item_x $second_item_y
xdotool click --repeat 2 --delay 80 1
box=$("$wait_window" "项目错误" 10)
check "a missing target is reported in a box titled 项目错误" test -n "$box"
check "the window hides while the box is up" test "$(map_state)" != "IsViewable"
[ -n "$box" ] && answer_box "$box"
check "the window comes back after the box" becomes viewable

# The item menu: "打开项目", "以管理员身份运行", "总是以管理员身份运行", "手动运行(模拟)",
# "打开文件所在位置", then the moves: "向上移动", "向下移动", "移至首位".
run_elevated=2 always_elevated=3 simulated=4 location=5 move_first=8

# "以管理员身份运行" starts the program (Wine asks nothing), in its own folder too.
rm -f marker.txt
choose_from_menu_at $item_x $first_item_y $run_elevated
check "以管理员身份运行 starts the item, in its own folder" marker_becomes "$started_in_own_folder"

# The simulated run starts the program through a temporary shortcut, which carries the folder.
rm -f marker.txt
choose_from_menu_at $item_x $first_item_y $simulated
check "the simulated run starts the item through a shortcut, in its own folder" \
    marker_becomes "$started_in_own_folder"
temp_dir=$(winepath -u "$(wine cmd /c 'echo %TEMP%' 2>/dev/null | tr -d '\r')" 2>/dev/null)
check "the temporary shortcut is deleted" test -n "$temp_dir" -a ! -e "$temp_dir/ZUBQD.lnk"

# "总是以管理员身份运行" is kept in the item's own section, before its icon key, so that a move
# carries it: the program is moved below the other item first and then back with "移至首位".
section_names() { category_lines | sed -n 's/^\[\(.*\)\]$/\1/p' | paste -sd, -; }
sections_are() { [ "$(section_names)" = "$1" ]; }
choose_from_menu_at $item_x $second_item_y $move_first # the missing item first
check "移至首位 moves the second item first" becomes sections_are "丢失,探针"
choose_from_menu_at $item_x $second_item_y $always_elevated
flag_is() { [ "$(section_value 探针 管理员运行)" = "$1" ]; }
check "总是以管理员身份运行 is stored in the item's section" becomes flag_is T
flag_before_icon_key() { category_lines | awk '/^\[探针\]$/ {on = 1; next} /^\[/ {on = 0}
    on { keys = keys substr($0, 1, index($0, "=") - 1) "," } END { exit !(keys ~ /管理员运行,图标hash,$/) }'; }
check "the flag is written before the icon key" flag_before_icon_key
choose_from_menu_at $item_x $second_item_y $move_first # the program back to the top
check "移至首位 moves the flagged item first" becomes sections_are "探针,丢失"
check "the flag moves with the item" flag_is T
stop_launcher

start_launcher 0.8
check "the window appears again" test -n "$window_id"
rm -f marker.txt
pointer_to $item_x $first_item_y
xdotool click --repeat 2 --delay 80 1
check "after a restart the flagged item starts on a double click, in its own folder" \
    marker_becomes "$started_in_own_folder"
check "the flag survives the restart" flag_is T

# "打开文件所在位置" opens Explorer with the program selected.
explorers() { pgrep -f -i 'explorer' | sort; }
explorers_before=$(explorers)
choose_from_menu_at $item_x $first_item_y $location
new_explorers=""
for i in $(seq 1 50); do
    new_explorers=$(comm -13 <(echo "$explorers_before") <(explorers))
    [ -n "$new_explorers" ] && break
    sleep 0.1
done
check "打开文件所在位置 opens Explorer on the item" test -n "$new_explorers"
for pid in $new_explorers; do kill "$pid" 2>/dev/null; done  # the Explorer this test started

stop_launcher
report
