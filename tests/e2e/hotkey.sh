#!/usr/bin/env bash
# End to end under Wine: the global hotkey (Win+`) on the real Korvane.exe. A window docked at
# the left edge comes out; pressed again with the window on the screen, it hides to the edge.
# "自定义热键" captures Ctrl+Alt+K in its window and stores it, and the next start answers it.
# Hotkeys reach a Wine program only while one of its windows has the X keyboard focus, so the
# launcher's window is focused before each press.
# Runs inside scripts/wine-env (a display and a warm wineserver); argument: Korvane.exe.
set -uo pipefail
source "$(dirname "$0")/common.sh"
enter_work_folder "$1"

mkdir -p data
# Docked at the left edge: two pixels of the 318-pixel window on the screen.
printf '[窗口数据]\r\n左边=-316\r\n顶边=100\r\n宽=318\r\n高=294\r\n' | iconv -f utf-8 -t gbk >data/data.s
pointer_to 900 700 # far from the window: the poll leaves it docked
start_launcher 1
check "the window starts docked at the left edge" test "$(window_origin)" = "-316,100"

press_hotkey() { # [keys]
    # A hidden window cannot take the focus: Wine's tray window, there for the launcher's icon,
    # takes it instead, so that the keys reach Wine at all.
    local target=$window_id
    viewable || target=$(xdotool search --name 'Wine System Tray' 2>/dev/null | head -1)
    timeout 5 xdotool windowfocus --sync "${target:-$window_id}" 2>/dev/null
    xdotool key "${1:-super+grave}"
}

press_hotkey
check "the hotkey brings the docked window out" becomes test "$(window_origin)" = "0,100"
check "it stays out while the pointer is away" bash -c "sleep 1; test \"\$(xwininfo -id $window_id | awk '/Absolute upper-left X:/{print \$4}')\" = 0"

press_hotkey
check "pressed again, the window on the screen hides" becomes bash -c "! xwininfo -id $window_id | grep -q IsViewable"

press_hotkey
check "pressed once more, it comes out again" becomes viewable

# The pointer visits the window, leaves (the window docks at its edge), comes back to the strip
# and rests on the window past the ten seconds the hotkey's countdown runs: the window stays.
pointer_to 150 250
sleep 0.5
pointer_to 900 700
becomes test "$(window_origin)" = "-316,100"
pointer_to 10 250
becomes test "$(window_origin)" = "0,100"
pointer_to 150 250
sleep 15
check "a window the pointer rests on outlasts the hotkey's countdown" viewable
check "and stays where it is" test "$(window_origin)" = "0,100"

# "自定义热键", the sixth entry of "设置": the keys pressed in its box show as "5+75", and its
# button (client 184,40, 72x24, below a 19-pixel caption and a 3-pixel frame) stores them.
origin=$(window_origin)
pointer_to $((${origin%,*} + 318 - 67)) $((${origin#*,} + 12))
before=$(shown_windows)
xdotool click 1
window_shown_since "$before" >/dev/null && sleep 0.3
before=$(shown_windows)
xdotool key Down Down Down Down Down Down Return
form=$(window_shown_since "$before")
check "the window \"设置热键\" opens" test -n "$form"
xdotool windowfocus "$form" 2>/dev/null
sleep 0.3
xdotool key ctrl+alt+k
sleep 0.3
form_origin=$(origin_of "$form")
before=$(shown_windows)
pointer_to $((${form_origin%,*} + 3 + 220)) $((${form_origin#*,} + 19 + 52))
xdotool click 1
box=$(window_shown_since "$before")
check "the button says ok" test -n "$box"
answer_box "$box"
check "Ctrl+Alt+K is stored as 5+75" becomes bash -c "iconv -f gbk -t utf-8 data/data.s | grep -q '^热键=5+75'"
stop_launcher

# The next start registers the stored combination: Ctrl+Alt+K moves the window (out from its
# edge, or back to it).
pointer_to 900 700
start_launcher 1
window_state() { echo "$(window_origin) $(map_state)"; }
state_differs_from() { [ "$(window_state)" != "$1" ]; }
state=$(window_state)
press_hotkey ctrl+alt+k
check "Ctrl+Alt+K now moves the window" becomes state_differs_from "$state"
stop_launcher
report
