#!/usr/bin/env bash
# End to end under Wine with two monitors side by side: 1280 x 800 at (0, 0), the primary, and
# 1024 x 768 at (1280, 0), so the desktop is 2304 pixels wide. A window at the right edge of
# the right-hand monitor docks there and comes back when the pointer reaches its strip; one at
# the edge between the two monitors never docks, from either side; one at the top of the
# right-hand monitor docks at its top. A "data.s" whose place lies on no monitor (far right)
# shows the window at the same edge of the nearest monitor, and "data.s" keeps its bytes until
# the user moves the window. Then the second monitor moves to the left of the primary, the
# window is stored on it, and the monitor goes: the window docks at the primary's left edge,
# "data.s" keeps its bytes, and once the monitor is back the next start shows the window where
# it was. (Wine tells a running program nothing of an output switched on or off, so each
# layout is shown to a new start.)
#
# Xvfb cannot show Wine two monitors; Xorg with the dummy video driver and a second output
# switched on with xrandr can. This script starts that server itself and runs again inside a
# Wine environment of its own (scripts/wine-env with a prefix beside the shared one, made on
# first use), whose wineserver reads that server's monitors. Without Xorg's dummy driver, or
# when Wine does not show the monitors set up, it fails: nothing here is skipped.
# Arguments: Korvane.exe, korvane_monitor_probe.exe.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)

if [ -z "${KORVANE_MONITORS_INNER:-}" ]; then
    fail() {
        echo "monitors: $*" >&2
        exit 1
    }
    xorg=/usr/lib/xorg/Xorg
    [ -x "$xorg" ] || fail "$xorg is missing (xserver-xorg-core; scripts/setup installs it)"
    [ -e /usr/lib/xorg/modules/drivers/dummy_drv.so ] ||
        fail "Xorg's dummy driver is missing (xserver-xorg-video-dummy; scripts/setup installs it)"
    command -v xrandr >/dev/null || fail "xrandr is missing (x11-xserver-utils; scripts/setup installs it)"

    log=$(mktemp)
    xorg_pid=""
    trap 'if [ -n "$xorg_pid" ]; then kill "$xorg_pid" 2>/dev/null; wait "$xorg_pid" 2>/dev/null; fi; rm -f "$log"' EXIT
    # The first free display number from 70 (the Wine environments take theirs from 90). Xorg
    # takes its lock file itself, so a number another run took meanwhile only costs a retry.
    # The server binary is started directly, not through its console-user wrapper: the dummy
    # driver needs no device.
    for n in $(seq 70 89); do
        [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
        "$xorg" ":$n" -noreset -nolisten tcp -config "$here/monitors/xorg.conf" -logfile "$log" >/dev/null 2>&1 &
        xorg_pid=$!
        for i in $(seq 1 200); do
            [ -e "/tmp/.X11-unix/X$n" ] && kill -0 "$xorg_pid" 2>/dev/null && break
            kill -0 "$xorg_pid" 2>/dev/null || break
            sleep 0.05
        done
        if [ -e "/tmp/.X11-unix/X$n" ] && kill -0 "$xorg_pid" 2>/dev/null; then break; fi
        kill "$xorg_pid" 2>/dev/null
        wait "$xorg_pid" 2>/dev/null
        xorg_pid=""
    done
    [ -n "$xorg_pid" ] || {
        tail -20 "$log" >&2
        fail "Xorg with the dummy driver did not start"
    }
    export DISPLAY=":$n"
    # The second output, switched on to the right of the first. Wine sees it only once the
    # outputs have been queried in full (`xrandr --query`; `--current` is not enough): without
    # that query a Wine started next, even in a new prefix, finds one monitor. The changes of
    # layout further down end with the same query.
    xrandr --addmode DUMMY1 1024x768 && xrandr --output DUMMY1 --mode 1024x768 --right-of DUMMY0 &&
        xrandr --query >/dev/null || fail "xrandr could not switch the second output on"
    KORVANE_MONITORS_INNER=1 KORVANE_OWN_DISPLAY= \
        KORVANE_WINEPREFIX="$(dirname "${WINEPREFIX:-/var/cache/korvane/wineprefix}")/wineprefix-monitors" \
        bash "$here/../../scripts/wine-env" bash "$0" "$@"
    exit $?
fi

probe=$(realpath "$2")
source "$here/common.sh"
enter_work_folder "$1"
# The monitors a Windows program sees, "left,top widthxheight" each, the primary first.
shown_monitors() { wine "$probe" 2>/dev/null | tr -d '\r' | paste -sd ' '; }
# Waits until Wine shows the monitors given (Wine's desktop process takes in a change of the
# X server's outputs within a second or two); without them nothing here means anything, so
# the script ends, failed.
monitors_become() { # monitors as shown_monitors prints them
    local i shown
    for i in $(seq 1 40); do
        shown=$(shown_monitors)
        [ "$shown" = "$1" ] && return 0
        sleep 0.25
    done
    echo "monitors: Wine shows the monitors \"$shown\", not the ones set up (\"$1\")" >&2
    exit 1
}
monitors_become "0,0 1280x800 1280,0 1024x768"
bash "$here/../../scripts/make-sample-data" "$work"
# The sample settings with the window placed at (left, top), and a copy of them to compare.
store_geometry() { # left top
    printf '[类别数据]\r\n类别=常用#@#@#工具#@#@#游戏#@#@#\r\n上次打开=常用\r\n[窗口数据]\r\n左边=%s\r\n顶边=%s\r\n宽=318\r\n高=294\r\n' \
        "$1" "$2" | iconv -f utf-8 -t gbk >data/data.s
    cp data/data.s "$outside/stored.s"
}
origin_is() { [ "$(window_origin)" = "$1" ]; }
origin_becomes() { # x,y
    becomes origin_is "$1" && return 0
    echo "window origin $(window_origin), expected $1" >&2
    return 1
}
stays_at() { # x,y: for a second and a half, longer than a docking step and a delayed save take
    sleep 1.5
    origin_is "$1" && return 0
    echo "window origin $(window_origin), expected it to stay at $1" >&2
    return 1
}
store_unchanged() { cmp -s data/data.s "$outside/stored.s"; }
# The same once a delayed save of the window's place would have been written.
store_unchanged_after_a_save() {
    sleep 1.5
    store_unchanged
}
stored_place_is() { # left top
    settings_text | tr -d '\r' | grep -qx "左边=$1" && settings_text | tr -d '\r' | grep -qx "顶边=$2"
}
pointer_to 600 400

# Stored far right of every monitor: the window comes to the right edge of the right-hand
# monitor, where it docks (the pointer being away); the place stored stays as it was while the
# window docks and comes back for the pointer, until the user moves the window.
store_geometry 5000 100
start_launcher
check "a window stored on no monitor docks at the nearest monitor's right edge" origin_becomes 2302,100
check "its stored place keeps its bytes while it shows elsewhere" store_unchanged_after_a_save
pointer_to 2303 200
check "the pointer on its strip brings it out at that edge" origin_becomes 1986,100
check "coming out leaves the stored place as it was" store_unchanged_after_a_save
# Then the user drags it by its top bar 100 pixels left: that place is the user's, and it is
# stored.
xdotool mousemove --sync 2086 112 mousedown 1
for step in 1 2 3 4 5 6 7 8 9 10; do xdotool mousemove --sync $((2086 - step * 10)) 112; done
xdotool mouseup 1
check "the user's drag moves the window" origin_becomes 1886,100
check "the place the user dragged it to is stored" becomes stored_place_is 1886 100
pointer_to 600 400
stop_launcher

# At the right edge of the right-hand monitor it docks, and comes back for the pointer.
store_geometry 1986 100
start_launcher
check "at the right edge of the right-hand monitor the window docks" origin_becomes 2302,100
pointer_to 2303 200
check "the pointer on its strip brings it back" origin_becomes 1986,100
pointer_to 600 400
check "the pointer gone, it docks again" origin_becomes 2302,100
stop_launcher

# At the edge between the two it stays where it is, on either side of that edge.
for left in 1280 962; do
    store_geometry $left 100
    start_launcher
    check "at the edge between the monitors (left $left) the window never docks" stays_at $left,100
    stop_launcher
done

# At the top of the right-hand monitor it docks at that top, four pixels staying on screen.
store_geometry 1500 0
start_launcher
check "at the top of the right-hand monitor the window docks at its top" origin_becomes 1500,-290
stop_launcher

# A laptop taken off its dock: the second monitor moves to the left of the primary (Windows'
# x from -1024 to 0; on the X screen it comes first, so X's x is Windows' x + 1024), and the
# window is stored on it at x = -700.
xrandr --output DUMMY1 --left-of DUMMY0 && xrandr --query >/dev/null
monitors_become "0,0 1280x800 -1024,0 1024x768"
pointer_to 1600 400
store_geometry -700 100
start_launcher
check "a window stored on the monitor left of the primary shows there" stays_at $((1024 - 700)),100
stop_launcher
# That monitor gone (the primary alone, at the X screen's origin): the window comes to the
# primary's left edge and docks there, and the place stored keeps its bytes.
xrandr --output DUMMY1 --off --output DUMMY0 --pos 0x0 && xrandr --query >/dev/null
monitors_become "0,0 1280x800"
pointer_to 600 400
start_launcher
check "with its monitor gone, the window docks at the nearest monitor's left edge" origin_becomes -316,100
stop_launcher
check "the place stored on the monitor that is gone keeps its bytes" store_unchanged
# The monitor back, the next start shows the window where it was.
xrandr --output DUMMY1 --mode 1024x768 --left-of DUMMY0 && xrandr --query >/dev/null
monitors_become "0,0 1280x800 -1024,0 1024x768"
pointer_to 1600 400
start_launcher
check "with the monitor back, the window shows where it was stored" stays_at $((1024 - 700)),100
stop_launcher

report
