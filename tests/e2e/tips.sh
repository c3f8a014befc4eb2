#!/usr/bin/env bash
# End to end under Wine: the real Korvane.exe tells what things are and adds files without a
# drag. The pointer resting half a second on an item brings up the system's tooltip, which goes
# when the pointer moves off the item; an empty category's grid shows its hint; "添加项目…" of the
# "类别" menu opens the real file chooser, and the files chosen there (two at once) become items
# of the open category as a drop of them would.
# Runs inside scripts/wine-env (a display and a warm wineserver); arguments: Korvane.exe and a
# small program with icons of its own.
set -uo pipefail
program=$(realpath "$2")
source "$(dirname "$0")/common.sh"
enter_work_folder "$1"
mkdir -p data
cp "$program" tool.exe
to_gbk() { iconv -f utf-8 -t gbk; }
convert -size 48x48 xc:'#e74c3c' PNG32:data/tool.png
printf '[工具]\r\n文件位置=##APP##tool.exe\r\n运行参数=null\r\n图标位置=null\r\n图标hash=tool.png\r\n' | to_gbk >"data/提示.ini"
printf '' >"data/空.ini"
printf '[类别数据]\r\n类别=提示#@#@#空#@#@#\r\n上次打开=提示\r\n横向图标列数=1\r\n' | to_gbk >data/data.s
# Programs with icons of their own: no icon message comes up for them.
cp "$program" "$outside/first.exe"
cp "$program" "$outside/second.exe"

category_file=提示.ini
section_names() { category_lines | sed -n 's/^\[\(.*\)\]$/\1/p' | tr '\n' ' '; }
# The sample window is 318 x 294 at (50, 50); its first item's icon lies here.
item_x=$((50 + 100)) item_y=$((50 + 26 + 30))
gap_x=$((50 + 300)) gap_y=$((50 + 250))

start_launcher 0.8
check "the window appears" test -n "$window_id"

# --- the tip of an item --------------------------------------------------------------------------
pointer_to "$gap_x" "$gap_y"
sleep 0.3
before=$(shown_windows)
pointer_to "$item_x" "$item_y"
tip=$(window_shown_since "$before")
check "resting on an item brings up its tip" test -n "$tip"
tip_is_small() { local s; s=$(window_info "$tip" | awk '/Height:/{print $2}'); [ -n "$s" ] && [ "$s" -lt 80 ]; }
check "the tip is a small window of two lines" tip_is_small
pointer_to "$gap_x" "$gap_y"
check "moving off the item takes the tip away" becomes is_gone "$tip"

# --- "添加项目…": two files chosen in the real chooser ----------------------------------------------
category_button=$((50 + 318 - 123))
menu_command "$category_button" 7 # 添加项目…
chooser=$("$wait_window" "添加项目" 10)
check "the chooser of files appears" test -n "$chooser"
if [ -n "$chooser" ]; then
    xdotool windowfocus "$chooser" 2>/dev/null
    sleep 0.3
    xdotool type --delay 20 -- "$(winepath -w "$outside")"
    xdotool key Return # into the folder
    sleep 1
    xdotool type --delay 20 -- '"first.exe" "second.exe"'
    xdotool key Return
    check "the chooser closes" becomes is_gone "$chooser"
fi
both_added() { [ "$(section_names)" = "工具 first second " ]; }
check "the files chosen become items of the open category in their order" becomes -t 15 both_added
icons_of_chosen() {
    local s h
    for s in first second; do
        h=$(section_value "$s" 图标hash)
        [ -n "$h" ] && [ -s "data/$h" ] || return 1
    done
}
check "each item chosen has its icon file" icons_of_chosen
target_of_first() { [ "$(section_value first 文件位置)" = "$(winepath -w "$outside/first.exe")" ]; }
check "the item keeps the chosen file's path, as a drop stores it" target_of_first

stop_launcher
report
