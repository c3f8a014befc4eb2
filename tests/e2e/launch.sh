#!/usr/bin/env bash
# End to end under Wine: starting items. The real Korvane.exe with a category of three items:
# a small program that writes the arguments it gets into a marker file, an item whose target
# is gone, and a folder. A double click starts the program with the stored arguments; the
# missing target is reported in a box titled "项目错误"; the simulated run starts the program
# through a shortcut; "打开文件位置" starts Explorer on the program.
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
    printf '[探针]\r\n文件位置=##APP##tools\\probe.exe\r\n运行参数=""%s" 甲 "乙 丙""\r\n图标位置=null\r\n图标hash=%s\r\n' \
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

# A double click starts the program with the stored arguments, quotes taken as the shell takes them.
pointer_to $item_x $first_item_y
xdotool click --repeat 2 --delay 80 1
check "a double click starts the item with its arguments" marker_becomes "甲|乙 丙"
check "the launcher stays visible after starting an item" test "$(map_state)" = "IsViewable"

# A double click on an item whose target is gone tells so, with the window out of the way.
pointer_to $item_x $second_item_y
xdotool click --repeat 2 --delay 80 1
box=$("$wait_window" "项目错误" 10)
check "a missing target is reported in a box titled 项目错误" test -n "$box"
check "the window hides while the box is up" test "$(map_state)" != "IsViewable"
[ -n "$box" ] && answer_box "$box"
check "the window comes back after the box" becomes viewable

# The item menu's simulated run starts the program through a temporary shortcut.
rm -f marker.txt
choose_from_menu_at $item_x $first_item_y 2  # "打开项目", "手动运行(模拟)"
check "the simulated run starts the item through a shortcut" marker_becomes "甲|乙 丙"
temp_dir=$(winepath -u "$(wine cmd /c 'echo %TEMP%' 2>/dev/null | tr -d '\r')" 2>/dev/null)
check "the temporary shortcut is deleted" test -n "$temp_dir" -a ! -e "$temp_dir/ZUBQD.lnk"

# "打开文件位置" starts Explorer with the program selected.
explorers() { pgrep -f -i 'explorer.*/select' | sort; }
explorers_before=$(explorers)
choose_from_menu_at $item_x $first_item_y 3  # … "打开文件位置"
new_explorers=""
for i in $(seq 1 50); do
    new_explorers=$(comm -13 <(echo "$explorers_before") <(explorers))
    [ -n "$new_explorers" ] && break
    sleep 0.1
done
check "打开文件位置 starts Explorer on the item" test -n "$new_explorers"
for pid in $new_explorers; do kill "$pid" 2>/dev/null; done  # the Explorer this test started

stop_launcher
report
