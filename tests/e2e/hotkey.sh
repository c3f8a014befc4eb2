#!/usr/bin/env bash
# End to end under Wine: the global hotkey (Win+`) on the real Korvane.exe. A window docked at
# the left edge comes out; pressed again with the window on the screen, it hides to the edge.
# Hotkeys reach a Wine program only while one of its windows has the X keyboard focus, so the
# launcher's window is focused before each press.
# Runs inside scripts/wine-env (a display and a warm wineserver); argument: Korvane.exe.
set -uo pipefail
source "$(dirname "$0")/common.sh"
enter_work_folder "$1"

mkdir data
# Docked at the left edge: two pixels of the 318-pixel window on the screen.
printf '[窗口数据]\r\n左边=-316\r\n顶边=100\r\n宽=318\r\n高=294\r\n' | iconv -f utf-8 -t gbk >data/data.s
pointer_to 900 700 # far from the window: the poll leaves it docked
start_launcher 1
check "the window starts docked at the left edge" test "$(window_origin)" = "-316,100"

press_hotkey() {
    xdotool windowfocus --sync "$window_id" 2>/dev/null
    xdotool key super+grave
}

press_hotkey
check "the hotkey brings the docked window out" becomes test "$(window_origin)" = "0,100"
check "it stays out while the pointer is away" bash -c "sleep 1; test \"\$(xwininfo -id $window_id | awk '/Absolute upper-left X:/{print \$4}')\" = 0"

press_hotkey
check "pressed again, the window on the screen hides" becomes bash -c "! xwininfo -id $window_id | grep -q IsViewable"

stop_launcher
report
