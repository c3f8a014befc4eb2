# Checks, the scratch folders, the launcher's life and what the screen shows, shared by the
# end-to-end scripts. A script sources this first and then calls enter_work_folder.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
wait_window="$here/../../scripts/wait-window"
# Makes two scratch folders, both removed at exit: `work`, holding a copy of Korvane.exe,
# which becomes the current folder, and `outside`, for files that lie away from the launcher.
# A launcher still running at exit (a script that stopped early) is ended first.
enter_work_folder() { # Korvane.exe
    work=$(mktemp -d)
    outside=$(mktemp -d)
    trap 'if [ -n "${launcher_pid:-}" ]; then stop_launcher; fi; rm -rf "$work" "$outside"' EXIT
    cp "$1" "$work/Korvane.exe"
    cd "$work" || exit 1
}
passed=0
failed=0
check() { # description, then a command that must succeed
    local what=$1; shift
    if "$@"; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAILED: $what" >&2; fi
}
# Starts Korvane.exe and waits for its window; sets launcher_pid and window_id. The data
# folder is given a lock file first, as a launcher that has run before has one, so that the
# first start's thank-you panel stays away; `fresh_start=1 start_launcher` starts as the very
# first time. The window is found by its title, "Korvane" unless `window_title` says otherwise
# (a title of the user's own).
start_launcher() { # [seconds for the start-up relayout and first frame]
    if [ -z "${fresh_start:-}" ]; then
        mkdir -p data
        [ -e data/zub.s ] || printf '\0' >data/zub.s
    fi
    wine Korvane.exe >/dev/null 2>&1 &
    launcher_pid=$!
    window_id=$("$wait_window" "${window_title:-Korvane}" 30)
    sleep "${1:-0}"
}
# A close request (WM_CLOSE through taskkill, not a kill); waits up to ten seconds for the end.
# A launcher still there then (a message box holding it up, say) fails the check and is killed,
# so that the suite goes on.
stop_launcher() {
    kill -0 "$launcher_pid" 2>/dev/null && wine taskkill /im Korvane.exe >/dev/null 2>&1
    local i
    for i in $(seq 1 100); do
        kill -0 "$launcher_pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$launcher_pid" 2>/dev/null; then
        failed=$((failed + 1))
        echo "FAILED: the launcher closes when asked (still running after ten seconds; killed)" >&2
        kill -9 "$launcher_pid" 2>/dev/null
    fi
    wait "$launcher_pid" 2>/dev/null
}
# Moves the pointer to (x, y) and waits for it to arrive; a pointer that is there already is
# left alone (a synchronous move would wait for a motion that never comes).
pointer_to() { # x y
    local at
    at=$(xdotool getmouselocation --shell | awk -F= '/^X=/{x=$2} /^Y=/{y=$2} END{print x "," y}')
    [ "$at" = "$1,$2" ] || xdotool mousemove --sync "$1" "$2"
}
# The X windows shown now, one id a line, sorted.
shown_windows() { xdotool search --onlyvisible --name '' 2>/dev/null | sort; }
is_shown() { shown_windows | grep -qx "$1"; }
is_gone() { ! is_shown "$1"; }
# Waits up to five seconds for a window that is shown and was not among the ones given;
# prints its id.
window_shown_since() { # the shown windows before, as shown_windows printed them
    local i w
    for i in $(seq 1 50); do
        w=$(comm -13 <(echo "$1") <(shown_windows) | head -1)
        [ -n "$w" ] && echo "$w" && return 0
        sleep 0.1
    done
    return 1
}
# Right-clicks at (x, y), waits for the menu to show, and chooses its n-th entry with the
# arrow keys (separators and hidden entries do not count). Leaves the windows shown with the
# menu up in `windows_with_menu`, so that a box the command brings up can be told apart.
# The launcher's window gets the X focus first: without a window manager the focus stays
# where it was (the tray's window, say, after a box went), and the keys would go there.
choose_from_menu_at() { # x y n
    local before keys=() i
    xdotool windowfocus --sync "$window_id" 2>/dev/null
    before=$(shown_windows)
    pointer_to "$1" "$2"
    xdotool click 3
    window_shown_since "$before" >/dev/null || return 1
    windows_with_menu=$(shown_windows)
    sleep 0.3
    for i in $(seq 1 "$3"); do keys+=(Down); done
    xdotool key "${keys[@]}" Return
}
# Gives a box or chooser the keyboard focus, types the text (a box comes with its text
# selected, so typing replaces it) and confirms; true once the box has gone.
type_into_box() { # X window id of the box, text
    xdotool windowfocus "$1" 2>/dev/null
    sleep 0.3
    xdotool type --delay 20 -- "$2"
    xdotool key Return
    becomes is_gone "$1"
}
# Answers a message box: the box gets the keyboard focus first, then the keys (Return, the
# default button, unless others are given) are pressed, again while the box is still up (up
# to five tries over five seconds).
answer_box() { # X window id of the box, [keys]
    local box=$1 i
    shift
    [ $# -gt 0 ] || set -- Return
    for i in 1 2 3 4 5; do
        is_shown "$box" || return 0
        xdotool windowfocus "$box" 2>/dev/null
        sleep 0.3
        xdotool key "$@"
        sleep 0.7
    done
    return 1
}
# Runs the command until it succeeds, for up to five seconds (or the seconds given).
becomes() { # [-t seconds] command
    local tenths=50 i
    if [ "$1" = -t ]; then tenths=$(($2 * 10)); shift 2; fi
    for i in $(seq 1 "$tenths"); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}
# The category file named by `category_file` (GBK, with "\r\n" line ends), as UTF-8 lines.
category_lines() { iconv -f gbk -t utf-8 "data/$category_file" 2>/dev/null | tr -d '\r'; }
section_value() { # section key
    category_lines | awk -v s="[$1]" -v k="$2" '$0 == s {on = 1; next} /^\[/ {on = 0}
        on && index($0, k "=") == 1 { print substr($0, length(k) + 2); exit }'
}
# The settings file as UTF-8 text.
settings_text() { iconv -f gbk -t utf-8 data/data.s 2>/dev/null; }
# A key of the section "类别数据" in data.s, and a check of its value.
setting() { settings_text | tr -d '\r' | awk -v k="$1" '/^\[/ {on = $0 == "[类别数据]"; next}
    on && index($0, k "=") == 1 { print substr($0, length(k) + 2); exit }'; }
setting_is() { [ "$(setting "$1")" = "$2" ]; }
# The sample window, 318 x 294 at (50, 50), has the top-bar buttons "显示" and "设置" 95 and
# 67 pixels left of its right edge.
display_button=$((50 + 318 - 95))
settings_button=$((50 + 318 - 67))
# After the window changed its width (chosen columns widen it), the buttons are found again
# from its right edge.
buttons_follow_window() {
    local origin size
    origin=$(window_origin)
    size=$(window_size)
    display_button=$((${origin%,*} + ${size%x*} - 95))
    settings_button=$((${origin%,*} + ${size%x*} - 67))
}
# Clicks a top-bar button, waits for its menu and chooses the n-th entry (separators do not
# count).
menu_command() { # screen x of the button, n
    local before keys=() i
    xdotool windowfocus --sync "$window_id" 2>/dev/null
    before=$(shown_windows)
    pointer_to "$1" 62
    xdotool click 1
    window_shown_since "$before" >/dev/null || return 1
    sleep 0.3
    for i in $(seq 1 "$2"); do keys+=(Down); done
    xdotool key "${keys[@]}" Return
}
# What X knows of a window. An empty id fails at once: xwininfo would wait for a click.
window_info() { [ -n "$1" ] && xwininfo -id "$1"; }
# The upper-left corner of a window on the screen, "x,y"; nothing when there is no window.
origin_of() {
    window_info "$1" | awk '/Absolute upper-left X:/{x=$4} /Absolute upper-left Y:/{y=$4} END{if (NR) print x "," y}'
}
# The launcher window on the X display: where it is, how big, and whether it is shown.
window_origin() { origin_of "$window_id"; }
window_size() { window_info "$window_id" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}'; }
map_state() { window_info "$window_id" | awk '/Map State:/{print $3}'; }
viewable() { test "$(map_state)" = "IsViewable"; }
# A picture of a screen area, for before-and-after comparisons.
snapshot() { # x y w h file
    import -window root -crop "$3x$4+$1+$2" "$5" 2>/dev/null
}
same_picture() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = "0" ]; }
different_picture() { ! same_picture "$1" "$2"; }
# The tally, and the script's result.
report() {
    echo "$passed passed, $failed failed"
    [ "$failed" = 0 ]
}
