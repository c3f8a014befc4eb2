#!/usr/bin/env bash
# End to end under Wine: the notification-area icon of the real Korvane.exe and a second
# start. The icon shows in Wine's tray window; a double click on it brings the hidden window
# out; a second Korvane.exe brings it out as well and ends, leaving one launcher; the icon's
# right-click menu "托盘右键" shows the window and ends the program, which saves its geometry.
# Runs inside scripts/wine-env (a display and a warm wineserver); argument: Korvane.exe.
set -uo pipefail
source "$(dirname "$0")/common.sh"
enter_work_folder "$1"

pointer_to 900 700
start_launcher 1
tray=$(xdotool search --name 'Wine System Tray' 2>/dev/null | head -1)
check "the icon's tray window shows" test -n "$tray"
# The first icon of the tray window sits at about (10, 32) of the screen.
icon_x=10
icon_y=32
# It shows the program's own icon: the blue tile (blue well above red) around the white grid.
tile_pixels() { # count of the tile's blue pixels around the icon
    snapshot $((icon_x - 10)) $((icon_y - 11)) 30 24 "$work/tray.png" &&
        convert "$work/tray.png" txt:- | awk -F'[(),]' 'NR > 1 && $5 > 150 && $5 > $3 + 60 { n++ } END { print n + 0 }'
}
check "the icon is the launcher's blue tile" test "$(tile_pixels)" -ge 60

# The "－" button of the top bar, 36 pixels left of the window's right edge, hides the window.
# Without a window manager a click on the tray leaves the X focus there; the launcher's window
# gets it back first, as a click would give it under a window manager.
hide_window() {
    local origin
    xdotool windowfocus --sync "$window_id" 2>/dev/null
    origin=$(window_origin)
    pointer_to $((${origin%,*} + 318 - 36)) $((${origin#*,} + 12))
    sleep 0.5 # the window is done coming out and has seen the pointer arrive
    xdotool click 1
    becomes bash -c "! xwininfo -id $window_id | grep -q IsViewable"
}

check "the \"－\" button hides the window" hide_window
pointer_to "$icon_x" "$icon_y"
xdotool click --repeat 2 --delay 80 1
check "a double click on the icon brings it out" becomes viewable

check "hidden again" hide_window
timeout 30 wine Korvane.exe >/dev/null 2>&1
rc=$?
check "a second start ends with code 0" test "$rc" = 0
check "and brings the running launcher out" becomes viewable
check "one launcher is left" test "$(xdotool search --name '^Korvane' 2>/dev/null | wc -l)" = 1
check "the first one still runs" kill -0 "$launcher_pid"

# A window of the launcher's process shown since `before` (the tray's own tooltip, which may
# come up meanwhile, belongs to another process); prints its id.
launcher_window_shown_since() { # the shown windows before
    local i w
    for i in $(seq 1 50); do
        for w in $(comm -13 <(echo "$1") <(shown_windows)); do
            xprop -id "$w" WM_CLASS 2>/dev/null | grep -qi korvane.exe && echo "$w" && return 0
        done
        sleep 0.1
    done
    return 1
}
# "托盘右键" is clicked, as people use it: its first entry lies 10 pixels below the menu's
# top, its last 13 pixels above the bottom. (Its keys would go to the tray, which has the X
# focus.)
tray_menu() { # first or last
    local before menu top height y
    before=$(shown_windows)
    pointer_to "$icon_x" "$icon_y"
    xdotool click 3
    menu=$(launcher_window_shown_since "$before") || return 1
    top=$(xwininfo -id "$menu" | awk '/Absolute upper-left Y:/{print $4}')
    height=$(xwininfo -id "$menu" | awk '/Height:/{print $2}')
    if [ "$1" = first ]; then y=$((top + 10)); else y=$((top + height - 13)); fi
    pointer_to 50 "$y"
    sleep 0.3
    xdotool click 1
}
check "hidden once more" hide_window
check "the tray menu opens and its first entry is chosen" tray_menu first
check "\"显示窗口(仅显示)\" brings the window out" becomes viewable

rm -f data/data.s
check "the tray menu's \"退出程序\" is chosen" tray_menu last
check "the launcher ends" becomes bash -c "! kill -0 $launcher_pid 2>/dev/null"
# When the choice was lost the launcher still runs: the exit trap ends it, and the checks
# below fail on their own instead of waiting for it.
if ! kill -0 "$launcher_pid" 2>/dev/null; then
    wait "$launcher_pid" 2>/dev/null
    launcher_pid=
fi
geometry_saved() { settings_text | grep -q '^宽=318'; }
check "its geometry is saved" geometry_saved
check "its icon is gone with it" becomes bash -c "! xdotool search --name 'Wine System Tray' >/dev/null 2>&1 || ! xwininfo -id $tray 2>/dev/null | grep -q IsViewable"
report
