#!/usr/bin/env bash
# End to end under Wine: finding an item by typing. The real Korvane.exe opens on category
# "启动"; the item "记事本探针" lives in another category, "工具". Typing its initials "jsb"
# on the window selects it, and Enter starts it with its stored arguments; Esc brings the
# category back; a text that matches nothing shows an empty grid; a second Esc hides the window.
# Runs inside scripts/wine-env (a display and a warm wineserver); arguments: Korvane.exe and
# the argument-writing probe program.
set -uo pipefail
probe=$(realpath "$2")
screenshot="$(cd "$(dirname "$0")/../.." && pwd)/build/search.png"
source "$(dirname "$0")/common.sh"
enter_work_folder "$1"
mkdir -p tools data
cp "$probe" tools/probe.exe
to_gbk() { iconv -f utf-8 -t gbk; }
icon() { # name colour: a 48x48 PNG in the cache
    convert -size 48x48 xc:"$2" "PNG32:data/$1.png"
    echo "$1.png"
}
marker_windows=$(winepath -w "$work/marker.txt" 2>/dev/null)
item() { # name target arguments icon
    printf '[%s]\r\n文件位置=%s\r\n运行参数=%s\r\n图标位置=null\r\n图标hash=%s\r\n' "$1" "$2" "$3" "$4"
}
{
    item 计算器 'C:\no\calc.exe' null "$(icon calc '#8395a7')"
    item 扫雷 'C:\no\mine.exe' null "$(icon mine '#10ac84')"
} | to_gbk >"data/启动.ini"
item 记事本探针 '##APP##tools\probe.exe' "\"\"$marker_windows\" 甲 \"乙 丙\"\"" "$(icon probe '#2e86de')" |
    to_gbk >"data/工具.ini"
printf '[类别数据]\r\n类别=启动#@#@#工具#@#@#\r\n上次打开=启动\r\n横向图标列数=1\r\n' | to_gbk >data/data.s

start_launcher 0.8
check "the window appears" test -n "$window_id"
cp -r data data.before # as the start left it

origin=$(window_origin)
size=$(window_size)
left=${origin%,*} top=${origin#*,} width=${size%x*} height=${size#*x}
# The items area right of the tab column, and the top bar left of its buttons.
items_area() { snapshot $((left + 100)) $((top + 30)) $((width - 110)) $((height - 40)) "$1"; }
top_bar() { snapshot $((left + 4)) $((top + 2)) $((width - 150)) 20 "$1"; }
one_colour() { [ "$(convert "$1" -format %k info: 2>/dev/null)" = 1 ]; }

# A click on empty space gives the window the keyboard.
pointer_to $((left + width - 20)) $((top + height - 20))
xdotool click 1
sleep 0.5
items_area category.png
top_bar title.png

marker_text() { iconv -f gbk -t utf-8 marker.txt 2>/dev/null; }
marker_is() { [ "$(marker_text)" = "$1" ]; }
xdotool type --delay 60 jsb
sleep 0.5
items_area found.png
import -window root -crop "${width}x${height}+${left}+${top}" +repage "$screenshot" 2>/dev/null ||
    echo "no picture of the window saved" >&2
check "typing shows the items found in place of the category" different_picture found.png category.png
xdotool key Return
check "Enter starts the item of the other category with its arguments" becomes -t 10 marker_is "甲|乙 丙"
check "the launcher stays visible after starting it" viewable

xdotool key Escape
sleep 0.5
items_area back.png
top_bar title_back.png
check "Esc brings the open category back" same_picture back.png category.png
check "and the title" same_picture title_back.png title.png

xdotool type --delay 60 zzzq
sleep 0.5
items_area nothing.png
top_bar nothing_title.png
check "a text that matches nothing shows an empty grid" one_colour nothing.png
check "the top bar shows the text instead of the title" different_picture nothing_title.png title.png

xdotool key Escape
sleep 0.3
check "the first Esc leaves the window up" viewable
xdotool key Escape
check "a second Esc hides the window" becomes bash -c "! xwininfo -id $window_id | grep -q IsViewable"
# The item started from the search is counted in usage.s; nothing else is written.
check "searching wrote nothing else to the data folder" diff -r -x usage.s data.before data
check "the start from the search is counted" grep -q probe.exe data/usage.s

stop_launcher
report
