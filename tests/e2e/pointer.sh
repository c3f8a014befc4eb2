#!/usr/bin/env bash
# End to end under Wine: the real Korvane.exe with the sample data folder, driven with real
# pointer input on the X display. Hovering a top-bar button highlights it, a click selects an
# item, a right click pops up the item menu, the close button asks before it exits, a tab click
# opens its category, the wheel scrolls and scrolls back, a drag anywhere moves the window, the
# hide button hides it, and a window at the left screen edge docks to a two-pixel strip when
# the pointer goes away and comes back when the pointer returns.
# Runs inside scripts/wine-env (a display and a warm wineserver); argument: Korvane.exe.
set -uo pipefail
source "$(dirname "$0")/common.sh"
enter_work_folder "$1"
bash "$here/../../scripts/make-sample-data" "$work"
# The sample settings with the window placed at (left, top).
store_geometry() { # left top
    printf '[类别数据]\r\n类别=常用#@#@#工具#@#@#游戏#@#@#\r\n上次打开=常用\r\n[窗口数据]\r\n左边=%s\r\n顶边=%s\r\n宽=318\r\n高=294\r\n' \
        "$1" "$2" | iconv -f utf-8 -t gbk >data/data.s
}
# Waits up to five seconds for the window's origin to become the one given.
origin_is() { [ "$(window_origin)" = "$1" ]; }
origin_becomes() { # x,y
    becomes origin_is "$1" && return 0
    echo "window origin $(window_origin), expected $1" >&2
    return 1
}
# Colour of one screen pixel as "r,g,b".
pixel() { # x y
    import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null |
        sed -n '2s/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p'
}
# Pure red pixels (a selection frame, the close highlight) on a row of the screen.
red_pixels_on_row() { # y x_from x_to
    import -window root -crop "$(($3 - $2))x1+$2+$1" -depth 8 txt:- 2>/dev/null | grep -c '(255,0,0)'
}
click_at() { xdotool mousemove --sync "$1" "$2" click 1; sleep 0.4; }

# The sample window: 318 x 294 at (50, 50); surface point (x, y) is screen (50 + x, 50 + y).
start_launcher 0.5
check "the window appears" test -n "$window_id"
check "the window starts at the designed place" test "$(window_origin)" = "50,50"

# Hovering the close button paints its red highlight; leaving it takes the highlight away.
xdotool mousemove --sync 360 60
sleep 0.3
check "hovering the close button highlights it in red" test "$(pixel 364 72)" = "255,0,0"
xdotool mousemove --sync 200 250
sleep 0.3
check "leaving the close button removes the highlight" test "$(pixel 364 72)" != "255,0,0"

# A click on the first item draws the selection frame along its left edge.
frame_row=$((50 + 26 + 40))
before_red=$(red_pixels_on_row $frame_row 50 140)
click_at 150 $frame_row
after_red=$(red_pixels_on_row $frame_row 50 140)
check "a click on an item draws its selection frame" test "$after_red" -gt "$before_red"
check "a click without movement leaves the window in place" test "$(window_origin)" = "50,50"
click_at 150 $((50 + 280))
check "a click on empty space clears the selection" test "$(red_pixels_on_row $frame_row 50 140)" = "$before_red"

# The wheel scrolls the items by whole rows and scrolls back to the same picture.
snapshot 90 80 270 260 items-before.png
xdotool mousemove --sync 200 250 click 5
sleep 0.4
snapshot 90 80 270 260 items-scrolled.png
xdotool click 4
sleep 0.4
snapshot 90 80 270 260 items-back.png
check "turning the wheel down scrolls the items" different_picture items-before.png items-scrolled.png
check "turning it back up shows the first rows again" same_picture items-before.png items-back.png

# A tab click opens its category, which is recorded as the last opened one.
click_at 62 $((50 + 26 + 30))
check "a tab click opens its category" grep -q '^上次打开=工具'$'\r''$' <<<"$(settings_text)"

# A right click on an item pops up the item menu at the pointer; Escape closes it.
windows_before=$(shown_windows)
xdotool mousemove --sync 150 $frame_row click 3
menu=$(window_shown_since "$windows_before")
check "a right click on an item pops up the item menu" test -n "$menu"
xdotool key Escape
check "Escape closes the menu" becomes is_gone "$menu"

# The close button asks first, with the window out of the way; No keeps the launcher.
click_at 360 60
box=$("$wait_window" "信息" 5)
check "the close button asks whether to exit" test -n "$box"
check "the window hides while the question is up" test "$(map_state)" != "IsViewable"
# "n" is the No button's mnemonic in either language; pressed again it cannot turn into Yes.
check "the question can be answered No" answer_box "$box" n
check "answered No, the launcher stays and comes back" becomes viewable
check "answered No, the launcher runs on" kill -0 "$launcher_pid"

# Pressing anywhere and dragging moves the borderless window.
xdotool mousemove --sync 200 250 mousedown 1
for step in 1 2 3 4 5 6 7 8 9 10; do xdotool mousemove --sync $((200 + step * 10)) $((250 + step * 5)); done
xdotool mouseup 1
check "a drag moves the window with the pointer" origin_becomes "150,100"

# Pressing at the right border and dragging resizes; the width is kept to a multiple of four.
xdotool mousemove --sync 465 250
sleep 0.2
xdotool mousedown 1
for step in 1 2 3 4; do xdotool mousemove --sync $((465 + step * 10)) 250; done
pointer_to 505 250  # 40 px wider: 358, not a multiple of four
xdotool mouseup 1
sleep 0.5
check "a drag at the right border widens the window to a multiple of four" test "$(window_size)" = "356x294"
check "the resize keeps the window's place" test "$(window_origin)" = "150,100"

# The hide button hides the window.
click_at $((150 + 356 - 36)) 110
check "the hide button hides the window" test "$(map_state)" != "IsViewable"
stop_launcher

# At the left screen edge the window docks when the pointer goes away and comes back.
store_geometry 0 100
xdotool mousemove --sync 200 200
start_launcher 0.5
xdotool mousemove --sync 700 500
check "at the left edge the window docks to a two-pixel strip" origin_becomes "-316,100"
check "the docked window stays visible" test "$(map_state)" = "IsViewable"
xdotool mousemove --sync 10 250
check "the pointer at the strip brings the window back" origin_becomes "0,100"
xdotool mousemove --sync 700 500
check "the pointer going away docks it again" origin_becomes "-316,100"

# The close button on the docked window's strip, answered Yes, ends the launcher.
xdotool mousemove --sync 10 250
origin_becomes "0,100"
click_at $((318 - 10)) 110
box=$("$wait_window" "信息" 5)
answer_box "$box"
for i in $(seq 1 50); do kill -0 "$launcher_pid" 2>/dev/null || break; sleep 0.1; done
check "answered Yes, the launcher ends" bash -c "! kill -0 $launcher_pid 2>/dev/null"
stop_launcher

report
