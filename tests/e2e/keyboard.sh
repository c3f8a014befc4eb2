#!/usr/bin/env bash
# End to end under Wine: the whole grid from the keyboard, and a search that learns what is
# started from it. The real Korvane.exe opens on "启动", four items in two columns, each a copy
# of the argument-writing probe that writes its own letter. Down, Down, Right and Enter start
# the item the grid shows there; the context-menu key pops the item menu up at the selected
# item; Delete asks, and No keeps the item; Ctrl+Tab opens "工具", where "无线" and "微信"
# both spell "wx". 无线 is started three times, 微信 twice from "wx": typing "wx" then selects
# 微信 first, ahead of the item started more. The starts are kept in "usage.s".
# Runs inside scripts/wine-env (a display and a warm wineserver); arguments: Korvane.exe and
# the argument-writing probe program.
set -uo pipefail
probe=$(realpath "$2")
source "$(dirname "$0")/common.sh"
enter_work_folder "$1"
mkdir -p tools data
to_gbk() { iconv -f utf-8 -t gbk; }
icon() { # name colour: a 48x48 PNG in the cache
    convert -size 48x48 xc:"$2" "PNG32:data/$1.png"
    echo "$1.png"
}
marker_windows=$(winepath -w "$work/marker.txt" 2>/dev/null)
item() { # name program letter colour: a copy of the probe that writes the letter
    cp "$probe" "tools/$2.exe"
    printf '[%s]\r\n文件位置=##APP##tools\\%s.exe\r\n运行参数=""%s" %s"\r\n图标位置=null\r\n图标hash=%s\r\n' \
        "$1" "$2" "$marker_windows" "$3" "$(icon "$2" "$4")"
}
{
    item 甲 a A '#2e86de'
    item 乙 b B '#10ac84'
    item 丙 c C '#ee5253'
    item 丁 d D '#feca57'
} | to_gbk >"data/启动.ini"
{
    item 无线 wifi WIFI '#8395a7'
    item 微信 wechat WECHAT '#5f27cd'
} | to_gbk >"data/工具.ini"
printf '[类别数据]\r\n类别=启动#@#@#工具#@#@#\r\n上次打开=启动\r\n横向图标列数=2\r\n' | to_gbk >data/data.s

start_launcher 0.8
check "the window appears" test -n "$window_id"
origin=$(window_origin)
size=$(window_size)
left=${origin%,*} top=${origin#*,} width=${size%x*} height=${size#*x}

marker_text() { iconv -f gbk -t utf-8 marker.txt 2>/dev/null; }
marker_is() { [ "$(marker_text)" = "$1" ]; }
starts() { # keys...: presses them on a fresh marker and prints what was started
    rm -f marker.txt
    xdotool key --delay 150 "$@"
    becomes -t 10 test -s marker.txt
    marker_text
}
# A click on empty space gives the window the keyboard (and selects nothing).
pointer_to $((left + width - 20)) $((top + height - 20))
xdotool click 1
sleep 0.5
check "Down, Down, Right and Enter start the item the grid shows there" \
    test "$(starts Down Down Right Return)" = "D"

# The pointer goes out of the way: the menu is to come up at the selected item, not there.
pointer_to $((left + width + 200)) $((top + height + 100))
cp "data/启动.ini" category.before
before=$(shown_windows)
xdotool key Home Menu
menu=$(window_shown_since "$before")
check "the context-menu key pops a menu up" test -n "$menu"
menu_at=$(origin_of "$menu")
menu_x=${menu_at%,*} menu_y=${menu_at#*,}
check "at the selected item, the first (left of the window's middle, in its upper half)" \
    test "$menu_x" -gt "$left" -a "$menu_x" -lt $((left + width / 2)) -a \
    "$menu_y" -gt "$top" -a "$menu_y" -lt $((top + height / 2))
xdotool key Escape
becomes is_gone "$menu"

xdotool windowfocus --sync "$window_id" 2>/dev/null
before=$(shown_windows)
xdotool key Delete
box=$(window_shown_since "$before")
check "Delete asks first" test -n "$box"
answer_box "$box" n
check "No keeps the item" cmp -s category.before "data/启动.ini"

xdotool windowfocus --sync "$window_id" 2>/dev/null
xdotool key ctrl+Tab
check "Ctrl+Tab opens the next category" becomes setting_is 上次打开 工具

check "无线 is started with Enter" test "$(starts Home Return)" = "WIFI"
starts Return >/dev/null
starts Return >/dev/null
# Started more, 无线 comes first for "wx" while neither was started from it: Right selects 微信.
check "微信 stands second for \"wx\" at first" test "$(starts w x Right Return)" = "WECHAT"
xdotool key Escape
check "once started from \"wx\", 微信 comes first for it" test "$(starts w x Return)" = "WECHAT"
xdotool key Escape
check "and after a second start too" test "$(starts w x Return)" = "WECHAT"
xdotool key Escape
check "the starts are kept in usage.s" becomes grep -q wechat data/usage.s

stop_launcher
report
